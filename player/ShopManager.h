#pragma once

// The shop's store: the advertisements watched in the shop today, which battle maps are
// unlocked, and which one is in use. It owns the record of "ShopManagerPath" and is the only
// way it changes; each action checks its map against the map table, changes the record, saves
// it once and raises OnChangeMap when the map in use changed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/ItemID.h"
#include "player/UserShopData.h"

namespace mf {

class PlayerCatalog;
struct MapInfo;

class ShopManager {
public:
    static constexpr std::string_view Path = "ShopManagerPath";
    static constexpr int MaxAdsPerDay = 5;

    // `nowUnixSeconds` names an unreadable file kept aside (the system clock when empty).
    explicit ShopManager(const PlayerCatalog& catalog,
                         std::function<std::int64_t()> nowUnixSeconds = {});

    // Reads the file; without a readable record makes a new one and saves it. Values read are
    // brought into range: the count into 0..MaxAdsPerDay, a map in use without a record, or
    // not unlocked, back to none.
    void Init();
    bool ready() const { return data_.has_value(); }
    // Writes the whole record; false (logged) when the write failed.
    bool Save();
    // Deletes the file and starts from a new record (not saved until the next change).
    void Clear();
    const UserShopData& data() const { return *data_; }

    int AdsWatchToday() const { return data_->adsWatchToday; }
    // Stored within 0..MaxAdsPerDay and saved.
    void SetAdsWatchToday(int value);

    // The record of a map, or null.
    const UserMapItem* GetMap(ItemID mapID) const;
    // The map table's row of a map, or null.
    const MapInfo* MapRow(ItemID mapID) const;
    bool IsUnlocked(ItemID mapID) const;

    // Unlocks a map reached by level. It becomes the map in use only while the player has not
    // chosen one in the shop (or none is in use): a plain map never replaces a chosen one.
    // False, with a log line, for a map without a record.
    bool SetUnlockMap(ItemID mapID);
    // Unlocks a map won as a reward; it becomes the map in use.
    bool UnlockReward(ItemID mapID);
    // Marks the level unlock of a map as done.
    bool SetOneTimeUnlock(ItemID mapID, bool value);

    ItemID UsingMap() const { return data_->usingMap; }
    // Nothing when it is the map in use already; else stores, saves, raises OnChangeMap.
    void SetUsingMap(ItemID mapID);
    bool IsUserSelect() const { return data_->isUserSelect; }
    void SetIsUserSelect(bool value);

    // The shop's select button: an unlocked map that is not in use becomes the map in use and
    // the player's choice, in one save. False when the map is locked, in use or unknown.
    bool SelectMap(ItemID mapID);

    // The start of a match: every plain map (price 0) whose unlock level minus one the player's
    // level has reached, and whose level unlock has not happened, is unlocked and marked; one
    // save for all of them.
    void UnlockMapsByLevel(int playingLevel);
    // The background of the match: the map in use once a priced map is unlocked or the player
    // has chosen one, else mapBG_1.
    ItemID MapToShow() const;
    // At least one map of the table is unlocked (the stat rules' map bonus needs one).
    bool AnyMapUnlocked() const;

    bool LastSaveFailed() const { return lastSaveFailed_; }

private:
    UserMapItem* Find(ItemID mapID);
    // Unlocks without saving; true when something changed. `select` makes it the map in use.
    bool Unlock(UserMapItem& m, bool select, bool& usingChanged);
    void SaveAndAnnounce(bool usingChanged);
    std::int64_t Now() const;

    const PlayerCatalog& catalog_;
    std::function<std::int64_t()> now_;
    std::optional<UserShopData> data_;
    bool lastSaveFailed_ = false;
};

}  // namespace mf
