// The HUD and the popups in the battle scene with its match controller: the HUD as a new
// player first sees it, closing a popup during a battle, the battle start with and without the
// connection check, and the bonus level where nothing grants units.

#include <optional>
#include <string>
#include <vector>

#include "backends/null/ManualClock.h"
#include "board/BattleSceneSetup.h"
#include "board/Slot.h"
#include "board/UnitPurchase.h"
#include "characters/CardSkillLauncher.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiText.h"
#include "player/DailyRewardManager.h"
#include "player/DataPersistent.h"
#include "player/TimeSchedule.h"
#include "player/TutID.h"
#include "player/UserData.h"
#include "player/UserHero.h"
#include "player/UserSkill.h"
#include "services/IConnectionProbe.h"
#include "services/RemoteConfig.h"
#include "tests/board/BoardFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/GameScenes.h"
#include "ui/HudLayout.h"
#include "ui/HudScreens.h"
#include "ui/PopupClaimItem.h"
#include "ui/PopupDailyReward.h"
#include "ui/PopupSpinCard.h"

namespace mf::test {

class BattleHudTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        UiCanvas::SetCanvasSize(540, 960);
        BaseScene::currentSceneName = SceneName::GameScene;
        PopupManager::RegisterType<PopupNotice>(PopupID::PopupNotice);
        PopupManager::RegisterType<TestPopup>(kPlain);
        PopupManager::RegisterType<PopupSpinCard>(PopupID::PopupSpinCard);
    }
    void TearDown() override {
        GameManager::isPlayLevelBonus = false;
        PopupManager::UnregisterTemplate(PopupID::PopupClaimItem);
        PopupManager::UnregisterTemplate(PopupID::PopupCollection);
        PopupManager::UnregisterTemplate(PopupID::PopupDailyReward);
        BoardFixture::TearDown();
    }
    // The battle scene as the scene flow builds it: HUD first, popup layers, then the board.
    GameManager& StartBattle() {
        scene = std::make_unique<Scene>("GameScene");
        GameObject* go = UiFactory::Canvas(*scene, "GameScene", 0);
        hud = go->AddComponent<GameScene>(ctx);
        hud->BuildHud();
        hud->SetDailyRewards(&daily);
        GameScenes::AddPopupLayers(*scene, ctx);
        manager = PopupManager::Instance();
        gm = scene->CreateGameObject("GameManager")->AddComponent<GameManager>();
        ctx.screens = &hudScreens;
        gm->Bind(ctx, &units);
        gm->StartSequence();
        return *gm;
    }
    void Frames(int n = 1) { Engine::Tick(*scene, n); }
    // The context's remote configuration with "check_internet" fetched as `check`, and the fake
    // connection probe answering `online`.
    void SetConnectionCheck(bool check, bool online) {
        remote.emplace(std::vector<RemoteConfig::Key>{{"check_internet", false}});
        const std::string text =
            std::string(R"({"check_internet": )") + (check ? "true" : "false") + "}";
        remote->FetchDataAsync([text] { return std::optional<std::string>(text); }, false);
        ASSERT_TRUE(remote->IsInit);
        probe.online = online;
        probe.probes = 0;
        ctx.remote = &*remote;
        ctx.connection = &probe;
    }
    static bool Shown(UiElement* e) { return e && e->gameObject().activeInHierarchy(); }

    GameScene* hud = nullptr;
    HudScreens hudScreens;
    std::optional<RemoteConfig> remote;
    FakeConnectionProbe probe;
    PopupManager* manager = nullptr;
    ManualClock clock;
    TimeSchedule schedule{clock, ScheduleData::LoadContent()};
    DailyRewardManager daily{schedule};
};

