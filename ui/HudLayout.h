#pragma once

// Where the battle HUD's pieces go on a canvas of any width (960 units tall): the caption row
// (coins, level, battle speed, settings), the progress strip, a slot for every screen button, the
// buy and Start row, and what is left for the board. Two arrangements are tried, rows of buttons in
// the top band or a column of buttons at each side of the board, and the one that leaves the board
// larger wins; a wide tablet therefore gets columns and a phone rows. Plain arithmetic, so the
// HUD and its tests compute the same places without a window.

#include <vector>

#include "engine/render/DrawList.h"

namespace mf {

class HudLayout {
public:
    // A button is at least this large in canvas units (44 px at 540 x 960 and more elsewhere).
    static constexpr float kMinButton = 48;
    static constexpr float kCanvasHeight = 960;

    struct Result {
        UiRect gold, level, settings, speed, strip;
        UiRect buyMelee, play, buyRange;
        // One per screen button, in the order they are filled.
        std::vector<UiRect> slots;
        // The part of the canvas the board (with its badges) must stay inside.
        UiRect boardArea;
        bool columns = false;
        float levelFont = 29, goldFont = 29;
    };
    // buttons: how many screen buttons need a place (besides settings); boardAspect: the board
    // box's width over its height.
    static Result Compute(float canvasW, int buttons, float boardAspect);
    // Whether two rectangles share any area.
    static bool Overlap(const UiRect& a, const UiRect& b);
};

}  // namespace mf
