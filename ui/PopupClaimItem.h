// The claim popup of the reward calendar: once it has opened it claims the day and pays its
// reward (coins credited at once and flown to the counter, units placed on the board or kept
// waiting), and it offers the same reward a second time for a rewarded advertisement.
#pragma once

#include "player/ItemValue.h"
#include "ui/Popup.h"

namespace mf {

class DailyRewardManager;
class ItemValueCell;
class User;

class PopupClaimItem : public Popup {
public:
    UiButton* btnAds = nullptr;
    UiButton* btnOk = nullptr;
    ItemValue itemValue;
    ItemValueCell* itemValueCell = nullptr;
    // The day this popup claims, and whether it is claimed early (for an advertisement, while
    // its countdown still runs).
    int day = -1;
    bool early = false;
    // Whether the day was claimed by this showing, and how many times its reward was paid.
    bool claimed = false;
    int payments = 0;

    PopupClaimItem(DailyRewardManager& daily, User& user);

    void Build() override;
    void SetData(int claimDay, const ItemValue& reward, bool claimEarly);
    void OnShowDone() override;
    // Pays the reward xValue times: coins are credited whole now and then fly to the counter;
    // units go to free cells of their kind or to the waiting list, and unlock their hero.
    void OnClaim(int xValue);
    void OnAds();

private:
    DailyRewardManager& daily_;
    User& user_;
};

}  // namespace mf
