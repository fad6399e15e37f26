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
#include "services/IEffects.h"
#include "services/IGameAnalytics.h"
#include "services/IPlayerStore.h"
#include "services/IScreens.h"
#include "services/IVibration.h"

namespace mf {

struct NullServices {
    NullAudio audio;
    NullEffects effects;
    NullScreens screens;
    CountingPlayerStore player;
    NullAdsService ads;
    NullGameAnalytics analytics;
    SystemClock clock;
    SharedRandom random{1};
    NullVibration vibration;

    GameContext Context() {
        return {&audio, &effects, &screens, &player, &ads, &analytics, &clock, &random, &vibration};
    }
};

}  // namespace mf
