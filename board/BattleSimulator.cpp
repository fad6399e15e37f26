/*
 * Plays a battle to its end in one call and reduces the outcome to counts, times and a hash. Unit
 * lists come from parsed text or from authored level data, and both forms feed the same config.
 * The battle code reads process-wide state, so the run seeds the random source, then swaps in its
 * own character rules, skill settings and current world. It puts the last three back before
 * returning; the random sequence stays where the battle left it.
 */
#include "board/BattleSimulator.h"

#include <cstring>
#include <set>
#include <sstream>

#include "board/GridCreator.h"
#include "characters/BattleMatch.h"
#include "characters/BattleWorld.h"
#include "characters/CardSkillLauncher.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataContext.h"
#include "characters/CharacterDataManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/MainCharacter.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"
#include "core/ItemType.h"
#include "player/PlayerCatalog.h"
#include "player/UserHero.h"
#include "player/UserSkill.h"

namespace mf {

namespace {

// The stat rules of a simulated battle: the given level, map and hero records.
class SimContext : public CharacterDataContext {
public:
    // Takes its own copies of the lists and records, so the address PlayerQuanIDs returns for
    // bossAgainst_ stays valid as long as this context lives.
    SimContext(int level, bool challenge, int challengeLevel,
               std::optional<std::vector<ItemID>> bossAgainst, ItemID map,
               std::map<ItemID, HeroProgress> heroes)
        : level_(level),
          challenge_(challenge),
          challengeLevel_(challengeLevel),
          bossAgainst_(std::move(bossAgainst)),
          map_(map),
          heroes_(std::move(heroes)) {}
    bool IsPlayChallengeMode() const override { return challenge_; }
    int PlayingLevel() const override { return level_; }
    int PlayingLevelChallenge() const override { return challengeLevel_; }
    bool AnyMapUnlocked() const override { return map_ != ItemID::None; }
    ItemID UsingMap() const override { return map_; }
    // A map without a catalogue entry, None included, adds nothing instead of failing. MapDmgInc
    // follows the same rule.
    float MapHpInc(ItemID map) const override {
        const MapInfo* m = PlayerCatalog::Current().FindMap(map);
        return m ? m->hpInc : 0.0f;
    }
    float MapDmgInc(ItemID map) const override {
        const MapInfo* m = PlayerCatalog::Current().FindMap(map);
        return m ? m->dmgInc : 0.0f;
    }
    // The pointer refers into the grid's level data, not to a copy; null means there is no record
    // for that level.
    const std::vector<ItemID>* LevelUnits(int level) const override {
        const LevelData* d = GridCreator::Instance().LevelDataFor(level);
        return d ? &d->doiHinh.quanIDs : nullptr;
    }
    const std::vector<ItemID>* ChallengeLevelUnits(int level) const override {
        const LevelChallengeData* d = GridCreator::Instance().GetLevelChallengeData(level);
        return d ? &d->levelChallengeDoiHinh.quanIDs : nullptr;
    }
    const std::vector<ItemID>* PlayerQuanIDs(int level) const override {
        // The replacement counts only for the level being played; a query about another level
        // still gets the authored list.
        if (bossAgainst_ && level == level_) return &*bossAgainst_;
        // A level past the authored ones plays the record LevelDataFor picks.
        const GridCreator& g = GridCreator::Instance();
        const LevelData* d = g.LevelDataFor(level);
        const LevelPlayerQuan* q = g.GetPlayerQuan(d ? d->level : level);
        return q ? &q->quanIDs : nullptr;
    }
    // A unit without a supplied record gets the start level and the star of its definition, or
    // star 0 when it has no definition.
    std::optional<HeroProgress> PlayerHero(ItemID id) const override {
        auto it = heroes_.find(id);
        if (it != heroes_.end()) return it->second;
        const CharacterData* d = CharacterDataManager::Instance().Get(id);
        return HeroProgress{UserHero::StartLevel, d ? d->star : 0};
    }
    std::int64_t OwnedAmount(ItemID) const override { return 0; }

private:
    int level_;
    bool challenge_;
    int challengeLevel_;
    std::optional<std::vector<ItemID>> bossAgainst_;
    ItemID map_;
    std::map<ItemID, HeroProgress> heroes_;
};

// "UNIT@X,Y;UNIT@X,Y" with the cells of rows [minY, maxY] and the units `allowed` accepts.
std::optional<std::vector<SimUnit>> ParseUnits(const std::string& text, int minY, int maxY,
                                               bool (*allowed)(ItemID), const char* allowedText,
                                               std::string& error) {
    std::vector<SimUnit> out;
    std::set<std::pair<int, int>> used;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ';')) {
        // Skipping empty pieces lets a trailing or doubled ';' pass.
        if (item.empty()) continue;
        auto at = item.find('@');
        // The search starts at the '@', so a comma inside the name part is not taken for the one
        // between X and Y.
        auto comma = item.find(',', at == std::string::npos ? 0 : at);
        if (at == std::string::npos || comma == std::string::npos) {
            error = "bad army entry \"" + item + "\": expected UNIT@X,Y";
            return std::nullopt;
        }
        std::string name = item.substr(0, at);
        auto id = ItemIDFromString(name);
        if (!id || !allowed(*id)) {
            error =
                "bad army entry \"" + item + "\": \"" + name + "\" is not one of " + allowedText;
            return std::nullopt;
        }
        // For "Danh_Xa_2@0,1" the '@' is at 9 and the comma at 11, so X is the one character from
        // 10 and Y is all that follows 11.
        std::string xs = item.substr(at + 1, comma - at - 1), ys = item.substr(comma + 1);
        char* end = nullptr;
        long lx = std::strtol(xs.c_str(), &end, 10);
        // strtol stops at the first character it can't use, so the end check rejects "2x". The
        // empty check is needed too, because an empty string also leaves end on the terminator.
        bool okx = !xs.empty() && *end == '\0';
        long ly = std::strtol(ys.c_str(), &end, 10);
        bool oky = !ys.empty() && *end == '\0';
        // The range is tested on the long values, before they are narrowed to int, so a huge
        // number can't wrap into a valid cell.
        if (!okx || !oky || lx < 0 || lx > 4 || ly < minY || ly > maxY) {
            error = "bad army entry \"" + item + "\": the cell must be X 0..4, Y " +
                    std::to_string(minY) + ".." + std::to_string(maxY);
            return std::nullopt;
        }
        const int x = static_cast<int>(lx), y = static_cast<int>(ly);
        if (!used.insert({x, y}).second) {
            error = "bad army entry \"" + item + "\": cell " + xs + "," + ys + " is used twice";
            return std::nullopt;
        }
        out.push_back({*id, x, y});
    }
    // Reached with no units for an empty text or one made only of semicolons.
    if (out.empty()) {
        error = "the army is empty";
        return std::nullopt;
    }
    return out;
}

