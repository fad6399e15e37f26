/*
 * Turns the authored level file into records the battle can query, and owns the board stages built
 * for each kind of level. A load runs from opening the file through JSON parsing and the field
 * reader into Build, which derives the merge chains, the unit values and the boss level list from
 * the raw records. Lookups rely on those derived lists, so each loading path here ends in Build,
 * even when the file is unusable. Content problems are collected as text instead of stopping the
 * load. A stricter check of the same content reports placement and reward mistakes, and small
 * saved flags remember beaten bosses and claimed rewards.
 */
#include "board/GridCreator.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "board/LevelBonusStage.h"
#include "board/LevelChallengeStage.h"
#include "board/LevelStage.h"
#include "board/RectangularSquareGridGenerator.h"
#include "characters/CharacterData.h"
#include "characters/CharacterDataManager.h"
#include "core/CollectionUtil.h"
#include "core/ItemType.h"
#include "engine/AssetLoader.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "player/PlayerCatalog.h"

namespace mf {

namespace {

// Holds the single shared object in a function-local static, so it is created on first use and not
// at program start-up. Instance fills it and SetInstance replaces it.
std::unique_ptr<GridCreator>& InstanceSlot() {
    static std::unique_ptr<GridCreator> instance;
    return instance;
}

// Reads the fields of one record, collecting the problems with their place in the file.
class Reader {
public:
    Reader(const std::string& file, std::vector<std::string>& errors)
        : file_(file), errors_(errors) {}

    // Builds "file: path: reason", for example a path of levelDatas[3].doiHinh.quanIDs[1], so that
    // an author can go straight to the faulty entry.
    void Error(const std::string& path, const std::string& reason) {
        errors_.push_back(file_ + ": " + path + ": " + reason);
    }

    // On failure out keeps its previous value, so the caller's default survives. An absent key
    // returns false even when required is false; the flag only decides whether that is reported.
    bool Int(const nlohmann::json& j, const char* key, const std::string& path, int& out,
             bool required = true) {
        // The presence test has to come first, because operator[] on a const json must not be
        // given an absent key. It is also false for a value that is not an object, so a stray
        // number in a list of records is reported as a missing field and not indexed.
        if (!j.contains(key)) {
            if (required) Error(path + "." + key, "missing");
            return false;
        }
        if (!j[key].is_number_integer()) {
            Error(path + "." + key, "not an integer");
            return false;
        }
        out = j[key].get<int>();
        return true;
    }

    // Accepts only the textual name of an identifier; a number is refused even if it matches an
    // enum value. As with Int, out is written on success only.
    bool Id(const nlohmann::json& j, const std::string& path, ItemID& out) {
        if (j.is_string()) {
            if (auto id = ItemIDFromString(j.get<std::string>())) {
                out = *id;
                return true;
            }
            Error(path, "unknown unit identifier \"" + j.get<std::string>() + "\"");
            return false;
        }
        Error(path, "not a unit identifier");
        return false;
    }

    // A cell must be exactly two integers: [2, 5] becomes x = 2, y = 5, while [2], [2, 5, 0] and
    // [2.0, 5] are refused. The size is tested before the elements because indexing past the end
    // of a const array is undefined.
    bool Cell(const nlohmann::json& j, const std::string& path, int2& out) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() ||
            !j[1].is_number_integer()) {
            Error(path, "a cell is [x, y]");
            return false;
        }
        out = int2(j[0].get<int>(), j[1].get<int>());
        return true;
    }

