#pragma once

// The announcement of a unit the player has just obtained (a merge into a kind never owned, a
// card won on the spin or a challenge's chest): its picture, attack and hit points, and for a
// new unit a coin bonus paid for a rewarded advertisement.

#include <string>

#include "core/ItemID.h"
#include "ui/Popup.h"

namespace mf {

class CharacterData;
class UiButton;
class UiImage;
class UiText;

class PopupNewCharacter : public Popup {
public:
    UiImage* picture = nullptr;
    UiText* txtAtk = nullptr;
    UiText* txtHp = nullptr;
    UiText* txtTitle = nullptr;
    UiText* txtName = nullptr;
    UiButton* btnCool = nullptr;
    UiButton* btnAds = nullptr;
    UiText* goldAdsTxt = nullptr;
    UiImage* iconGold = nullptr;

    ItemID heroID = ItemID::None;
    const CharacterData* heroData = nullptr;
    int goldReward = 0;
    bool isNewHero = false;
    // An advertisement or the coin flight is under way.
    bool paying = false;

    void Build() override;
    void OnShow() override;
    bool RefusesBack() const override { return paying; }

    void SetData(const std::string& title, ItemID id, bool isNew);
    // Opens the popup through the running popup manager, filled with SetData.
    static void Open(const std::string& title, ItemID id, bool isNew);
    void OnAds();
};

}  // namespace mf
