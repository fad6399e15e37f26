#pragma once

// Announces a battle map won as a challenge reward, with the hit-point and damage bonuses it
// gives the player's units (in percent).

#include "core/ItemID.h"
#include "ui/Popup.h"

namespace mf {

class UiImage;
class UiText;

class PopupNewMap : public Popup {
public:
    UiImage* mapIcon = nullptr;
    UiElement* hpIcon = nullptr;
    UiElement* atkIcon = nullptr;
    UiText* hpTxt = nullptr;
    UiText* atkTxt = nullptr;
    ItemID mapID = ItemID::None;

    void Build() override;
    void SetData(ItemID map, float hpInc, float dmgInc);
    // "5%", "12.5%": the bonus as a decimal number (invariant culture) and a percent sign.
    static std::string PercentText(float value);
};

}  // namespace mf
