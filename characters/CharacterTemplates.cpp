/*
 * Turns the battle template JSON into running characters. Reading it builds each listed task once
 * to collect errors, then keeps the JSON itself; Build makes new task objects from that JSON, so
 * characters share no task state. Spawn joins this to the character definition and the world, and
 * runs Setup last. One shared set serves the game and is loaded on first use, while the content
 * check reads a set of its own. Faults in the content are gathered as messages with their path,
 * and the sound entries remain usable.
 */
#include "characters/CharacterTemplates.h"

#include <fstream>
#include <functional>

#include "characters/BaseCharacterController.h"
#include "characters/BattleWorld.h"
#include "characters/CharacterAttackTask.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "characters/CharacterDieTask.h"
#include "characters/CharacterEndGameTask.h"
#include "characters/CharacterHitTask.h"
#include "characters/CharacterHpBar.h"
#include "characters/CharacterIdleTask.h"
#include "characters/CharacterMoveTask.h"
#include "characters/CharacterReturnTask.h"
#include "characters/CharacterSkillTask.h"
#include "characters/CharacterStunTask.h"
#include "characters/CharacterTocBienTask.h"
#include "characters/CharacterUltimateSkill.h"
#include "characters/CharacterWaitForStart.h"
#include "characters/I_AttackTask.h"
#include "characters/JokerAttackTask.h"
#include "characters/LAttackTask.h"
#include "characters/MainCharacter.h"
#include "characters/ProjectileFactory.h"
#include "characters/ThorAttackTask.h"
#include "characters/V_AttackTask.h"
#include "characters/W_AttackTask.h"
#include "core/ItemType.h"
#include "engine/AssetLoader.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"

