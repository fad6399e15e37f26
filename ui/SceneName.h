// The game's scenes (loaded by the text of these names) and the build's seasonal theme.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Theme.h"

namespace mf {

enum class SceneName : std::int32_t { SplashScene = 0, MenuScene = 1, GameScene = 2 };

constexpr std::string_view SceneNameText(SceneName s) {
    switch (s) {
        case SceneName::SplashScene:
            return "SplashScene";
        case SceneName::MenuScene:
            return "MenuScene";
        case SceneName::GameScene:
            return "GameScene";
    }
    return "";
}

}  // namespace mf
