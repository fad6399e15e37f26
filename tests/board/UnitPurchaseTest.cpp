#include "board/BuyManager.h"
#include "board/UnitPurchase.h"
#include "services/IAdsService.h"
#include "tests/board/BoardFixture.h"

namespace mf {
namespace {

class Purchase : public test::BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        User::Instance().SetCompletedTutID(TutID::Level1);
        User::Instance().SetCompletedTutID(TutID::Level2);
        ctx.ads = &ads;
    }
    void Gold(int g) { User::Instance().SetItem(ItemID::Gold, g); }
    int GoldNow() { return User::Instance().Item(ItemID::Gold); }
    // Fills every player cell but the given ones.
    void FillAllBut(std::vector<int2> keep) {
        std::vector<std::tuple<ItemID, int, int>> army;
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 3; ++y)
                if (std::find(keep.begin(), keep.end(), int2(x, y)) == keep.end())
                    army.emplace_back(ItemID::Danh_Xa_10, x, y);
        SetFormation(army);
    }

    NullAdsService ads;
    std::vector<std::string>& notices = screens.notices;
};

TEST_F(Purchase, PricesRiseBy128PerCoinPurchaseAndEachKindOnItsOwn) {
    Gold(100000);
    Start();
    std::vector<int> paid;
    for (int i = 0; i < 4; ++i) {
        int before = GoldNow();
        ASSERT_TRUE(UnitPurchase::OnBuyMeele());
        paid.push_back(before - GoldNow());
    }
    EXPECT_EQ(paid, (std::vector<int>{288, 416, 544, 672}));
    EXPECT_EQ(UnitPurchase::RangeButton().price, 288);
    EXPECT_TRUE(UnitPurchase::OnBuyRange());
    EXPECT_EQ(UnitPurchase::RangeButton().priceText, "416");
    EXPECT_EQ(User::Instance().GoldBuyMeele(), 800);
}

// A purchase is one write holding the coins, the new price and the unit: a crash can leave the
// file before the purchase or after it, never with the coins spent and the unit missing.
TEST_F(Purchase, APurchaseWritesTheSaveOnceWithTheCoinsAndTheUnitTogether) {
    Gold(1000);
    Start();
    User& user = User::Instance();
    user.Save();
    const std::uint64_t before = user.SavesWritten();
    ASSERT_TRUE(UnitPurchase::OnBuyMeele());
    EXPECT_EQ(user.SavesWritten() - before, 1u);
    EXPECT_FALSE(user.HasUnsavedChanges());
    auto disk = DataPersistent::ReadData<UserData>(User::UserDataPath);
    ASSERT_TRUE(disk.record) << disk.message;
    EXPECT_EQ(disk.record->items.GetOr(ItemID::Gold, 0), 1000 - 288);
    EXPECT_EQ(disk.record->_goldBuyMeele, 288 + 128);
    EXPECT_EQ(disk.record->doiHinh.quanIDs.size(), 3u);
}

TEST_F(Purchase, MeleeGoesToTheFrontRowAndRangedToTheBackRow) {
    Gold(100000);
    Start();  // a new player: Danh_Xa_1 at (4, 0), Danh_Gan_1 at (2, 0)
    UnitPurchase::OnBuyMeele();
    UnitPurchase::OnBuyMeele();
    UnitPurchase::OnBuyRange();
    EXPECT_EQ(IdAt(0, 2), ItemID::Danh_Gan_1);
    EXPECT_EQ(IdAt(1, 2), ItemID::Danh_Gan_1);
    EXPECT_EQ(IdAt(0, 0), ItemID::Danh_Xa_1);
    // Placed units join the saved formation.
    EXPECT_EQ(Saved().size(), 5u);
    EXPECT_EQ(std::get<0>(Saved().back()), ItemID::Danh_Xa_1);
}

TEST_F(Purchase, TutorialPutsTheFirstUnitsOnTheirCells) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    User::SetInstance(std::make_unique<User>());
    User::Instance().Init();  // no tutorial step done
    SetFormation({{ItemID::Danh_Xa_1, 4, 0}});
    Gold(100000);
    Start();
    int tutClicks = 0;
    GameEvent::OnClickTut.AddListener(ListenerKey(this, nullptr), [&] { ++tutClicks; });
    UnitPurchase::OnBuyRange();
    EXPECT_EQ(IdAt(0, 0), ItemID::Danh_Xa_1);
    EXPECT_EQ(tutClicks, 1);
    UnitPurchase::OnBuyMeele();
    EXPECT_EQ(IdAt(2, 0), ItemID::Danh_Gan_1);
    UnitPurchase::OnBuyMeele();  // (2, 0) is taken now: the front row
    EXPECT_EQ(IdAt(0, 2), ItemID::Danh_Gan_1);
    EXPECT_EQ(tutClicks, 3);

    // Once the first level's step is done the ranged button no longer drives the tutorial,
    // while the melee button still does until the second level's step.
    User::Instance().SetCompletedTutID(TutID::Level1);
    UnitPurchase::OnBuyRange();
    EXPECT_EQ(tutClicks, 3);
    UnitPurchase::OnBuyMeele();
    EXPECT_EQ(tutClicks, 4);
}

