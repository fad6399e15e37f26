/*
 * Keeps one UserShopData record in memory, which the setters and unlocks change and write back
 * whole. The accessors dereference data_ without a check, so Init has to run first. A change looks
 * its map up in the record, sets the fields and ends in Save, or in SaveAndAnnounce when the map
 * in use may have moved. The catalog is held by reference and must outlive the manager.
 */
#include "player/ShopManager.h"

#include <algorithm>
#include <chrono>

#include "core/GameEvent.h"
#include "engine/Log.h"
#include "player/DataPersistent.h"
#include "player/PlayerCatalog.h"

namespace mf {

ShopManager::ShopManager(const PlayerCatalog& catalog, std::function<std::int64_t()> now)
    : catalog_(catalog), now_(std::move(now)) {}

std::int64_t ShopManager::Now() const {
    if (now_) return now_();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void ShopManager::Init() {
    if (auto record = DataPersistent::ReadOrSetAside<UserShopData>(Path, Now())) {
        data_ = std::move(*record);
        UserShopData& d = *data_;
        // The corrected values live in memory only at first; the next Save writes them.
        d.adsWatchToday = std::clamp(d.adsWatchToday, 0, MaxAdsPerDay);
        if (d.usingMap != ItemID::None && !IsUnlocked(d.usingMap)) {
            Log::Warn("{}: map in use {} is not an unlocked map; none in use", Path,
                      ToString(d.usingMap));
            d.usingMap = ItemID::None;
        }
        return;
    }
    data_ = UserShopData::Create(catalog_);
    Save();
}

bool ShopManager::Save() {
    // Before Init there is nothing to write, which counts as success.
    if (!data_) return true;
    lastSaveFailed_ = !DataPersistent::SaveData(Path, &*data_, true);
    return !lastSaveFailed_;
}

void ShopManager::Clear() {
    DataPersistent::ClearData(Path, true);
    data_ = UserShopData::Create(catalog_);
}

void ShopManager::SetAdsWatchToday(int value) {
    data_->adsWatchToday = std::clamp(value, 0, MaxAdsPerDay);
    Save();
}

UserMapItem* ShopManager::Find(ItemID mapID) {
    // The pointer leads into listMapItems, so it dies when Init or Clear replaces the record.
    for (UserMapItem& m : data_->listMapItems)
        if (m.mapID == mapID) return &m;
    return nullptr;
}

const UserMapItem* ShopManager::GetMap(ItemID mapID) const {
    // The cast only lets the const lookup share Find, which changes nothing.
    return const_cast<ShopManager*>(this)->Find(mapID);
}

const MapInfo* ShopManager::MapRow(ItemID mapID) const {
    return catalog_.FindMap(mapID);
}

bool ShopManager::IsUnlocked(ItemID mapID) const {
    const UserMapItem* m = GetMap(mapID);
    return m && m->isUnlock;
}

// usingChanged is only ever set to true here, never cleared, so one flag can gather the result of
// several calls. Saving is left to the caller.
bool ShopManager::Unlock(UserMapItem& m, bool select, bool& usingChanged) {
    bool changed = !m.isUnlock;
    m.isUnlock = true;
    if (select && data_->usingMap != m.mapID) {
        data_->usingMap = m.mapID;
        usingChanged = changed = true;
    }
    return changed;
}

void ShopManager::SaveAndAnnounce(bool usingChanged) {
    Save();
    if (usingChanged) GameEvent::OnChangeMap.Invoke(data_->usingMap);
}

bool ShopManager::SetUnlockMap(ItemID mapID) {
    UserMapItem* m = Find(mapID);
    if (!m) {
        Log::Error("Map {} has no record in the shop", ToString(mapID));
        return false;
    }
    bool usingChanged = false;
    const bool select = data_->usingMap == ItemID::None || !data_->isUserSelect;
    if (Unlock(*m, select, usingChanged)) SaveAndAnnounce(usingChanged);
    return true;
}

bool ShopManager::UnlockReward(ItemID mapID) {
    UserMapItem* m = Find(mapID);
    if (!m) {
        Log::Error("Map {} has no record in the shop", ToString(mapID));
        return false;
    }
    bool usingChanged = false;
    // isUserSelect stays as it is: if the player has not chosen a map, a later level unlock may
    // still replace the reward.
    if (Unlock(*m, true, usingChanged)) SaveAndAnnounce(usingChanged);
    return true;
}

bool ShopManager::SetOneTimeUnlock(ItemID mapID, bool value) {
    UserMapItem* m = Find(mapID);
    if (!m) return false;
    m->oneTimeUnlock = value;
    Save();
    return true;
}

void ShopManager::SetUsingMap(ItemID mapID) {
    if (data_->usingMap == mapID) return;
    data_->usingMap = mapID;
    SaveAndAnnounce(true);
}

void ShopManager::SetIsUserSelect(bool value) {
    data_->isUserSelect = value;
    Save();
}

bool ShopManager::SelectMap(ItemID mapID) {
    const UserMapItem* m = GetMap(mapID);
    if (!m || !m->isUnlock || data_->usingMap == mapID) return false;
    data_->usingMap = mapID;
    data_->isUserSelect = true;
    SaveAndAnnounce(true);
    return true;
}

void ShopManager::UnlockMapsByLevel(int playingLevel) {
    bool changed = false, usingChanged = false;
    for (const MapInfo& row : catalog_.listMapItems) {
        if (row.price != 0) continue;
        UserMapItem* m = Find(row.map);
        if (!m || m->oneTimeUnlock) continue;
        // With levelToUnlock 5, level 3 is skipped (3 < 4) and level 4 unlocks. The wider type
        // keeps the minus one from overflowing.
        if (static_cast<long long>(playingLevel) < static_cast<long long>(row.levelToUnlock) - 1)
            continue;
        // Worked out again for each row, because an earlier row may have just become the map in
        // use. Without a player's choice, the last row unlocked here ends up in use.
        const bool select = data_->usingMap == ItemID::None || !data_->isUserSelect;
        Unlock(*m, select, usingChanged);
        // Set even when the map was unlocked already, so this row is not handled again at the next
        // match.
        m->oneTimeUnlock = true;
        changed = true;
    }
    // One event carries the final map; the ones passed through on the way are not announced.
    if (changed) SaveAndAnnounce(usingChanged);
}

ItemID ShopManager::MapToShow() const {
    // A plain map unlocked by level does not change the background by itself, even when it is the
    // map in use.
    bool show = data_->isUserSelect;
    for (const MapInfo& row : catalog_.listMapItems)
        if (row.price > 0 && IsUnlocked(row.map)) show = true;
    if (show && data_->usingMap != ItemID::None) return data_->usingMap;
    return ItemID::mapBG_1;
}

bool ShopManager::AnyMapUnlocked() const {
    for (const MapInfo& row : catalog_.listMapItems)
        if (IsUnlocked(row.map)) return true;
    return false;
}

}  // namespace mf