TEST_F(BattleHudTest, NewPlayerSeesCaptionCoinsBuyButtonsAndStartButNoUnbuiltScreens) {
    StartBattle();
    Frames();
    EXPECT_EQ(hud->txtLevel->text, "LEVEL 1");
    EXPECT_EQ(hud->txtGold->text, std::to_string(User::Instance().Item(ItemID::Gold)));
    EXPECT_TRUE(Shown(hud->btnPlay));
    EXPECT_TRUE(Shown(hud->btnBuyMeele));
    EXPECT_TRUE(Shown(hud->btnBuyRange));
    EXPECT_EQ(hud->txtGoldMeele->text, "288");
    // Screens this build does not have: their buttons stay hidden.
    for (UiButton* b :
         {hud->btnSetting, hud->btnShop, hud->btnCollection, hud->btnDailyReward, hud->btnCard})
        EXPECT_FALSE(Shown(b)) << b->gameObject().name();
    // No boss button before level 2.
    EXPECT_FALSE(Shown(hud->btnBoss));
    // The bottom row does not overlap.
    UiCanvas::LayoutScene(*scene);
    UiRect m = hud->btnBuyMeele->CanvasRect(), p = hud->btnPlay->CanvasRect(),
           r = hud->btnBuyRange->CanvasRect();
    EXPECT_LE(m.x + m.w, p.x);
    EXPECT_LE(p.x + p.w, r.x);
    UiRect g = hud->txtGold->CanvasRect(), l = hud->levelBg->CanvasRect();
    EXPECT_LE(g.x + g.w, l.x);
}

TEST_F(BattleHudTest, ClosingAPopupDuringTheBattleKeepsTheMatchState) {
    StartBattle();
    Frames();
    std::vector<GameState> changes;
    GameEvent::OnGameStateChanged.Subscribe(this, [&](GameState s) { changes.push_back(s); });
    gm->state(GameState::Playing);
    manager->OpenPopup(kPlain);
    Frames();
    manager->OnClosePopup(kPlain);
    Frames(30);
    EXPECT_EQ(gm->state(), GameState::Playing);
    EXPECT_EQ(changes, std::vector<GameState>{GameState::Playing});
    // While preparing, a close sets Prepare again (the pointer relay is listening).
    gm->state(GameState::Prepare);
    changes.clear();
    manager->OpenPopup(kPlain);
    Frames();
    manager->OnClosePopup(kPlain);
    Frames(30);
    EXPECT_EQ(changes, std::vector<GameState>{GameState::Prepare});
}

TEST_F(BattleHudTest, BattleStartHidesTheCollectionAndDailyButtonsWithOrWithoutTheCheck) {
    PopupManager::RegisterType<TestPopup>(PopupID::PopupCollection);
    PopupManager::RegisterType<TestPopup>(PopupID::PopupDailyReward);
    for (bool check : {false, true}) {
        SCOPED_TRACE(check ? "check_internet on" : "check_internet off");
        SetConnectionCheck(check, true);
        StartBattle();
        Frames();
        ASSERT_TRUE(Shown(hud->btnCollection));
        ASSERT_TRUE(Shown(hud->btnDailyReward));
        hud->OnStart();
        Frames(2);
        EXPECT_EQ(probe.probes, check ? 1 : 0);
        EXPECT_EQ(gm->state(), GameState::Playing);
        EXPECT_TRUE(hud->isPlaying);
        EXPECT_FALSE(Shown(hud->btnCollection));
        EXPECT_FALSE(Shown(hud->btnDailyReward));
        scene.reset();
        GridCreator::Instance().DestroyStages();
    }
}

TEST_F(BattleHudTest, NoConnectionShowsTheNoticeAndStartCanBePressedAgain) {
    SetConnectionCheck(true, false);
    StartBattle();
    Frames();
    hud->OnStart();
    Frames(2);
    EXPECT_EQ(gm->state(), GameState::Prepare);
    EXPECT_FALSE(hud->isPlaying);
    EXPECT_TRUE(hud->btnGroup->interactable);
    auto* n = dynamic_cast<PopupNotice*>(manager->GetPopup(PopupID::PopupNotice));
    ASSERT_TRUE(n && n->IsShown());
    EXPECT_EQ(n->txtTitle->text, "Connection Error");
    EXPECT_EQ(n->txtContent->text, "Plase check your internet connection to continue playing");
}

