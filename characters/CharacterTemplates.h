// The battle templates of every character: which tasks its controller carries (in queue
// order, with their rate, loop and cool-down), its trigger tasks, its hit volume and anchors,
// and the numbers of the projectiles. Loaded from "Battle/CharacterTemplates"; Spawn makes a
// character of the battle from them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "characters/BattleVec3.h"
#include "core/CharacterSide.h"
#include "core/ItemID.h"

namespace mf {

class BattleWorld;
class CharacterTask;
class MainCharacter;

class CharacterTemplates {
public:
    static constexpr const char* kContentKey = "Battle/CharacterTemplates";

    // The loaded templates (from MF_SOURCE_ASSETS on first use unless Load was called).
    static CharacterTemplates& Instance();
    // Replaces the templates (tests); null drops them so the next Instance() loads again.
    static void SetInstance(std::unique_ptr<CharacterTemplates> t);
    // Loads a templates file; every problem is "<file>: <path>: <reason>".
    static bool Load(const std::string& path, std::vector<std::string>& errors);
    static std::unique_ptr<CharacterTemplates> FromJson(const nlohmann::json& j,
                                                        const std::string& file,
                                                        std::vector<std::string>& errors);
    // Every problem of the templates for --check-content: load errors, units of the catalogue
    // without a template, tasks that need an animation the definition lacks.
    static std::vector<std::string> CheckContent(const std::string& assetsDir);

    // Makes one task from its JSON description (null, with an error, for an unknown type).
    static std::unique_ptr<CharacterTask> MakeTask(const nlohmann::json& j, const std::string& path,
                                                   std::vector<std::string>& errors);

    bool Has(ItemID id) const { return units_.count(id) != 0; }
    // The task descriptions of a unit (its kind's, unless it has its own), then the triggers.
    const nlohmann::json* TasksOf(ItemID id) const;
    const nlohmann::json& Triggers() const { return triggers_; }

    // A character of the battle: modules and tasks from the template of id, placed at pos and
    // set up (its definition copy made, its state None until the battle starts).
    static MainCharacter* Spawn(BattleWorld& world, ItemID id, CharacterSide side, BattleVec3 pos,
                                float scale = 1);
    // Gives an existing character the controller and tasks of its template.
    void Build(MainCharacter& c, ItemID id) const;

    // Where a board cell's unit stands in the world.
    static BattleVec3 CellToWorld(int x, int y);

private:
    struct Unit {
        std::string kind;
        nlohmann::json tasks;  // null: the kind's
        BattleVec3 boneBung{0, 0.6f};
        BattleVec3 colliderOffset{0, 0.6f}, colliderHalf{0.35f, 0.6f};
    };
    std::map<ItemID, Unit> units_;
    std::map<std::string, nlohmann::json> kinds_;
    nlohmann::json triggers_ = nlohmann::json::array();
};

}  // namespace mf
