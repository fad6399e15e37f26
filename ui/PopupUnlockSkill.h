#pragma once

// The small announcement of a card skill just unlocked on the card screen: its picture and base
// power, and a confirm button.

#include "core/ItemID.h"
#include "ui/Popup.h"

namespace mf {

class UiButton;
class UiImage;
class UiText;

class PopupUnlockSkill : public Popup {
public:
    UiImage* icon = nullptr;
    UiText* txtPower = nullptr;
    UiText* txtName = nullptr;
    UiButton* btnCool = nullptr;
    ItemID id = ItemID::None;

    void Build() override;
    void OnShow() override;
};

}  // namespace mf
