/*
 * Turns a popup id into a live dialog by way of a static table of factories, the `popups` list of
 * objects already made, and the manager's child transforms, whose order is the order on screen.
 * Opening runs as a routine that may wait for the requested delay and then for the opening clip,
 * so it holds the popup by Ref and looks it up again after each wait. Which popups are open is not
 * stored: it is read from the active children on every question, and the front-most popup and the
 * battle pause follow from that. A template has to be registered before Start or OpenPopup needs
 * it.
 */
#include "ui/PopupManager.h"
#include "board/GameManager.h"
#include "ui/BaseScene.h"

#include "core/GameEvent.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiClipAnimator.h"
#include "ui/Popup.h"

namespace mf {

// The table is a local static, built on first use, so a template can be registered before any
// manager exists.
std::map<PopupID, PopupManager::Factory>& PopupManager::Templates() {
    static std::map<PopupID, Factory> t;
    return t;
}

void PopupManager::RegisterTemplate(PopupID id, Factory f) {
    // A second registration under the same id replaces the factory; popups already made stay as
    // they are.
    Templates()[id] = std::move(f);
}
void PopupManager::UnregisterTemplate(PopupID id) {
    Templates().erase(id);
}
bool PopupManager::HasTemplate(PopupID id) {
    return Templates().count(id) > 0;
}

void PopupManager::Awake() {
    instance_ = this;
}

void PopupManager::OnDestroy() {
    // Cleared only by the manager that still holds the slot, so one destroyed after its
    // successor's Awake does not wipe the successor.
    if (instance_ == this) instance_ = nullptr;
}

void PopupManager::Start() {
    for (PopupID id : preInstantsPopups)
        if (!GetPopup(id)) MakePopup(id);
    isInit = true;
}

// Returns null when the id has no template or the factory makes nothing; callers must check.
Popup* PopupManager::MakePopup(PopupID id) {
    auto it = Templates().find(id);
    if (it == Templates().end()) {
        Log::Error("No popup template for {}", PopupIDName(id));
        return nullptr;
    }
    Popup* p = it->second(gameObject());
    if (!p) return nullptr;
    p->popupID = id;
    p->SetServices(context);
    p->stretch = true;
    p->margin = 0;
    // The search keeps the list free of duplicates if the factory has already entered the popup.
    if (std::find(popups.begin(), popups.end(), p) == popups.end()) popups.push_back(p);
    return p;
}

Popup* PopupManager::GetPopup(PopupID id) const {
    for (Popup* p : popups)
        if (p && p->popupID == id) return p;
    return nullptr;
}

bool PopupManager::IsPopupActive(PopupID id) const {
    Popup* p = GetPopup(id);
    return p && p->gameObject().activeInHierarchy();
}

// Children are walked in sibling order, which gives back to front. A popup that is closing still
// counts until its object is switched off.
std::vector<Popup*> PopupManager::GetOpeningPopups() const {
    std::vector<Popup*> out;
    for (Transform* c : transform().children())
        if (c->gameObject().activeSelf())
            if (auto* p = c->gameObject().GetComponent<Popup>()) out.push_back(p);
    return out;
}

bool PopupManager::hasPopup() const {
    return !GetOpeningPopups().empty();
}

// Searches from the front and passes over closing popups: with a shop under a closing notice the
// answer is the shop.
PopupID PopupManager::showingPopup() const {
    auto open = GetOpeningPopups();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (!(*it)->isClosing) return (*it)->popupID;
    return PopupID::None;
}

void PopupManager::OpenPopup(PopupID id, std::function<void(Popup*)> onOpened, float delay) {
    // Never the same popup twice in a row: the one at the front now is not opened again (once
    // it has closed it can be).
    if (id == showingPopup()) return;
    StartRoutine(OpenRoutine(id, std::move(onOpened), delay));
}

// The id and the callback are taken by value because they live in the coroutine's frame and must
// outlast the caller across the waits.
Routine PopupManager::OpenRoutine(PopupID id, std::function<void(Popup*)> onOpened, float delay) {
    Popup* made = GetPopup(id);
    if (!made) made = MakePopup(id);
    if (!made) co_return;
    Ref<Popup> popup(made);
    bool loadingOpened = false;
    if (delay > 0) {
        // The loading popup covers the delay when it has a template. It is opened without a delay
        // itself, so the nested call does not ask for another one.
        if (HasTemplate(PopupID::PopupLoading)) {
            OpenPopup(PopupID::PopupLoading);
            loadingOpened = true;
        }
        co_await WaitRealtime(delay);
    }
    Popup* p = popup.Get();
    if (!p) co_return;
    if (std::find(popups.begin(), popups.end(), p) == popups.end()) popups.push_back(p);
    // A popup that was already active has the loading cover closed here; otherwise the onOpen
    // listener below can do it.
    if (p->gameObject().activeSelf() && loadingOpened) OnClosePopup(PopupID::PopupLoading);
    if (onOpened) onOpened(p);
    p->onOpen.AddListener(ListenerKey(this, &preInstantsPopups), [this] {
        if (IsPopupActive(PopupID::PopupLoading)) OnClosePopup(PopupID::PopupLoading);
    });
    // The last sibling is the front one, which is what showingPopup and CloseCurrentPopup rely on.
    p->transform().SetAsLastSibling();
    p->OnShow();
    GameEvent::OnPopupChanged.Invoke(int(GetOpeningPopups().size()));
    // With no opening clip the routine goes straight on to OnShowDone.
    if (p->animator && !p->animator->currentClip().empty())
        co_await WaitRealtime(p->animator->CurrentClipLength());
    p = popup.Get();
    if (!p) co_return;
    p->OnShowDone();
    OnShowDone.Invoke(id, p);
}

// Looks at the front popup alone: if that one refuses, nothing beneath it is closed.
void PopupManager::CloseCurrentPopup() {
    auto open = GetOpeningPopups();
    if (open.empty()) return;
    Popup* p = open.back();
    if (p->isPopupGameWin || p->isClosing || p->RefusesBack()) return;
    p->Close();
    if (p->gameObject().activeInHierarchy()) p->StartRoutine(p->IEClose());
}

// The callback runs before Close, and neither happens for a popup that is not active.
void PopupManager::OnClosePopup(PopupID id, std::function<void(Popup*)> callback) {
    Popup* p = GetPopup(id);
    if (!p || !p->gameObject().activeInHierarchy()) return;
    if (callback) callback(p);
    p->Close();
}

void PopupManager::OnCloseDone(PopupID id) {
    OnCloseDoneEvent.Invoke(id);
    GameEvent::OnCloseQuaBay.Invoke();
    GameEvent::OnPopupChanged.Invoke(int(GetOpeningPopups().size()));
}

void PopupManager::DisableAllPopup() {
    const auto& kids = transform().children();
    for (size_t k = kids.size(); k-- > 0;) {
        GameObject& go = kids[k]->gameObject();
        if (go.activeSelf() && go.GetComponent<Popup>()) go.SetActive(false);
    }
}

void PopupManager::OnSetupCamera(Camera* /*camera*/) {
    if (auto* canvas = gameObject().GetComponent<UiCanvas>()) canvas->sortingOrder = 20;
    DisableAllPopup();
}

// One pausing popup among several is enough to stop time. When none pauses, the scale goes back to
// Time::runScale(), so this has to run again after the set of open popups changes.
void PopupManager::ApplyTimeScale() {
    if (!BaseScene::InBattleScene()) return;
    bool pausing = false;
    for (Popup* p : GetOpeningPopups()) pausing = pausing || p->isPause;
    Time::SetTimeScale(pausing ? 0.0f : Time::runScale());
}

void PopupManager::NotifyBattlePopupClosing() {
    if (!BaseScene::InBattleScene()) return;
    if (GameManager* gm = GameManager::main()) gm->OnPopupClosed();
}

}  // namespace mf
