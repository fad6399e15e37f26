/*
 * Turns a command line into one battle setup, runs it a number of times and reports each outcome
 * and the totals. The arguments are read in full before anything is built from them, so their
 * order doesn't matter. The level's own formation is loaded first, then the lists given on the
 * command line replace parts of it, and the finished config is reused for each run with only the
 * seed changed. The parsing helpers return false with a reason, which becomes a usage error and
 * exit code 2 before a battle starts. Results go to stdout, as JSON lines or one line of text.
 */
#include "app/Sim.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/BattleSimulator.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/ItemID.h"
#include "core/ItemType.h"
#include "player/PlayerCatalog.h"
#include "player/UserHero.h"
#include "player/UserSkill.h"

namespace mf {

namespace {

// The ranges in this text are written by hand, while the parsers below check against UserSkill and
// UserHero constants, so a changed limit has to be changed here too.
constexpr const char* kUsage =
    "usage: mergefront sim (--level N | --bonus N | --challenge N) [--army LIST]\n"
    "       [--skills SKILL[:LEVEL],...] [--heroes UNIT:LEVEL[:STAR],...]\n"
    "       [--runs K] [--seed S] [--json]\n"
    "       [--enemies LIST] [--boss-against UNIT,UNIT,...] [--map MAP]\n"
    "  N: the game's level number as the save file counts it: --level 0 is the\n"
    "     first level a new player plays (the screen shows it as level 1)\n"
    "  LIST: UNIT@X,Y;UNIT@X,Y  e.g. \"Danh_Gan_3@2,2;Danh_Xa_2@0,0\" (rows 0..2;\n"
    "     --enemies: rows 3..5, replacing the level's formation)\n"
    "  --boss-against: the units a boss of this level is measured against\n"
    "     (their count sets its stats), replacing the level's entry\n"
    "  --map: the shop map in use (mapBG_1 .. shop_map_3); its bonus raises the\n"
    "     player's units\n"
    "  --skills: the unlocked card skills (CAB, GUN, ICE, BALL), each at a skill\n"
    "     level 1..100 (1 when not given)\n"
    "  --heroes: the player's hero records: a unit type, its level 1..10 and its\n"
    "     star (the unit's own star up to one per evolution; its own when not\n"
    "     given); a type not listed is at level 1\n";

// Returns the exit code so that a caller can reject its input with a single `return Usage(...)`.
// Writing to stderr keeps the message out of the JSON lines on stdout.
int Usage(const std::string& why) {
    std::fprintf(stderr, "mergefront sim: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// Accepts a decimal number only when it fills the whole text and lies in lo..hi, both included. A
// null s counts as bad input, so the result of a missing argument can be passed straight in. `out`
// is written only on success, which lets callers preset a default.
bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    // strtoll stops at the first character it can't use: "12x" leaves end at "x", and text without
    // digits leaves end at its start, so both fail here.
    if (*end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and empty text gives one empty piece. The
// result therefore has at least one element, and the callers read parts[0] without a size check.
std::vector<std::string> SplitList(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(sep, start);
        out.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// "CAB:3,ICE": unlocked skills with their damage at the given level.
bool ParseSkills(const std::string& text, std::map<ItemID, int>& out, std::string& error) {
    // Entries go into `out` as they are accepted, so after a failure it may hold the earlier ones;
    // the caller drops the whole config then.
    for (const std::string& entry : SplitList(text, ',')) {
        auto parts = SplitList(entry, ':');
        auto id = ItemIDFromString(parts[0]);
        // The `!id` test has to come before the comparisons, which dereference id.
        if (parts.size() > 2 || !id ||
            !(*id == ItemID::CAB || *id == ItemID::GUN || *id == ItemID::ICE ||
              *id == ItemID::BALL)) {
            error = "bad card skill \"" + entry + "\" (CAB, GUN, ICE, BALL, each with :LEVEL)";
            return false;
        }
        // Stays 1 when the entry has no level: "CAB:3,ICE" asks for CAB at level 3 and ICE at
        // level 1.
        long long level = 1;
        if (parts.size() == 2 && !ParseInt(parts[1].c_str(), 1, UserSkill::MaxSkillLevel, level)) {
            error = "bad card skill level in \"" + entry + "\" (1.." +
                    std::to_string(UserSkill::MaxSkillLevel) + ")";
            return false;
        }
        if (out.count(*id)) {
            error = "card skill \"" + parts[0] + "\" given twice";
            return false;
        }
        // The map holds the damage for the level, not the level itself.
        out[*id] = BattleSimulator::SkillDamage(*id, static_cast<int>(level));
    }
    return true;
}

// "Danh_Gan_3:5:1,Danh_Xa_2:4": hero records of the player's unit types.
bool ParseHeroes(const std::string& text, std::map<ItemID, HeroProgress>& out, std::string& error) {
    for (const std::string& entry : SplitList(text, ',')) {
        auto parts = SplitList(entry, ':');
        auto id = ItemIDFromString(parts[0]);
        // The type check comes before the lookup, so an item that is neither a melee nor a ranged
        // unit leaves def null and is refused below along with unknown names.
        const CharacterData* def = id && (ItemType::IsMeele(*id) || ItemType::IsRange(*id))
                                       ? CharacterDataManager::Instance().Get(*id)
                                       : nullptr;
        if (parts.size() < 2 || parts.size() > 3 || !def) {
            error = "bad hero \"" + entry + "\" (UNIT:LEVEL[:STAR], UNIT one of Danh_Gan_1..10, " +
                    "Danh_Xa_1..10)";
            return false;
        }
        // Without a third part the star stays at the unit's own; the level has no such default,
        // since fewer than two parts are refused above.
        long long level = 0, star = def->star;
        if (!ParseInt(parts[1].c_str(), UserHero::StartLevel, UserHero::AllMaxLevel, level)) {
            error = "bad hero level in \"" + entry + "\" (" + std::to_string(UserHero::StartLevel) +
                    ".." + std::to_string(UserHero::AllMaxLevel) + ")";
            return false;
        }
        // A unit with star 1 and soLanEvovle 2 accepts stars 1..3. The max keeps a negative count
        // from pushing the upper bound below the unit's own star.
        const int maxStar = def->star + std::max(0, def->soLanEvovle);
        if (parts.size() == 3 && !ParseInt(parts[2].c_str(), def->star, maxStar, star)) {
            error = "bad hero star in \"" + entry + "\" (" + std::to_string(def->star) + ".." +
                    std::to_string(maxStar) + " for " + parts[0] + ")";
            return false;
        }
        if (out.count(*id)) {
            error = "hero \"" + parts[0] + "\" given twice";
            return false;
        }
        out[*id] = HeroProgress{static_cast<int>(level), static_cast<int>(star)};
    }
    return true;
}

// Fixed three decimals, the same on every machine.
double Round3(double v) {
    // Adds a half and truncates, which rounds to nearest for values that aren't negative: 2 wins
    // of 3 give 666.67 + 0.5, cut to 667, so 0.667.
    return static_cast<double>(static_cast<long long>(v * 1000.0 + 0.5)) / 1000.0;
}

}  // namespace

int RunSim(int argc, char** argv) {
    SimLevelKind kind = SimLevelKind::Normal;
    SimConfig config;
    long long level = -1, runs = 1, seed = 1;
    bool json = false, haveLevel = false;
    std::string armyText, skillsText, heroesText, enemiesText, bossText;
    bool haveArmy = false, haveEnemies = false, haveBoss = false;
    // Starts at 1 because argv[0] is the subcommand's name.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word as the option's value and moves i onto it, so the loop's own ++i
        // continues after it. The word is taken even if it starts with "--"; null means that the
        // command line has ended.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        // An option's list: kept in `text`, and `given` (when there is one) set.
        auto list = [&](std::string& text, bool* given) {
            const char* v = value("list");
            if (!v) return false;
            text = v;
            if (given) *given = true;
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--level" || a == "--bonus" || a == "--challenge") {
            // Also refuses the same option given twice; the list options instead keep the last
            // value given.
            if (haveLevel) return Usage("give only one of --level, --bonus, --challenge");
            const char* v = value("level");
            // The upper bound keeps the level within int for the casts below. v may be null here,
            // hence the fallback to "" in the message.
            if (!ParseInt(v, 0, 100000, level))
                return Usage("bad " + a + " value \"" + (v ? v : "") +
                             "\" (a level number from 0)");
            kind = a == "--level"   ? SimLevelKind::Normal
                   : a == "--bonus" ? SimLevelKind::Bonus
                                    : SimLevelKind::Challenge;
            haveLevel = true;
        } else if (a == "--army") {
            if (!list(armyText, &haveArmy)) return Usage(a + " needs a list");
        } else if (a == "--enemies") {
            if (!list(enemiesText, &haveEnemies)) return Usage(a + " needs a list");
        } else if (a == "--boss-against") {
            if (!list(bossText, &haveBoss)) return Usage(a + " needs a list");
        } else if (a == "--map") {
            const char* v = value("map");
            auto id = v ? ItemIDFromString(v) : std::nullopt;
            if (!id || !PlayerCatalog::Current().FindMap(*id))
                return Usage(std::string("bad --map \"") + (v ? v : "") +
                             "\" (a map of the shop's map table)");
            config.map = *id;
        } else if (a == "--skills") {
            if (!list(skillsText, nullptr)) return Usage(a + " needs a list");
        } else if (a == "--heroes") {
            if (!list(heroesText, nullptr)) return Usage(a + " needs a list");
        } else if (a == "--runs") {
            if (!ParseInt(value("runs"), 1, 1000000, runs)) return Usage("bad --runs (1 or more)");
        } else if (a == "--seed") {
            if (!ParseInt(value("seed"), 0, INT64_MAX, seed))
                return Usage("bad --seed (0 or more)");
        } else if (a == "--json") {
            json = true;
        } else {
            return Usage("unknown argument \"" + a + "\"");
        }
    }
    if (!haveLevel) return Usage("--level, --bonus or --challenge is required");

    std::vector<SimUnit> bonusArmy;
    std::string error;
    // Has to run before the overrides: --enemies replaces the formation stored here, and bonusArmy
    // is the fallback when no --army is given.
    if (!BattleSimulator::LevelFormation(kind, static_cast<int>(level), config.enemies, bonusArmy,
                                         error))
        return Usage(error);
    if (haveEnemies) {
        auto enemies = BattleSimulator::ParseEnemies(enemiesText, error);
        if (!enemies) return Usage("--enemies: " + error);
        config.enemies = *enemies;
        // Works on the replacement list, so it must follow the assignment above.
        BattleSimulator::Enlarge(kind, static_cast<int>(level), config.enemies, bonusArmy);
    }
    if (haveBoss) {
        std::vector<ItemID> ids;
        std::size_t start = 0;
        // The `<=` allows a pass at the very end of the text, so a trailing comma yields an empty
        // last name instead of being ignored. Repeated units are kept, as their count matters.
        while (start <= bossText.size()) {
            std::size_t end = bossText.find(',', start);
            std::string name =
                bossText.substr(start, end == std::string::npos ? std::string::npos : end - start);
            auto id = ItemIDFromString(name);
            if (!id) return Usage("--boss-against: unknown unit \"" + name + "\"");
            ids.push_back(*id);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        config.bossAgainst = ids;
    }
    // Tests the flag and not the text, so an empty --army goes to the parser instead of selecting
    // the default army. Empty --skills and --heroes texts, in contrast, count as not given.
    if (haveArmy) {
        auto army = BattleSimulator::ParseArmy(armyText, error);
        if (!army) return Usage(error);
        config.army = *army;
    } else {
        config.army = kind == SimLevelKind::Bonus && !bonusArmy.empty()
                          ? bonusArmy
                          : BattleSimulator::DefaultArmy();
    }
    if (!skillsText.empty() && !ParseSkills(skillsText, config.skills, error))
        return Usage("--skills: " + error);
    if (!heroesText.empty() && !ParseHeroes(heroesText, config.heroes, error))
        return Usage("--heroes: " + error);
    // A bonus level shares config.level with a normal one; what sets it apart here is the enemies
    // and army chosen above.
    if (kind == SimLevelKind::Challenge) {
        config.challenge = true;
        config.challengeLevel = static_cast<int>(level);
    } else {
        config.level = static_cast<int>(level);
    }

    long long wins = 0;
    double totalSeconds = 0;
    long long timeouts = 0, survivorsTotal = 0;
    for (long long r = 0; r < runs; ++r) {
        // With --seed 5 --runs 3 the runs use 5, 6 and 7, so the last can be repeated alone with
        // --seed 7. The sum is unsigned because a large seed plus r could overflow a signed type.
        config.seed = static_cast<std::uint64_t>(seed) + static_cast<std::uint64_t>(r);
        SimResult res = BattleSimulator::Run(config);
        // The comparison adds 1 or 0. Timeouts are counted separately, from their own flag.
        wins += res.state == GameState::Win;
        totalSeconds += res.seconds;
        timeouts += res.timedOut;
        survivorsTotal += res.Survivors();
        if (json) {
            // ordered_json prints keys in the order they are assigned, so moving these lines
            // changes the output.
            nlohmann::ordered_json o;
            o["run"] = r;
            o["seed"] = config.seed;
            o["winner"] = res.Winner();
            o["seconds"] = Round3(res.seconds);
            o["survivors"] = res.Survivors();
            o["playerSurvivors"] = res.playerSurvivors;
            o["enemySurvivors"] = res.enemySurvivors;
            o["timeout"] = res.timedOut;
            o["hash"] = res.stateHash;
            std::printf("%s\n", o.dump().c_str());
        }
    }
    // Built in both modes, since the text line reads the kind from it. The "summary" key tells
    // this last JSON line from those of the runs.
    nlohmann::ordered_json s;
    s["summary"] = true;
    s["kind"] = kind == SimLevelKind::Normal  ? "level"
                : kind == SimLevelKind::Bonus ? "bonus"
                                              : "challenge";
    s["level"] = level;
    // Level 0 is shown as 1 on the screen; the other kinds get no such key.
    if (kind == SimLevelKind::Normal) s["shownLevel"] = level + 1;
    s["boss"] = BattleSimulator::IsBossLevel(kind, static_cast<int>(level));
    s["map"] = ToString(config.map);
    s["runs"] = runs;
    s["playerWins"] = wins;
    // The divisions are defined because --runs accepts nothing below 1.
    s["winRate"] = Round3(static_cast<double>(wins) / static_cast<double>(runs));
    s["meanSeconds"] = Round3(totalSeconds / static_cast<double>(runs));
    s["timeouts"] = timeouts;
    s["meanSurvivors"] = Round3(static_cast<double>(survivorsTotal) / static_cast<double>(runs));
    if (json) {
        std::printf("%s\n", s.dump().c_str());
    } else {
        // Formats the raw totals, not the rounded JSON values: 2 of 3 prints as 66.7%.
        std::printf("level %lld (%s): %lld of %lld won (%.1f%%), mean %.2f s, %lld timed out\n",
                    level, s["kind"].get<std::string>().c_str(), wins, runs,
                    100.0 * static_cast<double>(wins) / static_cast<double>(runs),
                    totalSeconds / static_cast<double>(runs), timeouts);
    }
    // Lost or timed-out battles are results, not errors, so they also end with 0.
    return 0;
}

}  // namespace mf
