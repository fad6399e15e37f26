// Builds the game's services once for the binary and puts them in the host's context: the audio
// assistant's sounds, the HUD and popups, the player's store, no haptics and an always-online
// connection check (a desktop has neither). The battle's effects are its scene's own. Advertising,
// analytics and the remote configuration come next (app/LocalServices.cpp). Headless runs use the
// same services: the audio assistant renders silent clips there.

#include "app/AppExtension.h"
#include "app/AppStores.h"
#include "player/PlayerStores.h"
#include "services/IConnectionProbe.h"
#include "services/IVibration.h"
#include "services/UserPlayerStore.h"
#include "ui/GameAudio.h"
#include "ui/HudScreens.h"

namespace mf {

MF_APP_EXTENSION(GameServices, 50) {
    GameContext& ctx = host.context();
    ctx.audio = &host.Make<GameAudio>();
    ctx.screens = &host.Make<HudScreens>();
    ctx.player = &host.Make<UserPlayerStore>(AppStores().shop);
    ctx.vibration = &host.Make<NullVibration>();
    ctx.connection = &host.Make<AlwaysOnline>();
}

}  // namespace mf
