// A filled panel or picture: a colour with rounded corners and an outline, or authored vector
// art fitted into the rect, or a painter callback (unit icons, bars).
#pragma once

#include <functional>

#include "engine/render/VectorArt.h"
#include "engine/ui/UiElement.h"

namespace mf {

class UiImage : public UiElement {
public:
    Color color{1, 1, 1, 1};
    float radius = 0;
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0;
    bool fill = true;
    // Art in a box of -0.5..0.5 (y down), scaled to the rect.
    VectorArtPtr art;
    // Draws into rect (local units) after the fill.
    std::function<void(DrawList&, const UiRect&)> painter;

    void DrawSelf(DrawList& list) override;
};

}  // namespace mf
