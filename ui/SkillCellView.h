#pragma once

// One card skill on the card screen's skill tab: its picture and hero, description, level and
// power; while locked, the level that opens it or the advertisements still to watch; once
// unlocked, the upgrade for coins (or ten levels for an advertisement when the coins are short)
// up to level 100.

#include <functional>

#include "core/ItemID.h"
#include "engine/Component.h"

namespace mf {

class GameObject;
class UiButton;
class UiElement;
class UiImage;
class UiText;
class User;
class UserSkill;
struct GameContext;

class SkillCellView : public Component {
public:
    ItemID skillID = ItemID::None;
    ItemID heroIcon = ItemID::None;

    UiImage* skillPicture = nullptr;
    UiText* skillNameTxt = nullptr;
    UiImage* iconSprite = nullptr;
    UiImage* iconHero = nullptr;
    UiText* skillDmgTxt = nullptr;
    UiText* txtPower = nullptr;
    UiText* txtPlusPower = nullptr;
    UiElement* selected = nullptr;
    UiButton* btnAds = nullptr;
    UiElement* progressBarParent = nullptr;
    UiImage* progressBar = nullptr;
    UiText* progressTxt = nullptr;
    UiText* lockTxt = nullptr;
    UiButton* btnUpgrade = nullptr;
    UiText* levelTxt = nullptr;
    UiText* txtGoldUpgrade = nullptr;
    UiElement* priceBlock = nullptr;  // the coin and the price
    UiElement* textAds = nullptr;
    UiText* maxLevelText = nullptr;

    // Runs when the cell unlocks its skill (the card screen opens the unlock popup).
    std::function<void(ItemID)> onUnlocked;

    // Makes a cell under `parent` (the card screen's cell container).
    static SkillCellView* Create(GameObject& parent, int index, GameContext& context);

    void SetData(ItemID skill, ItemID hero);
    // The lock, the advertisement progress and the upgrade as the record stands now; unlocks the
    // skill once the last needed advertisement is watched.
    void RefreshProgress();
    // The level, price and power texts.
    void WriteTexts();

    void OnAds();
    void OnUpgrade();

    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnItemChanged(ItemID, int) { RefreshProgress(); }
    void OnUnlock();
    UserSkill* Record() const;
    GameContext* context_ = nullptr;
    float fill_ = 0;
};

}  // namespace mf
