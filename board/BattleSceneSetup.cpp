/*
 * Builds the battle's objects in a fixed order: camera, pointer input, match controller, then
 * world host. The controller is handed the camera before it is bound to the context.
 */
#include "board/BattleSceneSetup.h"

#include <algorithm>

#include "board/BattleWorldHost.h"
#include "board/GameManager.h"
#include "board/InputManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace mf {

GameManager* BattleSceneSetup::Build(Scene& scene, GameContext& context) {
    Camera* cam = nullptr;
    for (Camera* c : scene.FindObjectsOfType<Camera>())
        if (c->gameObject().CompareTag("MainCamera")) cam = c;
    // A tagged camera that already exists keeps its position and size. A new one keeps 9 world
    // units across on narrow screens: aspect 0.5 gives 9 / (2 * 0.5) = 9, above the default 8.
    if (!cam) {
        GameObject* go = scene.CreateGameObject("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition({kCameraX, kCameraY, -10});
        cam = go->AddComponent<Camera>();
        // Screens narrower than 9:16 widen the view until the board's 5 columns (and a little
        // grass) fit; 9:16 and wider keep the plain phone's size.
        cam->orthographicSize = std::max(kCameraSize, 9.0f / (2.0f * Screen::aspect()));
    }
    GameObject* input = scene.CreateGameObject("InputManager");
    input->AddComponent<InputManager>()->Init();
    GameObject* gmObject = scene.CreateGameObject("GameManager");
    auto* gm = gmObject->AddComponent<GameManager>();
    gm->mainCamera = cam;
    gm->Bind(context);
    scene.CreateGameObject("BattleWorld")->AddComponent<BattleWorldHost>()->Bind(context);
    return gm;
}

}  // namespace mf
