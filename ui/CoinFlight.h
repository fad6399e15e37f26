#pragma once

// Shows coins already credited to the player as the reward screens' flight: a few icons fly to
// the HUD's coin counter, each landing raises the counter by its share with "Coin", and the end
// shows the rest. The store holds the whole reward before the first icon leaves, so quitting
// mid-flight loses nothing. Every screen that pays coins flies them through here.

#include <functional>

#include "engine/Vec2.h"

namespace mf {

class IAudio;

class CoinFlight {
public:
    // How a reward flies: `icons` icons land with `share` coins each, the end shows the rest.
    struct Shape {
        int icons = 0;
        int share = 0;
    };

    static constexpr int kIcons = 4;
    // The share each landing shows in the standard flight: reward / 5 (whole coins).
    static int Share(int reward) { return reward / (kIcons + 1); }
    // Four icons of a fifth each (the challenge chest, the shop, the collection).
    static Shape Fifths(int reward) { return {kIcons, Share(reward)}; }
    // Up to ten icons of 50 coins each (the wheel, the calendar).
    static Shape Fifties(int reward);
    // `parts` equal parts, one fewer icons than parts (the gift): the end adds the last part.
    static Shape Parts(int reward, int parts);

    // Flies the icons of `shape` from a canvas point; `done` runs when the last one has landed
    // (at once when there is no flight overlay). Without a HUD the landings still sound through
    // `audio`. A caller that passes `done` needs it: an empty one throws.
    static void Fly(IAudio& audio, int reward, Shape shape, Vec2 from, std::function<void()> done);
    static void Fly(IAudio& audio, int reward, Vec2 from, std::function<void()> done) {
        Fly(audio, reward, Fifths(reward), from, std::move(done));
    }
    // The same for a caller with nothing to do once the coins have landed.
    static void Fly(IAudio& audio, int reward, Shape shape, Vec2 from) {
        Launch(audio, reward, shape, from, nullptr);
    }
    static void Fly(IAudio& audio, int reward, Vec2 from) {
        Launch(audio, reward, Fifths(reward), from, nullptr);
    }

private:
    static void Launch(IAudio& audio, int reward, Shape shape, Vec2 from,
                       std::function<void()> done);
};

}  // namespace mf
