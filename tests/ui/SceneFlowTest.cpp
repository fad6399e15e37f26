// Start-up and scene loads: the splash sequence counts the session, records consent, marks the
// first tutorial steps for a returning player, counts playing days and loads the battle scene;
// the loading overlay's bar and animated text, and its fade once the scene is loaded.

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/DataPersistent.h"
#include "player/TutID.h"
#include "player/User.h"
#include "services/IUrlOpener.h"
#include "services/LinkRules.h"
#include "services/NullServices.h"
#include "tests/TestDataFolder.h"
#include "ui/GameScenes.h"
#include "ui/Loader.h"
#include "ui/Popup.h"
#include "ui/PopupGDPR.h"
#include "ui/PopupManager.h"
#include "ui/SplashScene.h"

namespace mf::test {

// These scenes keep no saves: nothing to commit between two of them.
const std::function<void()> kNothingToCommit = [] {};

namespace {
// 2026-03-01 12:00 UTC: day 60 of the year.
class FixedClock : public Clock {
public:
    int64_t ms = 1772366400000;
    int64_t NowMs() const override { return ms; }
};

class SceneFlowTest : public ::testing::Test {
protected:
    NullServices services;
    GameContext ctx;
    SplashScene::Steps steps;
    void SetUp() override {
        dir_ = FreshTestDataFolder("ui_tests");
        Prefs::Install(&prefs_);
        Clock::Install(&clock_);
        Time::Reset();
        SceneManager::Reset();
        steps = {};
        steps.initPlayer = [] { User::Instance().Init(); };
        steps.appOpenWait = [] { return 0.0f; };
        ctx = services.Context();
        SceneManager::Register("SplashScene",
                               [this](Scene& s) { GameScenes::BuildSplash(s, ctx, steps); });
        SceneManager::Register("GameScene", [this](Scene&) { ++battleLoads; });
    }
    void TearDown() override {
        SceneManager::Reset();
        Clock::Install(nullptr);
        Prefs::Install(nullptr);
        Time::Reset();
    }
    // One launch: a fresh store read from the folder, the splash scene until the battle scene.
    void Launch() {
        User::SetInstance(std::make_unique<User>());
        BaseScene::currentSceneName = SceneName::SplashScene;
        SceneManager::LoadScene("SplashScene");
        SceneManager::ApplyPendingLoad(kNothingToCommit);
        for (int k = 0; k < 600 && SceneManager::activeSceneName() != "GameScene"; ++k)
            Engine::Step(kNothingToCommit);
    }
    Prefs prefs_;
    FixedClock clock_;
    std::filesystem::path dir_;
    int battleLoads = 0;
};

TEST_F(SceneFlowTest, ASplashWithoutARequiredStepIsRefusedByName) {
    const struct {
        std::function<void()> SplashScene::Steps::*cleared;
        std::function<float()> SplashScene::Steps::*clearedWait;
        const char* name;
    } cases[] = {{&SplashScene::Steps::initPlayer, nullptr, "initPlayer"},
                 {nullptr, &SplashScene::Steps::appOpenWait, "appOpenWait"}};
    for (const auto& c : cases) {
        SplashScene::Steps missing = steps;
        if (c.cleared) missing.*c.cleared = nullptr;
        if (c.clearedWait) missing.*c.clearedWait = nullptr;
        Scene scene("SplashScene");
        try {
            scene.CreateGameObject("SplashScene")->AddComponent<SplashScene>(ctx, missing);
            ADD_FAILURE() << "a splash without " << c.name << " was made";
        } catch (const MissingLink& e) {
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
}

TEST_F(SceneFlowTest, FirstLaunchCountsZeroSessionsAndLoadsTheBattleScene) {
    RecordingAudio audio;
    ctx.audio = &audio;
    Launch();
    EXPECT_EQ(audio.starts, 1);
    // The volumes follow the store's switches (this store has no default counters: both off).
    EXPECT_EQ(audio.played,
              (std::vector<std::string>{"volume:music=0", "volume:sound=0", "music:Menu"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "GameScene");
    EXPECT_EQ(battleLoads, 1);
    User& u = User::Instance();
    EXPECT_EQ(u.SessionCount(), 0);
    EXPECT_EQ(u.Item(ItemID::ShowedGDPR), 0) << "no consent popup was shown";
    EXPECT_FALSE(u.IsCompletedTutID(TutID::Level1));
    EXPECT_EQ(u.Item(ItemID::day_of_year), 60);
    EXPECT_EQ(u.Item(ItemID::days_playing), 0);
    EXPECT_EQ(BaseScene::prevSceneName, SceneName::SplashScene);
}

// The consent answer is recorded, with the mark that it was asked, only once the consent popup
// has been shown and closed with it: the start waits for it (advertising starts after, with the
// answer), a later launch does not ask again, and a popup that goes without an answer (the game
// ended while it was shown) records nothing, so the next launch asks again.
TEST_F(SceneFlowTest, ConsentIsRecordedOnlyOnceItsPopupHasClosedWithAnAnswer) {
    RecordingUrlOpener opener;
    LinkRules rules({"mergefront.example"});
    std::string product = "MergeFront";
    PopupManager::RegisterTemplate(PopupID::PopupGDPR, [&](GameObject& parent) {
        return PopupManager::MakeOf<PopupGDPR>(parent, PopupID::PopupGDPR, opener, rules, product);
    });
    const struct {
        const char* name;
        std::optional<bool> answer;  // nothing: the popup goes away unanswered
        int showed, consent;
    } cases[] = {{"agree", true, 1, 1}, {"decline", false, 1, 0}, {"no answer", {}, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::vector<int> consentAtAds;
        steps.initAds = [&] {
            consentAtAds.push_back(User::Instance().Item(ItemID::AdNetworkConsent));
        };
        Launch();
        PopupManager* m = PopupManager::Instance();
        ASSERT_TRUE(m && m->IsPopupActive(PopupID::PopupGDPR));
        auto* gdpr = dynamic_cast<PopupGDPR*>(m->GetPopup(PopupID::PopupGDPR));
        ASSERT_TRUE(gdpr);
        EXPECT_EQ(gdpr->txtThankPlaying->text, "Thanks for playing\nMergeFront");
        EXPECT_NE(SceneManager::activeSceneName(), "GameScene") << "the start waits for the answer";
        m->CloseCurrentPopup();  // the back action leaves it open
        Engine::Steps(30, kNothingToCommit);
        EXPECT_TRUE(m->IsPopupActive(PopupID::PopupGDPR));
        EXPECT_TRUE(consentAtAds.empty()) << "advertising waits for the answer";
        if (c.answer) {
            (*c.answer ? gdpr->btnAgree : gdpr->btnDecline)->Click();
            for (int k = 0; k < 600 && SceneManager::activeSceneName() != "GameScene"; ++k)
                Engine::Step(kNothingToCommit);
            EXPECT_EQ(consentAtAds, std::vector<int>{c.consent});
        } else {
            gdpr->gameObject().SetActive(false);
            Engine::Steps(5, kNothingToCommit);
        }
        EXPECT_EQ(User::Instance().Item(ItemID::ShowedGDPR), c.showed);
        EXPECT_EQ(User::Instance().Item(ItemID::AdNetworkConsent), c.consent);

        // The next launch reads the file: asked again only when nothing was recorded.
        Launch();
        m = PopupManager::Instance();
        EXPECT_EQ(m && m->IsPopupActive(PopupID::PopupGDPR), c.showed == 0);
        EXPECT_EQ(SceneManager::activeSceneName() == "GameScene", c.showed == 1);
    }
    PopupManager::UnregisterTemplate(PopupID::PopupGDPR);
}

TEST_F(SceneFlowTest, ReturningPlayerSkipsTheFirstTutorialStepsAndCountsANewDay) {
    Launch();
    Launch();  // the same day
    EXPECT_EQ(User::Instance().SessionCount(), 1);
    EXPECT_TRUE(User::Instance().IsCompletedTutID(TutID::Level1));
    EXPECT_TRUE(User::Instance().IsCompletedTutID(TutID::Level2));
    EXPECT_EQ(User::Instance().Item(ItemID::days_playing), 0);
    clock_.ms += 86400000LL;  // the next day
    Launch();
    EXPECT_EQ(User::Instance().Item(ItemID::day_of_year), 61);
    EXPECT_EQ(User::Instance().Item(ItemID::days_playing), 1);
}

TEST_F(SceneFlowTest, LoadingTextCyclesItsFourForms) {
    const char* forms[] = {"Loading", "Loading.", "Loading..", "Loading...", "Loading"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Loader::LoadingText(i), forms[i]);
}

TEST_F(SceneFlowTest, SplashOverlayFillsTheBarAnimatesTheTextAndFadesAfterTheLoad) {
    steps.appOpenWait = [] { return 2.0f; };  // keep the splash up for a while
    User::SetInstance(std::make_unique<User>());
    SceneManager::LoadScene("SplashScene");
    SceneManager::ApplyPendingLoad(kNothingToCommit);
    Engine::Step(kNothingToCommit);
    Loader* l = Loader::Instance();
    ASSERT_TRUE(l && l->gameObject().activeSelf());
    EXPECT_TRUE(l->objProgress->gameObject().activeSelf());
    EXPECT_EQ(l->txtLoading->text, "Loading");
    Time::SetTimeScale(0);                // the overlay runs in real time
    Engine::Steps(90, kNothingToCommit);  // 1.5 s: halfway to 0.8 at constant speed
    EXPECT_NEAR(l->slider, 0.4f, 0.02f);
    EXPECT_EQ(l->txtLoading->text, Loader::LoadingText(l->loadingCounter));
    EXPECT_GE(l->loadingCounter, 6);
    for (int k = 0; k < 300 && SceneManager::activeSceneName() != "GameScene"; ++k)
        Engine::Step(kNothingToCommit);
    ASSERT_EQ(SceneManager::activeSceneName(), "GameScene");
    EXPECT_TRUE(l->loading());
    Engine::Steps(62, kNothingToCommit);  // the bar runs to 1 over 1 s
    EXPECT_NEAR(l->slider, 1.0f, 1e-3f);
    Engine::Steps(40,
                  kNothingToCommit);  // then the splash fades out over 0.5 s and the overlay hides
    EXPECT_FALSE(l->loading());
    EXPECT_FALSE(l->gameObject().activeSelf());
    // A later load shows no bar and fades over 1 s.
    BaseScene::currentSceneName = SceneName::GameScene;
    l->LoadScene("GameScene");
    Engine::Step(kNothingToCommit);
    EXPECT_TRUE(l->gameObject().activeSelf());
    EXPECT_FALSE(l->objProgress->gameObject().activeSelf());
    EXPECT_EQ(l->slider, 0.0f);
    Engine::Steps(70, kNothingToCommit);
    EXPECT_FALSE(l->gameObject().activeSelf());
    EXPECT_EQ(battleLoads, 2);
}

}  // namespace
}  // namespace mf::test
