// Builds the game's services once for the binary and puts them in the host's context: the audio
// assistant's sounds, the battle scene's effects, the HUD and popups, the player's store, the
// advertisement stand-in, local analytics, and no haptics (a desktop has none). Headless runs
// use the same services: the audio assistant renders silent clips there, the stand-in grants
// advertisements at once. Scripts see the analytics events through the dump key `analytics`.

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "board/BattleEffects.h"
#include "services/IVibration.h"
#include "services/LocalAnalytics.h"
#include "services/UserPlayerStore.h"
#include "ui/AdStandIn.h"
#include "ui/GameAudio.h"
#include "ui/HudScreens.h"

namespace mf {

std::shared_ptr<AdStandIn>& UiAdService();

MF_APP_EXTENSION(GameServices, 50) {
    GameContext& ctx = host.context();
    ctx.audio = &host.Make<GameAudio>();
    ctx.effects = &host.Make<BattleEffects>();
    ctx.screens = &host.Make<HudScreens>();
    ctx.player = &host.Make<UserPlayerStore>();
    ctx.ads = UiAdService().get();
    auto& analytics = host.Make<LocalAnalytics>();
    ctx.analytics = &analytics;
    ctx.vibration = &host.Make<NullVibration>();
    if (!runner) return;
    // The analytics events sent since the previous dump, in order.
    runner->RegisterDumpKey("analytics", [&analytics] { return nlohmann::json(analytics.events); });
    runner->OnDumped([&analytics] { analytics.events.clear(); });
}

}  // namespace mf
