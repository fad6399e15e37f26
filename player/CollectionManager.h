#pragma once

// The collection's store: which entries of the collection table (one per unit, each with a
// one-time coin reward) have been claimed. It owns the record of "CollectionManagerPath"; a
// claim checks that the player owns the unit, credits the whole reward to the player store at
// once and saves both records as one group (SaveGroup), so a claim is never half paid.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "core/ItemID.h"
#include "player/CollectionData.h"

namespace mf {

class PlayerCatalog;
class User;

class CollectionManager {
public:
    static constexpr std::string_view Path = "CollectionManagerPath";

    enum class Claim { Claimed, NotOwned, AlreadyClaimed, NoRecord };

    CollectionManager(const PlayerCatalog& catalog, User& user,
                      std::function<std::int64_t()> nowUnixSeconds = {});

    // Reads the file; without a readable record makes a new one and saves it.
    void Init();
    bool ready() const { return data_.has_value(); }
    bool Save();
    void Clear();
    const CollectionData& data() const { return *data_; }

    // The first record of that unit, or null.
    const UserCollection* GetUserCollection(ItemID id) const;
    // Marks the entry claimed and saves; false (logged) for an id without a record.
    bool SetClaimedCollection(ItemID id);
    // The player owns the unit: its hero record is unlocked (whether claimed or not).
    bool Unlocked(ItemID id) const;
    // The coin reward of the entry in the table (0 for none).
    int Reward(ItemID id) const;
    // Whether some owned entry is still unclaimed (the HUD's notice).
    bool AnyClaimable() const;

    // The claim of the screen's button: when the unit is owned and the entry unclaimed, the
    // whole reward goes to the player's coins and the entry is marked claimed, both saved
    // together, then OnCollectionNotice is raised. `paid` receives the coins credited.
    Claim ClaimReward(ItemID id, int* paid = nullptr);

private:
    UserCollection* Find(ItemID id);
    std::int64_t Now() const;

    const PlayerCatalog& catalog_;
    User& user_;
    std::function<std::int64_t()> now_;
    std::optional<CollectionData> data_;
};

}  // namespace mf
