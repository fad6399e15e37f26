// The level-up popup: the hero block with the next level's gain, the milestone rows (what the
// levels 5, 10 ... grant), the coin price of the next level and the button that pays it and
// raises the level by one. A payment that falls short changes nothing; the payment service
// shows its notice.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "characters/UpgradeRequire.h"
#include "core/ItemID.h"
#include "player/UpgradeType.h"
#include "ui/HeroBlock.h"
#include "ui/HeroView.h"
#include "ui/Popup.h"
#include "ui/UI_UnlockLevel.h"

namespace mf {

class BuyManager;
class User;

class PopupUpLevelHero : public Popup {
public:
    explicit PopupUpLevelHero(User& user);
    ~PopupUpLevelHero() override;

    ItemID showingHero = ItemID::None;
    int GoldRequire = 0;
    std::optional<UpgradeRequire> upLevelRequire, evolveRequire;
    HeroBlock block;
    std::vector<UI_UnlockLevel> unlockLevels;
    UiElement* priceObj = nullptr;
    UiText* txtGold = nullptr;
    UiButton* btnUpgrade = nullptr;
    bool upgradeHighlighted = false;
    // Level-ups paid since the popup was made (the particles' count).
    int upgradesPlayed = 0;

    const HeroView& view() const { return view_; }
    mf::UpgradeType UpgradeType() const { return upgradeType_; }
    void SetUpgradeType(mf::UpgradeType type);

    void Build() override;
    void OnDisable() override;
    void SetData(ItemID heroID);
    void ShowHero(ItemID heroID);
    void OnUpLevelClick();
    void Update() override;

private:
    void StopListening();

    User& user_;
    HeroView view_;
    mf::UpgradeType upgradeType_ = mf::UpgradeType::None;
    std::unique_ptr<BuyManager> buy_;
};

}  // namespace mf
