#pragma once

// Puts the board's part of the battle scene into a fresh scene: the battle camera (when the
// scene has none yet), the pointer relay, the match controller and the world of characters.
// The scene flow calls it after making its own scene object, so that the scene's start runs
// before the match controller's start sequence.

namespace mf {

class GameManager;
class Scene;
struct GameContext;

class BattleSceneSetup {
public:
    // The camera's default view: the board's centre and the half-height of a plain phone.
    static constexpr float kCameraX = 3.3f;
    static constexpr float kCameraY = 3.9f;
    static constexpr float kCameraSize = 8.f;

    // The match controller and the world of characters are bound to the host's services.
    static GameManager* Build(Scene& scene, GameContext& context);
};

}  // namespace mf
