// The seven-day reward calendar screen: a cell per day with its reward, the claim of the day that
// is due, the early claim of the next day for a rewarded advertisement, and the time left until
// the next free day. A claim opens the claim popup, which pays.
#pragma once

#include <array>

#include "ui/Popup.h"

namespace mf {

class DailyRewardCellView;
class DailyRewardManager;
class TimeSchedule;
class UiText;
class User;

class PopupDailyReward : public Popup {
public:
    std::array<DailyRewardCellView*, 7> cells{};
    UiText* txtRemainTime = nullptr;

    PopupDailyReward(DailyRewardManager& daily, TimeSchedule& schedule);

    // Registers this screen and its claim popup with the popup manager, made with these
    // collaborators (which must outlive every scene that shows them); the advertisements come
    // from the game's services that the popup manager hands over.
    static void RegisterTemplates(DailyRewardManager& daily, TimeSchedule& schedule, User& user);

    void Build() override;
    void OnShow() override;
    void OnDisable() override;
    void Update() override;

    // The cells' buttons: the free claim of a day that is due, and the early claim of a day whose
    // countdown runs, after a rewarded advertisement.
    void OnClaim(int day);
    void OnClaimAds(int day);
    // Re-applies every cell's state (after a claim, a re-anchored countdown, a closed claim).
    void ApplyStates();

    DailyRewardManager& daily() { return daily_; }

private:
    void OpenClaim(int day, bool early);
    DailyRewardCellView* CellOf(int day);

    DailyRewardManager& daily_;
    TimeSchedule& schedule_;
};

}  // namespace mf
