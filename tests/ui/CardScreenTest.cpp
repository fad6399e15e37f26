/*
 * Opens the card popup through the popup manager and checks its skill cells, its tabs, the
 * interstitial tried on closing and the notice on the HUD's card button. Tests put the player's
 * state into the shared User first, then open the popup and let time run before reading it. The
 * stored PlayingLevel is one below the level the player sees, so a gate at shown level 5 is
 * reached at a stored 4.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "player/User.h"
#include "player/UserSkill.h"
#include "services/RemoteConfig.h"
#include "tests/ui/UiFixture.h"
#include "ui/PopupCard.h"
#include "ui/PopupUnlockSkill.h"
#include "ui/SkillCellView.h"

namespace mf {
namespace {

class CardScreenTest : public test::UiFixture {
protected:
    // Registration is static rather than tied to one manager object, so TearDown undoes both
    // entries before the base fixture is taken down.
    void SetUp() override {
        UiFixture::SetUp();
        PopupManager::RegisterType<PopupCard>(PopupID::PopupCard);
        PopupManager::RegisterType<PopupUnlockSkill>(PopupID::PopupUnlockSkill);
    }
    void TearDown() override {
        PopupManager::UnregisterTemplate(PopupID::PopupCard);
        PopupManager::UnregisterTemplate(PopupID::PopupUnlockSkill);
        UiFixture::TearDown();
    }
    PopupCard& Open() {
        manager->OpenPopup(PopupID::PopupCard);
        Seconds(0.5);
        PopupCard* p = Get<PopupCard>(PopupID::PopupCard);
        EXPECT_TRUE(p && p->IsShown());
        return *p;
    }
    void Close(PopupCard& p) {
        p.Close();
        Seconds(0.5);
    }
    // Null when no cell carries the id, as when the skill list is empty.
    SkillCellView* Cell(PopupCard& p, ItemID id) {
        for (SkillCellView* c : p.listSkills)
            if (c->skillID == id) return c;
        return nullptr;
    }
    // Asks for activity in the hierarchy, so an element under a hidden parent counts as off, and
    // so does a null one.
    static bool On(UiElement* e) { return e && e->gameObject().activeInHierarchy(); }
    // Empty unless a test fills it. It is a member because ctx.remote points into it, and the
    // popup may still be there in TearDown, after the test body's locals are gone.
    std::optional<RemoteConfig> remote;
};

// The advertisement service pays at once and neither pauses nor resumes anything, so no store
// counter changes while it plays: the cell must show the count, and unlock, from the reward.
TEST_F(CardScreenTest, AWatchedAdvertisementShowsAtOnceAndTheLastOneUnlocksTheSkill) {
    User& u = User::Instance();
    u.SetItem(ItemID::PlayingLevel, 9);  // shown level 10: the ICE gate
    PopupCard& p = Open();
    ASSERT_EQ(p.tab(), PopupCard::PopupCardTab::Skill);
    SkillCellView* ice = Cell(p, ItemID::ICE);
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->progressTxt->text, "0/2");
    ice->OnAds();
    EXPECT_EQ(u.GetSkill(ItemID::ICE)->AdsWatched(), 1);
    EXPECT_EQ(ice->progressTxt->text, "1/2");
    EXPECT_FALSE(u.GetSkill(ItemID::ICE)->Unlocked());
    // The second advertisement completes the 2 of "0/2"; the same cell, without reopening, swaps
    // its advertisement button for the upgrade one.
    ice->OnAds();
    EXPECT_TRUE(u.GetSkill(ItemID::ICE)->Unlocked());
    EXPECT_EQ(u.UsingSkill(), ItemID::ICE);
    EXPECT_EQ(u.NextSkill(), 2);
    EXPECT_FALSE(On(ice->btnAds));
    EXPECT_TRUE(On(ice->btnUpgrade));
    Seconds(0.5);
    EXPECT_EQ(manager->showingPopup(), PopupID::PopupUnlockSkill);
    EXPECT_EQ(Get<PopupUnlockSkill>(PopupID::PopupUnlockSkill)->id, ItemID::ICE);
    // A failed advertisement counts nothing and tells the player.
    ads->available = false;
    SkillCellView* ball = Cell(p, ItemID::BALL);
    EXPECT_FALSE(On(ball->btnAds));  // gated at shown level 15
    EXPECT_EQ(ball->lockTxt->text, "Unlock At Level 15");
    ice->OnUpgrade();  // 0 coins: the upgrade asks for an advertisement
    EXPECT_EQ(u.GetSkill(ItemID::ICE)->CurrentLevel(), 1);
    Seconds(0.5);
    EXPECT_EQ(manager->showingPopup(), PopupID::PopupNotice);
}

TEST_F(CardScreenTest, AGateOneLevelAheadAlreadyShowsTheProgress) {
    User::Instance().SetItem(ItemID::PlayingLevel, 3);  // shown level 4; CAB opens at 5
    PopupCard& p = Open();
    EXPECT_FALSE(On(Cell(p, ItemID::CAB)->btnAds));
    // Shut before the level changes, so the second opening has to pick up the new value: stored 4
    // is shown level 5, CAB's gate.
    Close(p);
    User::Instance().SetItem(ItemID::PlayingLevel, 4);
    PopupCard& q = Open();
    EXPECT_TRUE(On(Cell(q, ItemID::CAB)->btnAds));
    EXPECT_TRUE(On(Cell(q, ItemID::CAB)->progressBarParent));
}

// The flag starts false and the first close sets it, so three closes give two interstitials.
TEST_F(CardScreenTest, TheFirstCloseEverShowsNoInterstitialAndEveryLaterOneTriesOne) {
    EXPECT_FALSE(PopupCard::GetCloseWithoutInter(PopupCard::levelShowPopupCard));
    Close(Open());
    EXPECT_EQ(ads->interstitials, 0);
    EXPECT_TRUE(PopupCard::GetCloseWithoutInter(PopupCard::levelShowPopupCard));
    Close(Open());
    Close(Open());
    EXPECT_EQ(ads->interstitials, 2);
}

TEST_F(CardScreenTest, WithoutTheSkillSwitchTheScreenOpensOnMeleeUnitsOnly) {
    // The default is true and the fetched value false, so the Melee tab proves that the fetched
    // one wins.
    remote.emplace(std::vector<RemoteConfig::Key>{{"show_skill", true}});
    remote->FetchDataAsync([] { return std::optional<std::string>(R"({"show_skill": false})"); },
                           false);
    ASSERT_TRUE(remote->IsInit);
    // Must be set before Open, since the starting tab is checked right after it.
    ctx.remote = &*remote;
    PopupCard& p = Open();
    EXPECT_EQ(p.tab(), PopupCard::PopupCardTab::Melee);
    EXPECT_FALSE(On(p.btnSkill));
    EXPECT_TRUE(p.listSkills.empty());
    // Asking for the hidden tab directly is refused too.
    p.SetTab(PopupCard::PopupCardTab::Skill);
    EXPECT_EQ(p.tab(), PopupCard::PopupCardTab::Melee);
}

// The card button's notice: the first skill still locked, from one level before its gate.
TEST_F(CardScreenTest, TheCardNoticeFollowsTheFirstLockedSkillFromOneLevelBeforeItsGate) {
    User& u = User::Instance();
    GameScene& hud = Hud();
    struct Case {
        int playingLevel;
        bool cabUnlocked;
        bool shown;
    };
    // With CAB locked, stored 3 (shown 4) is too early and stored 4 (shown 5) shows the notice.
    // With CAB unlocked, ICE is the next locked skill: its gate is shown level 10, so stored 4
    // hides the notice and stored 9 shows it.
    for (const Case& c : {Case{2, false, false}, Case{3, false, false}, Case{4, false, true},
                          Case{4, true, false}, Case{9, true, true}}) {
        u.SetItem(ItemID::PlayingLevel, c.playingLevel);
        // Written directly, in both directions, so no case inherits the unlock state of the one
        // before.
        u.GetSkill(ItemID::CAB)->unlocked = c.cabUnlocked;
        hud.OnNoticeCard();
        EXPECT_EQ(On(hud.noticeCard), c.shown)
            << "level " << c.playingLevel << (c.cabUnlocked ? " with CAB" : "");
    }
}

}  // namespace
}  // namespace mf
