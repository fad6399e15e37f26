// Base of every dialog: a full-screen interface panel shown over the scene by the popup manager,
// animated in and out by its clip player, able to pause the battle while it is shown, and
// closed once however often Close is called.
#pragma once

#include <string>
#include <string_view>

#include "core/Event.h"
#include "engine/Routine.h"
#include "engine/ui/UiElement.h"
#include "services/IVibration.h"
#include "ui/PopupID.h"

namespace mf {

struct GameContext;
class UiButton;
class UiClipAnimator;
class UiImage;

class Popup : public UiElement {
public:
    Popup();

    PopupID popupID = PopupID::None;
    bool isPause = false;
    bool isShowBanner = true;
    std::string openSound = "Popup";
    float rootBaseSize = 1.0f;
    bool isPopupGameWin = false;

    Event<> onOpen, onClose, onCloseDone;

    UiClipAnimator* animator = nullptr;
    UiButton* btnClose = nullptr;
    UiElement* rootObj = nullptr;

    bool skipClose = false;
    bool isClosing = false;

    // Builds the popup's widgets under its object (called once when it is made).
    virtual void Build() {}

    void Start() override;
    void OnDisable() override;
    virtual void OnShow();
    virtual void OnShowDone() {}
    virtual void Close();
    Routine IEClose();
    Routine DestroyPopup(std::string clipName);
    void Hide();

    // Shown now (its object active and not closing).
    bool IsShown() const;
    // While true the back action leaves the popup open (a spin turning, an advertisement
    // playing for it): closing then would strand what it started.
    virtual bool RefusesBack() const { return false; }

    // The game's services, handed over by the popup manager that made this popup; asking
    // without them throws, naming the popup.
    GameContext& Services() const;
    // Plays a sound through the game's audio service.
    void PlaySound(std::string_view name) const;
    // Asks the game's vibration for a short buzz (felt only while the player's setting is on).
    void Vibrate(IVibration::Kind kind) const;
    void SetServices(GameContext* context) { context_ = context; }

    // Helpers for Build: a dim full-screen backdrop that blocks the pointer, and a centred
    // panel that becomes rootObj with the standard "Open"/"Close" clips and a title.
    UiImage* AddBackdrop(float dimAlpha = 0.65f);
    UiImage* AddPanel(float width, float height, const std::string& title);
    UiButton* AddCloseButton();
    // The hero screens' opening: a backdrop, a panel as wide as the canvas allows with a small
    // margin (300 to 520) and the close button.
    UiImage* AddFittedPanel(float height, const std::string& title);

private:
    void FinishClose();

    GameContext* context_ = nullptr;
};

}  // namespace mf
