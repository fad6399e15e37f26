// Draws one frame of the game: the world through the battle camera (map, board, characters,
// effects and every world renderer), then every interface canvas, letterboxed into the target.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/ScreenLayout.h"

namespace mf {

class IRenderBackend;

class GameRenderer {
public:
    // Screen size of the game (Screen::width/height), target size from the backend.
    static void Render(IRenderBackend& backend, float dt);
    // The same into a list, with the layout it used (tests, benchmarks).
    static void Record(DrawList& list, float dt);
    static ScreenLayout LayoutFor(IRenderBackend& backend);
};

}  // namespace mf
