#pragma once

// The game's player store behind the actions: one save of the player's whole record, and the
// shop's store for the maps the match unlocks by level and draws behind the board.

#include "services/IPlayerStore.h"

namespace mf {

class ShopManager;

class UserPlayerStore final : public IPlayerStore {
public:
    explicit UserPlayerStore(ShopManager& shop) : shop_(shop) {}
    void SaveOnce() override;
    void UnlockMapsByLevel(int playingLevel) override;
    ItemID MapInUse() const override;

private:
    ShopManager& shop_;
};

}  // namespace mf