namespace mf {

namespace {

// The single shared set, created empty on first use. Load and SetInstance replace what it holds,
// which ends the life of the earlier set and of references to it.
std::unique_ptr<CharacterTemplates>& TemplatesSlot() {
    static std::unique_ptr<CharacterTemplates> t;
    return t;
}

// Optional member `key` of j into out; a wrong type is one more error, naming the path.
template <class T>
bool ReadField(const nlohmann::json& j, const char* key, T& out, const std::string& path,
               std::vector<std::string>& errors) {
    std::string error;
    if (JsonReader::ReadField(j, key, out, path, &error)) return true;
    errors.push_back(std::move(error));
    return false;
}

// A point as [x, y] or [x, y, z].
bool ReadVec(const nlohmann::json& j, const char* key, BattleVec3& out, const std::string& path,
             std::vector<std::string>& errors) {
    // v starts as the present point and out is assigned only after a successful read, so a faulty
    // entry leaves the default in place.
    Vec3 v{out.x, out.y, out.z};
    if (!ReadField(j, key, v, path, errors)) return false;
    out = {v.x, v.y, v.z};
    return true;
}

using TaskMaker = std::function<std::unique_ptr<CharacterTask>()>;
// The texts accepted as "type" in the content. A new task class has to be entered here before a
// template can name it; each call of an entry gives a new object.
const std::map<std::string, TaskMaker>& Makers() {
    static const std::map<std::string, TaskMaker> m = {
        {"CharacterWaitForStart", [] { return std::make_unique<CharacterWaitForStart>(); }},
        {"CharacterIdleTask", [] { return std::make_unique<CharacterIdleTask>(); }},
        {"CharacterMoveTask", [] { return std::make_unique<CharacterMoveTask>(); }},
        {"CharacterAttackTask", [] { return std::make_unique<CharacterAttackTask>(); }},
        {"CharacterReturnTask", [] { return std::make_unique<CharacterReturnTask>(); }},
        {"CharacterHitTask", [] { return std::make_unique<CharacterHitTask>(); }},
        {"CharacterDieTask", [] { return std::make_unique<CharacterDieTask>(); }},
        {"CharacterEndGameTask", [] { return std::make_unique<CharacterEndGameTask>(); }},
        {"CharacterSkillTask", [] { return std::make_unique<CharacterSkillTask>(); }},
        {"CharacterUltimateSkill", [] { return std::make_unique<CharacterUltimateSkill>(); }},
        {"CharacterTocBienTask", [] { return std::make_unique<CharacterTocBienTask>(); }},
        {"CharacterStunTask", [] { return std::make_unique<CharacterStunTask>(); }},
        {"I_AttackTask", [] { return std::make_unique<I_AttackTask>(); }},
        {"JokerAttackTask", [] { return std::make_unique<JokerAttackTask>(); }},
        {"LAttackTask", [] { return std::make_unique<LAttackTask>(); }},
        {"V_AttackTask", [] { return std::make_unique<V_AttackTask>(); }},
        {"W_AttackTask", [] { return std::make_unique<W_AttackTask>(); }},
        {"ThorAttackTask", [] { return std::make_unique<ThorAttackTask>(); }},
    };
    return m;
}

// The animations a task plays, for the content check.
std::vector<AnimID> NeededAnims(const std::string& type) {
    if (type == "CharacterSkillTask") return {AnimID::Skill};
    if (type == "CharacterUltimateSkill") return {AnimID::Ultimate};
    if (type == "CharacterMoveTask") return {AnimID::Attack, AnimID::Run};
    if (type == "CharacterDieTask") return {AnimID::Die};
    if (type == "CharacterEndGameTask") return {AnimID::Victory};
    // Catches the attack variants by name, so JokerAttackTask or W_AttackTask needs no line of its
    // own, and neither does a later type with "Attack" in its name.
    if (type.find("Attack") != std::string::npos) return {AnimID::Attack, AnimID::Idle};
    return {};
}

}  // namespace

// Returns null only when the type is missing or unknown. A faulty field adds an error but still
// yields a task, so a caller that needs clean content must look at errors as well as the pointer.
std::unique_ptr<CharacterTask> CharacterTemplates::MakeTask(const nlohmann::json& j,
                                                            const std::string& path,
                                                            std::vector<std::string>& errors) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        errors.push_back(path + ": a task needs a \"type\" string");
        return nullptr;
    }
    const std::string type = j["type"].get<std::string>();
    auto it = Makers().find(type);
    if (it == Makers().end()) {
        errors.push_back(path + ".type: unknown task \"" + type + "\"");
        return nullptr;
    }
    auto t = it->second();
    t->name = type;
    ReadField(j, "loop", t->loop, path, errors);
    ReadField(j, "rate", t->rate, path, errors);
    // An out-of-range rate is reported but not clamped; the task keeps the value it read.
    if (t->rate < 0 || t->rate > 1) errors.push_back(path + ".rate: must be within 0 to 1");
    ReadField(j, "coolDown", t->coolDown, path, errors);
    if (auto* m = dynamic_cast<CharacterMoveTask*>(t.get()))
        ReadField(j, "moveSpeed", m->moveSpeed, path, errors);
    if (auto* b = dynamic_cast<CharacterTocBienTask*>(t.get()))
        ReadField(j, "y", b->y, path, errors);
    if (auto* s = dynamic_cast<CharacterStunTask*>(t.get())) {
        // Starts from the task's own duration, so content that leaves the key out keeps the
        // default of 3 s.
        float d = s->Duration();
        ReadField(j, "duration", d, path, errors);
        s->SetData(d);
    }
    if (auto* a = dynamic_cast<CharacterAttackTask*>(t.get())) {
        ReadVec(j, "boneTay", a->boneTay, path, errors);
        ReadVec(j, "boneTayXuong", a->boneTayXuong, path, errors);
        // hasBoneTu becomes true only when the point is present and readable. Otherwise
        // CharacterAttackTask emits its opening effect at boneTay.
        if (j.contains("boneTu")) a->hasBoneTu = ReadVec(j, "boneTu", a->boneTu, path, errors);
        if (auto* th = dynamic_cast<ThorAttackTask*>(t.get()))
            ReadVec(j, "boneVk", th->boneVk, path, errors);
    }
    if (auto* sk = dynamic_cast<CharacterSkillTask*>(t.get()))
        ReadVec(j, "boneTay", sk->boneTay, path, errors);
    return t;
}

