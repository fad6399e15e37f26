#pragma once

// Shows coins already credited to the player as the reward screens' flight: four icons fly to
// the HUD's coin counter, each landing raises the counter by a fifth of the reward with "Coin",
// and the end shows the rest. The store holds the whole reward before the first icon leaves,
// so quitting mid-flight loses nothing.

#include <functional>

#include "engine/Vec2.h"

namespace mf {

class CoinFlight {
public:
    static constexpr int kIcons = 4;
    // The share each landing shows: reward / 5 (whole coins).
    static int Share(int reward) { return reward / (kIcons + 1); }
    // Flies the icons from a canvas point; `done` runs when the last one has landed (at once
    // when there is no flight overlay).
    static void Fly(int reward, Vec2 from, std::function<void()> done = {});
};

}  // namespace mf