    // Reads parallel quanIDs / quanSlots; a bad entry is dropped with its partner so the
    // lists stay parallel only when both were authored with the same length.
    void Formation(const nlohmann::json& j, const std::string& path, std::vector<ItemID>& ids,
                   std::vector<int2>& slots) {
        if (!j.is_object()) {
            Error(path, "not a formation");
            return;
        }
        // A missing list is reported but does not stop the other one from being read, so one load
        // shows the problems of both.
        if (!j.contains("quanIDs") || !j["quanIDs"].is_array()) {
            Error(path + ".quanIDs", "missing list");
        } else {
            const auto& a = j["quanIDs"];
            for (size_t i = 0; i < a.size(); ++i) {
                ItemID id = ItemID::None;
                if (Id(a[i], path + ".quanIDs[" + std::to_string(i) + "]", id)) ids.push_back(id);
            }
        }
        if (!j.contains("quanSlots") || !j["quanSlots"].is_array()) {
            Error(path + ".quanSlots", "missing list");
        } else {
            const auto& a = j["quanSlots"];
            for (size_t i = 0; i < a.size(); ++i) {
                int2 c;
                if (Cell(a[i], path + ".quanSlots[" + std::to_string(i) + "]", c))
                    slots.push_back(c);
            }
        }
    }

    // Returns a pointer into j itself, so it is valid only while the document lives and is not
    // modified. Null means the problem has already been reported, and the caller just skips that
    // section.
    const nlohmann::json* List(const nlohmann::json& j, const char* key) {
        if (!j.contains(key)) {
            Error(key, "missing list");
            return nullptr;
        }
        if (!j[key].is_array()) {
            Error(key, "not a list");
            return nullptr;
        }
        return &j[key];
    }

private:
    // Both members are references: the file name and the error list belong to the caller and must
    // outlive the reader.
    const std::string& file_;
    std::vector<std::string>& errors_;
};

// Linear search where the first record wins, so a later duplicate of a level number is unreachable
// through it. The pointer refers into the list and dangles once that list is reallocated or
// destroyed.
template <class T>
const T* FindLevel(const std::vector<T>& list, int level) {
    for (const auto& r : list)
        if (r.level == level) return &r;
    return nullptr;
}

template <class T>
const T* RandomOf(const std::vector<T>& list) {
    // An empty list has no index to draw, so callers get null and must handle it.
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(CollectionUtil::RandomInt(0, static_cast<int>(list.size())))];
}

}  // namespace

// Constructor and destructor are defined here, where the stage headers are included, because
// destroying an owned stage needs its complete type.
GridCreator::GridCreator() = default;
GridCreator::~GridCreator() = default;

namespace {
// Shared by the three stage kinds, which only need to offer cellGrid, position and allSlots. The
// generator is given pointers to the stage's own grid and position, so the stage must already
// exist; the slots it produces are then stored back in that stage.
template <class Stage>
void Generate(Stage& stage, ItemID slotID, int width, int height, BattleVec3 cellSize) {
    RectangularSquareGridGenerator gen;
    gen.CellsParent = &stage.cellGrid;
    gen.parentPosition = &stage.position;
    gen.slotID = slotID;
    gen.Width = width;
    gen.Height = height;
    gen.cellSize = cellSize;
    stage.allSlots = gen.GenerateGrid();
}
}  // namespace

// The creator keeps ownership. The returned pointer is valid until the next call of this method,
// DestroyStages or the end of the creator, so callers must not delete it or hold it across a
// rebuild.
LevelStage* GridCreator::GenerateLevelStage(ItemID slotID, BoardUnits& units) {
    // The old stage is destroyed before the new one is constructed. With the assignment alone,
    // make_unique would run first and two stages would exist at the same time.
    levelStage_.reset();
    levelStage_ = std::make_unique<LevelStage>(units);
    Generate(*levelStage_, slotID, Width(), Height(), {cellWidth, cellHeight, 0});
    return levelStage_.get();
}

// Follows the same ownership and teardown order as GenerateLevelStage. It replaces only the bonus
// stage, so a normal stage built earlier stays alive until DestroyStages or its own rebuild.
LevelBonusStage* GridCreator::GenerateLevelBonusStage(ItemID slotID, BoardUnits& units) {
    levelBonusStage_.reset();
    levelBonusStage_ = std::make_unique<LevelBonusStage>(units);
    Generate(*levelBonusStage_, slotID, Width(), Height(), {cellWidth, cellHeight, 0});
    return levelBonusStage_.get();
}

