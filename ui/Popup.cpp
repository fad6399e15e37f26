/*
 * Runs the life of a dialog from showing to deactivation and builds its common parts. OnShow
 * activates the object, resets the closing state and plays "Open"; Close plays "Close" if there is
 * such a clip, waits it out in DestroyPopup and ends in FinishClose, which raises the events and
 * tells the manager. The object is deactivated, not destroyed, so it can be shown again.
 * rootBaseSize, set on each showing, is the scale both clips multiply.
 */
#include "ui/Popup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiClipAnimator.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "services/GameContext.h"
#include "services/IAudio.h"
#include "ui/PopupManager.h"
#include "ui/UiFactory.h"

namespace mf {

Popup::Popup() {
    stretch = true;
}

// The object stays active while the closing clip plays, so the flag is needed to count that time
// as not shown.
bool Popup::IsShown() const {
    return gameObject().activeInHierarchy() && !isClosing;
}

GameContext& Popup::Services() const {
    if (!context_)
        throw MissingLink(std::string(PopupIDName(popupID)) +
                          ": no game context (its popup manager was given none)");
    return *context_;
}

void Popup::PlaySound(std::string_view name) const {
    // An empty name returns before Services() is asked, so a popup with an empty openSound needs
    // no context for it.
    if (!name.empty()) Services().audio->PlaySound(name);
}

void Popup::Vibrate(IVibration::Kind kind) const {
    Services().vibration->Vibrate(kind);
}

void Popup::Start() {
    if (!animator) animator = gameObject().GetComponent<UiClipAnimator>();
}

// Listeners last for one showing: whoever wants these events must add them again before the next
// one.
void Popup::OnDisable() {
    StopAllRoutines();
    onOpen.RemoveAllListeners();
    onClose.RemoveAllListeners();
    onCloseDone.RemoveAllListeners();
}

void Popup::OnShow() {
    gameObject().SetActive(true);
    StopAllRoutines();  // a close still under way from an earlier showing must not finish now
    isClosing = false;
    if (auto* m = PopupManager::Instance()) m->ApplyTimeScale();
    onOpen.Invoke();
    if (animator) animator->Play("Open");
    if (btnClose) {
        btnClose->SetListener([this] {
            PlaySound("BtnClick");
            Close();
        });
    }
    if (rootObj) {
        // Long (20:9 and taller) screens: the content is shown a little smaller.
        float ratio = float(Screen::width()) / float(std::max(Screen::height(), 1));
        bool isLong = std::fabs(std::nearbyint(ratio * 1000.0f) / 1000.0f - 0.429f) < 1e-6f;
        rootBaseSize = isLong ? 0.9f : 1.0f;
        // A panel wider than a narrow canvas (a 19.5:9 phone is 443 units wide) is scaled to fit
        // with a small margin.
        float room = UiCanvas::CanvasSize().x - 16.0f;
        // On a canvas 443 wide the room is 427, so a panel of 540 gets a scale of about 0.79; a
        // panel that fits keeps its size.
        if (rootObj->size.x > 0 && room > 0)
            rootBaseSize = std::min(rootBaseSize, room / rootObj->size.x);
        // With an animator the "Open" clip sets the scale itself, from rootBaseSize.
        if (!animator) rootObj->transform().SetLocalScale({rootBaseSize, rootBaseSize, 1});
    }
    PlaySound(openSound);
}

void Popup::Close() {
    if (auto* m = PopupManager::Instance()) m->NotifyBattlePopupClosing();
    if (skipClose || isClosing) return;
    // Set before anything else happens, so a second call returns early; it stays true until the
    // next OnShow.
    isClosing = true;
    if (animator && animator->HasClip("Close")) {
        animator->Play("Close");
        StartRoutine(DestroyPopup("Close"));
    } else {
        FinishClose();
    }
}

Routine Popup::IEClose() {
    co_await WaitRealtime(0.1);
    Close();
}

Routine Popup::DestroyPopup(std::string clipName) {
    // Real time, so a battle paused through the time scale does not hold up the closing.
    co_await WaitRealtime(animator ? animator->ClipLength(clipName) : 0.0);
    FinishClose();
}

// Plays the animation only: the object stays active and no close event is raised.
void Popup::Hide() {
    if (animator) animator->Play("Close");
}

void Popup::FinishClose() {
    onClose.Invoke();
    // Raised before the object is deactivated: the disable step drops every listener, and
    // those of onCloseDone would never hear it.
    onCloseDone.Invoke();
    gameObject().SetActive(false);
    if (auto* m = PopupManager::Instance()) {
        m->OnCloseDone(popupID);
        m->ApplyTimeScale();
    }
}

UiImage* Popup::AddBackdrop(float dimAlpha) {
    UiImage* dim = UiFactory::Image(gameObject(), "Backdrop", {0.5f, 0.5f}, {0, 0}, {10, 10},
                                    Color(0.02f, 0.03f, 0.08f, dimAlpha));
    dim->stretch = true;
    dim->raycastTarget = true;
    return dim;
}

UiImage* Popup::AddFittedPanel(float height, const std::string& title) {
    // A canvas of 443 gives 427, one of 1000 gives 520, and one of 200 still gives 300.
    const float width = std::min(520.0f, std::max(UiCanvas::CanvasSize().x - 16, 300.0f));
    AddBackdrop(0.7f);
    UiImage* panel = AddPanel(width, height, title);
    // Must follow AddPanel, which sets the rootObj the button is placed on.
    AddCloseButton();
    return panel;
}

UiImage* Popup::AddPanel(float width, float height, const std::string& title) {
    UiImage* panel = UiFactory::Image(gameObject(), "Root", {0.5f, 0.5f}, {0, 0}, {width, height},
                                      UiPalette::Panel, 28);
    panel->outline = HexColor(0x11183A);
    panel->outlineWidth = 5;
    panel->raycastTarget = true;
    rootObj = panel;
    if (!title.empty()) {
        UiImage* head = UiFactory::Image(panel->gameObject(), "TitleBG", {0.5f, 0.0f}, {0, 8},
                                         {width - 40, 70}, UiPalette::Header, 22);
        head->pivot = {0.5f, 0.0f};
        // Centred, the title keeps clear of the close button in the panel's corner (64 wide,
        // 6 in) on both sides; a long one is drawn smaller rather than under it.
        UiText* t = UiFactory::Text(head->gameObject(), "txtTitle", title, {0.5f, 0.5f}, {0, 0},
                                    {width - 2 * 76, 70}, 38);
        t->outline = true;
        t->fitWidth = true;
    }
    animator = gameObject().AddComponent<UiClipAnimator>();
    // The clips hold references, not bare pointers, so a step played after the panel or popup is
    // gone does nothing.
    Ref<UiElement> root(panel);
    Ref<Popup> self(this);
    // Grows from 0.7 to 1 of the base size with a small overshoot: k is 0 at t = 0, about 1.1 near
    // t = 0.58 (scale 1.03) and 1 at the end. The popup is fully opaque after a third of the clip.
    animator->AddClip("Open", {0.25f, [root, self](float t) {
                                   UiElement* e = root.Get();
                                   Popup* p = self.Get();
                                   if (!e || !p) return;
                                   float c1 = 1.70158f, c3 = c1 + 1, u = t - 1;
                                   float k = 1 + c3 * u * u * u + c1 * u * u;
                                   float s = (0.7f + 0.3f * k) * p->rootBaseSize;
                                   e->transform().SetLocalScale({s, s, 1});
                                   p->alpha = std::min(1.0f, t * 3.0f);
                               }});
    // Shrinks to 0.8 of the base size and fades to nothing; the alpha stays 0 until "Open" raises
    // it again.
    animator->AddClip("Close", {0.2f, [root, self](float t) {
                                    UiElement* e = root.Get();
                                    Popup* p = self.Get();
                                    if (!e || !p) return;
                                    float s = (1.0f - 0.2f * t) * p->rootBaseSize;
                                    e->transform().SetLocalScale({s, s, 1});
                                    p->alpha = 1.0f - t;
                                }});
    return panel;
}

UiButton* Popup::AddCloseButton() {
    if (!rootObj) return nullptr;
    UiButton* b = UiFactory::Button(rootObj->gameObject(), "btnClose", "X", {1.0f, 0.0f}, {-6, 6},
                                    {64, 64}, UiPalette::Red, 34);
    b->radius = 32;
    btnClose = b;
    return b;
}

}  // namespace mf
