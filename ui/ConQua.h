#pragma once

// The gift that flies in over the board after a match: a HUD button that crosses from its side
// of the screen to the gift box's place in game time, and there turns into the gift box
// (`OnQuaMoveFinish`). Tapped on the way or as the box, it opens the gift popup.

#include <functional>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace mf {

class UiElement;

class ConQua : public Component {
public:
    static constexpr float kFlightTime = 2.5f;

    // Sets off from `from` to `to` (canvas points); `landed` runs at the end (the HUD shows
    // its gift box there).
    void Fly(Vec2 from, Vec2 to, std::function<void()> landed);
    // The flight's end: the flying gift hides and `landed` runs.
    void OnQuaMoveFinish();
    bool flying() const { return flying_; }

    void Update() override;

private:
    Vec2 from_, to_;
    float t_ = 0;
    bool flying_ = false;
    std::function<void()> landed_;
};

}  // namespace mf
