#pragma once

// The game's player store behind the actions: one save of the player's whole record. The shop's
// maps have no store of their own yet, so the first map stays in use and none unlocks.

#include "services/IPlayerStore.h"

namespace mf {

class UserPlayerStore final : public IPlayerStore {
public:
    void SaveOnce() override;
    void UnlockMapsByLevel(int) override {}
    ItemID MapInUse() const override { return ItemID::mapBG_1; }
};

}  // namespace mf