LevelChallengeStage* GridCreator::GenerateLevelChallengeStage(ItemID slotID, BoardUnits& units) {
    levelChallengeStage_.reset();
    levelChallengeStage_ = std::make_unique<LevelChallengeStage>(units);
    Generate(*levelChallengeStage_, slotID, Width(), Height(), {cellWidth, cellHeight, 0});
    return levelChallengeStage_.get();
}

// Invalidates every stage pointer handed out by the three Generate methods. Calling it with no
// stage present does nothing.
void GridCreator::DestroyStages() {
    levelStage_.reset();
    levelBonusStage_.reset();
    levelChallengeStage_.reset();
}

// Loads the content on the first call and logs what the load collected. The slot is filled even
// when the file is missing or is not valid JSON, because LoadFile then returns a built object
// without levels; callers therefore get a usable reference but may find no level in it.
GridCreator& GridCreator::Instance() {
    auto& slot = InstanceSlot();
    if (!slot) {
        std::vector<std::string> errors;
        slot = LoadFile(AssetLoader::PathOf(kContentKey).string(), errors);
        for (const auto& e : errors) Log::Error("{}", e);
    }
    return *slot;
}

// Takes ownership and destroys the previous object, so references from Instance and record
// pointers taken from it become invalid. Handing in null empties the slot, and the next Instance
// call loads the file again.
void GridCreator::SetInstance(std::unique_ptr<GridCreator> instance) {
    InstanceSlot() = std::move(instance);
}

