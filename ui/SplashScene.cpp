#include "ui/SplashScene.h"

#include <ctime>

#include "engine/Clock.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "player/TutID.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAudio.h"
#include "ui/Loader.h"
#include "ui/PopupGDPR.h"
#include "ui/PopupManager.h"

namespace mf {

namespace {
void Run(const std::function<void()>& f) {
    if (f) f();
}
}  // namespace

SplashScene::SplashScene(GameContext& context, Steps startSteps)
    : steps(std::move(startSteps)), context_(context) {
    if (!context_.audio) throw MissingLink("SplashScene: the game context has no audio service");
    if (!steps.initPlayer) throw MissingLink("SplashScene: no initPlayer step (reads the store)");
    if (!steps.appOpenWait)
        throw MissingLink("SplashScene: no appOpenWait step (the app-open advertisement's time)");
    sceneName = SceneName::SplashScene;
}

int SplashScene::TodayDayOfYear() {
    Clock& c = Clock::main();
    std::time_t t = std::time_t(c.Now() + c.UtcOffsetSeconds());
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm.tm_yday + 1;
}

void SplashScene::LinkSettingsToAudio(User& user) {
    // The settings' music and sound switches set the volumes through the store from now on.
    IAudio* audio = context_.audio;
    UserServices links = user.services();
    links.setMusicVolume = [audio](float v) { audio->SetMusicVolume(v); };
    links.setSoundVolume = [audio](float v) { audio->SetSoundVolume(v); };
    user.SetServices(std::move(links));
    // The switches are the player's choice: the volumes follow them from the first sound on.
    if (!user.userData) return;
    audio->SetMusicVolume(user.EnableMusic() ? 1.0f : 0.0f);
    audio->SetSoundVolume(user.EnableSound() ? 1.0f : 0.0f);
}

void SplashScene::Start() {
    // The splash scene runs its own sequence instead of the common scene start.
    StartRoutine(StartUp());
}

Routine SplashScene::StartUp() {
    theme = _theme;
    currentSceneName = SceneName::SplashScene;
    if (Loader* l = Loader::Create()) l->FakeLoading();
    Screen::SetSleepTimeout(Screen::NeverSleep);
    Run(steps.initPlayer);
    User& user = User::Instance();
    co_await NextFrame();

    context_.audio->Start();
    LinkSettingsToAudio(user);
    context_.audio->PlayMusic("Menu");
    co_await NextFrame();

    Run(steps.initVibration);
    co_await NextFrame();

    if (user.userData) {
        user.SetSessionCount(user.SessionCount() + 1);
        user.Save();
    }
    co_await NextFrame();

    if (user.userData && user.Item(ItemID::ShowedGDPR) == 0 && PopupManager::Instance() &&
        PopupManager::HasTemplate(PopupID::PopupGDPR)) {
        PopupManager::Instance()->OpenPopup(PopupID::PopupGDPR);
        co_await NextFrame();
        PopupGDPR* gdpr = nullptr;
        while (PopupManager::Instance() &&
               PopupManager::Instance()->IsPopupActive(PopupID::PopupGDPR)) {
            gdpr = dynamic_cast<PopupGDPR*>(PopupManager::Instance()->GetPopup(PopupID::PopupGDPR));
            co_await NextFrame();
        }
        // Only a consent popup that was shown and closed with an answer counts: the answer and
        // the mark that it was asked are written together, in one save. A build without the
        // popup, or a popup closed without an answer, asks again at the next launch.
        if (gdpr && gdpr->answer()) {
            user.SetItem(ItemID::AdNetworkConsent, *gdpr->answer() ? 1 : 0);
            user.SetItem(ItemID::ShowedGDPR, 1);
            user.Save();
        }
    }
    // The consent question is over here (asked and closed, or asked before): only now do the
    // services start, and the battle scene, with the new player's tutorial, comes after it.
    Run(steps.initAds);
    co_await NextFrame();

    Run(steps.initCollections);
    co_await NextFrame();
    Run(steps.initSchedules);
    co_await NextFrame();
    Run(steps.initShop);
    co_await NextFrame();
    Run(steps.initDailyRewards);
    co_await NextFrame();

    float wait = steps.appOpenWait();
    if (wait > 0 && steps.appOpenDone) {
        const double until = Time::unscaledTime() + wait;
        while (!steps.appOpenDone() && Time::unscaledTime() < until) co_await NextFrame();
    } else if (wait > 0) {
        co_await WaitRealtime(wait);
    } else {
        co_await NextFrame();
    }

    if (user.userData && user.SessionCount() > 0) {
        user.SetCompletedTutID(TutID::Level1);
        user.SetCompletedTutID(TutID::Level2);
        user.Save();
    }
    co_await NextFrame();

    if (user.userData) {
        int today = TodayDayOfYear();
        int stored = user.Item(ItemID::day_of_year);
        if (stored != 0) {
            if (stored != today) {
                user.SetItem(ItemID::day_of_year, today);
                user.AddItem(ItemID::days_playing, 1);
            }
        } else {
            user.SetItem(ItemID::day_of_year, today);
            user.SetItem(ItemID::days_playing, 0);
        }
        user.Save();
    }
    co_await NextFrame();

    finished_ = true;
    if (Loader* l = Loader::Instance()) l->LoadScene("GameScene");
}

}  // namespace mf
