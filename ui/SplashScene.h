// The start-up scene: once per launch, one step per frame, it opens the loading overlay, reads
// the player store, starts the audio with "Menu", counts the session, asks for consent on the
// first launch, starts the services and stores, and loads the battle scene.
#pragma once

#include <functional>

#include "engine/Routine.h"
#include "ui/BaseScene.h"

namespace mf {

struct GameContext;
class User;

class SplashScene : public BaseScene {
public:
    Theme _theme = Theme::Normal;

    // The start-up of the other parts, handed over by the host. Reading the player store and
    // the app-open wait are required (the scene refuses to be made without them); the services
    // and stores not built yet have no step and are left empty.
    struct Steps {
        std::function<void()> initPlayer, initVibration, initAds, initCollections, initSchedules,
            initShop, initDailyRewards;
        // Seconds given to the app-open advertisement ("wait_aoa"), and whether its chance is
        // over sooner (shown and closed, or none to show).
        std::function<float()> appOpenWait;
        std::function<bool()> appOpenDone;
    };
    const Steps steps;
    // Day of the year (1..366) of the local date now.
    static int TodayDayOfYear();

    // Starts the context's audio with the menu music; throws MissingLink naming a required step
    // nobody set.
    SplashScene(GameContext& context, Steps startSteps);
    void Start() override;
    bool finished() const { return finished_; }

private:
    Routine StartUp();
    void LinkSettingsToAudio(User& user);
    GameContext& context_;
    bool finished_ = false;
};

}  // namespace mf
