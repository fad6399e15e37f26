#include "ui/BaseScene.h"

#include "core/GameEvent.h"
#include "core/ILiveContent.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupManager.h"
#include "ui/TutorialManager.h"

namespace mf {

BaseScene::BaseScene() {
    current = this;
}

BaseScene::~BaseScene() {
    if (current == this) current = nullptr;
}

void BaseScene::Start() {
    SceneStart();
}

void BaseScene::SceneStart() {
    Time::SetTargetFrameRate(60);
    if (auto* m = PopupManager::Instance()) m->OnSetupCamera(UICamera);
    if (FxClaimItem::instance) FxClaimItem::instance->OnSetupCamera(UICamera);
    currentSceneName = sceneName;
    Time::SetTimeScale(Time::runScale());  // the player's battle speed
    // Before the match controller's start sequence: the second level's script rewrites the
    // formation that sequence spawns, and the bonus request is still pending.
    if (sceneName != SceneName::SplashScene)
        if (auto* t = TutorialManager::Instance()) t->Init();
}

void BaseScene::CleanUp() {
    Reset.Invoke();
    ILiveContent::KillEverything();
    Log::Info("Clean up scene");
}

void BaseScene::OnDestroy() {
    GameEvent::ClearDelegates();
    Reset.Invoke();
    ILiveContent::KillEverything();
    if (auto* m = PopupManager::Instance()) m->DisableAllPopup();
}

}  // namespace mf