TEST_F(BattleHudTest, BonusLevelHidesEveryUnitGrantAndAGrantWaits) {
    GameManager::isPlayLevelBonus = true;
    StartBattle();
    Frames();
    ASSERT_TRUE(gm->isLevelBonus);
    hud->Refresh();
    EXPECT_EQ(hud->txtLevel->text, "Level Bonus");
    for (UiButton* b :
         {hud->btnSpinCard, hud->btnBuyMeele, hud->btnBuyRange, hud->btnPlay, hud->btnMayBay})
        EXPECT_FALSE(Shown(b)) << b->gameObject().name();
    auto before = Saved();
    PopupSpinCard::PlaceUnit(ItemID::Danh_Gan_2);
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(User::Instance().GetListWaitingUnits(), std::vector<ItemID>{ItemID::Danh_Gan_2});
}

TEST_F(BattleHudTest, SpinCardGrantOnANormalLevelStandsOnAFreeCell) {
    User::Instance().SetCompletedTutID(TutID::Level1);
    User::Instance().SetCompletedTutID(TutID::Level2);
    StartBattle();
    Frames();
    EXPECT_TRUE(Shown(hud->btnSpinCard));
    PopupSpinCard::PlaceUnit(ItemID::Danh_Xa_2);
    // A ranged unit takes the back row from the left.
    EXPECT_EQ(IdAt(0, 0), ItemID::Danh_Xa_2);
    auto saved = Saved();
    EXPECT_NE(std::find(saved.begin(), saved.end(), std::make_tuple(ItemID::Danh_Xa_2, 0, 0)),
              saved.end());
    EXPECT_TRUE(User::Instance().GetListWaitingUnits().empty());
}

TEST_F(BattleHudTest, DailyButtonShowsItsNoticeWhileADayCanBeClaimed) {
    schedule.Init();
    daily.Init();
    PopupDailyReward::RegisterTemplates(daily, schedule, User::Instance());
    StartBattle();
    Frames();
    ASSERT_TRUE(Shown(hud->btnDailyReward));
    EXPECT_TRUE(Shown(hud->noticeDailyReward));
    ASSERT_TRUE(daily.ClaimReward(0));
    Frames();
    EXPECT_FALSE(Shown(hud->noticeDailyReward));
    clock.AdvanceMs(86400LL * 1000);
    Frames();
    EXPECT_TRUE(Shown(hud->noticeDailyReward));
}

TEST_F(BattleHudTest, DailyRewardUnitsTakeTheirKindsCellOrWaitOnABonusLevel) {
    schedule.Init();
    daily.Init();
    PopupDailyReward::RegisterTemplates(daily, schedule, User::Instance());
    for (bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "bonus level" : "normal level");
        GameManager::isPlayLevelBonus = bonus;
        StartBattle();
        Frames();
        manager->OpenPopup(PopupID::PopupClaimItem);
        Frames();
        auto* claim = dynamic_cast<PopupClaimItem*>(manager->GetPopup(PopupID::PopupClaimItem));
        ASSERT_TRUE(claim);
        claim->SetData(-1, {ItemID::Danh_Xa_1, 1}, false);
        claim->OnClaim(1);
        if (bonus) {
            EXPECT_EQ(User::Instance().GetListWaitingUnits(),
                      std::vector<ItemID>{ItemID::Danh_Xa_1});
        } else {
            // A ranged unit takes the ranged rule's cell (the back row from the left).
            EXPECT_EQ(IdAt(0, 0), ItemID::Danh_Xa_1);
            EXPECT_TRUE(User::Instance().GetListWaitingUnits().empty());
        }
        scene.reset();
        GridCreator::Instance().DestroyStages();
    }
}

}  // namespace mf::test

namespace mf::test {

TEST_F(BattleHudTest, BattleStartLaunchesTheUnlockedCardSkillsWithTheirDamage) {
    User::Instance().UnlockSkill(ItemID::CAB);
    StartBattle();
    Frames();
    CardSkillLauncher::Settings().unlocked.clear();
    hud->OnStart();
    const auto& s = CardSkillLauncher::Settings();
    ASSERT_EQ(s.unlocked.size(), 1u);
    EXPECT_EQ(s.unlocked.begin()->first, ItemID::CAB);
    EXPECT_EQ(s.unlocked.begin()->second, User::Instance().GetSkill(ItemID::CAB)->GetSkillDmg());
    EXPECT_EQ(s.selectedSkill, User::Instance().UsingSkill());
}

}  // namespace mf::test

