// Draws one frame of the game: the world through the battle camera (map, board, characters,
// effects and every world renderer), then every interface canvas, letterboxed into the target.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/ScreenLayout.h"

namespace mf {

class IRenderBackend;

class GameRenderer {
public:
    // Screen size of the game (Screen::width/height), target size from the backend. The world
    // animates on game time (what the fixed steps advanced since the last frame drawn).
    static void Render(IRenderBackend& backend);
    static void Render(IRenderBackend& backend, float /*unused*/) { Render(backend); }
    // The same into a list; dt is the game time the world's animations advance.
    static void Record(DrawList& list, float dt);
    static ScreenLayout LayoutFor(IRenderBackend& backend);
};

}  // namespace mf
