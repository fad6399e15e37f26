// The start-up scene: once per launch, one step per frame, it opens the loading overlay, reads
// the player store, starts the audio with "Menu", counts the session, asks for consent on the
// first launch, starts the services and stores, and loads the battle scene.
#pragma once

#include <functional>

#include "engine/Routine.h"
#include "ui/BaseScene.h"

namespace mf {

class SplashScene : public BaseScene {
public:
    Theme _theme = Theme::Normal;

    // The services of the other parts, run at their step when set.
    struct Steps {
        std::function<void()> initPlayer, initVibration, initAds, initCollections, initSchedules,
            initShop, initDailyRewards;
        // Seconds given to the app-open advertisement ("wait_aoa").
        std::function<float()> appOpenWait;
    };
    static inline Steps steps;
    // Day of the year (1..366) of the local date now.
    static int TodayDayOfYear();

    SplashScene();
    void Start() override;
    bool finished() const { return finished_; }

private:
    Routine StartUp();
    bool finished_ = false;
};

}  // namespace mf
