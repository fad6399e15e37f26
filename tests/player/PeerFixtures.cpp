/*
 * Builds player records with fixed values, gathers them by name, and moves raw bytes to and from
 * files. UserDataFull fills a record widely, UserDataNew sets only a few fields, and AllFixtures
 * puts both into one list with the smaller records. EncodeAny and DecodeAs visit the variant in
 * that list, so a test can loop over it without naming a type. The values come from constants and
 * loop formulas, so each call gives an equal record. The Mono peer builds the same records, so a
 * changed value or order here needs the same change there.
 */
#include "PeerFixtures.h"

#include <fstream>
#include <stdexcept>

namespace mf::test {

namespace {
// A plain cast with no check, so numbers without a named ItemID can be used as well.
ItemID Id(int v) {
    return static_cast<ItemID>(v);
}
// Maps 0 to 9 onto 1400 to 1409 and 10 to 19 onto 1450 to 1459; 12, for example, gives 1452.
ItemID HeroId(int k) {
    return Id(k < 10 ? 1400 + k : 1450 + k - 10);
}
}  // namespace

UserData UserDataFull() {
    UserData d;
    const ItemID counters[] = {ItemID::Music,           ItemID::Sound,
                               ItemID::Vibrate,         ItemID::Win,
                               ItemID::WinStreak,       ItemID::Lose,
                               ItemID::PlayingLevel,    ItemID::Gold,
                               ItemID::day_of_year,     ItemID::days_playing,
                               ItemID::AdsSkillWatched, ItemID::playingLevelChallenge,
                               ItemID::cheatAds,        ItemID::ShowedGDPR,
                               ItemID::AdNetworkConsent};
    const int values[] = {1, 1, 0, 12, 3, 4, 16, 123456, 200, 9, 2, 3, 0, 1, 1};
    // Pairs the two arrays by position, so Gold, at index 7, gets 123456. The arrays and the bound
    // of 15 must change together.
    for (int i = 0; i < 15; ++i) d.items.Set(counters[i], values[i]);
    // Runs from -7 to 50, so the first three counters are negative and signed values are covered.
    for (int k = 0; k < 20; ++k) d.items.Set(HeroId(k), k * 3 - 7);
    for (int k = 0; k < 5; ++k) d.items.Set(Id(1300 + k), 100000 * k);
    // The fields repeat with periods of 2, 3 and 5, which gives varied heroes. For k = 4: id 1404,
    // locked, level 5, curMaxLevel 5, enemyLevelUpCount 5. The level never exceeds curMaxLevel.
    for (int k = 0; k < 20; ++k) {
        UserHero h;
        h.id = HeroId(k);
        h.unlocked = k % 3 == 0;
        h.videoUnlock = k % 2;
        h.level = 1 + k % 5;
        h.curMaxLevel = 5 + 5 * (k % 2);
        h.upStarCount = k % 2;
        h.enemyLevelUpCount = 1 + k;
        d.heroes.push_back(h);
        d.heroIDs.push_back(h.id);
    }
    d.tutCompleted = true;
    d.usingHero = Id(1403);
    d.map = 2;
    d.winCountMap.Set(0, 5);
    d.winCountMap.Set(1, 3);
    d.winCountMap.Set(2, 7);
    for (int k = 0; k < 15; ++k) {
        // Even k takes the 1400 run and odd k the 1450 run, so ids repeat: k = 0 and k = 10 both
        // give 1400.
        d.doiHinh.quanIDs.push_back(Id(k % 2 == 0 ? 1400 + k % 10 : 1450 + k % 10));
        // Fills a grid of 5 by 3 with no slot used twice; k = 13 lands on (3, 2). Each slot
        // belongs to the id at the same index.
        d.doiHinh.quanSlots.emplace_back(k % 5, k / 5);
    }
    d.sessionCount = 41;
    d.completedTutID = {0, 1, 2, 3, 5, 8};
    d._goldBuyMeele = 1184;
    d._goldBuyRange = 672;
    d._mapIndex = 0;
    d._spriteBossIndex = 2;
    d.thuaSlotRangeAds = 1;
    d.thuaSlotMeeleAds = 2;
    d.isWatchAdsBuyUnit = true;
    d._usingSkill = ItemID::CAB;
    const ItemID skills[] = {ItemID::CAB, ItemID::ICE, ItemID::BALL, ItemID::GUN};
    // The two flags differ at j = 2, which is locked but has oneTimeUnlock. That skill gets level
    // 15 and goldUpgrade 3000 + 400 = 3400.
    for (int j = 0; j < 4; ++j) {
        UserSkill s;
        s.id = skills[j];
        s.unlocked = j < 2;
        s.oneTimeUnlock = j < 3;
        s.skillNext = j + 1;
        s.adsWatched = j;
        s.currentLevel = 1 + j * 7;
        s.goldUpgrade = 1000 * (j + 1) + 200 * j;
        d.skills.push_back(s);
    }
    d.nextSkill = 3;
    d.isOpenPopupCard = true;
    d.listWaitingUnits = {Id(1402), Id(1451)};
    d.isWinChallengeMode = false;
    d.isInTutMap = true;
    return d;
}

// Fields not set here keep their defaults. The save tests rely on that for sessionCount, which
// tells this record from UserDataFull.
UserData UserDataNew() {
    UserData d;
    d.items.Set(ItemID::Gold, 512);
    d.items.Set(ItemID::Music, 1);
    d.items.Set(ItemID::Sound, 1);
    d.items.Set(ItemID::Vibrate, 1);
    for (int k = 0; k < 20; ++k) {
        UserHero h;
        h.id = HeroId(k);
        // Unlocks the first hero of each run, 1400 and 1450.
        h.unlocked = k == 0 || k == 10;
        d.heroes.push_back(h);
        d.heroIDs.push_back(h.id);
    }
    d.usingHero = ItemID::Danh_Gan_1;
    d.doiHinh.quanIDs = {ItemID::Danh_Xa_1, ItemID::Danh_Gan_1};
    // Matched by index with quanIDs above, so both lists need the same length.
    d.doiHinh.quanSlots = {int2(4, 0), int2(2, 0)};
    d._usingSkill = ItemID::Skill_None;
    const ItemID skills[] = {ItemID::Skill_None, ItemID::CAB, ItemID::ICE, ItemID::BALL,
                             ItemID::GUN};
    const int prices[] = {0, 1000, 2000, 3000, 4000};
    // Pairs skills with prices by position, from 0 for Skill_None to 4000 for GUN. Unlike
    // UserDataFull, this record has an entry for Skill_None.
    for (int j = 0; j < 5; ++j) {
        UserSkill s;
        s.id = skills[j];
        s.goldUpgrade = prices[j];
        d.skills.push_back(s);
    }
    return d;
}

std::vector<Fixture> AllFixtures() {
    std::vector<Fixture> all;
    all.push_back({"UserData_full", UserDataFull()});
    all.push_back({"UserData_new", UserDataNew()});
    all.push_back({"UserData_empty", UserData()});
    // Equal to UserData_empty in memory; only the name differs, and with it the peer's file it
    // stands for.
    all.push_back({"UserData_nulls", UserData()});

    ScheduleTaskList tasks(3);
    tasks[0] = ScheduleTask(ScheduleID::DailyReward);
    tasks[0].startTime = 638712345678901234LL;
    tasks[0].started = true;
    tasks[0].usedPeriodCount = 2;
    tasks[0].onlineSeconds = 123.5;
    tasks[1] = ScheduleTask(ScheduleID::AdsWatchToday);
    tasks[1].startTime = 638000000000000000LL;
    tasks[2] = ScheduleTask(ScheduleID::AdsWatchDelay);
    tasks[2].startTime = -1;
    tasks[2].started = true;
    tasks[2].usedPeriodCount = 7;
    // Has no exact binary form, unlike the 123.5 above, so both an exact and a rounded fraction
    // are covered.
    tasks[2].onlineSeconds = 0.001;
    all.push_back({"ScheduleTask_list", tasks});
    all.push_back({"ScheduleTask_empty", ScheduleTaskList()});

    CollectionData c;
    for (int k = 0; k < 7; ++k) {
        UserCollection u(Id(1400 + k));
        u.isClaimed = k % 2 == 1;
        c.userCollections.push_back(u);
    }
    all.push_back({"CollectionData", c});
    all.push_back({"CollectionData_empty", CollectionData()});
    all.push_back({"CollectionData_nulls", CollectionData()});

    DailyRewardPersistentData daily;
    daily.OpenPopupDay = 3;
    daily.ClaimFirstReward = true;
    daily.Day = 4;
    all.push_back({"DailyRewardPersistentData", daily});

    UserShopData shop;
    shop.adsWatchToday = 2;
    shop.usingMap = ItemID::mapBG_2;
    shop.isUserSelect = true;
    const ItemID maps[] = {ItemID::mapBG_1,    ItemID::mapBG_2,    ItemID::mapBG_3,
                           ItemID::shop_map_1, ItemID::shop_map_2, ItemID::shop_map_3,
                           ItemID::mapBG_4};
    for (int k = 0; k < 7; ++k) {
        UserMapItem m(maps[k]);
        // With the next line this gives three kinds of row: both flags set for 0 and 1, isUnlock
        // alone for 2, neither from 3 on.
        m.isUnlock = k < 3;
        m.oneTimeUnlock = k < 2;
        shop.listMapItems.push_back(m);
    }
    all.push_back({"UserShopData", shop});
    UserShopData shopNulls;
    // A negative count, so this record differs from a default one by more than its empty list.
    shopNulls.adsWatchToday = -5;
    all.push_back({"UserShopData_nulls", shopNulls});

    UserSpinTalent spin;
    spin.spinCount = 5;
    spin.spinFree = true;
    all.push_back({"UserSpinTalent", spin});
    return all;
}

std::vector<std::uint8_t> EncodeAny(const AnyRecord& r) {
    return std::visit([](const auto& x) { return RecordCodec::Encode(x); }, r);
}

// Only the type held in like matters; its values are not read. What Decode throws on a bad stream
// reaches the caller.
AnyRecord DecodeAs(const AnyRecord& like, std::span<const std::uint8_t> bytes) {
    return std::visit(
        [&](const auto& x) -> AnyRecord {
            using T = std::decay_t<decltype(x)>;
            return RecordCodec::Decode<T>(bytes);
        },
        like);
}

// A file that cannot be opened throws, while an empty one gives an empty vector, so a test can
// tell the two apart.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
}

// Opening truncates, so earlier content is replaced. A failed open also ends in the throw below,
// because the stream stays in its failed state through the write.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace mf::test