// Reads each section independently: a missing or malformed list costs only that list. A record is
// dropped when its level or its formation key is missing, since it could not be found or played;
// smaller faults are reported and the record stays.
std::unique_ptr<GridCreator> GridCreator::FromJson(const nlohmann::json& j, const std::string& file,
                                                   std::vector<std::string>& errors) {
    auto g = std::make_unique<GridCreator>();
    Reader r(file, errors);
    if (!j.is_object()) {
        r.Error("(root)", "not an object");
        // Build runs even without any record, because the merge chains and unit values come from
        // the unit definitions and not from this document.
        g->Build();
        return g;
    }
    if (j.contains("slotTemplate")) {
        ItemID id = ItemID::None;
        if (r.Id(j["slotTemplate"], "slotTemplate", id)) g->slotTemplate = id;
    }
    if (auto* list = r.List(j, "levelDatas")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& e = (*list)[i];
            std::string path = "levelDatas[" + std::to_string(i) + "]";
            LevelData d;
            // The level number is the key used by every lookup, so a record without one is
            // skipped. Reading it first also proves that e is an object before other keys are
            // accessed.
            if (!r.Int(e, "level", path, d.level)) continue;
            if (!e.contains("doiHinh")) {
                r.Error(path + ".doiHinh", "missing");
                continue;
            }
            r.Formation(e["doiHinh"], path + ".doiHinh", d.doiHinh.quanIDs, d.doiHinh.quanSlots);
            // The record is kept even if some of its units or cells were refused; Validate reports
            // the resulting mismatch when the lengths differ.
            g->levelDatas.push_back(std::move(d));
        }
    }
    if (auto* list = r.List(j, "levelBonusDatas")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& e = (*list)[i];
            std::string path = "levelBonusDatas[" + std::to_string(i) + "]";
            LevelBonusData d;
            if (!r.Int(e, "level", path, d.level)) continue;
            // An optional flag: absent leaves the default of LevelBonusData without an error,
            // while a value such as 1 or "true" is reported and also leaves the default.
            if (e.contains("isLevelBoss")) {
                if (e["isLevelBoss"].is_boolean())
                    d.isLevelBoss = e["isLevelBoss"].get<bool>();
                else
                    r.Error(path + ".isLevelBoss", "not true or false");
            }
            if (!e.contains("levelBonusDoiHinh")) {
                r.Error(path + ".levelBonusDoiHinh", "missing");
                continue;
            }
            r.Formation(e["levelBonusDoiHinh"], path + ".levelBonusDoiHinh",
                        d.levelBonusDoiHinh.quanIDs, d.levelBonusDoiHinh.quanSlots);
            g->levelBonusDatas.push_back(std::move(d));
        }
    }
    if (auto* list = r.List(j, "levelChallengeDatas")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& e = (*list)[i];
            std::string path = "levelChallengeDatas[" + std::to_string(i) + "]";
            LevelChallengeData d;
            if (!r.Int(e, "level", path, d.level)) continue;
            if (!e.contains("levelChallengeDoiHinh")) {
                r.Error(path + ".levelChallengeDoiHinh", "missing");
                continue;
            }
            r.Formation(e["levelChallengeDoiHinh"], path + ".levelChallengeDoiHinh",
                        d.levelChallengeDoiHinh.quanIDs, d.levelChallengeDoiHinh.quanSlots);
            // The result is ignored on purpose of the flow: a missing goldReward is reported, yet
            // the record is still added with its default amount. The two rewards below are
            // optional, so only a present but unknown identifier is an error.
            r.Int(e, "goldReward", path, d.goldReward);
            if (e.contains("heroReward")) r.Id(e["heroReward"], path + ".heroReward", d.heroReward);
            if (e.contains("mapReward")) r.Id(e["mapReward"], path + ".mapReward", d.mapReward);
            g->levelChallengeDatas.push_back(std::move(d));
        }
    }
    if (auto* list = r.List(j, "listPlayerQuanID")) {
        for (size_t i = 0; i < list->size(); ++i) {
            const auto& e = (*list)[i];
            std::string path = "listPlayerQuanID[" + std::to_string(i) + "]";
            LevelPlayerQuan q;
            if (!r.Int(e, "level", path, q.level)) continue;
            if (!e.contains("quanIDs") || !e["quanIDs"].is_array()) {
                r.Error(path + ".quanIDs", "missing list");
                continue;
            }
            // Unknown identifiers are left out one by one, so the army can end up shorter than
            // authored, or empty.
            for (size_t k = 0; k < e["quanIDs"].size(); ++k) {
                ItemID id = ItemID::None;
                if (r.Id(e["quanIDs"][k], path + ".quanIDs[" + std::to_string(k) + "]", id))
                    q.quanIDs.push_back(id);
            }
            g->listPlayerQuanID.push_back(std::move(q));
        }
    }
    g->Build();
    return g;
}

// Every outcome yields an object on which Build has run. Failures to open or parse add one message
// to errors, and the caller decides whether to log or to count them.
std::unique_ptr<GridCreator> GridCreator::LoadFile(const std::string& path,
                                                   std::vector<std::string>& errors) {
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot be opened");
        auto g = std::make_unique<GridCreator>();
        g->Build();
        return g;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        // The parser's exception is turned into a message here, so broken JSON does not reach the
        // caller as a throw.
        errors.push_back(path + ": (root): not valid JSON: " + e.what());
        auto g = std::make_unique<GridCreator>();
        g->Build();
        return g;
    }
    return FromJson(j, path, errors);
}