TEST_F(Purchase, ShortOfCoinsTheButtonOffersTwoUnitsForAVideo) {
    Gold(100);
    Start();
    auto b = UnitPurchase::MeleeButton();
    EXPECT_TRUE(b.ads);
    EXPECT_EQ(b.priceText, "FREE");
    EXPECT_EQ(b.priceIcon, ItemID::Ads);
    EXPECT_TRUE(b.extraShown);
    EXPECT_FALSE(UnitPurchase::OnBuyMeele());  // never takes coins it does not have
    EXPECT_EQ(GoldNow(), 100);

    UnitPurchase::TapMeele();
    EXPECT_EQ(IdAt(0, 2), ItemID::Danh_Gan_1);
    EXPECT_EQ(IdAt(1, 2), ItemID::Danh_Gan_1);
    EXPECT_EQ(GoldNow(), 100);
    EXPECT_EQ(User::Instance().GoldBuyMeele(), 288);
    EXPECT_FALSE(User::Instance().IsWatchAdsBuyUnit());

    ads.available = false;
    UnitPurchase::TapRange();
    EXPECT_EQ(notices, std::vector<std::string>{"RETRY/Video Ads not available"});
    EXPECT_TRUE(User::Instance().IsWatchAdsBuyUnit());
}

TEST_F(Purchase, AnAdvertisementUnitWithoutACellIsOwedAndDeliveredFree) {
    FillAllBut({{3, 1}});
    Gold(100);
    Start();
    UnitPurchase::OnBuyAdsMeele();
    EXPECT_EQ(IdAt(3, 1), ItemID::Danh_Gan_1);
    EXPECT_EQ(User::Instance().ThuaSlotMeeleAds(), 1);
    // The board is full now: the buttons hide.
    EXPECT_FALSE(UnitPurchase::MeleeButton().shown);

    // A cell comes free: the owed unit is offered at "Free" and costs nothing.
    Drag(3, 1, 3, 1);
    gm->map->FindSlot({0, 0})->content()->Kill();
    gm->map->FindSlot({0, 0})->content(nullptr);
    gm->map->SaveDoiHinh(User::Instance().doiHinh(), CharacterSide::Player);
    auto b = UnitPurchase::MeleeButton();
    EXPECT_TRUE(b.shown);
    EXPECT_FALSE(b.ads);
    EXPECT_EQ(b.priceText, "Free");
    ASSERT_TRUE(UnitPurchase::OnBuyMeele());
    EXPECT_EQ(GoldNow(), 100);
    EXPECT_EQ(User::Instance().GoldBuyMeele(), 288);
    EXPECT_EQ(User::Instance().ThuaSlotMeeleAds(), 0);
    EXPECT_EQ(IdAt(0, 0), ItemID::Danh_Gan_1);
}

TEST_F(Purchase, AFullBoardTakesNothingForAUnitThatHasNoCell) {
    // Before the tutorial hides them the buttons stay on a full board: a tap there must not
    // cost coins, raise the price, or spend an owed or waiting unit.
    FillAllBut({});
    Gold(1000);
    User::Instance().SetThuaSlotMeeleAds(1);
    User::Instance().AddWaitingUnit(ItemID::Danh_Xa_3);
    Start();
    EXPECT_FALSE(UnitPurchase::OnBuyMeele());
    EXPECT_FALSE(UnitPurchase::OnBuyRange());
    User::Instance().SetThuaSlotMeeleAds(0);
    EXPECT_FALSE(UnitPurchase::OnBuyMeele());
    EXPECT_EQ(GoldNow(), 1000);
    EXPECT_EQ(User::Instance().GoldBuyMeele(), 288);
    EXPECT_EQ(User::Instance().GetListWaitingUnits(), std::vector<ItemID>{ItemID::Danh_Xa_3});
    EXPECT_EQ(Saved().size(), 15u);
}

TEST_F(Purchase, AWaitingRewardUnitIsTheNextFreeUnit) {
    Gold(1000);
    User::Instance().AddWaitingUnit(ItemID::Danh_Gan_4);
    Start();
    auto b = UnitPurchase::MeleeButton();
    EXPECT_EQ(b.unitIcon, ItemID::Danh_Gan_4);
    EXPECT_EQ(b.priceText, "Free");
    EXPECT_EQ(UnitPurchase::RangeButton().unitIcon, ItemID::Danh_Xa_1);
    ASSERT_TRUE(UnitPurchase::OnBuyMeele());
    EXPECT_EQ(IdAt(0, 2), ItemID::Danh_Gan_4);
    EXPECT_EQ(GoldNow(), 1000);
    EXPECT_EQ(User::Instance().GoldBuyMeele(), 288);
    EXPECT_TRUE(User::Instance().GetListWaitingUnits().empty());
}

TEST_F(Purchase, BuyManagerChecksAndTakesTheRequirements) {
    const auto& shown = screens.notices;
    BuyManager bm(ctx);
    std::vector<bool> done;
    int claimed = 0;
    Gold(900);
    bm.Buy(
        {{ItemID::Gold, 1000}}, {}, [&](bool ok) { done.push_back(ok); },
        AdLocation::GoldUpLevelHero, [&] { ++claimed; });
    EXPECT_EQ(shown, std::vector<std::string>{"Notice/Insufficient  Gold !"});
    EXPECT_EQ(GoldNow(), 900);
    Gold(1000);
    bm.Buy(
        {{ItemID::Gold, 1000}}, {}, [&](bool ok) { done.push_back(ok); },
        AdLocation::GoldUpLevelHero, [&] { ++claimed; });
    EXPECT_EQ(GoldNow(), 0);
    EXPECT_EQ(done, (std::vector<bool>{false, true}));
    EXPECT_EQ(claimed, 1);
    EXPECT_EQ(BuyManager::InsufficientText(ItemID::Merge_fx_meele),
              "Insufficient  Merge fx meele !");

    // A video requirement follows the advertisement; its failure shows no notice.
    ads.available = false;
    bm.Buy({{ItemID::Ads, 1}}, {}, [&](bool ok) { done.push_back(ok); });
    EXPECT_EQ(done.back(), false);
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace mf
