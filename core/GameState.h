#pragma once

// The match state of the battle scene, shared by the match controller, the HUD and the events.

#include <cstdint>
#include <string_view>

namespace mf {

enum class GameState : std::int32_t { Prepare = 0, Playing = 1, Win = 2, Lose = 3 };

constexpr std::string_view ToString(GameState s) {
    switch (s) {
        case GameState::Prepare:
            return "Prepare";
        case GameState::Playing:
            return "Playing";
        case GameState::Win:
            return "Win";
        case GameState::Lose:
            return "Lose";
    }
    return "";
}

}  // namespace mf