// Derives everything that depends on the raw records and on the unit definitions. The order
// matters: goldMerge and Validate both read the chains, so these must be filled first. The lists
// it appends to are cleared beforehand, which lets Build run again without doubling them.
void GridCreator::Build() {
    // The chains are the unit definitions sorted by merge order; without definitions (or with
    // a chain that misses a unit) each chain is its category in value order.
    const auto& defs = CharacterDataManager::Instance();
    // Sorts pointers, not the definitions, so the manager's list keeps its order. The sort is
    // stable: units with equal mergeOrder stay as they were listed. When CheckMergeChain objects,
    // the sorted result is discarded whole and members is used, never a mix of both.
    auto chainOf = [](const std::vector<CharacterData>& list, const std::vector<ItemID>& members) {
        std::vector<const CharacterData*> sorted;
        for (const auto& d : list) sorted.push_back(&d);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const CharacterData* a, const CharacterData* b) {
                             return a->mergeOrder < b->mergeOrder;
                         });
        std::vector<ItemID> ids;
        for (const auto* d : sorted) ids.push_back(d->id);
        if (ItemType::CheckMergeChain(ids, members)) return members;
        return ids;
    };
    meelesMergeOrder = chainOf(defs.meelesMergerOrder, ItemType::meeles);
    rangesMergeOrder = chainOf(defs.rangesMergerOrder, ItemType::ranges);
    bosses.clear();
    {
        std::vector<const CharacterData*> sorted;
        for (const auto& d : defs.bossesData) sorted.push_back(&d);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const CharacterData* a, const CharacterData* b) {
                             return a->mergeOrder < b->mergeOrder;
                         });
        for (const auto* d : sorted) bosses.push_back(d->id);
        // Bosses are not put through CheckMergeChain; the built-in list steps in only when there
        // is no boss definition at all.
        if (bosses.empty()) bosses = ItemType::listBosses;
    }
    // Hands the final chains to ItemType, so its shared state follows whichever creator was built
    // last.
    ItemType::SetMergeChains(meelesMergeOrder, rangesMergeOrder);

    goldMerge.clear();
    // Adds one value per unit and skips an identifier already present, so the first chain that
    // holds a unit decides its value. A skipped unit still uses up its index: if the entry at
    // index 1 is a repeat, the next one is still valued with order 2.
    auto addValue = [this](const std::vector<ItemID>& chain) {
        for (size_t i = 0; i < chain.size(); ++i) {
            ItemID id = chain[i];
            bool has = std::any_of(goldMerge.begin(), goldMerge.end(),
                                   [id](const GridItemValue& v) { return v.id == id; });
            if (has) continue;
            // The chains' merge order is their index; a boss keeps its definition's.
            const CharacterData* d = CharacterDataManager::Instance().Get(id);
            // The test compares addresses, so it works only because the member bosses itself is
            // passed by reference; a copy would make bosses fall back to their index. For example,
            // a boss at index 0 with mergeOrder 7 is valued with order 7, while a melee unit at
            // index 0 gets order 0.
            const int order = (&chain == &bosses && d) ? d->mergeOrder : static_cast<int>(i);
            // The order is limited to 0-20, so a definition with 25 is valued like 20. The value
            // stays 64 bits wide until it has been capped at INT32_MAX, because narrowing first
            // could change a large value before the cap sees it.
            const std::int64_t value = ItemType::MergeValue(std::clamp(order, 0, 20));
            goldMerge.push_back({id, static_cast<int>(std::min<std::int64_t>(value, INT32_MAX))});
        }
    };
    addValue(meelesMergeOrder);
    addValue(rangesMergeOrder);
    addValue(bosses);

    // Every fifth level counts as a boss level, starting at 4: (4 + 1) % 5 and (9 + 1) % 5 are 0,
    // so 4, 9, 14 and so on are taken. The entries are copies, so later edits of levelDatas do not
    // show here until Build runs again.
    newListLevelBoss.clear();
    for (const auto& d : levelDatas)
        if ((d.level + 1) % 5 == 0) newListLevelBoss.push_back(d);

    // Problems are only logged at this point and the records stay in use. CheckContent calls
    // Validate again to get them as a list.
    for (const auto& m : Validate()) Log::Error("{}", m);
}

// Depends on the chains made by Build; before that the lists may be empty and any unit would be
// refused.
bool GridCreator::IsChainUnit(ItemID id) const {
    auto in = [id](const std::vector<ItemID>& v) {
        return std::find(v.begin(), v.end(), id) != v.end();
    };
    return in(meelesMergeOrder) || in(rangesMergeOrder) || in(bosses);
}

