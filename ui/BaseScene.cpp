#include "ui/BaseScene.h"

#include "core/GameEvent.h"
#include "core/ILiveContent.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "ui/FxClaimItem.h"
#include "ui/PopupManager.h"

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
