#pragma once

// The player store as the player's actions see it: an action validates, changes the record, then
// asks for one save of the whole record here. The game's version saves the player's record;
// tests count the saves (CountingPlayerStore).

#include "core/ItemID.h"

namespace mf {

class IPlayerStore {
public:
    virtual ~IPlayerStore() = default;
    // One save of the whole record, after an action has finished changing it.
    virtual void SaveOnce() = 0;
    // The shop's maps: unlocks the plain maps due at this level; the map shown behind the board.
    virtual void UnlockMapsByLevel(int playingLevel) = 0;
    virtual ItemID MapInUse() const = 0;
};

class CountingPlayerStore final : public IPlayerStore {
public:
    int saves = 0;
    void SaveOnce() override { ++saves; }
    void UnlockMapsByLevel(int) override {}
    ItemID MapInUse() const override { return ItemID::mapBG_1; }
};

}  // namespace mf
