#include "board/BattleSceneSetup.h"

#include "board/BattleWorldHost.h"
#include "board/GameManager.h"
#include "board/InputManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace mf {

GameManager* BattleSceneSetup::Build(Scene& scene) {
    Camera* cam = nullptr;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->gameObject().CompareTag("MainCamera")) cam = c;
    if (!cam) {
        GameObject* go = scene.CreateGameObject("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition({kCameraX, kCameraY, -10});
        cam = go->AddComponent<Camera>();
        cam->orthographicSize = kCameraSize;
    }
    GameObject* input = scene.CreateGameObject("InputManager");
    input->AddComponent<InputManager>()->Init();
    GameObject* gmObject = scene.CreateGameObject("GameManager");
    auto* gm = gmObject->AddComponent<GameManager>();
    gm->mainCamera = cam;
    scene.CreateGameObject("BattleWorld")->AddComponent<BattleWorldHost>();
    return gm;
}

}  // namespace mf
