#include <gtest/gtest.h>

#include <algorithm>

#include "board/CharacterDataGameContext.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "player/PlayerCatalog.h"
#include "player/ShopManager.h"
#include "player/UserHero.h"
#include "tests/ui/UiFixture.h"
#include "ui/GameScenes.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupEvovleDone.h"
#include "ui/PopupHero.h"
#include "ui/PopupUpLevelHero.h"
#include "ui/UI_HeroCell.h"

namespace mf {
namespace {

// The hero screens over the shipped definitions, with the game's stat rules (map and hero
// level bonuses) reading this test's store.
class HeroScreenTest : public test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Definitions(CharacterDataManager::Load());
        shop_ = std::make_unique<ShopManager>(PlayerCatalog::Current(), [] { return 1766400000; });
        shop_->Init();
        CharacterDataContext::Install(std::make_shared<CharacterDataGameContext>(*shop_));
        GameScenes::RegisterHeroScreens(User::Instance());
    }
    void TearDown() override {
        for (PopupID id : {PopupID::PopupHero, PopupID::PopupUpLevelHero, PopupID::PopupEvolve,
                           PopupID::PopupEvovleDone})
            PopupManager::UnregisterTemplate(id);
        CharacterDataContext::Install(nullptr);
        CharacterDataManager::SetInstance(nullptr);
        PlayerCatalog::Install(nullptr);
        UiFixture::TearDown();
    }
    static void Definitions(std::unique_ptr<CharacterDataManager> defs) {
        CharacterDataManager::SetInstance(std::move(defs));
        CharacterDataManager::Instance().InstallPlayerCatalog();
    }
    PopupHero& OpenHeroes() {
        manager->OpenPopup(PopupID::PopupHero);
        Seconds(0.5);
        auto* p = Get<PopupHero>(PopupID::PopupHero);
        EXPECT_TRUE(p && p->IsShown());
        return *p;
    }
    // What a battle copy of the hero gets now.
    static std::pair<int, int> BattleStats(ItemID id) {
        auto c = CharacterDataManager::Instance().Get(id)->CreateInstance(CharacterSide::Player, 0);
        return {c->GetTotalDmgLevel(), c->hp.Value()};
    }
    static bool On(const Component* c) { return c && c->gameObject().activeInHierarchy(); }
    std::unique_ptr<ShopManager> shop_;
};

// A level-up costs what the definition's price rule asks for the level being reached, raises
// the level, saves coins and level in one write, and the stats shown are the battle copy's
// before and after.
TEST_F(HeroScreenTest, ALevelUpPaysItsPriceAndTheShownStatsAreTheBattleCopysAndRise) {
    User& user = User::Instance();
    user.SetItem(ItemID::Gold, 2000);
    PopupHero& screen = OpenHeroes();
    ASSERT_EQ(screen.showingHero(), ItemID::Danh_Gan_1);
    const auto before = BattleStats(ItemID::Danh_Gan_1);
    EXPECT_EQ(std::pair(screen.view().dmg, screen.view().hp), before);
    const int hpGain = screen.view().hpPlus, dmgGain = screen.view().dmgPlus;
    EXPECT_GT(hpGain, 0);
    EXPECT_TRUE(screen.upLevelHighlighted);
    ASSERT_TRUE(On(screen.btnUpLevel));

    screen.btnUpLevel->Click();
    Seconds(0.5);
    auto* up = Get<PopupUpLevelHero>(PopupID::PopupUpLevelHero);
    ASSERT_TRUE(up && up->IsShown());
    const CharacterData& def = *CharacterDataManager::Instance().Get(ItemID::Danh_Gan_1);
    const int price = def.baseGoldLevelUp + 2 * def.addGoldLevelup;  // reaching level 2
    EXPECT_EQ(up->GoldRequire, price);
    const std::uint64_t saves = user.SavesWritten();
    up->btnUpgrade->Click();
    EXPECT_EQ(user.Item(ItemID::Gold), 2000 - price);
    EXPECT_EQ(user.GetHero(ItemID::Danh_Gan_1)->level, 2);
    EXPECT_EQ(user.SavesWritten(), saves + 1);
    EXPECT_FALSE(user.HasUnsavedChanges());

    const auto after = BattleStats(ItemID::Danh_Gan_1);
    EXPECT_GT(after.first, before.first);
    EXPECT_GT(after.second, before.second);
    EXPECT_EQ(after.first - before.first, dmgGain);
    EXPECT_EQ(after.second - before.second, hpGain);
    EXPECT_EQ(std::pair(screen.view().dmg, screen.view().hp), after);
    EXPECT_EQ(std::pair(up->view().dmg, up->view().hp), after);
    EXPECT_EQ(screen.view().level, 2);
}

// Without the coins the payment's notice shows and nothing changes: coins, level, the disk.
TEST_F(HeroScreenTest, ALevelUpWithoutTheCoinsChangesNothing) {
    User& user = User::Instance();
    user.SetItem(ItemID::Gold, 100);
    user.Save();
    PopupHero& screen = OpenHeroes();
    EXPECT_FALSE(screen.upLevelHighlighted);
    screen.btnUpLevel->Click();
    Seconds(0.5);
    auto* up = Get<PopupUpLevelHero>(PopupID::PopupUpLevelHero);
    ASSERT_TRUE(up && up->IsShown());
    const std::uint64_t saves = user.SavesWritten();
    up->btnUpgrade->Click();
    EXPECT_EQ(screens.notices, std::vector<std::string>{"Notice/Insufficient  Gold !"});
    EXPECT_EQ(user.Item(ItemID::Gold), 100);
    EXPECT_EQ(user.GetHero(ItemID::Danh_Gan_1)->level, 1);
    EXPECT_EQ(user.SavesWritten(), saves);
    EXPECT_FALSE(user.HasUnsavedChanges());
}

