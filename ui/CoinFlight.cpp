/*
 * Splits a reward into equal icon landings plus a final remainder, and reports each to the HUD's
 * counter. The shape builders only do arithmetic; Launch corrects the shape, announces the whole
 * reward as in flight and then starts the icons. The landings add up to exactly the reward.
 */
#include "ui/CoinFlight.h"

#include <algorithm>
#include <stdexcept>

#include "core/ItemID.h"
#include "core/Saturating.h"
#include "services/IAudio.h"
#include "ui/FxClaimItem.h"
#include "ui/GameScene.h"

namespace mf {

// A reward of 120 gives two icons of 50 and leaves 20 for the end; 700 stops at ten icons and
// leaves 200. Below 50 no icon flies.
CoinFlight::Shape CoinFlight::Fifties(int reward) {
    reward = std::max(reward, 0);
    return {std::min(reward / 50, 10), 50};
}

CoinFlight::Shape CoinFlight::Parts(int reward, int parts) {
    reward = std::max(reward, 0);
    // Guards the division below. With 100 in 3 parts, two icons carry 33 each and the end brings
    // 34.
    if (parts < 1) return {0, 0};
    return {parts - 1, reward / parts};
}

void CoinFlight::Fly(IAudio& audio, int reward, Shape shape, Vec2 from,
                     std::function<void()> done) {
    if (!done) throw std::invalid_argument("CoinFlight::Fly was given an empty landing callback");
    Launch(audio, reward, shape, from, std::move(done));
}

void CoinFlight::Launch(IAudio& audio, int reward, Shape shape, Vec2 from,
                        std::function<void()> done) {
    reward = std::max(reward, 0);
    // Never more on the icons than the reward: what the shape cannot carry lands at the end.
    shape.icons = std::max(shape.icons, 0);
    // A reward of 30 on four icons of 10 is cut to 7 each, leaving 2, so the remainder cannot go
    // negative. Without icons the share is 0 and nothing is divided.
    shape.share = std::clamp(shape.share, 0, shape.icons > 0 ? reward / shape.icons : 0);
    GameScene* gs = GameScene::main();
    if (gs) {
        // The counter steps back by what is about to fly and climbs as the icons land.
        gs->coinsInFlight = Saturating::Add(gs->coinsInFlight, reward);
        gs->ShowGold();
    }
    // The scene is looked up again at each landing because it may have changed during the flight.
    // The audio is held by reference and must outlive the flight.
    auto landed = [&audio](int amount) {
        if (GameScene* g = GameScene::main())
            g->CoinArrived(amount);
        else
            audio.PlaySound("Coin");
    };
    const int share = shape.share;
    const int last = reward - shape.icons * share;
    FxClaimItem* fx = FxClaimItem::instance;
    if (!fx) {
        // Without the overlay the whole reward lands in one step, before this call returns.
        landed(reward);
        if (done) done();
        return;
    }
    Vec2 to = gs ? gs->CoinIconPoint() : Vec2{60, 46};
    fx->ItemMove(
        ItemID::Gold, shape.icons, from, to, 0, [landed, share] { landed(share); },
        [landed, last, done = std::move(done)] {
            landed(last);
            if (done) done();
        },
        nullptr);
}

}  // namespace mf