bool IsPlayerUnit(ItemID id) {
    return ItemType::IsMeele(id) || ItemType::IsRange(id);
}
bool IsFormationUnit(ItemID id) {
    return IsPlayerUnit(id) || ItemType::IsBoss(id);
}

// Each byte is mixed in before the multiplication, so the result depends on the order of the bytes
// as well as their values. The unsigned product wraps modulo 2^64 by definition.
void HashBytes(std::uint64_t& h, const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
}
// Hashes the raw bytes of the object, so pass only types without padding or pointers. Floats count
// by bit pattern: 0.0 and -0.0 give different hashes.
template <class T>
void HashValue(std::uint64_t& h, const T& v) {
    HashBytes(h, &v, sizeof v);
}

}  // namespace

// Both units stand in row 0, the player's row furthest from the enemy half. The list order is also
// the order in which Run spawns them.
std::vector<SimUnit> BattleSimulator::DefaultArmy() {
    return {{ItemID::Danh_Xa_1, 4, 0}, {ItemID::Danh_Gan_1, 2, 0}};
}

int BattleSimulator::SkillDamage(ItemID skill, int level) {
    UserSkill record(skill);
    record.currentLevel = level;
    return record.GetSkillDmg();
}

std::optional<std::vector<SimUnit>> BattleSimulator::ParseArmy(const std::string& text,
                                                               std::string& error) {
    // Rows 0 to 2 here and 3 to 5 for enemies never overlap, so two separately parsed lists can't
    // claim the same cell.
    return ParseUnits(text, 0, 2, IsPlayerUnit,
                      "the player's units (Danh_Gan_1..10, Danh_Xa_1..10)", error);
}

