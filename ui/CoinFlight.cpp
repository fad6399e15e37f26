#include "ui/CoinFlight.h"

#include <algorithm>

#include "core/ItemID.h"
#include "core/Saturating.h"
#include "ui/AudioAssistant.h"
#include "ui/FxClaimItem.h"
#include "ui/GameScene.h"

namespace mf {

void CoinFlight::Fly(int reward, Vec2 from, std::function<void()> done) {
    reward = std::max(reward, 0);
    GameScene* gs = GameScene::main();
    if (gs) {
        // The counter steps back by what is about to fly and climbs as the icons land.
        gs->coinsInFlight = Saturating::Add(gs->coinsInFlight, reward);
        gs->ShowGold();
    }
    auto landed = [](int amount) {
        if (GameScene* g = GameScene::main())
            g->CoinArrived(amount);
        else
            AudioAssistant::Play("Coin");
    };
    const int share = Share(reward);
    const int last = reward - kIcons * share;
    FxClaimItem* fx = FxClaimItem::instance;
    if (!fx) {
        landed(reward);
        if (done) done();
        return;
    }
    Vec2 to = gs ? gs->CoinIconPoint() : Vec2{60, 46};
    fx->ItemMove(
        ItemID::Gold, kIcons, from, to, 0, [landed, share] { landed(share); },
        [landed, last] { landed(last); },
        [done] {
            if (done) done();
        });
}

}  // namespace mf
