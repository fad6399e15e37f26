// Builds the game's scenes for the scene manager: the splash scene with its start-up sequence,
// and the battle scene (loaded again for every match) with its HUD, popup layer, coin-flight
// overlay and the board's objects, and connects the match controller to them.
#pragma once

#include <string>

#include "ui/SplashScene.h"

namespace mf {

class PlayerStores;
class Scene;
class User;
struct GameContext;

class GameScenes {
public:
    // Registers "SplashScene" and "GameScene" and the popups this part provides; makes the
    // objects kept across loads (audio, loader). assetsDir holds Audio/Sounds.json.
    // The battle scene's match controller and world are bound to context (the host's); the
    // shop, collection and challenge screens work on stores (the host's).
    static void Register(const std::string& assetsDir, GameContext& context,
                         SplashScene::Steps steps, PlayerStores& stores);
    static void BuildSplash(Scene& scene, GameContext& context, const SplashScene::Steps& steps);
    static void BuildBattle(Scene& scene, GameContext& context, PlayerStores& stores);
    // The hero screen and its level-up, evolution and result popups, working on `user`.
    static void RegisterHeroScreens(User& user);
    // Adds a popup manager canvas and the coin-flight overlay to a scene.
    static void AddPopupLayers(Scene& scene, GameContext& context);
};

}  // namespace mf
