// What every scene of the game shares: its cameras, its name, the clean-up that returns every
// live object to its pool, and the process-wide record of which scene is running and which theme
// the build uses.
#pragma once

#include <functional>

#include "core/Event.h"
#include "engine/Component.h"
#include "ui/SceneName.h"

namespace mf {

class Camera;

class BaseScene : public Component {
public:
    Camera* UICamera = nullptr;
    Camera* GameCamera = nullptr;
    SceneName sceneName = SceneName::GameScene;
    Event<> Reset;

    static inline SceneName currentSceneName = SceneName::SplashScene;
    static inline SceneName prevSceneName = SceneName::SplashScene;
    static inline Theme theme = Theme::Normal;
    static inline BaseScene* current = nullptr;

    BaseScene();
    ~BaseScene() override;

    void Start() override;
    virtual void Init() {}
    void CleanUp();
    void OnDestroy() override;

    static bool InBattleScene() { return currentSceneName == SceneName::GameScene; }

protected:
    // The common scene start (frame rate, cameras handed over, current scene, time scale).
    void SceneStart();
};

}  // namespace mf
