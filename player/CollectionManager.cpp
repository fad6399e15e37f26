/*
 * Pays the one-time collection rewards and keeps the claimed flags on disk. Init or Clear must run
 * first, because the lookups dereference the optional record. Ownership is read live from the
 * player store on each query, while the flags live in this record. A claim changes both stores, so
 * their two saves run inside one SaveGroup.
 */
#include "player/CollectionManager.h"

#include <chrono>

#include "core/GameEvent.h"
#include "engine/Log.h"
#include "engine/SaveGroup.h"
#include "player/DataPersistent.h"
#include "player/PlayerCatalog.h"
#include "player/User.h"
#include "player/UserHero.h"

namespace mf {

CollectionManager::CollectionManager(const PlayerCatalog& catalog, User& user,
                                     std::function<std::int64_t()> now)
    : catalog_(catalog), user_(user), now_(std::move(now)) {}

std::int64_t CollectionManager::Now() const {
    if (now_) return now_();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void CollectionManager::Init() {
    // The time is used to stamp the name of an unreadable file moved aside, so its bytes survive
    // the Save below.
    if (auto record = DataPersistent::ReadOrSetAside<CollectionData>(Path, Now())) {
        data_ = std::move(*record);
        return;
    }
    data_ = CollectionData::Create(catalog_);
    Save();
}

bool CollectionManager::Save() {
    // Before Init there is nothing to write, which counts as success.
    if (!data_) return true;
    return DataPersistent::SaveData(Path, &*data_, true);
}

void CollectionManager::Clear() {
    DataPersistent::ClearData(Path, true);
    // The fresh record stays in memory only; the file is absent until the next Save.
    data_ = CollectionData::Create(catalog_);
}

UserCollection* CollectionManager::Find(ItemID id) {
    for (UserCollection& c : data_->userCollections)
        if (c.id == id) return &c;
    return nullptr;
}

const UserCollection* CollectionManager::GetUserCollection(ItemID id) const {
    return const_cast<CollectionManager*>(this)->Find(id);
}

bool CollectionManager::SetClaimedCollection(ItemID id) {
    UserCollection* c = Find(id);
    if (!c) {
        Log::Error("Collection {} has no record", ToString(id));
        return false;
    }
    c->isClaimed = true;
    Save();
    return true;
}

bool CollectionManager::Unlocked(ItemID id) const {
    // Without loaded user data no unit counts as owned, so a claim then gives NotOwned.
    if (!user_.userData) return false;
    const UserHero* h = user_.GetHero(id);
    return h && h->Unlocked();
}

int CollectionManager::Reward(ItemID id) const {
    for (const CollectionInfo& row : catalog_.listWordsCollections)
        if (row.unit == id) return row.reward;
    return 0;
}

bool CollectionManager::AnyClaimable() const {
    for (const UserCollection& c : data_->userCollections)
        if (!c.isClaimed && Unlocked(c.id)) return true;
    return false;
}

CollectionManager::Claim CollectionManager::ClaimReward(ItemID id, int* paid) {
    if (paid) *paid = 0;
    UserCollection* c = Find(id);
    if (!c) {
        Log::Error("Collection {} has no record", ToString(id));
        return Claim::NoRecord;
    }
    if (c->isClaimed) return Claim::AlreadyClaimed;
    if (!Unlocked(id)) return Claim::NotOwned;
    // A negative table value pays 0, and the entry is still marked claimed.
    const int reward = std::max(0, Reward(id));
    // The coins and the claim land together: a claim is never paid twice, nor lost.
    SaveGroup group;
    user_.AddItem(ItemID::Gold, reward, AdLocation::None);
    user_.Save();
    c->isClaimed = true;
    Save();
    // While the group is open, this store's save only joins it; the commit is what sends the
    // records on to disk.
    group.Commit();
    if (paid) *paid = reward;
    // Raised last, so a listener asking AnyClaimable already finds this entry claimed.
    GameEvent::OnCollectionNotice.Invoke();
    return Claim::Claimed;
}

}  // namespace mf
