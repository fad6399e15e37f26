// The gift that flies in after a match and the airplane offer, on a battle board: what each pays
// for an advertisement that succeeds and for one that fails, once, saved once; the gift popup
// with no gift; the new-map popup's bonuses; the coin flight's shapes.

#include <algorithm>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "board/GameManager.h"
#include "board/GridCreator.h"
#include "core/NumberUtils.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "player/TutID.h"
#include "player/UserHero.h"
#include "tests/board/BoardFixture.h"
#include "tests/ui/UiFixture.h"
#include "ui/CoinFlight.h"
#include "ui/ConQua.h"
#include "ui/GameScenes.h"
#include "ui/HudScreens.h"
#include "ui/MayBay.h"
#include "ui/PopupConQua.h"
#include "ui/PopupNewMap.h"

namespace mf::test {

class GiftTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        UiCanvas::SetCanvasSize(540, 960);
        BaseScene::currentSceneName = SceneName::GameScene;
        PopupManager::RegisterType<PopupNotice>(PopupID::PopupNotice);
        PopupManager::RegisterType<PopupConQua>(PopupID::PopupConQua);
        ctx.ads = &ads;
        ctx.player = &saves;
        User::Instance().SetCompletedTutID(TutID::Level1);
        User::Instance().SetCompletedTutID(TutID::Level2);
    }
    void TearDown() override {
        GameManager::isEndGame = false;
        PopupManager::UnregisterTemplate(PopupID::PopupConQua);
        BoardFixture::TearDown();
    }
    // The battle scene as the scene flow builds it, `ended` telling whether a match ended
    // before it (the gift flies only then).
    void StartBattle(int level, bool ended) {
        User::Instance().SetItem(ItemID::PlayingLevel, level);
        GameManager::isEndGame = ended;
        scene = std::make_unique<Scene>("GameScene");
        GameObject* go = UiFactory::Canvas(*scene, "GameScene", 0);
        hud = go->AddComponent<GameScene>(ctx);
        hud->BuildHud();
        GameScenes::AddPopupLayers(*scene, ctx);
        manager = PopupManager::Instance();
        gm = scene->CreateGameObject("GameManager")->AddComponent<GameManager>();
        ctx.screens = &hudScreens;
        gm->Bind(ctx, &units);
        gm->StartSequence();
        Frames();
    }
    void Frames(int n = 1) { Engine::Tick(*scene, n); }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
    static bool Shown(UiElement* e) { return e && e->gameObject().activeInHierarchy(); }
    PopupConQua* Gift() {
        auto* p = dynamic_cast<PopupConQua*>(manager->GetPopup(PopupID::PopupConQua));
        return p && p->IsShown() ? p : nullptr;
    }
    bool NoticeShown() {
        auto* n = dynamic_cast<PopupNotice*>(manager->GetPopup(PopupID::PopupNotice));
        return n && n->IsShown() && n->txtTitle->text == "RETRY" &&
               n->txtContent->text == "Video Ads not available";
    }
    int Gold() { return User::Instance().Item(ItemID::Gold); }
    long Coins() { return std::count(audio.played.begin(), audio.played.end(), "Coin"); }

    NullAdsService ads;
    CountingPlayerStore saves;
    HudScreens hudScreens;
    GameScene* hud = nullptr;
    PopupManager* manager = nullptr;
};

TEST_F(GiftTest, AfterAMatchTheGiftFliesInAndBecomesTheGiftBox) {
    StartBattle(3, true);
    // Level 3: (3 x 200 + 1000) x r with r from 2 to 4.
    ASSERT_TRUE(hud->HasGift());
    EXPECT_EQ(hud->quaGold, 1600 * hud->randomReward);
    EXPECT_TRUE(hud->randomReward >= 2 && hud->randomReward <= 4) << hud->randomReward;
    UiButton* flying = Shown(hud->conQuaLeft) ? hud->conQuaLeft : hud->conQuaRight;
    ASSERT_TRUE(Shown(flying));
    EXPECT_TRUE(flying->gameObject().GetComponent<ConQua>()->flying());
    EXPECT_FALSE(Shown(hud->quaBox));
    Seconds(ConQua::kFlightTime + 0.1);
    EXPECT_FALSE(Shown(hud->conQuaLeft));
    EXPECT_FALSE(Shown(hud->conQuaRight));
    EXPECT_TRUE(Shown(hud->quaBox));
    // No gift on the first board of a run, nor on level 4 (the airplane's level).
    for (auto [level, ended] : {std::pair{3, false}, std::pair{4, true}}) {
        scene.reset();
        GridCreator::Instance().DestroyStages();
        StartBattle(level, ended);
        EXPECT_FALSE(hud->HasGift()) << level;
        EXPECT_FALSE(Shown(hud->conQuaLeft) || Shown(hud->conQuaRight)) << level;
    }
}

