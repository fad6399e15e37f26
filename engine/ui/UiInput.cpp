/*
 * Turns each frame's pointer state into button clicks and list scrolling. A press hit-tests the
 * canvas and remembers the nearest clickable button and the nearest scroll list, looking from the
 * hit widget up through its parents. Held frames move the list and may disarm the button, and the
 * release clicks whatever is still armed. The state is static, so one pointer is tracked for the
 * whole program.
 */
#include "engine/ui/UiInput.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiScrollList.h"

namespace mf {

void UiInput::Reset() {
    captured_ = false;
    pressed_ = nullptr;
    scrolling_ = nullptr;
    travelled_ = 0;
}

Vec2 UiInput::ScreenToCanvas(Vec2 p) {
    // Only the height sets the scale, for both axes; max avoids dividing by zero when the screen
    // has no height.
    float k = UiCanvas::CanvasSize().y / float(std::max(Screen::height(), 1));
    return {p.x * k, p.y * k};
}

void UiInput::Process(Scene& scene, bool down, bool held, bool up, Vec2 p) {
    if (down) {
        UiCanvas::LayoutScene(scene);
        UiElement* hit = UiCanvas::HitTest(scene, p);
        captured_ = hit != nullptr;
        travelled_ = 0;
        last_ = p;
        pressed_ = nullptr;
        scrolling_ = nullptr;
        if (hit) {
            for (GameObject* g = &hit->gameObject(); g; g = g->parent())
                if (auto* b = g->GetComponent<UiButton>(); b && b->CanClick()) {
                    pressed_ = b;
                    b->pressed = true;
                    break;
                }
            for (GameObject* g = &hit->gameObject(); g; g = g->parent())
                if (auto* s = g->GetComponent<UiScrollList>()) {
                    scrolling_ = s;
                    break;
                }
        }
    }
    if (held && (pressed_.Get() || scrolling_.Get())) {
        Vec2 d = p - last_;
        travelled_ += std::fabs(d.x) + std::fabs(d.y);
        last_ = p;
        if (UiScrollList* s = scrolling_.Get()) {
            s->ScrollBy(-d.y);
            // Travel adds up over the whole press: 7 units down and 7 back make 14, which cancels
            // the click although the pointer is back where it began.
            if (travelled_ > 12)
                if (UiButton* b = pressed_.Get()) {
                    b->pressed = false;
                    pressed_ = nullptr;  // a drag is a scroll, not a click
                }
        }
    }
    if (up) {
        if (UiButton* b = pressed_.Get()) {
            b->pressed = false;
            // Widgets may have moved since the press, so the release is tested against a new
            // layout.
            UiCanvas::LayoutScene(scene);
            UiElement* hit = UiCanvas::HitTest(scene, p);
            bool over = false;
            for (GameObject* g = hit ? &hit->gameObject() : nullptr; g; g = g->parent())
                if (g == &b->gameObject()) over = true;
            if (over) {
                b->clickPoint = p;
                b->Click();
            }
        }
        pressed_ = nullptr;
        scrolling_ = nullptr;
    }
    if (!down && !held && !up) captured_ = false;
}

}  // namespace mf
