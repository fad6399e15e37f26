#pragma once

// The boss challenges: a row of boss pictures stepped through with arrows, cleared in order.
// The current one can be fought from level 7; a cleared one pays once through its chest:
// coins and a unit, or a new map instead.

#include <string>
#include <vector>

#include "core/ItemID.h"
#include "ui/Popup.h"

namespace mf {

class ShopManager;
class UiButton;
class UiImage;
class UiText;
class User;

class PopupChallengeMode : public Popup {
public:
    // One challenge of the carousel.
    struct ChallengeModeCell {
        int level = 0;
        int goldReward = 0;
        ItemID heroReward = ItemID::None;
        ItemID bossID = ItemID::None;
        ItemID mapID = ItemID::None;
        bool isLock = false;
    };

    PopupChallengeMode(ShopManager& shop, User& user) : shop_(shop), user_(user) {}

    std::vector<ChallengeModeCell> cells;
    int selected = -1;
    // The selected challenge.
    int level = 0;
    ItemID heroReward = ItemID::None;
    int goldReward = 0;
    ItemID mapID = ItemID::None;
    // The chest's animation: "idle", "click" (cleared, unclaimed) or "open" (claimed).
    std::string chestAnim = "idle";

    UiButton* btnFight = nullptr;
    UiText* unlockText = nullptr;
    UiButton* btnReward = nullptr;
    UiButton* btnPrev = nullptr;
    UiButton* btnNext = nullptr;
    UiText* txtBossName = nullptr;
    UiText* txtReward = nullptr;
    UiText* txtGoldReward = nullptr;
    UiText* txtMap = nullptr;
    UiElement* goldBlock = nullptr;
    UiElement* heroBlock = nullptr;
    UiElement* mapBlock = nullptr;
    UiElement* lockMarker = nullptr;
    UiImage* bossPicture = nullptr;
    UiImage* chest = nullptr;
    UiElement* blackScreen = nullptr;

    void Build() override;
    void OnShow() override;
    void OnSelect(int index);
    void OnReward();
    void OnPlay();

    // The unit of a formation with the highest attack.
    static ItemID Strongest(const std::vector<ItemID>& units);
    // The coins a cleared challenge pays.
    static int GoldFor(int level) { return level * 1000 + 4300; }

private:
    void GiveUnit(ItemID unit);
    int Playing() const;
    int Current() const;
    ShopManager& shop_;
    User& user_;
};

}  // namespace mf