// Never returns null: a faulty entry is reported and then left out or kept with defaults, and
// reading goes on, so one pass can report many faults. Kinds have to be read before units, because
// a unit's kind is looked up among those already stored.
std::unique_ptr<CharacterTemplates> CharacterTemplates::FromJson(const nlohmann::json& j,
                                                                 const std::string& file,
                                                                 std::vector<std::string>& errors) {
    auto out = std::make_unique<CharacterTemplates>();
    if (!j.is_object()) {
        errors.push_back(file + ": (root): not an object");
        return out;
    }
    // The tasks made here are dropped at once; only their errors matter. The result is false only
    // when the value is not a list. A list with some faulty tasks is still stored, and Build
    // passes over those that cannot be made.
    auto checkTasks = [&](const nlohmann::json& list, const std::string& path) {
        if (!list.is_array()) {
            errors.push_back(path + ": not a list of tasks");
            return false;
        }
        for (std::size_t i = 0; i < list.size(); ++i)
            MakeTask(list[i], path + "[" + std::to_string(i) + "]", errors);
        return true;
    };
    if (j.contains("triggers") && checkTasks(j["triggers"], file + ": triggers"))
        out->triggers_ = j["triggers"];
    if (j.contains("kinds")) {
        if (!j["kinds"].is_object()) {
            errors.push_back(file + ": kinds: not an object");
        } else {
            for (const auto& [k, v] : j["kinds"].items())
                if (checkTasks(v, file + ": kinds." + k)) out->kinds_[k] = v;
        }
    }
    if (j.contains("units")) {
        if (!j["units"].is_object()) {
            errors.push_back(file + ": units: not an object");
        } else {
            for (const auto& [k, v] : j["units"].items()) {
                const std::string path = file + ": units." + k;
                auto id = ItemIDFromString(k);
                if (!id) {
                    errors.push_back(path + ": unknown ItemID");
                    continue;
                }
                if (!v.is_object()) {
                    errors.push_back(path + ": not an object");
                    continue;
                }
                // A unit may name a kind, bring its own tasks, or both, in which case TasksOf
                // prefers its own.
                Unit u;
                if (v.contains("kind")) {
                    if (!v["kind"].is_string() ||
                        !out->kinds_.count(v["kind"].get<std::string>())) {
                        errors.push_back(path + ".kind: not one of the kinds");
                        continue;
                    }
                    u.kind = v["kind"].get<std::string>();
                }
                if (v.contains("tasks") && checkTasks(v["tasks"], path + ".tasks"))
                    u.tasks = v["tasks"];
                // A null tasks value means that no usable list was given. An empty list is not
                // null, so it counts as the unit's own tasks and overrides the kind with nothing.
                if (u.kind.empty() && u.tasks.is_null()) {
                    errors.push_back(path + ": needs a kind or its own tasks");
                    continue;
                }
                ReadVec(v, "boneBung", u.boneBung, path, errors);
                // A collider of the wrong type costs the unit only its collider values; the unit
                // itself is still stored with the default box.
                if (v.contains("collider") && !v["collider"].is_object()) {
                    errors.push_back(path + ".collider: expected an object, found " +
                                     std::string(v["collider"].type_name()));
                } else if (v.contains("collider")) {
                    ReadVec(v["collider"], "offset", u.colliderOffset, path + ".collider", errors);
                    ReadVec(v["collider"], "halfSize", u.colliderHalf, path + ".collider", errors);
                }
                out->units_[*id] = std::move(u);
            }
        }
    }
    // These go to ProjectileFactory and not into the returned set, so each reading of templates,
    // the content check included, passes them on.
    if (j.contains("projectiles")) ProjectileFactory::Load(j["projectiles"], file, errors);
    return out;
}

// A file that cannot be read or parsed leaves the current set in place. Faults within the content
// do not: the new set is installed and the result is false.
bool CharacterTemplates::Load(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": (file): cannot be read");
        return false;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        errors.push_back(path + ": (file): " + e.what());
        return false;
    }
    // The caller's list may already hold errors, so success is judged by whether it grew.
    const std::size_t before = errors.size();
    TemplatesSlot() = FromJson(j, path, errors);
    return errors.size() == before;
}

// Loads the set on the first call and logs its errors. If nothing could be loaded, an empty set is
// installed, so the reference is valid and later calls do not try the file again.
CharacterTemplates& CharacterTemplates::Instance() {
    if (!TemplatesSlot()) {
        std::vector<std::string> errors;
        Load(AssetLoader::Root().string() + "/" + kContentKey + ".json", errors);
        for (const auto& e : errors) Log::Error("{}", e);
        if (!TemplatesSlot()) TemplatesSlot() = std::make_unique<CharacterTemplates>();
    }
    return *TemplatesSlot();
}

// Passing null empties the slot, and the next Instance call then loads from the file.
void CharacterTemplates::SetInstance(std::unique_ptr<CharacterTemplates> t) {
    TemplatesSlot() = std::move(t);
}

// The unit's own tasks win over those of its kind. The pointer leads into this set and is good
// only as long as the set lives; null means there is no template for the id.
const nlohmann::json* CharacterTemplates::TasksOf(ItemID id) const {
    auto it = units_.find(id);
    if (it == units_.end()) return nullptr;
    if (!it->second.tasks.is_null()) return &it->second.tasks;
    auto k = kinds_.find(it->second.kind);
    return k == kinds_.end() ? nullptr : &k->second;
}

