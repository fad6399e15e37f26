// The small shared pieces: the tablet test, item cells, the seasonal theme switch, the animated
// toggle button, and objects kept across scene loads.

#include <gtest/gtest.h>

#include <functional>

#include "core/NumberUtils.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/AnimButton.h"
#include "ui/AnimationPlayer.h"
#include "ui/DontDestroy.h"
#include "ui/ItemValueCell.h"
#include "ui/MenuScene.h"
#include "ui/Theme_UI.h"

namespace mf::test {

// These scenes keep no saves: nothing to commit between two of them.
const std::function<void()> kNothingToCommit = [] {};

// IsTablet compares width over height after rounding, so the two near cases sit on either side of
// the limit: 1000x1336 still rounds to 0.75 and 1000x1320 does not. The phone shapes are far off,
// 800x1280 being 0.625, and 0x0 must give false although it has no ratio.
TEST(MenuSceneTest, TabletIsAFourToThreeShapeRoundedToTwoDecimals) {
    struct Case {
        int w, h;
        bool tablet;
    } cases[] = {{768, 1024, true},   {1536, 2048, true},  {1000, 1336, true},  // 0.7485 -> 0.75
                 {1000, 1320, false},                                           // 0.7576 -> 0.76
                 {1080, 1920, false}, {1080, 2400, false}, {800, 1280, false}, {0, 0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MenuScene::IsTablet(c.w, c.h), c.tablet) << c.w << "x" << c.h;
}

class WidgetsTest : public ::testing::Test {
protected:
    // The scene manager, the theme and the scene name are static and outlive a test. Putting them
    // back here keeps a Noel theme or a loaded scene from leaking into the next test of the same
    // process.
    void TearDown() override {
        SceneManager::Reset();
        BaseScene::theme = Theme::Normal;
        BaseScene::currentSceneName = SceneName::SplashScene;
    }
    // Built afresh for each test, as gtest makes a new fixture every time, and filled directly
    // without going through SceneManager.
    Scene scene{"test"};
};

// The first SetData has no prefix and both flags off, which gives an "x" and the plain digits. The
// second turns both flags on together, so it covers the shortened number and the kept picture in
// one go.
TEST_F(WidgetsTest, ItemValueCellShowsPrefixAndValue) {
    GameObject* go = scene.CreateGameObject("cell");
    auto* cell = go->AddComponent<ItemValueCell>();
    cell->icon = scene.CreateGameObject("icon", &go->transform())->AddComponent<UiImage>();
    cell->txtValue = scene.CreateGameObject("txt", &go->transform())->AddComponent<UiText>();
    cell->SetData(ItemValue(ItemID::Gold, 1500), std::nullopt, false, false);
    EXPECT_EQ(cell->txtValue->text, "x1500");
    EXPECT_EQ(cell->value, 1500);
    // shownIcon is checked apart from itemID because the two may differ: after the second SetData
    // the cell holds Ads while still picturing Gold.
    EXPECT_EQ(cell->shownIcon(), ItemID::Gold);
    EXPECT_TRUE(cell->icon->painter);
    cell->SetData(ItemValue(ItemID::Ads, 25000), std::string("+"), true, true);
    // The expected text is built with the same formatter, so this checks that the cell uses it and
    // puts the prefix in front, not how 25000 is spelled.
    EXPECT_EQ(cell->txtValue->text, "+" + NumberUtils::ToKMB(25000));
    EXPECT_EQ(cell->itemID, ItemID::Ads);
    EXPECT_EQ(cell->shownIcon(), ItemID::Gold);  // skipIcon leaves the picture
    cell->Reset();
    EXPECT_EQ(cell->itemID, ItemID::None);
    EXPECT_FALSE(cell->icon->painter);
}

TEST_F(WidgetsTest, ThemeShowsOnlyTheDecorationsOfTheBuildsTheme) {
    GameObject* snow = scene.CreateGameObject("snow");
    GameObject* sun = scene.CreateGameObject("sun");
    GameObject* holder = scene.CreateGameObject("theme");
    // The holder stays inactive until the list and the static theme are set, so its first
    // activation already finds both.
    holder->SetActive(false);
    auto* t = holder->AddComponent<Theme_UI>();
    t->themeObjectsList = {{Theme::Noel, {snow}}, {Theme::Normal, {sun}}};
    BaseScene::currentSceneName = SceneName::GameScene;
    BaseScene::theme = Theme::Noel;
    holder->SetActive(true);
    EXPECT_TRUE(snow->activeSelf());
    EXPECT_FALSE(sun->activeSelf());
    // The theme changes while the component is off, and switching it on again must make the choice
    // anew: snow goes and sun comes.
    t->SetActive(false);
    BaseScene::theme = Theme::Normal;
    t->SetActive(true);
    EXPECT_FALSE(snow->activeSelf());
    EXPECT_TRUE(sun->activeSelf());
}

TEST_F(WidgetsTest, AnimButtonSwitchesClipsAndObjects) {
    GameObject* go = scene.CreateGameObject("btn");
    auto* b = go->AddComponent<AnimButton>();
    // The animation sits on an object of its own, not on the button's, which is why the button may
    // hide it when switched off.
    GameObject* animGo = scene.CreateGameObject("anim", &go->transform());
    b->anim = animGo->AddComponent<AnimationPlayer>();
    // Both clips have an empty apply function, so playing them changes only the player's state,
    // and that is all the test reads.
    b->anim->AddClip({"on", 1, true, {}}, "on");
    b->anim->AddClip({"off", 0.2f, false, {}}, "off");
    b->onAnim = "on";
    b->offAnim = "off";
    b->onObj = scene.CreateGameObject("onObj", &go->transform());
    b->offObj = scene.CreateGameObject("offObj", &go->transform());
    // This plays the "off" clip and then hides the animation's object, because an off-object is
    // there to take its place.
    b->SetInteractable(false);
    EXPECT_FALSE(b->Interactable());
    EXPECT_TRUE(b->offObj->activeSelf());
    EXPECT_FALSE(b->onObj->activeSelf());
    EXPECT_FALSE(animGo->activeSelf());
    b->SetInteractable(true);
    EXPECT_TRUE(b->interactable);
    EXPECT_TRUE(b->highlighted());
    EXPECT_TRUE(b->anim->IsPlaying("on"));
    EXPECT_TRUE(animGo->activeSelf());
    EXPECT_FALSE(b->offObj->activeSelf());
    EXPECT_TRUE(b->onObj->activeSelf());
    b->offAnim.clear();  // no off clip: the animation is cleared
    b->SetHighlight(false);
    EXPECT_FALSE(b->anim->IsPlaying());
}

// The step between two scenes (the host's save commit) is handed over by whoever applies the
// load: it runs after the old scene's OnDestroy and before the new scene is built, and a load
// applied without one is refused before anything is unloaded, rather than skipping the commit.
TEST_F(WidgetsTest, ASceneLoadRunsTheHandedStepBetweenUnloadAndBuildAndNeedsOne) {
    // Records the moment its scene is torn down. It points at the test's local list, so scene A
    // has to be unloaded while that list is alive, which the load of B takes care of.
    struct Noting : Component {
        std::vector<std::string>* log = nullptr;
        void OnDestroy() override { log->push_back("old destroyed"); }
    };
    std::vector<std::string> log;
    SceneManager::Register(
        "A", [&log](Scene& s) { s.CreateGameObject("a")->AddComponent<Noting>()->log = &log; });
    SceneManager::Register("B", [&log](Scene&) { log.push_back("new built"); });
    SceneManager::LoadScene("A");
    SceneManager::ApplyPendingLoad(kNothingToCommit);

    SceneManager::LoadScene("B");
    // An empty function is refused by both ways of applying a load. The request for B survives the
    // two refusals: the later Step completes it without a second LoadScene.
    EXPECT_THROW(SceneManager::ApplyPendingLoad({}), std::invalid_argument);
    EXPECT_THROW(Engine::Step({}), std::invalid_argument);
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    // Neither the old scene's OnDestroy nor the new scene's builder has run, so the refusal came
    // before any work was done.
    EXPECT_TRUE(log.empty());

    Engine::Step([&log] { log.push_back("committed"); });
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
    // The order is the point: the commit may count on the old scene having finished its OnDestroy,
    // and the new scene on the commit being done.
    EXPECT_EQ(log, (std::vector<std::string>{"old destroyed", "committed", "new built"}));
}

TEST_F(WidgetsTest, DontDestroyKeepsItsObjectAcrossSceneLoads) {
    // The component is on the child while the name looked up later is the root's, so keeping a
    // child must keep the whole tree above it. "gone" is the counterexample without the component.
    SceneManager::Register("A", [](Scene& s) {
        GameObject* root = s.CreateGameObject("kept");
        s.CreateGameObject("child", &root->transform())->AddComponent<DontDestroy>();
        s.CreateGameObject("gone");
    });
    SceneManager::Register("B", [](Scene&) {});
    SceneManager::LoadScene("A");
    SceneManager::ApplyPendingLoad(kNothingToCommit);
    // Runs a frame with A active before B is asked for, so the unload meets a scene that has
    // already been stepped.
    Engine::Step(kNothingToCommit);
    SceneManager::LoadScene("B");
    Engine::Step(kNothingToCommit);
    ASSERT_EQ(SceneManager::activeSceneName(), "B");
    EXPECT_TRUE(SceneManager::persistent().Find("kept"));
    EXPECT_FALSE(SceneManager::persistent().Find("gone"));
}

}  // namespace mf::test