// One rule (the level cap) lights the evolve button, fills the meter and lets the click evolve;
// no advertisement is asked for. Below the cap the click only says which level to reach.
TEST_F(HeroScreenTest, TheEvolveButtonTheMeterAndTheClickFollowOneRule) {
    User& user = User::Instance();
    UserHero* h = user.GetHero(ItemID::Danh_Gan_1);
    h->level = 4;
    PopupHero& screen = OpenHeroes();
    EXPECT_TRUE(On(screen.btnEvolve));
    EXPECT_FALSE(screen.evolveHighlighted);
    EXPECT_EQ(screen.txtEvolve->text, "4/5");
    screen.btnEvolve->Click();
    Seconds(0.5);
    auto* evolve = Get<PopupEvolve>(PopupID::PopupEvolve);
    ASSERT_TRUE(evolve && evolve->IsShown());
    EXPECT_FALSE(evolve->evolveHighlighted);
    evolve->btnEvolveNow->Click();
    Seconds(0.5);
    auto* notice = Get<PopupNotice>(PopupID::PopupNotice);
    ASSERT_TRUE(notice && notice->IsShown());
    EXPECT_EQ(notice->txtContent->text, "Upgrade hero to level 5");
    EXPECT_EQ(h->upStarCount, 0);
    EXPECT_EQ(h->curMaxLevel, 5);
    notice->Close();
    evolve->Close();
    Seconds(0.5);

    user.UpLevelHero(ItemID::Danh_Gan_1);  // at the cap now
    EXPECT_EQ(user.Item(ItemID::Ads), 0);
    EXPECT_EQ(screen.UpgradeType(), UpgradeType::Evolve);
    EXPECT_TRUE(screen.evolveHighlighted);
    EXPECT_TRUE(screen.upLevelHighlighted);  // its level-up button leads to the evolution
    EXPECT_EQ(screen.txtEvolve->text, "5/5");
    const int dmgBefore = screen.view().dmg;
    screen.btnUpLevel->Click();
    Seconds(0.5);
    ASSERT_TRUE(evolve->IsShown());
    EXPECT_TRUE(evolve->evolveHighlighted);
    evolve->btnEvolveNow->Click();
    evolve->btnEvolveNow->Click();  // a second press in the same moment
    EXPECT_EQ(h->upStarCount, 1);
    EXPECT_EQ(h->curMaxLevel, 10);
    EXPECT_FALSE(user.HasUnsavedChanges());
    Seconds(1);
    auto* done = Get<PopupEvovleDone>(PopupID::PopupEvovleDone);
    ASSERT_TRUE(done && done->IsShown());
    EXPECT_TRUE(done->newRankShown);
    EXPECT_EQ(done->txtLevel->text, "Level  5/10");
    EXPECT_EQ(screen.view().star, 1);
    EXPECT_GT(screen.view().dmg, dmgBefore);
    EXPECT_EQ(screen.UpgradeType(), UpgradeType::Level);
    EXPECT_FALSE(On(screen.btnEvolve));  // the last cap: nothing more to evolve
    done->btnEvolveDone->Click();
    Seconds(1);
    EXPECT_FALSE(done->IsShown());
    EXPECT_FALSE(evolve->IsShown());  // closed with its result card
    EXPECT_TRUE(screen.IsShown());
}

// A ranged unit in the record's hero-in-use slot (older saves, or an unlock of the ranged
// chain) opens the screen on the first owned melee hero, and a hero without a skill animation
// shows its idle animation in the skill box.
TEST_F(HeroScreenTest, ARangedHeroInUseOrAMissingSkillAnimationStillShowsAHero) {
    auto defs = CharacterDataManager::Load();
    CharacterData& first = defs->meelesMergerOrder.front();
    std::erase_if(first.animInfos, [](const AnimInfo& a) { return a.id == AnimID::Skill; });
    const AnimData& idle = first.FindAnimInfo(AnimID::Idle)->animDatas.front();
    const std::string idleName = idle.name.empty() ? idle.anim : idle.name;
    CharacterDataManager::SetInstance(std::move(defs));  // the catalogue (and the shop) stay
    User& user = User::Instance();
    user.UnlockHero(ItemID::Danh_Xa_3);
    user.userData->usingHero = ItemID::Danh_Xa_3;
    PopupHero& screen = OpenHeroes();
    EXPECT_EQ(screen.showingHero(), ItemID::Danh_Gan_1);
    EXPECT_EQ(screen.skillInfo.txtName->text, idleName);
    EXPECT_EQ(screen.skillInfo.txtID->text, "Ative Skill");
    GameEvent::OnChangeUsingHero.Invoke(ItemID::Danh_Xa_3);
    GameEvent::OnUnlockHero.Invoke(ItemID::Danh_Xa_5);
    screen.ShowHero(ItemID::Danh_Xa_2);
    EXPECT_EQ(screen.showingHero(), ItemID::Danh_Gan_1);
    // Choosing another cell shows that hero, locked or not.
    screen.showingHeroCells[2]->btnSelect->Click();
    EXPECT_EQ(screen.showingHero(), ItemID::Danh_Gan_3);
    EXPECT_EQ(screen.UpgradeType(), UpgradeType::Unlock);
    EXPECT_FALSE(On(screen.btnUpLevel));
    EXPECT_FALSE(On(screen.btnEvolve));
}

}  // namespace
}  // namespace mf