// Covers normal and bonus levels only; challenge levels get the equivalent test in CheckContent.
// The messages carry the level number, not the position in the list.
std::vector<std::string> GridCreator::Validate() const {
    std::vector<std::string> out;
    auto check = [&](const std::vector<ItemID>& ids, const std::vector<int2>& slots, int lv,
                     const std::string& lengthMsg, const std::string& idMsg) {
        // The reader drops bad entries from each list separately, so five authored units with one
        // unknown name leave four ids against five cells, and that shows up here as a length
        // mismatch.
        if (ids.size() != slots.size()) out.push_back(lengthMsg + std::to_string(lv));
        if (!std::all_of(ids.begin(), ids.end(), [this](ItemID id) { return IsChainUnit(id); }))
            out.push_back(idMsg + std::to_string(lv));
    };
    for (const auto& d : levelBonusDatas)
        check(d.levelBonusDoiHinh.quanIDs, d.levelBonusDoiHinh.quanSlots, d.level,
              "Sai bonus level ", "Sai quan ID bonus level ");
    for (const auto& d : levelDatas)
        check(d.doiHinh.quanIDs, d.doiHinh.quanSlots, d.level, "Sai level ", "Sai quan ID level ");
    return out;
}

// Checks a content folder without touching the shared instance, and returns an empty list when
// nothing was found. Loading still runs Build, so ItemType's merge chains are set from the checked
// content as a side effect.
std::vector<std::string> GridCreator::CheckContent(const std::string& assetsDir) {
    std::string file = assetsDir + "/" + kContentKey + ".json";
    std::vector<std::string> errors;
    auto g = LoadFile(file, errors);
    for (const auto& m : g->Validate()) errors.push_back(file + ": " + m);

    auto cells = [&](const std::vector<ItemID>& ids, const std::vector<int2>& slots, int minY,
                     int maxY, const std::string& path) {
        // An enlarged boss hides whatever stands right behind it.
        for (size_t b = 0; b < std::min(ids.size(), slots.size()); ++b) {
            // Only indices present in both lists are considered as bosses, since a boss without a
            // cell cannot be placed. A larger y in the same column means behind: with a boss at
            // (2, 4), a unit at (2, 6) is reported at any distance, one at (2, 3) is not.
            if (!ItemType::IsBoss(ids[b])) continue;
            for (size_t i = 0; i < slots.size(); ++i)
                if (i != b && slots[i].x == slots[b].x && slots[i].y > slots[b].y)
                    errors.push_back(
                        file + ": " + path + ".quanSlots[" + std::to_string(i) + "]: cell (" +
                        std::to_string(slots[i].x) + ", " + std::to_string(slots[i].y) +
                        ") is hidden behind the boss at (" + std::to_string(slots[b].x) + ", " +
                        std::to_string(slots[b].y) + ")");
        }
        std::set<std::pair<int, int>> seen;
        for (size_t i = 0; i < slots.size(); ++i) {
            const auto& c = slots[i];
            std::string at = path + ".quanSlots[" + std::to_string(i) + "]";
            // Both row limits are inclusive while _Width is exclusive, which is why the callers
            // pass _Height - 1.
            if (c.x < 0 || c.x >= _Width || c.y < minY || c.y > maxY)
                errors.push_back(file + ": " + at + ": cell (" + std::to_string(c.x) + ", " +
                                 std::to_string(c.y) + ") is off rows " + std::to_string(minY) +
                                 "-" + std::to_string(maxY) + " of the board");
            // The insert fails when the cell is already in the set, so the first unit on a cell
            // passes and each further one is reported.
            if (!seen.insert({c.x, c.y}).second)
                errors.push_back(file + ": " + at + ": two units on one cell");
        }
    };
    // Enemy formations of normal and challenge levels must start at row 3, leaving rows 0-2 out;
    // bonus formations below may use the whole board.
    for (size_t i = 0; i < g->levelDatas.size(); ++i)
        cells(g->levelDatas[i].doiHinh.quanIDs, g->levelDatas[i].doiHinh.quanSlots, 3, _Height - 1,
              "levelDatas[" + std::to_string(i) + "].doiHinh");
    for (size_t i = 0; i < g->levelBonusDatas.size(); ++i)
        cells(g->levelBonusDatas[i].levelBonusDoiHinh.quanIDs,
              g->levelBonusDatas[i].levelBonusDoiHinh.quanSlots, 0, _Height - 1,
              "levelBonusDatas[" + std::to_string(i) + "].levelBonusDoiHinh");
    for (size_t i = 0; i < g->levelChallengeDatas.size(); ++i) {
        const auto& d = g->levelChallengeDatas[i];
        std::string path = "levelChallengeDatas[" + std::to_string(i) + "]";
        cells(d.levelChallengeDoiHinh.quanIDs, d.levelChallengeDoiHinh.quanSlots, 3, _Height - 1,
              path + ".levelChallengeDoiHinh");
        if (d.levelChallengeDoiHinh.quanIDs.size() != d.levelChallengeDoiHinh.quanSlots.size())
            errors.push_back(file + ": " + path + ": Sai challenge level " +
                             std::to_string(d.level));
        for (ItemID id : d.levelChallengeDoiHinh.quanIDs)
            if (!g->IsChainUnit(id)) {
                errors.push_back(file + ": " + path + ": Sai quan ID challenge level " +
                                 std::to_string(d.level));
                // One message per level is enough, so the search ends at the first unit outside
                // the chains.
                break;
            }
        if (d.heroReward != ItemID::None && !ItemType::IsMeele(d.heroReward) &&
            !ItemType::IsRange(d.heroReward))
            errors.push_back(file + ": " + path + ".heroReward: not a player unit");
        // The shop maps form a half-open range: shop_map_1 is accepted and shop_map_end is not.
        // The table lookup comes second, so an identifier outside the range yields one message and
        // not two.
        if (d.mapReward != ItemID::None && (ToInt(d.mapReward) < ToInt(ItemID::shop_map_1) ||
                                            ToInt(d.mapReward) >= ToInt(ItemID::shop_map_end)))
            errors.push_back(file + ": " + path + ".mapReward: not a shop map");
        else if (d.mapReward != ItemID::None && !PlayerCatalog::Current().FindMap(d.mapReward))
            // The reward would unlock a map the shop cannot show or apply.
            errors.push_back(file + ": " + path + ".mapReward: " + ToString(d.mapReward) +
                             " has no row in the map table");
    }
    // A map the level does not unlock is won in a challenge: one must grant it.
    for (const MapInfo& row : PlayerCatalog::Current().listMapItems) {
        // A positive levelToUnlock means that the map is reached by playing, so no challenge has
        // to grant it.
        if (row.levelToUnlock > 0) continue;
        const bool granted =
            std::any_of(g->levelChallengeDatas.begin(), g->levelChallengeDatas.end(),
                        [&](const LevelChallengeData& d) { return d.mapReward == row.map; });
        if (!granted)
            errors.push_back(file + ": levelChallengeDatas: no challenge grants the map " +
                             ToString(row.map) + " (\"" + row.name + "\")");
    }
    if (g->levelDatas.empty()) errors.push_back(file + ": levelDatas: no level");
    if (g->levelBonusDatas.empty()) errors.push_back(file + ": levelBonusDatas: no level");
    if (g->levelChallengeDatas.empty()) errors.push_back(file + ": levelChallengeDatas: no level");
    // The boss rules measure every boss level by the player army authored for it.
    for (const auto& b : g->newListLevelBoss)
        if (!g->GetPlayerQuan(b.level))
            errors.push_back(file + ": listPlayerQuanID: boss level " + std::to_string(b.level) +
                             " has no entry");
    for (size_t i = 0; i < g->listPlayerQuanID.size(); ++i)
        if (g->listPlayerQuanID[i].quanIDs.empty())
            errors.push_back(file + ": listPlayerQuanID[" + std::to_string(i) + "].quanIDs: empty");
    return errors;
}