std::optional<std::vector<SimUnit>> BattleSimulator::ParseEnemies(const std::string& text,
                                                                  std::string& error) {
    return ParseUnits(text, 3, 5, IsFormationUnit,
                      "the units of a formation (Danh_Gan_1..10, Danh_Xa_1..10, bosses)", error);
}

bool BattleSimulator::LevelFormation(SimLevelKind kind, int level, std::vector<SimUnit>& enemies,
                                     std::vector<SimUnit>& bonusArmy, std::string& error) {
    GridCreator& g = GridCreator::Instance();
    enemies.clear();
    bonusArmy.clear();
    // Pairs ids with cells by index and stops at the shorter list. With split on, a unit in row 2
    // joins the bonus army and one in row 3 the enemies; with it off, every unit is an enemy
    // whatever its row.
    auto take = [&](const std::vector<ItemID>& ids, const std::vector<int2>& cells, bool split) {
        for (std::size_t i = 0; i < ids.size() && i < cells.size(); ++i) {
            SimUnit u{ids[i], cells[i].x, cells[i].y};
            if (split && u.y < 3)
                bonusArmy.push_back(u);
            else
                enemies.push_back(u);
        }
    };
    switch (kind) {
        case SimLevelKind::Normal:
            if (const LevelData* d = g.LevelDataFor(level))
                take(d->doiHinh.quanIDs, d->doiHinh.quanSlots, false);
            break;
        case SimLevelKind::Bonus:
            if (const LevelBonusData* d = g.GetLevelBonusData(level))
                take(d->levelBonusDoiHinh.quanIDs, d->levelBonusDoiHinh.quanSlots, true);
            break;
        case SimLevelKind::Challenge:
            if (const LevelChallengeData* d = g.GetLevelChallengeData(level))
                take(d->levelChallengeDoiHinh.quanIDs, d->levelChallengeDoiHinh.quanSlots, false);
            break;
    }
    // Runs after both lists are filled, since the strongest type is chosen across them on a bonus
    // level. Empty lists pass through unchanged.
    Enlarge(kind, level, enemies, bonusArmy);
    // Only the enemy list decides success, so a record that yields no enemies is reported like a
    // missing level.
    if (enemies.empty()) {
        error = "Sai level " + std::to_string(level) + ": no such " +
                (kind == SimLevelKind::Normal  ? "level"
                 : kind == SimLevelKind::Bonus ? "bonus level"
                                               : "challenge level") +
                " in the board data";
        return false;
    }
    return true;
}

bool BattleSimulator::IsBossLevel(SimLevelKind kind, int level) {
    switch (kind) {
        case SimLevelKind::Normal:
            return GridCreator::IsBossLevelNumber(level);
        case SimLevelKind::Bonus: {
            const LevelBonusData* d = GridCreator::Instance().GetLevelBonusData(level);
            // A bonus level without a record counts as no boss fight.
            return d && d->isLevelBoss;
        }
        case SimLevelKind::Challenge:
            return true;
    }
    return false;
}

void BattleSimulator::Enlarge(SimLevelKind kind, int level, std::vector<SimUnit>& enemies,
                              std::vector<SimUnit>& bonusArmy) {
    const CharacterDataManager& defs = CharacterDataManager::Instance();
    // A unit without a definition ranks with attack 0, so it never displaces a type already chosen
    // that has attack 0 or more.
    auto atk = [&](ItemID id) {
        const CharacterData* d = defs.Get(id);
        return d ? d->baseAtk : 0;
    };
    // These pointers reach into the callers' vectors, so neither vector may grow or shrink until
    // the function ends.
    std::vector<SimUnit*> all;
    for (SimUnit& u : enemies) all.push_back(&u);
    if (kind == SimLevelKind::Bonus)
        for (SimUnit& u : bonusArmy) all.push_back(&u);
    // Scales are reset before the early return, so calling this again on the same lists never
    // leaves an old enlargement behind.
    for (SimUnit* u : all) u->scale = 1;
    if (kind == SimLevelKind::Normal && !GridCreator::IsBossLevelNumber(level)) return;
    ItemID strongest = ItemID::None;
    // The strict comparison keeps the earlier type on a tie. With attacks 40, 60, 60 for types A,
    // B, C, the choice is B.
    for (const SimUnit* u : all)
        if (strongest == ItemID::None || atk(u->id) > atk(strongest)) strongest = u->id;
    for (SimUnit* u : all) {
        if (u->id != strongest) continue;
        u->scale = 1.5f;
        // Only the first match grows on a normal boss level: units A, B, B with B strongest get 1,
        // 1.5, 1. On the other kinds they get 1, 1.5, 1.5.
        if (kind == SimLevelKind::Normal) break;
    }
}

