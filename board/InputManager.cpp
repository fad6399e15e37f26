/*
 * Follows the match state from Init to OnDestroy and, while enabled, polls the primary button in
 * Update, raising press, release and move in that order.
 */
#include "board/InputManager.h"

#include "core/GameEvent.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/LayerMask.h"

namespace mf {

void InputManager::Init() {
    groundMask = static_cast<int>(LayerMask::GetMask({"Ground"}));
    GameEvent::OnGameStateChanged.Subscribe<&InputManager::OnGameStateChanged>(this);
}

void InputManager::OnDestroy() {
    // The subscription is bound to this object, so it has to end before the object does.
    GameEvent::OnGameStateChanged.RemoveListener<&InputManager::OnGameStateChanged>(this);
}

void InputManager::OnGameStateChanged(GameState s) {
    enable = s == GameState::Prepare;
}

bool InputManager::GroundPoint(Vec3 screen, Vec3& out) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    Vec3 p = cam->ScreenToWorldPoint(screen);
    out = Vec3(p.x, p.y, 0);
    return true;
}

void InputManager::Update() {
    if (!enable) return;
    if (Input::GetMouseButtonDown(0)) GameEvent::OnPointerPress.Invoke();
    if (Input::GetMouseButtonUp(0)) GameEvent::OnPointerRelease.Invoke();
    if (Input::GetMouseButton(0)) {
        Vec3 hit;
        if (!GroundPoint(Input::mousePosition(), hit)) return;
        const float dx = hit.x - lastPos.x, dy = hit.y - lastPos.y, dz = hit.z - lastPos.z;
        // The squared limit 1e-10 is a distance of 1e-5. lastPos changes only when a move is sent,
        // so smaller steps add up until they count; pressing again at the last sent point sends
        // none.
        if (dx * dx + dy * dy + dz * dz >= 1e-10f) {
            lastPos = hit;
            GameEvent::OnPointerMove.Invoke(hit);
        }
    }
}

}  // namespace mf
