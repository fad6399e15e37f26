// The field tables of the saved records.
#pragma once

#include "player/UserHero.h"
#include "player/UserSkill.h"

namespace mf {

template <>
struct SaveFields<UserHero> {
    static constexpr std::string_view kName = "UserHero";
    template <class R, class V>
    static void Visit(R& r, V& v) {
        v.Id("id", r.id, IdRule::Any);
        v.Flag("unlocked", r.unlocked);
        v.Int("videoUnlock", r.videoUnlock, IntRange{0, kMaxSavedCount});
        v.Int("level", r.level, IntRange{UserHero::StartLevel, UserHero::AllMaxLevel});
        v.Int("curMaxLevel", r.curMaxLevel,
              IntRange{UserHero::StartMaxLevel, UserHero::AllMaxLevel});
        v.Int("upStarCount", r.upStarCount, IntRange{0, UserHero::AllMaxLevel});
        v.Int("enemyLevelUpCount", r.enemyLevelUpCount, IntRange{0, kMaxSavedLevel});
    }
    template <class V>
    static void Repair(UserHero& r, V& v) {
        if (r.level <= r.curMaxLevel) return;
        v.Note("level", std::int64_t{r.level}, std::int64_t{r.curMaxLevel});
        r.level = r.curMaxLevel;
    }
};

template <>
struct SaveFields<UserSkill> {
    static constexpr std::string_view kName = "UserSkill";
    template <class R, class V>
    static void Visit(R& r, V& v) {
        v.Id("id", r.id, IdRule::Any);
        v.Flag("unlocked", r.unlocked);
        v.Flag("oneTimeUnlock", r.oneTimeUnlock);
        v.Int("skillNext", r.skillNext, IntRange{0, kMaxSavedLevel});
        v.Int("adsWatched", r.adsWatched, IntRange{0, kMaxSavedCount});
        v.Int("currentLevel", r.currentLevel, IntRange{0, UserSkill::MaxSkillLevel});
        v.Int("goldUpgrade", r.goldUpgrade, IntRange{0, kMaxSavedCount});
    }
    template <class V>
    static void Repair(UserSkill&, V&) {}
};

template <>
struct SaveFields<UserData> {
    static constexpr std::string_view kName = "UserData";
    template <class R, class V>
    static void Visit(R& r, V& v) {
        v.Counters("items", r.items);
        v.Records("heroes", r.heroes, kMaxSavedList);
        v.Ids("heroIDs", r.heroIDs, IdRule::Any, kMaxSavedList);
        v.Flag("tutCompleted", r.tutCompleted);
        v.Id("usingHero", r.usingHero, IdRule::Hero);
        v.Int("map", r.map, IntRange{0, kMaxSavedLevel});
        v.IntMap("winCountMap", r.winCountMap, IntRange{0, kMaxSavedLevel},
                 IntRange{0, kMaxSavedCount});
        v.Formation("doiHinh", r.doiHinh, r.listWaitingUnits);
        v.Int("sessionCount", r.sessionCount, IntRange{-1, kMaxSavedCount});
        v.Ints("completedTutID", r.completedTutID, IntRange{0, 8}, kMaxSavedList);
        v.Int("_goldBuyMeele", r._goldBuyMeele, IntRange{UserData::BaseGold, kMaxSavedCount});
        v.Int("_goldBuyRange", r._goldBuyRange, IntRange{UserData::BaseGold, kMaxSavedCount});
        v.Int("_mapIndex", r._mapIndex, IntRange{0, 0});
        v.Int("_spriteBossIndex", r._spriteBossIndex, IntRange{0, kMaxSavedLevel / 7});
        v.Int("thuaSlotRangeAds", r.thuaSlotRangeAds, IntRange{0, 1000});
        v.Int("thuaSlotMeeleAds", r.thuaSlotMeeleAds, IntRange{0, 1000});
        v.Flag("isWatchAdsBuyUnit", r.isWatchAdsBuyUnit);
        v.Id("_usingSkill", r._usingSkill, IdRule::Skill);
        v.Records("skills", r.skills, kMaxSavedList);
        v.Int("nextSkill", r.nextSkill, IntRange{1, kMaxSavedLevel});
        v.Flag("isOpenPopupCard", r.isOpenPopupCard);
        v.Ids("listWaitingUnits", r.listWaitingUnits, IdRule::Hero, kMaxSavedList);
        v.Flag("isWinChallengeMode", r.isWinChallengeMode);
        v.Flag("isInTutMap", r.isInTutMap);
    }
    template <class V>
    static void Repair(UserData&, V&) {}
};

template <>
struct SaveFields<ScheduleTask> {
    static constexpr std::string_view kName = "ScheduleTask";
    template <class R, class V>
    static void Visit(R& r, V& v) {
        v.Id("id", r.id, IdRule::Schedule);
        v.Int("startTime", r.startTime, IntRange{0, std::numeric_limits<std::int64_t>::max()});
        v.Flag("started", r.started);
        v.Int("usedPeriodCount", r.usedPeriodCount, IntRange{0, kMaxSavedCount});
        v.Real("onlineSeconds", r.onlineSeconds, RealRange{0, 1e12});
    }
    template <class V>
    static void Repair(ScheduleTask&, V&) {}
};

template <>
struct SaveFields<UserCollection> {
    static constexpr std::string_view kName = "UserCollection";
    template <class R, class V>
    static void Visit(R& r, V& v) {
        v.Id("id", r.id, IdRule::Any);
        v.Flag("isClaimed", r.isClaimed);
    }
    template <class V>
    static void Repair(UserCollection&, V&) {}
};

template <>
struct SaveFields<CollectionData> {
    static constexpr std::string_view kName = "CollectionData";
    template <class R, class V>
    static void Visit(R& r, V& v) {
        v.Records("userCollections", r.userCollections, kMaxSavedList);
    }
    template <class V>
    static void Repair(CollectionData&, V&) {}
};

template <>
struct SaveFields<DailyRewardPersistentData> {
    static constexpr std::string_view kName = "DailyRewardPersistentData";
    template <class R, class V>
    static void Visit(R& r, V& v) {
        v.Int("OpenPopupDay", r.OpenPopupDay, IntRange{0, kMaxSavedCount});
        v.Flag("ClaimFirstReward", r.ClaimFirstReward);
        v.Int("Day", r.Day, IntRange{0, 7});  // days claimed of the seven-day calendar
    }
    template <class V>
    static void Repair(DailyRewardPersistentData&, V&) {}
};

template <>
struct SaveFields<UserMapItem> {
    static constexpr std::string_view kName = "UserMapItem";
    template <class R, class V>
    static void Visit(R& r, V& v) {
        v.Id("mapID", r.mapID, IdRule::Any);
        v.Flag("isUnlock", r.isUnlock);
        v.Flag("oneTimeUnlock", r.oneTimeUnlock);
    }
    template <class V>
    static void Repair(UserMapItem&, V&) {}
};

template <>
struct SaveFields<UserShopData> {
    static constexpr std::string_view kName = "UserShopData";
    template <class R, class V>
    static void Visit(R& r, V& v) {
        v.Int("adsWatchToday", r.adsWatchToday, IntRange{0, kMaxSavedCount});
        v.Records("listMapItems", r.listMapItems, kMaxSavedList);
        v.Id("usingMap", r.usingMap, IdRule::Map);
        v.Flag("isUserSelect", r.isUserSelect);
    }
    template <class V>
    static void Repair(UserShopData&, V&) {}
};

template <>
struct SaveFields<UserSpinTalent> {
    static constexpr std::string_view kName = "UserSpinTalent";
    template <class R, class V>
    static void Visit(R& r, V& v) {
        v.Int("spinCount", r.spinCount, IntRange{0, kMaxSavedCount});
        v.Flag("spinFree", r.spinFree);
    }
    template <class V>
    static void Repair(UserSpinTalent&, V&) {}
};

}  // namespace mf
