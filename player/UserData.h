#pragma once

// The player record: everything the player owns and has done, saved whole to "UserDataPath"
// after every change. The fields are saved in this order under these names; the player store
// (User) is the only code that changes them.

#include <cstdint>
#include <vector>

#include "core/ItemID.h"
#include "player/DoiHinh.h"
#include "player/OrderedDict.h"
#include "player/UserHero.h"
#include "player/UserSkill.h"

namespace mf {

class PlayerCatalog;

class UserData {
public:
    static constexpr int BaseGold = 288;
    static constexpr int GoldInc = 128;

    OrderedDict<ItemID, std::int32_t> items;
    std::vector<UserHero> heroes;
    std::vector<ItemID> heroIDs;
    bool tutCompleted = false;
    ItemID usingHero = ItemID::None;
    std::int32_t map = 0;
    OrderedDict<std::int32_t, std::int32_t> winCountMap;
    DoiHinh doiHinh;
    std::int32_t sessionCount = -1;
    std::vector<std::int32_t> completedTutID;
    std::int32_t _goldBuyMeele = BaseGold;
    std::int32_t _goldBuyRange = BaseGold;
    std::int32_t _mapIndex = 0;
    std::int32_t _spriteBossIndex = 0;
    std::int32_t thuaSlotRangeAds = 0;
    std::int32_t thuaSlotMeeleAds = 0;
    bool isWatchAdsBuyUnit = false;
    ItemID _usingSkill = ItemID::None;
    std::vector<UserSkill> skills;
    std::int32_t nextSkill = 1;
    bool isOpenPopupCard = false;
    std::vector<ItemID> listWaitingUnits;
    bool isWinChallengeMode = false;
    bool isInTutMap = false;

    // After reading: a fresh record for every hero and card skill of the catalogue that the
    // file lacks (records of identifiers that left the catalogue stay), then each hero's and
    // skill's own repair. A list the file does not hold reads as an empty list already.
    void OnDeserialized(const PlayerCatalog& catalog);

    friend bool operator==(const UserData&, const UserData&) = default;
};

}  // namespace mf
