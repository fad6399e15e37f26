/*
 * Carries its object from one point to another over a fixed flight time, then hides it and reports
 * the landing. Fly resets the progress and shows the object, and Update moves it until the
 * progress reaches 1.
 */
#include "ui/ConQua.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UiElement.h"

namespace mf {

void ConQua::Fly(Vec2 from, Vec2 to, std::function<void()> landed) {
    from_ = from;
    to_ = to;
    t_ = 0;
    flying_ = true;
    landed_ = std::move(landed);
    if (auto* e = gameObject().GetComponent<UiElement>()) {
        e->anchor = {0, 0};
        e->pivot = {0.5f, 0.5f};
        e->pos = from;
    }
    gameObject().SetActive(true);
}

void ConQua::Update() {
    if (!flying_) return;
    t_ = std::min(t_ + Time::deltaTime() / kFlightTime, 1.0f);
    if (auto* e = gameObject().GetComponent<UiElement>()) {
        // Eased across, bobbing as it goes.
        const float u = t_ * t_ * (3 - 2 * t_);
        Vec2 p = Vec2::Lerp(from_, to_, u);
        // The first wave is zero at both ends and largest, at 28 units, halfway; the second adds a
        // quicker wobble.
        p.y += -28.0f * std::sin(t_ * 3.14159265f) + 8.0f * std::sin(t_ * 18.0f);
        e->pos = p;
    }
    if (t_ >= 1) OnQuaMoveFinish();
}

void ConQua::OnQuaMoveFinish() {
    flying_ = false;
    gameObject().SetActive(false);
    // The callback is moved out before it runs, so it may call Fly again without losing the new
    // callback, and a second finish cannot repeat it.
    std::function<void()> landed;
    landed.swap(landed_);
    if (landed) landed();
}

}  // namespace mf