namespace mf::test {

TEST_F(BattleHudTest, WonCardSpinPlacesTheUnitOfTheHighlightedCard) {
    StartBattle();
    Frames();
    manager->OpenPopup(PopupID::PopupSpinCard);
    Frames();
    auto* card = dynamic_cast<PopupSpinCard*>(manager->GetPopup(PopupID::PopupSpinCard));
    ASSERT_TRUE(card);
    auto before = Saved();
    // Whichever card wins, its hero is new to this player.
    for (UserHero& h : User::Instance().userData->heroes) h.unlocked = false;
    card->btnSpin->Click();
    Frames();
    EXPECT_TRUE(card->IsSpin);
    EXPECT_FALSE(card->btnSpin->interactable);
    EXPECT_FALSE(hud->btnGroup->interactable);
    for (int k = 0; k < 600 && card->IsSpin; ++k) Frames();
    ASSERT_FALSE(card->IsSpin);
    ASSERT_NE(card->lastWin, ItemID::None);
    int lit = 0;
    for (const auto& c : card->cells)
        if (c.highlight) {
            ++lit;
            EXPECT_EQ(c.heroID, card->lastWin);
        }
    EXPECT_EQ(lit, 1);
    EXPECT_TRUE(card->btnSpin->interactable);
    EXPECT_TRUE(hud->btnGroup->interactable);
    auto after = Saved();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(std::get<0>(after.back()), card->lastWin);
    // The won unit and its hero's unlock are on disk together as the spin stops, before the
    // announcement: the unlock used to follow in a second save half a second later.
    auto file = DataPersistent::ReadData<UserData>(User::UserDataPath);
    ASSERT_TRUE(file.record) << file.message;
    ASSERT_FALSE(file.record->doiHinh.quanIDs.empty());
    EXPECT_EQ(file.record->doiHinh.quanIDs.back(), card->lastWin);
    bool unlocked = false;
    for (const UserHero& h : file.record->heroes) unlocked |= h.id == card->lastWin && h.unlocked;
    EXPECT_TRUE(unlocked) << ToString(card->lastWin);
}

}  // namespace mf::test