// A gift of r parts flies r - 1 coins, each landing a part on the counter, and adds the last
// part at the end; the whole gift is in the store, saved once, before the first coin flies.
// A refused advertisement pays nothing and leaves the popup open to try again.
TEST_F(GiftTest, TheGiftPaysItsCoinsOnceForAnAdvertisementAndNothingForARefusal) {
    for (int parts : {2, 3, 4}) {
        SCOPED_TRACE(parts);
        StartBattle(3, true);
        hud->randomReward = parts;
        hud->quaGold = 1600 * parts;
        const int total = hud->quaGold, before = Gold();
        Seconds(ConQua::kFlightTime + 0.1);
        hud->QuaBoxOnClick();
        Frames(20);
        PopupConQua* p = Gift();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->goldTxt->text, "+ " + std::to_string(total));

        ads.available = false;
        saves.saves = 0;
        p->btnClaim->Click();
        Frames(20);
        EXPECT_TRUE(NoticeShown());
        EXPECT_EQ(Gold(), before);
        EXPECT_EQ(saves.saves, 0);
        EXPECT_FALSE(p->isCalim);
        EXPECT_TRUE(p->btnClaim->interactable);
        manager->OnClosePopup(PopupID::PopupNotice);
        Frames(30);
        ASSERT_TRUE(Gift());

        ads.available = true;
        audio.played.clear();
        p->btnClaim->Click();
        EXPECT_EQ(Gold(), before + total);
        EXPECT_EQ(saves.saves, 1);
        EXPECT_EQ(hud->coinsInFlight, total);
        // Tapping again, or the box again, pays nothing more.
        p->btnClaim->Click();
        hud->QuaBoxOnClick();
        EXPECT_EQ(Gold(), before + total);
        while (Coins() == 0 && Gift()) Frames();
        EXPECT_EQ(hud->coinsInFlight, total - total / parts);
        Seconds(3);
        EXPECT_EQ(Coins(), parts);
        EXPECT_EQ(hud->coinsInFlight, 0);
        EXPECT_EQ(hud->txtGold->text, NumberUtils::ToKMB(before + total));
        EXPECT_EQ(saves.saves, 1);
        // The coins have landed: the popup has closed and the gift is gone from the HUD.
        EXPECT_FALSE(Gift());
        EXPECT_FALSE(hud->HasGift());
        for (UiButton* b : {hud->conQuaLeft, hud->conQuaRight, hud->quaBox})
            EXPECT_FALSE(Shown(b)) << b->gameObject().name();
        scene.reset();
        GridCreator::Instance().DestroyStages();
    }
}

// The gift's coins are divided into its parts, which are 0 until a gift has flown: without a
// gift the popup does not open, and one opened anyway pays nothing.
TEST_F(GiftTest, WithoutAGiftThePopupStaysShutAndPaysNothing) {
    StartBattle(3, false);
    ASSERT_FALSE(hud->HasGift());
    hud->QuaBoxOnClick();
    hud->QuaOnClick();
    Frames(20);
    EXPECT_FALSE(Gift());
    manager->OpenPopup(PopupID::PopupConQua);
    Frames(20);
    PopupConQua* p = Gift();
    ASSERT_TRUE(p);
    const int before = Gold();
    p->btnClaim->Click();
    Frames(60);
    EXPECT_EQ(Gold(), before);
    EXPECT_EQ(saves.saves, 0);
    EXPECT_FALSE(p->isCalim);
}

