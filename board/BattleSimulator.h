// A whole battle without a window: a player army and an enemy formation on the board, the card
// skills, then fixed 1/60 s steps until one side is gone or the time limit ends it. Used by
// `mergefront sim` for balancing and by the tests for determinism.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterDataContext.h"
#include "core/CharacterSide.h"
#include "core/GameState.h"
#include "core/ItemID.h"

namespace mf {

struct SimUnit {
    ItemID id = ItemID::None;
    int x = 0, y = 0;
    // The level stage shows the strongest enemies enlarged (anchors scale with it).
    float scale = 1;
    bool operator==(const SimUnit&) const = default;
};

enum class SimLevelKind { Normal, Bonus, Challenge };

struct SimConfig {
    std::vector<SimUnit> army;     // the player's units, rows 0 to 2
    std::vector<SimUnit> enemies;  // the formation, rows 3 to 5
    std::map<ItemID, int> skills;  // unlocked card skills and their damage
    // The player's hero records (level and star) by unit type; a type not listed plays at the
    // level and star of a new record.
    std::map<ItemID, HeroProgress> heroes;
    ItemID selectedSkill = ItemID::Skill_None;
    int level = 0;  // the player's level (boss stats follow it)
    bool challenge = false;
    int challengeLevel = 0;
    // When set, replaces the level's listPlayerQuanID entry (the units a boss is measured
    // against: their count sets the boss's stats).
    std::optional<std::vector<ItemID>> bossAgainst;
    // The shop map in use (None: no map): its bonus raises the player's units.
    ItemID map = ItemID::None;
    std::uint64_t seed = 1;
    // Extra seconds after the limit, in case a decision never comes (never reached in practice).
    float maxSeconds = 120;
};

struct SimResult {
    GameState state = GameState::Playing;
    float seconds = 0;
    int playerSurvivors = 0;
    int enemySurvivors = 0;
    bool timedOut = false;
    std::int64_t frames = 0;
    // Hash of the final board (units, positions, hit points) and the time.
    std::uint64_t stateHash = 0;
    std::string Winner() const { return state == GameState::Win ? "Player" : "Enemy"; }
    int Survivors() const { return state == GameState::Win ? playerSurvivors : enemySurvivors; }
};

class BattleSimulator {
public:
    static SimResult Run(const SimConfig& config);

    // "Danh_Gan_3@2,2;Danh_Xa_2@0,0": units on the player's half. nullopt with a message on a
    // bad string (unknown unit, cell off the player's half, a cell used twice).
    static std::optional<std::vector<SimUnit>> ParseArmy(const std::string& text,
                                                         std::string& error);
    // The same for an enemy formation: rows 3 to 5, the player's units and the bosses.
    static std::optional<std::vector<SimUnit>> ParseEnemies(const std::string& text,
                                                            std::string& error);
    // The enemy formation of an authored level (and, for a bonus level, its player units).
    static bool LevelFormation(SimLevelKind kind, int level, std::vector<SimUnit>& enemies,
                               std::vector<SimUnit>& bonusArmy, std::string& error);
    // Whether the level is a boss fight: every fifth normal level, a bonus level authored as
    // one, every challenge.
    static bool IsBossLevel(SimLevelKind kind, int level);
    // The enlargement rules of the level stages: on a boss level the first unit of the
    // strongest type, on a challenge level every enemy of it, on a bonus level every unit of the
    // strongest type of the whole board.
    static void Enlarge(SimLevelKind kind, int level, std::vector<SimUnit>& enemies,
                        std::vector<SimUnit>& bonusArmy);
    // A new player's army.
    static std::vector<SimUnit> DefaultArmy();
    // Damage of a card skill at a skill level, by the skill record's rule.
    static int SkillDamage(ItemID skill, int level);
};

}  // namespace mf
