// The hero screen: the list of heroes (the melee merge chain), one hero shown large with its
// damage, hit points, level progress and active skill, and the two ways up: the level-up
// popup (coins) and the evolution popup (at the level cap, raising the star and the cap). It
// builds itself each time it is shown and drops its listeners when hidden; every value is read
// again from the hero's record on each refresh.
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
#include "ui/UI_SkillInfo.h"

namespace mf {

class UI_HeroCell;
class User;

class PopupHero : public Popup {
public:
    enum class HeroFilter { All = 0, Unlocked = 1, Level = 2, Damage = 3 };

    explicit PopupHero(User& user);
    ~PopupHero() override;

    ItemID showingHero() const { return showingHero_; }
    void SetShowingHero(ItemID id);
    // What the screen shows now (re-read at each ShowHero).
    const HeroView& view() const { return view_; }

    int EvolveLevelRequire = 0;
    int evolveOwned = 0;  // the meter's filled part (the hero's level)
    std::optional<UpgradeRequire> evolveRequire;
    std::vector<std::unique_ptr<UI_HeroCell>> showingHeroCells;

    HeroBlock block;
    UI_SkillInfo skillInfo;
    UiButton* btnUpLevel = nullptr;
    UiButton* btnEvolve = nullptr;
    UiElement* evolveMeter = nullptr;
    UiImage* evolveFill = nullptr;
    UiText* txtEvolve = nullptr;
    UiText* txtLocked = nullptr;  // in place of the buttons while the hero is locked
    bool upLevelHighlighted = false, evolveHighlighted = false;

    mf::UpgradeType UpgradeType() const { return upgradeType_; }
    void SetUpgradeType(mf::UpgradeType type);

    void Build() override;
    void OnShow() override;
    void OnDisable() override;
    void ShowHero(ItemID heroID);
    void OnUpLevelClick();
    void OnEvolveClick();

private:
    void OnChangeHero(ItemID id);
    void StopListening();
    void OpenEvolve();

    User& user_;
    ItemID showingHero_ = ItemID::None;
    HeroView view_;
    mf::UpgradeType upgradeType_ = mf::UpgradeType::None;
};

}  // namespace mf