// Fits a character, new or reused, with the behaviour of this id. Old controllers are removed
// first, so a reused character does not run the tasks of its former unit beside the new ones.
void CharacterTemplates::Build(MainCharacter& c, ItemID id) const {
    c.modules.erase(std::remove_if(c.modules.begin(), c.modules.end(),
                                   [](const auto& m) {
                                       return dynamic_cast<BaseCharacterController*>(m.get()) !=
                                              nullptr;
                                   }),
                    c.modules.end());
    auto ctl = std::make_unique<BaseCharacterController>();
    // These errors go no further: FromJson has already recorded the same faults, with full paths,
    // when the content was read.
    std::vector<std::string> errors;
    if (const nlohmann::json* list = TasksOf(id))
        for (const auto& t : *list)
            if (auto task = MakeTask(t, "", errors)) ctl->AddTask(std::move(task));
    // The common triggers follow the unit's own tasks and are added even when the id has no
    // template.
    for (const auto& t : triggers_)
        if (auto task = MakeTask(t, "", errors)) ctl->AddTask(std::move(task));
    c.modules.insert(c.modules.begin(), std::move(ctl));
    // Every unit shows its hit points over its head (a pooled character keeps its bar module).
    if (!c.GetModule<CharacterHpBar>()) {
        auto bar = std::make_unique<CharacterHpBar>();
        // Replaces the bar's default height of 1.6. A bar kept from earlier use is not touched
        // here.
        bar->offset = {0, 1.5f, 0};
        c.modules.push_back(std::move(bar));
    }
    auto it = units_.find(id);
    if (it != units_.end()) {
        c.boneBung = it->second.boneBung;
        c.collider.offset = it->second.colliderOffset;
        c.collider.halfSize = it->second.colliderHalf;
    } else {
        // Without a template the character keeps the body point and collider it already had.
        Log::Error("No battle template for {}", ToString(id));
    }
}

// Cell (2, 1) gives x = -0.2 + 3.5 = 3.3 and y = -0.5 + 1.75 - 0.2 = 1.05.
BattleVec3 CharacterTemplates::CellToWorld(int x, int y) {
    // The stage stands at (-0.2, -0.5); cells are 1.75 apart; a unit stands 0.2 below its cell.
    return {-0.2f + 1.75f * static_cast<float>(x), -0.5f + 1.75f * static_cast<float>(y) - 0.2f, 0};
}

// The definition is looked up before the world is asked for a character, so an unknown id returns
// null and leaves nothing behind in the world.
MainCharacter* CharacterTemplates::Spawn(BattleWorld& world, ItemID id, CharacterSide side,
                                         BattleVec3 pos, float scale) {
    const CharacterData* def = CharacterDataManager::Instance().Get(id);
    if (!def) {
        Log::Error("No character definition for {}", ToString(id));
        return nullptr;
    }
    MainCharacter* c = world.NewCharacter();
    c->characterSide = side;
    c->position = pos;
    c->homePosition = pos;
    c->scale = scale;
    c->dataSave = def;
    Instance().Build(*c, id);
    // Comes last, so that side, position, definition and modules are all in place when it runs.
    c->Setup(id, AnimID::Idle);
    return c;
}

// Checks the content without replacing the shared set. Beyond the faults FromJson finds, it asks
// that every unit in the type lists has a template and that its definition has the animations its
// tasks play.
std::vector<std::string> CharacterTemplates::CheckContent(const std::string& assetsDir) {
    std::vector<std::string> errors;
    const std::string file = assetsDir + "/" + kContentKey + ".json";
    std::ifstream in(file);
    if (!in) return {file + ": (file): cannot be read"};
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        return {file + ": (file): " + e.what()};
    }
    auto t = FromJson(j, file, errors);
    auto lists = {&ItemType::meeles,      &ItemType::ranges,      &ItemType::listBosses,
                  &ItemType::lexariMelee, &ItemType::lexariRange, &ItemType::monsterMelee,
                  &ItemType::monsterRange};
    for (const auto* list : lists) {
        for (ItemID id : *list) {
            if (!t->Has(id)) {
                errors.push_back(file + ": units: no template for " + ToString(id));
                continue;
            }
            const CharacterData* def = CharacterDataManager::Instance().Get(id);
            // With no definition there are no animations to compare, so the unit is passed over
            // without an error here.
            if (!def) continue;
            std::vector<const nlohmann::json*> all;
            // TasksOf gives a list for every stored unit, since FromJson stores one only with its
            // own tasks or a known kind. The triggers are joined to it because Build gives them to
            // each unit too.
            for (const auto& x : *t->TasksOf(id)) all.push_back(&x);
            for (const auto& x : t->triggers_) all.push_back(&x);
            for (const auto* task : all) {
                // A task that is not an object with a "type" text is an error reported above.
                const auto type = task->is_object() ? task->find("type") : task->end();
                if (type == task->end() || !type->is_string()) continue;
                for (AnimID a : NeededAnims(type->get<std::string>()))
                    if (!def->FindAnimInfo(a))
                        errors.push_back(file + ": units." + ToString(id) + ": task " +
                                         type->get<std::string>() + " needs animation " +
                                         std::string(ToString(a)) + " that the definition lacks");
            }
        }
    }
    return errors;
}

}  // namespace mf