const LevelData* GridCreator::GetLevelData(int mapId) const {
    return FindLevel(levelDatas, mapId);
}
const LevelData* GridCreator::GetRandomLevelData() const {
    return RandomOf(levelDatas);
}
// Gives a record for any level number, also past the last authored one, and returns null only when
// there are no levels. An exact match wins; otherwise a record of the same kind, boss or normal,
// is reused from the end of the list.
const LevelData* GridCreator::LevelDataFor(int lv) const {
    if (const LevelData* d = GetLevelData(lv)) return d;
    if (levelDatas.empty()) return nullptr;
    const bool boss = IsBossLevelNumber(lv);
    std::vector<const LevelData*> pool;
    // Walks backwards so that the latest records are reused, and stops at kFallbackRecords
    // matches.
    for (auto it = levelDatas.rbegin();
         it != levelDatas.rend() && static_cast<int>(pool.size()) < kFallbackRecords; ++it)
        if (IsBossLevelNumber(it->level) == boss) pool.push_back(&*it);
    // No record of the wanted kind exists, so the last level stands in, even though its kind
    // differs.
    if (pool.empty()) return &levelDatas.back();
    // Oldest first, so consecutive levels walk forward through the pool.
    std::reverse(pool.begin(), pool.end());
    const auto n = static_cast<long long>(pool.size());
    // Boss levels lie five apart, so their raw number would hit the same entry of a five-record
    // pool each time: 104, 109 and 114 all leave 4. Dividing gives 21, 22 and 23, hence indices 1,
    // 2 and 3. The addition is done in long long, so the largest int does not overflow.
    const long long step = boss ? (static_cast<long long>(lv) + 1) / 5 : lv;
    // In C++ the remainder of a negative number is negative; adding n and reducing again keeps the
    // index in range. With n = 3, a step of -1 gives -1, then 2.
    return pool[static_cast<size_t>(((step % n) + n) % n)];
}
const LevelBonusData* GridCreator::GetLevelBonusData(int lv) const {
    return FindLevel(levelBonusDatas, lv);
}
const LevelBonusData* GridCreator::GetRandomLevelBonusData() const {
    return RandomOf(levelBonusDatas);
}
const LevelChallengeData* GridCreator::GetLevelChallengeData(int lv) const {
    return FindLevel(levelChallengeDatas, lv);
}
const LevelChallengeData* GridCreator::GetRandomLevelChallengeData() const {
    return RandomOf(levelChallengeDatas);
}
// Null means that no player army was authored for this level, which CheckContent reports for boss
// levels.
const LevelPlayerQuan* GridCreator::GetPlayerQuan(int lv) const {
    return FindLevel(listPlayerQuanID, lv);
}
// True only for boss levels that have a record in levelDatas, because it searches the list made by
// Build and does not test the number itself.
bool GridCreator::IsBossLevel(int lv) const {
    return FindLevel(newListLevelBoss, lv) != nullptr;
}

}  // namespace mf

namespace mf {

// The flag lives in the preferences under a key such as BossLevel9. Reader and writer must build
// the same key, and changing its text would make progress that is already stored read as not done.
// An absent key counts as 0.
bool GridCreator::GetLevelBossComplete(int lv) {
    return Prefs::main().GetInt("BossLevel" + std::to_string(lv), 0) == 1;
}
void GridCreator::SetLevelBossComplete(int lv) {
    Prefs::main().SetInt("BossLevel" + std::to_string(lv), 1);
}
bool GridCreator::GetUserClaimChallengeReward(int lv) {
    return Prefs::main().GetInt("ChallengeLevel" + std::to_string(lv), 0) == 1;
}
// Uses its own key prefix, so challenge 9 and boss level 9 do not share a flag. Setting it again
// changes nothing.
void GridCreator::SetUserClaimChallengeReward(int lv) {
    Prefs::main().SetInt("ChallengeLevel" + std::to_string(lv), 1);
}

}  // namespace mf
