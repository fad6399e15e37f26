#pragma once

// How the battle camera frames the board: the world box the board takes on screen (its five by
// six cells and, above the back row, the units' tier badges and health bars), and the camera
// that fits that box into the part of the screen the HUD leaves free. The HUD decides where its
// buttons go; this decides how large the board can be drawn between them.

namespace mf {

class Camera;

class BoardView {
public:
    // The box in world units: the cells of a stage placed at (-0.2, -0.5) with cells of 1.75,
    // widened by what a unit draws beyond its cell (its badge and bar above the back row).
    static constexpr float kLeft = -1.1f, kRight = 7.7f;
    static constexpr float kBottom = -1.4f, kTop = 10.3f;
    static constexpr float Width() { return kRight - kLeft; }
    static constexpr float Height() { return kTop - kBottom; }

    // A rectangle on the interface canvas (units, y from the top).
    struct Area {
        float x = 0, y = 0, w = 0, h = 0;
    };
    struct View {
        float halfHeight = 8;
        float x = 3.3f, y = 3.9f;
    };
    // The camera that shows the box as large as fits in area of a canvas canvasW x canvasH,
    // centred in it. A halfHeight above 0 is taken as it is (the box is then only centred).
    static View Fit(const Area& area, float canvasW, float canvasH, float halfHeight = 0);
    // The box's place on the canvas under view.
    static Area BoxOnCanvas(const View& view, float canvasW, float canvasH);
    static void Apply(Camera& camera, const View& view);
};

}  // namespace mf