SimResult BattleSimulator::Run(const SimConfig& config) {
    // Seeding comes before any spawn or step, so random draws made during setup also repeat for
    // the same seed.
    CollectionUtil::Seed(config.seed);
    const auto previousContext = CharacterDataContext::Installed();
    CharacterDataContext::Install(
        std::make_shared<SimContext>(config.level, config.challenge, config.challengeLevel,
                                     config.bossAgainst, config.map, config.heroes));
    // This is a reference to the shared settings, so the assignments below change what the battle
    // reads; the copy after it is what gets restored.
    CardSkillSettings& skills = CardSkillLauncher::Settings();
    const CardSkillSettings savedSkills = skills;
    skills = CardSkillSettings{};
    skills.unlocked = config.skills;
    skills.selectedSkill = config.selectedSkill;
    // With skills unlocked but none selected, the first key of the map is used, which is the
    // lowest ItemID value.
    if (skills.selectedSkill == ItemID::Skill_None && !config.skills.empty())
        skills.selectedSkill = config.skills.begin()->first;

    SimResult result;
    {
        // The inner scope destroys the match and then the world before the shared settings and
        // context are put back.
        BattleWorld world;
        BattleWorld* previous = BattleWorld::Current();
        // The world becomes current before the first spawn, so code that asks for the current
        // world during spawning finds this one.
        BattleWorld::SetCurrent(&world);
        // Enemies first, then the player's army, each in formation order.
        for (const SimUnit& u : config.enemies)
            CharacterTemplates::Spawn(world, u.id, CharacterSide::Enemy,
                                      CharacterTemplates::CellToWorld(u.x, u.y), u.scale);
        for (const SimUnit& u : config.army)
            CharacterTemplates::Spawn(world, u.id, CharacterSide::Player,
                                      CharacterTemplates::CellToWorld(u.x, u.y), u.scale);
        BattleMatch match(world);
        match.Start(true);
        // The cap is counted in frames of 1/60 s: 120 seconds give 7200 steps. It ends the loop
        // even if the match is never decided.
        const auto maxFrames = static_cast<std::int64_t>(config.maxSeconds * 60.f);
        while (!match.Decided() && world.frame < maxFrames) match.Step();
        // A battle stopped by the frame cap counts as a loss and as timed out, and its length is
        // the battle time so far.
        result.state = match.Decided() ? match.state : GameState::Lose;
        result.seconds = match.Decided() ? match.endTime : match.battleTime;
        result.timedOut = match.timedOut || !match.Decided();
        result.playerSurvivors = match.Survivors(CharacterSide::Player);
        result.enemySurvivors = match.Survivors(CharacterSide::Enemy);
        result.frames = world.frame;
        std::uint64_t h = 1469598103934665603ull;
        // The order of these calls and the order of the character list are part of the hash.
        // Adding, dropping or moving a field changes the value for every battle, so stored hashes
        // would no longer compare equal.
        HashValue(h, world.frame);
        HashValue(h, world.time);
        HashValue(h, result.state);
        for (const MainCharacter* c : world.Characters()) {
            HashValue(h, c->id);
            HashValue(h, c->characterSide);
            HashValue(h, c->alive);
            HashValue(h, c->Hp());
            HashValue(h, c->position.x);
            HashValue(h, c->position.y);
        }
        result.stateHash = h;
        // Clearing waits until the survivors and the hash have been read from the characters.
        world.Clear();
        // Done before the local world goes out of scope, or the current pointer would refer to a
        // destroyed object.
        BattleWorld::SetCurrent(previous);
    }
    // Any new way out of this function must also pass these two restores, or later code would run
    // with this battle's skills and rules.
    skills = savedSkills;
    CharacterDataContext::Install(previousContext);
    return result;
}

}  // namespace mf
