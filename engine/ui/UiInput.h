// Routes the primary pointer to the interface: a press over a button arms it, the release over
// the same button clicks it, and a press over any raycast target is kept from the world below
// (the board does not see it). Scroll lists follow a drag.
#pragma once

#include "engine/Ref.h"
#include "engine/Vec2.h"

namespace mf {

class Scene;
class UiButton;
class UiScrollList;

class UiInput {
public:
    // Call once per frame after Input::BeginFrame, with the pointer in canvas units.
    static void Process(Scene& scene, bool down, bool held, bool up, Vec2 canvasPoint);
    // The pointer went down over the interface and has not been released yet (or was released
    // this frame): the world must ignore it.
    static bool PointerCaptured() { return captured_; }
    static void Reset();
    // Screen pixels (Input's coordinates) to canvas units.
    static Vec2 ScreenToCanvas(Vec2 screenPixels);

private:
    static inline bool captured_ = false;
    static inline Ref<UiButton> pressed_;
    static inline Ref<UiScrollList> scrolling_;
    static inline Vec2 last_{};
    static inline float travelled_ = 0;
};

}  // namespace mf