namespace mf::test {

TEST_F(BattleHudTest, BuyButtonBelowItsPriceOffersTheAdvertisementForTwoUnits) {
    StartBattle();
    Frames();
    User::Instance().SetItem(ItemID::Gold, 100);  // the HUD hears the change
    EXPECT_EQ(hud->txtGold->text, "100");
    EXPECT_EQ(hud->txtGoldMeele->text, "FREE");
    EXPECT_TRUE(Shown(hud->extraMeele));
    EXPECT_EQ(hud->txtGoldRange->text, "FREE");
    // The "x2" badge leaves the unit icon (with its tier badge) in sight.
    UiCanvas::LayoutScene(*scene);
    for (auto [badge, icon] :
         {std::pair{hud->extraMeele, hud->iconMeele}, std::pair{hud->extraRange, hud->iconRange}}) {
        const UiRect b = badge->CanvasRect(), i = icon->CanvasRect();
        EXPECT_TRUE(b.x + b.w <= i.x || i.x + i.w <= b.x || b.y + b.h <= i.y || i.y + i.h <= b.y)
            << badge->gameObject().name() << " covers " << icon->gameObject().name();
    }
    User::Instance().SetItem(ItemID::Gold, 300);
    EXPECT_EQ(hud->txtGoldMeele->text, "288");
    EXPECT_FALSE(Shown(hud->extraMeele));
}

// A full board hides both buy buttons, in the first session (no tutorial step done) as after
// it; the cell the last unit takes is the one that fills the board, and a cell freed by a merge
// brings the buttons back.
TEST_F(BattleHudTest, FullBoardHidesTheBuyButtonsInTheFirstSessionToo) {
    for (bool tutorialDone : {false, true}) {
        SCOPED_TRACE(tutorialDone ? "after the tutorial" : "first session");
        User::SetInstance(std::make_unique<User>());
        User::Instance().Init();
        if (tutorialDone) {
            User::Instance().SetCompletedTutID(TutID::Level1);
            User::Instance().SetCompletedTutID(TutID::Level2);
        }
        std::vector<std::tuple<ItemID, int, int>> units;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                if (!(x == 4 && y == 2)) units.emplace_back(ItemID::Danh_Gan_1, x, y);
        SetFormation(units);
        StartBattle();
        Frames();
        EXPECT_TRUE(Shown(hud->btnBuyMeele));
        EXPECT_TRUE(Shown(hud->btnBuyRange));
        ASSERT_TRUE(UnitPurchase::ClaimMeele(ItemID::Danh_Gan_1));  // the 15th cell
        EXPECT_FALSE(Shown(hud->btnBuyMeele));
        EXPECT_FALSE(Shown(hud->btnBuyRange));
        Drag(0, 0, 1, 0);  // two equal units merge: a cell is free again
        Frames();
        EXPECT_TRUE(Shown(hud->btnBuyMeele));
        EXPECT_TRUE(Shown(hud->btnBuyRange));
    }
}

// Every piece of the HUD, every screen button shown at once (with the two the layout keeps room
// for), has a place on every screen shape the game supports: large enough to tap, inside the
// screen, over no other piece and over no cell of the board nor the badge and health bar of a
// unit in the enemy's back row.
TEST_F(BattleHudTest, EveryHudButtonFitsOverNothingOnEveryScreenShape) {
    // A unit draws its badge and health bar up to this far above its position.
    constexpr float kUnitTop = 2.2f;
    struct Shape {
        int w, h;
    } shapes[] = {{540, 960},   {720, 1280}, {1080, 1920}, {540, 1170}, {1080, 2340},
                  {1080, 2520}, {768, 1024}, {1536, 2048}, {1080, 1620}};
    for (const Shape& sh : shapes) {
        const std::string at = std::to_string(sh.w) + "x" + std::to_string(sh.h);
        Screen::SetSize(sh.w, sh.h);
        const float W = 960.0f * Screen::aspect();
        UiCanvas::SetCanvasSize(W, 960.0f);
        scene = std::make_unique<Scene>("GameScene");
        GameObject* camGo = scene->CreateGameObject("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform().SetPosition(
            {BattleSceneSetup::kCameraX, BattleSceneSetup::kCameraY, -10});
        Camera* cam = camGo->AddComponent<Camera>();
        cam->orthographicSize = BattleSceneSetup::kCameraSize;
        GameObject* go = UiFactory::Canvas(*scene, "GameScene", 0);
        hud = go->AddComponent<GameScene>(ctx);
        hud->BuildHud();
        GameScenes::AddPopupLayers(*scene, ctx);
        gm = scene->CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->mainCamera = cam;
        ctx.screens = &hudScreens;
        gm->Bind(ctx, &units);
        gm->StartSequence();
        Frames();
        // Buttons this build does not make yet stand in for those to come.
        for (const std::string& name : GameScene::ScreenButtonOrder()) {
            bool found = false;
            for (UiElement* e : hud->ScreenButtons()) found |= e->gameObject().name() == name;
            if (!found)
                UiFactory::Button(hud->btnGroupRoot->gameObject(), name, name, {0, 0}, {0, 0},
                                  {10, 10}, UiPalette::Grey, 14);
        }
        std::vector<UiElement*> pieces = hud->ScreenButtons();
        ASSERT_EQ(pieces.size(), GameScene::ScreenButtonOrder().size()) << at;
        for (UiElement* e :
             std::initializer_list<UiElement*>{hud->btnSetting, hud->btnPlay, hud->btnBuyMeele,
                                               hud->btnBuyRange, hud->levelBg, hud->noteBG})
            pieces.push_back(e);
        pieces.push_back(
            hud->txtGold->transform().parent()->gameObject().GetComponent<UiElement>());
        for (UiElement* e : pieces) e->gameObject().SetActive(true);
        Frames();
        UiCanvas::LayoutScene(*scene);

        // What the board shows: every cell, and above the back row the units' badges and bars.
        auto toCanvas = [&](float x, float y) {
            Vec3 px = cam->WorldToScreenPoint({x, y, 0});
            return Vec2{px.x * 960.0f / float(sh.h), px.y * 960.0f / float(sh.h)};
        };
        std::vector<UiRect> board;
        for (Slot* slot : gm->Slots()) {
            BattleVec3 c = slot->WorldPosition();
            float top = c.y + slot->bounds.y / 2;
            if (slot->position().y == 5) top = c.y + Slot::kUnitOffset.y + kUnitTop;
            Vec2 a = toCanvas(c.x - slot->bounds.x / 2, top);
            Vec2 b = toCanvas(c.x + slot->bounds.x / 2, c.y - slot->bounds.y / 2);
            board.push_back({a.x, a.y, b.x - a.x, b.y - a.y});
        }
        ASSERT_EQ(board.size(), 30u) << at;

        const float px = float(sh.h) / 960.0f;  // pixels per canvas unit
        for (size_t i = 0; i < pieces.size(); ++i) {
            const std::string name = at + " " + pieces[i]->gameObject().name();
            UiRect r = pieces[i]->CanvasRect();
            if (dynamic_cast<UiButton*>(pieces[i])) {
                EXPECT_GE(std::min(r.w, r.h), 44.0f) << name;
                EXPECT_GE(std::min(r.w, r.h) * px, 44.0f) << name;
            }
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= W + 0.01f && r.y + r.h <= 960.01f)
                << name << " leaves the screen";
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_FALSE(HudLayout::Overlap(r, pieces[j]->CanvasRect()))
                    << name << " overlaps " << pieces[j]->gameObject().name();
            for (const UiRect& cell : board)
                EXPECT_FALSE(HudLayout::Overlap(r, cell))
                    << name << " covers the board at " << cell.x << "," << cell.y;
        }
        // A tablet draws the board across most of its width.
        if (GameManager::IsTablet()) {
            float left = board.front().x, right = board.back().x + board.back().w;
            EXPECT_GT((right - left) / W, 0.7f) << at;
        }
    }
    Screen::SetSize(720, 1280);
    UiCanvas::SetCanvasSize(540, 960);
}

}  // namespace mf::test

