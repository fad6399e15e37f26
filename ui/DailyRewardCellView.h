// One day of the reward calendar screen: the day's caption, its reward, the unit's attack and hit
// points for a unit reward, and what the day offers now (a free claim, an early claim for an
// advertisement, or the tick of a claimed day).
#pragma once

#include <vector>

#include "engine/ui/UiElement.h"
#include "player/DailyRewardData.h"
#include "player/DailyRewardState.h"

namespace mf {

class ItemValueCell;
class PopupDailyReward;
class UiButton;
class UiImage;
class UiText;

class DailyRewardCellView : public UiElement {
public:
    UiText* txtDay = nullptr;
    UiButton* btnClaim = nullptr;
    UiButton* btnClaimAds = nullptr;
    UiElement* objTick = nullptr;
    std::vector<ItemValueCell*> itemValueCells;
    // Darkened when the day is claimed.
    std::vector<UiImage*> graphics;
    Color dark{0.45f, 0.45f, 0.5f, 1};
    UiText* txtDmg = nullptr;
    UiText* txtHp = nullptr;
    UiImage* shade = nullptr;
    DailyRewardData data;

    // Builds the widgets of a cell of the given size under `parent`.
    static DailyRewardCellView* Make(GameObject& parent, const std::string& name, Vec2 pos,
                                     Vec2 size);

    // Fills the cell for a day; the screen's claim handlers are bound to its buttons.
    void SetData(const DailyRewardData& day, DailyRewardState state, PopupDailyReward& owner);
    DailyRewardState state() const { return state_; }
    void setState(DailyRewardState s);

private:
    DailyRewardState state_ = DailyRewardState::NotAchieve;
    std::vector<Color> baseColors_;
};

}  // namespace mf
