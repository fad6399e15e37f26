#pragma once

// A full set of services that do nothing, for runs and tests that choose silence on purpose;
// each member can be swapped for a recording one before Context() is taken.
//
//   NullServices services;
//   RecordingAudio audio;
//   GameContext ctx = services.Context();
//   ctx.audio = &audio;

#include "core/SharedRandom.h"
#include "engine/SystemClock.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IAudio.h"
#include "services/IConnectionProbe.h"
#include "services/IGameAnalytics.h"
#include "services/IPlayerStore.h"
#include "services/IScreens.h"
#include "services/IVibration.h"
#include "services/RemoteConfig.h"

namespace mf {

struct NullServices {
    NullAudio audio;
    NullScreens screens;
    CountingPlayerStore player;
    NullAdsService ads;
    NullGameAnalytics analytics;
    SystemClock clock;
    SharedRandom random{1};
    NullVibration vibration;
    RemoteConfig remote;  // no keys: every value is its default
    AlwaysOnline connection;

    GameContext Context() {
        return {&audio, &screens, &player,    &ads,    &analytics,
                &clock, &random,  &vibration, &remote, &connection};
    }
};

}  // namespace mf