namespace mf::test {

// An advertisement that plays until the test ends it.
class HeldAds : public IAdsService {
public:
    std::function<void()> reward;
    void ShowVideoReward(AdLocation, std::function<void()> onSuccess,
                         std::function<void()>) override {
        reward = std::move(onSuccess);
    }
    void ShowInterstitial(std::string_view) override {}
};

// Back while the card spin's advertisement plays or while it turns leaves it open: closing it
// then left the HUD dead, the spin sound looping and the watched advertisement unpaid.
TEST_F(BattleHudTest, BackIsRefusedWhileTheCardSpinsOrItsAdvertisementPlays) {
    auto ads = std::make_shared<HeldAds>();
    ctx.ads = ads.get();
    StartBattle();
    Frames();
    manager->OpenPopup(PopupID::PopupSpinCard);
    Frames();
    auto* card = dynamic_cast<PopupSpinCard*>(manager->GetPopup(PopupID::PopupSpinCard));
    ASSERT_TRUE(card);
    auto before = Saved();
    card->btnSpin->Click();
    ASSERT_TRUE(ads->reward);
    manager->CloseCurrentPopup();
    Frames(30);
    EXPECT_TRUE(card->IsShown()) << "closed while its advertisement played";
    ads->reward();
    Frames();
    ASSERT_TRUE(card->IsSpin);
    manager->CloseCurrentPopup();
    Frames(30);
    EXPECT_TRUE(card->IsShown()) << "closed mid-spin";
    for (int k = 0; k < 600 && card->IsSpin; ++k) Frames();
    ASSERT_FALSE(card->IsSpin);
    EXPECT_EQ(Saved().size(), before.size() + 1) << "the watched advertisement pays its unit";
    EXPECT_TRUE(hud->btnGroup->interactable);
    // Once the spin is over, back closes it.
    manager->CloseCurrentPopup();
    Frames(60);
    EXPECT_FALSE(card->IsShown());
}

}  // namespace mf::test
