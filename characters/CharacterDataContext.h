// What the stat rules of a character copy read from the rest of the game: the player's level
// counters and challenge mode, the maps of the shop, the authored levels of the board data and
// the player's hero records. The game installs the version that reads the real stores; tests
// install a fixed one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/ItemID.h"

namespace mf {

struct HeroProgress {
    int level = 1;
    int star = 0;
};

class CharacterDataContext {
public:
    virtual ~CharacterDataContext() = default;

    virtual bool IsPlayChallengeMode() const = 0;
    virtual int PlayingLevel() const = 0;
    virtual int PlayingLevelChallenge() const = 0;

    // At least one map of the shop's map table is unlocked.
    virtual bool AnyMapUnlocked() const = 0;
    virtual ItemID UsingMap() const = 0;
    // The map's hit-point and damage fractions (0 for an unknown map).
    virtual float MapHpInc(ItemID map) const = 0;
    virtual float MapDmgInc(ItemID map) const = 0;

    // The enemy formation of the first normal level / challenge level with that number, and the
    // player army authored for a boss level; null when there is none.
    virtual const std::vector<ItemID>* LevelUnits(int level) const = 0;
    virtual const std::vector<ItemID>* ChallengeLevelUnits(int level) const = 0;
    virtual const std::vector<ItemID>* PlayerQuanIDs(int level) const = 0;

    // The player's level and star with a hero, when the player has a record of it.
    virtual std::optional<HeroProgress> PlayerHero(ItemID id) const = 0;
    // How many of an item the player owns.
    virtual std::int64_t OwnedAmount(ItemID id) const = 0;

    // The context in use; the host installs the game's at start. Asking with none installed
    // throws (a stat rule would otherwise read an empty game).
    static const CharacterDataContext& Current();
    static std::shared_ptr<const CharacterDataContext> Installed();
    // Null removes the installed context.
    static void Install(std::shared_ptr<const CharacterDataContext> context);
};

}  // namespace mf