// At level 4 the airplane offers the strongest melee and ranged units of the saved formation
// (Danh_Xa_1 when there is no ranged unit); its advertisement brings both to free cells, or to
// the waiting list on a full board, unlocks their heroes and saves once; a refusal does nothing.
TEST_F(GiftTest, TheAirplaneBringsTheStrongestUnitsOnceMoreForAnAdvertisement) {
    struct Case {
        std::vector<std::tuple<ItemID, int, int>> army;
        ItemID melee, range;
    };
    const std::vector<Case> cases = {
        {{{ItemID::Danh_Gan_3, 0, 2}, {ItemID::Danh_Xa_2, 4, 0}, {ItemID::Danh_Gan_5, 1, 2}},
         ItemID::Danh_Gan_5,
         ItemID::Danh_Xa_2},
        {{{ItemID::Danh_Gan_4, 2, 2}}, ItemID::Danh_Gan_4, ItemID::Danh_Xa_1},
    };
    for (const Case& c : cases) {
        SetFormation(c.army);
        StartBattle(4, false);
        ASSERT_TRUE(Shown(hud->btnMayBay));
        auto* plane = hud->btnMayBay->gameObject().GetComponent<MayBay>();
        ASSERT_TRUE(plane);
        EXPECT_EQ(plane->idMelee, c.melee);
        EXPECT_EQ(plane->idRange, c.range);

        ads.available = false;
        saves.saves = 0;
        const auto army = Saved();
        hud->btnMayBay->Click();
        Frames(20);
        EXPECT_EQ(Saved(), army);
        EXPECT_EQ(saves.saves, 0);
        EXPECT_FALSE(manager->hasPopup());

        ads.available = true;
        hud->btnMayBay->Click();
        const auto after = Saved();
        ASSERT_EQ(after.size(), army.size() + 2);
        EXPECT_EQ(std::get<0>(after[army.size()]), c.melee);
        EXPECT_EQ(std::get<0>(after[army.size() + 1]), c.range);
        EXPECT_EQ(IdAt(std::get<1>(after.back()), std::get<2>(after.back())), c.range);
        EXPECT_TRUE(std::get<2>(after.back()) == 0);  // the back row takes the ranged unit
        EXPECT_TRUE(User::Instance().GetHero(c.range)->Unlocked());
        EXPECT_EQ(saves.saves, 1);
        scene.reset();
        GridCreator::Instance().DestroyStages();
    }
    // A full board: both wait for a free cell.
    std::vector<std::tuple<ItemID, int, int>> full;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y)
            full.emplace_back(y == 0 ? ItemID::Danh_Xa_3 : ItemID::Danh_Gan_2, x, y);
    SetFormation(full);
    StartBattle(4, false);
    hud->btnMayBay->Click();
    EXPECT_EQ(Saved().size(), full.size());
    EXPECT_EQ(User::Instance().GetListWaitingUnits(),
              (std::vector<ItemID>{ItemID::Danh_Gan_2, ItemID::Danh_Xa_3}));
}

TEST_F(GiftTest, TheNewMapShowsOnlyTheBonusesItGivesAsDecimalPercents) {
    PopupManager::RegisterType<PopupNewMap>(PopupID::PopupNewMap);
    StartBattle(3, false);
    for (auto bonus : {std::pair{5.0f, 0.0f}, std::pair{0.0f, 12.5f}, std::pair{10.0f, 10.0f}}) {
        const float hp = bonus.first, dmg = bonus.second;
        manager->Open<PopupNewMap>(PopupID::PopupNewMap, [hp, dmg](PopupNewMap* p) {
            p->SetData(ItemID::shop_map_1, hp, dmg);
        });
        Frames(20);
        auto* p = dynamic_cast<PopupNewMap*>(manager->GetPopup(PopupID::PopupNewMap));
        ASSERT_TRUE(p && p->IsShown());
        EXPECT_EQ(Shown(p->hpIcon), hp != 0);
        EXPECT_EQ(Shown(p->atkIcon), dmg != 0);
        if (hp != 0) {
            EXPECT_EQ(p->hpTxt->text, PopupNewMap::PercentText(hp));
        }
        if (dmg != 0) {
            EXPECT_EQ(p->atkTxt->text, PopupNewMap::PercentText(dmg));
        }
        p->btnClose->Click();
        Frames(40);
        EXPECT_FALSE(p->IsShown());
    }
    EXPECT_EQ(PopupNewMap::PercentText(5), "5%");
    EXPECT_EQ(PopupNewMap::PercentText(12.5f), "12.5%");
    EXPECT_EQ(PopupNewMap::PercentText(0.05f * 100), "5%");
    PopupManager::UnregisterTemplate(PopupID::PopupNewMap);
}

TEST(CoinFlightShape, EveryShapeCarriesTheWholeRewardAndTheLandingCallbackIsRequired) {
    // (shape, icons, share): the end adds reward - icons x share.
    EXPECT_EQ(CoinFlight::Parts(6400, 4).icons, 3);
    EXPECT_EQ(CoinFlight::Parts(6400, 4).share, 1600);
    EXPECT_EQ(CoinFlight::Parts(100, 0).icons, 0);
    EXPECT_EQ(CoinFlight::Fifties(2600).icons, 10);
    EXPECT_EQ(CoinFlight::Fifties(120).icons, 2);
    EXPECT_EQ(CoinFlight::Fifths(6300).share, 1260);
    NullAudio audio;
    EXPECT_THROW(CoinFlight::Fly(audio, 100, Vec2{0, 0}, {}), std::invalid_argument);
}

}  // namespace mf::test
