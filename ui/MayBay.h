#pragma once

// The airplane offer on the HUD: for a rewarded advertisement it brings the strongest melee and
// the strongest ranged unit of the player's saved formation once more, to free cells of their
// kind or to the waiting list when the board is full. It chooses its two units each time it is
// shown.

#include "core/ItemID.h"
#include "engine/Component.h"

namespace mf {

struct GameContext;
class UiButton;
class UiImage;

class MayBay : public Component {
public:
    // The advertisement goes through the context's ads service, the save through its store.
    explicit MayBay(GameContext& context) : context_(context) {}

    UiImage* planePicture = nullptr;
    UiImage* rangePicture = nullptr;
    UiImage* meleePicture = nullptr;
    UiButton* button = nullptr;
    ItemID idRange = ItemID::None;
    ItemID idMelee = ItemID::None;

    // Puts the airplane on a HUD button: its picture, the two unit pictures and this component.
    static MayBay* Attach(UiButton& button, GameContext& context);

    // Picks the units and binds the button (every time the airplane becomes visible).
    void OnEnable() override;
    void LateUpdate() override;
    // Sizes the plane and the unit pictures for the button's current size.
    void Fit();
    void SetUp();
    // The button: a rewarded advertisement at the airplane's placement, nothing on a refusal.
    void OnClick();
    // The advertisement's reward: both units delivered, then one save.
    void OnReward();

private:
    static constexpr float kMargin = 3;  // canvas units between the button's edge and its art
    GameContext& context_;
};

}  // namespace mf
