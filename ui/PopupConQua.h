#pragma once

// The gift popup: the gift the HUD sent across the board after a match, paid in coins for a
// rewarded advertisement. It reads the gift (its coins and the number of parts they fly in)
// from the HUD when it opens, pays it once, and closes when the coins have landed.

#include "ui/Popup.h"

namespace mf {

class UiText;

class PopupConQua : public Popup {
public:
    UiText* goldTxt = nullptr;
    UiButton* btnClaim = nullptr;
    UiElement* coinIcon = nullptr;
    int gold = 0;
    // How many equal parts the coins fly in (the HUD's `randomReward`, 2 to 4).
    int randomIndex = 0;
    bool isCalim = false;

    void Build() override;
    void OnShow() override;
    void Close() override;
    // The claim button: a rewarded advertisement, then the payment.
    void OnClaim();
    // The advertisement's reward: the whole gift credited and saved at once, then flown.
    void Pay();
    bool RefusesBack() const override { return adPending_; }

private:
    bool adPending_ = false;
};

}  // namespace mf
