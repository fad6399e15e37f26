// A stat-rule context of plain values: tests and the battle simulator set exactly the levels,
// maps and heroes a case needs.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "characters/CharacterDataContext.h"

namespace mf {

// Serves the stat rules from public fields that the caller fills in, so a case depends on nothing
// but what it sets. Lookups that miss give the neutral answer the rules expect: a zero fraction, a
// null list, no hero record or an owned amount of 0. The fields are independent, so a map bonus
// needs anyMapUnlocked, usingMap and an entry in mapIncs together.
class CharacterDataFixedContext : public CharacterDataContext {
public:
    bool challengeMode = false;
    int playingLevel = 0;
    int playingLevelChallenge = 0;
    bool anyMapUnlocked = false;
    ItemID usingMap = ItemID::None;
    std::map<ItemID, std::pair<float, float>> mapIncs;  // map -> (HpInc, DmgInc)
    std::map<int, std::vector<ItemID>> levels;
    std::map<int, std::vector<ItemID>> challengeLevels;
    std::map<int, std::vector<ItemID>> playerQuan;
    std::map<ItemID, HeroProgress> heroes;
    std::map<ItemID, std::int64_t> owned;

    bool IsPlayChallengeMode() const override { return challengeMode; }
    int PlayingLevel() const override { return playingLevel; }
    int PlayingLevelChallenge() const override { return playingLevelChallenge; }
    bool AnyMapUnlocked() const override { return anyMapUnlocked; }
    ItemID UsingMap() const override { return usingMap; }
    float MapHpInc(ItemID map) const override {
        auto it = mapIncs.find(map);
        return it == mapIncs.end() ? 0.0f : it->second.first;
    }
    float MapDmgInc(ItemID map) const override {
        auto it = mapIncs.find(map);
        return it == mapIncs.end() ? 0.0f : it->second.second;
    }
    const std::vector<ItemID>* LevelUnits(int level) const override { return Find(levels, level); }
    const std::vector<ItemID>* ChallengeLevelUnits(int level) const override {
        return Find(challengeLevels, level);
    }
    // An entry with an empty vector is not the same as no entry: the boss rules count the first as
    // an army of 0 and the second as an army of 4.
    const std::vector<ItemID>* PlayerQuanIDs(int level) const override {
        return Find(playerQuan, level);
    }
    std::optional<HeroProgress> PlayerHero(ItemID id) const override {
        auto it = heroes.find(id);
        if (it == heroes.end()) return std::nullopt;
        return it->second;
    }
    std::int64_t OwnedAmount(ItemID id) const override {
        auto it = owned.find(id);
        return it == owned.end() ? 0 : it->second;
    }

private:
    static const std::vector<ItemID>* Find(const std::map<int, std::vector<ItemID>>& m, int level) {
        auto it = m.find(level);
        // The pointer leads into the map itself. Adding other levels leaves it valid, but erasing
        // this level or changing its vector affects what the caller sees.
        return it == m.end() ? nullptr : &it->second;
    }
};

}  // namespace mf
