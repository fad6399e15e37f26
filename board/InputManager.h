#pragma once

// The pointer relay of the battle scene: while the match is in Prepare it turns the primary
// pointer into the board events (press, release, and a move with the ground point under the
// pointer whenever that point changes).

#include "core/GameState.h"
#include "engine/Component.h"
#include "engine/Vec3.h"

namespace mf {

class InputManager : public Component {
public:
    bool enable = false;
    int groundMask = 0;
    Vec3 lastPos{0, 0, 0};

    // Takes the "Ground" mask and follows the match state: enabled exactly in Prepare.
    void Init();
    void Update() override;
    void OnDestroy() override;

    // The ground point under a screen position (the board lies in the plane z = 0); none
    // without a camera.
    static bool GroundPoint(Vec3 screen, Vec3& out);

private:
    void OnGameStateChanged(GameState s);
};

}  // namespace mf
