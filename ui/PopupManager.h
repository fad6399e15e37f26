// Opens the game's dialogs over the scene: makes each popup once from its registered template,
// fills it through the caller's callback before it shows, keeps the front-most one on top, and
// keeps the battle's time scale at 0 while any shown popup pauses.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/Event.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "ui/PopupID.h"

namespace mf {

struct GameContext;
class Camera;
class GameObject;
class Popup;

class PopupManager : public Component {
public:
    using Factory = std::function<Popup*(GameObject& parent)>;

    std::vector<PopupID> preInstantsPopups;
    std::vector<Popup*> popups;
    bool isInit = false;
    // The game's services, handed to every popup this manager makes (the scene's builder sets
    // it).
    GameContext* context = nullptr;

    // Raised when a popup has finished opening, and when one has finished closing.
    Event<PopupID, Popup*> OnShowDone;
    Event<PopupID> OnCloseDoneEvent;

    // The manager of the running scene, or none.
    static PopupManager* Instance() { return instance_; }
    static void RegisterTemplate(PopupID id, Factory factory);
    static void UnregisterTemplate(PopupID id);
    static bool HasTemplate(PopupID id);
    // A template making a popup of type T (which builds its own widgets).
    template <class T>
    static void RegisterType(PopupID id) {
        RegisterTemplate(id, [id](GameObject& parent) -> Popup* { return MakeOf<T>(parent, id); });
    }
    template <class T, class... A>
    static Popup* MakeOf(GameObject& parent, PopupID id, A&... collaborators);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OpenPopup(PopupID popupID, std::function<void(Popup*)> onOpened = {}, float delay = 0);
    template <class T>
    void Open(PopupID popupID, std::function<void(T*)> onOpened, float delay = 0) {
        OpenPopup(
            popupID,
            [fn = std::move(onOpened)](Popup* p) {
                if (auto* t = dynamic_cast<T*>(p); t && fn) fn(t);
            },
            delay);
    }

    Popup* GetPopup(PopupID id) const;
    bool IsPopupActive(PopupID id) const;
    bool hasPopup() const;
    std::vector<Popup*> GetOpeningPopups() const;  // back to front
    // The popup shown at the front now, or None. (A popup that has closed can open again.)
    PopupID showingPopup() const;

    void CloseCurrentPopup();
    void OnClosePopup(PopupID id, std::function<void(Popup*)> callback = {});
    void OnCloseDone(PopupID id);
    void DisableAllPopup();
    void OnSetupCamera(Camera* camera);

    // Time scale 0 while any shown popup pauses, else 1 (battle scene only).
    void ApplyTimeScale();
    // Closing a popup in the battle scene: the match controller keeps its state unless it is
    // preparing.
    void NotifyBattlePopupClosing();

private:
    Routine OpenRoutine(PopupID id, std::function<void(Popup*)> onOpened, float delay);
    Popup* MakePopup(PopupID id);

    static inline PopupManager* instance_ = nullptr;
    static std::map<PopupID, Factory>& Templates();
};

}  // namespace mf

#include "ui/PopupManager.inl"
