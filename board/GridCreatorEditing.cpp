// The authoring operations of the board data: show, step through, clear and save the levels of
// each kind on a stage, and write the level lists back out.

#include <algorithm>

#include <nlohmann/json.hpp>

#include "board/GridCreator.h"
#include "board/LevelBonusStage.h"
#include "board/LevelChallengeStage.h"
#include "board/LevelStage.h"
#include "engine/Log.h"

namespace mf {

namespace {

const char* StageName(GridCreator::LevelKind kind) {
    switch (kind) {
        case GridCreator::LevelKind::Normal:
            return "LevelStage";
        case GridCreator::LevelKind::Bonus:
            return "LevelBonusStage";
        case GridCreator::LevelKind::Challenge:
            return "LevelChallengeStage";
    }
    return "stage";
}

// Returns the first record with this level number, or null. The pointer goes into the list itself,
// so adding to or sorting the list makes it stale.
template <class T>
T* FindRecord(std::vector<T>& list, int lv) {
    for (auto& r : list)
        if (r.level == lv) return &r;
    return nullptr;
}

// Gives the save operations a record to write into, appending one if needed. The reference must be
// used before the next insertion or sort.
template <class T>
T& RecordFor(std::vector<T>& list, int lv) {
    if (T* r = FindRecord(list, lv)) return *r;
    list.push_back(T{});
    list.back().level = lv;
    return list.back();
}

nlohmann::json Cells(const std::vector<ItemID>& ids, const std::vector<int2>& slots) {
    nlohmann::json f;
    // Both keys start as explicit arrays, so an empty formation is written as [] and not null. The
    // lists are written separately, so unequal lengths stay unequal.
    f["quanIDs"] = nlohmann::json::array();
    for (ItemID id : ids) f["quanIDs"].push_back(ToString(id));
    f["quanSlots"] = nlohmann::json::array();
    for (const int2& c : slots) f["quanSlots"].push_back({c.x, c.y});
    return f;
}

}  // namespace

// Generating replaces any earlier stage of the kind, then the new one takes the current level
// number. No formation is placed; that is EditShow's part.
void GridCreator::EditCreateStage(LevelKind kind, BoardUnits& units) {
    switch (kind) {
        case LevelKind::Normal:
            GenerateLevelStage(slotTemplate, units)->level = level;
            break;
        case LevelKind::Bonus:
            GenerateLevelBonusStage(slotTemplate, units)->level = bonusLevel;
            break;
        case LevelKind::Challenge:
            GenerateLevelChallengeStage(slotTemplate, units)->level = levelChallenge;
            break;
    }
}

// A true result also means the stage exists, which EditShow relies on. A missing stage breaks out
// to the shared error below.
bool GridCreator::EditClear(LevelKind kind) {
    switch (kind) {
        case LevelKind::Normal:
            if (!levelStage_) break;
            levelStage_->ClearUnits();
            return true;
        case LevelKind::Bonus:
            if (!levelBonusStage_) break;
            levelBonusStage_->ClearUnits();
            return true;
        case LevelKind::Challenge:
            if (!levelChallengeStage_) break;
            levelChallengeStage_->ClearUnits();
            return true;
    }
    Log::Error("Khong co {} trong scene", StageName(kind));
    return false;
}

bool GridCreator::EditShow(LevelKind kind) {
    // Clearing first keeps the old units from mixing with the new formation, and its success is
    // what makes the stage dereferences below valid.
    if (!EditClear(kind)) return false;
    switch (kind) {
        case LevelKind::Normal:
            levelStage_->level = level;
            // A level without a record leaves the board empty and still counts as shown, so
            // EditStep can move onto a number that has not been authored yet.
            if (const LevelData* d = GetLevelData(level)) levelStage_->LoadDoiHinh(d->doiHinh);
            break;
        case LevelKind::Bonus:
            levelBonusStage_->level = bonusLevel;
            if (const LevelBonusData* d = GetLevelBonusData(bonusLevel))
                levelBonusStage_->LoadDoiHinhLevelBonus(d->levelBonusDoiHinh);
            break;
        case LevelKind::Challenge:
            levelChallengeStage_->level = levelChallenge;
            if (const LevelChallengeData* d = GetLevelChallengeData(levelChallenge))
                levelChallengeStage_->LoadDoiHinh(d->levelChallengeDoiHinh);
            break;
    }
    return true;
}

bool GridCreator::EditStep(LevelKind kind, int delta) {
    // A reference to the member itself, because EditShow reads the member: it has to change before
    // that call and is put back when there is no stage.
    int& n = kind == LevelKind::Normal  ? level
             : kind == LevelKind::Bonus ? bonusLevel
                                        : levelChallenge;
    const int before = n;
    // Stops at 0 and has no upper limit: at level 0 a delta of -1 gives max(0, -1) = 0 and shows
    // level 0 again.
    n = std::max(0, n + delta);
    if (EditShow(kind)) return true;
    n = before;
    return false;
}

bool GridCreator::EditSave(LevelKind kind) {
    switch (kind) {
        case LevelKind::Normal:
            if (!levelStage_) break;
            levelStage_->level = level;
            levelStage_->SaveData(RecordFor(levelDatas, level));
            // Runs after SaveData, since sorting moves records under the reference from RecordFor.
            // With levels 0, 1, 3 a new level 2 is appended last and ends up third. Stability
            // keeps records with equal numbers in order, so FindRecord still meets the same one
            // first.
            std::stable_sort(
                levelDatas.begin(), levelDatas.end(),
                [](const LevelData& a, const LevelData& b) { return a.level < b.level; });
            Build();  // the boss list follows the normal levels
            return true;
        case LevelKind::Bonus:
            if (!levelBonusStage_) break;
            levelBonusStage_->level = bonusLevel;
            levelBonusStage_->SaveData(RecordFor(levelBonusDatas, bonusLevel));
            return true;
        case LevelKind::Challenge:
            if (!levelChallengeStage_) break;
            levelChallengeStage_->level = levelChallenge;
            // Rewrites the number and the enemy formation only: the rewards of an existing record
            // survive, and a new one has 0 gold and None for the other two.
            levelChallengeStage_->SaveData(RecordFor(levelChallengeDatas, levelChallenge));
            return true;
    }
    Log::Error("Khong co {} trong scene", StageName(kind));
    return false;
}

// Writes the slot template and the four record lists. Merge chains, unit values and the boss list
// are left out, as Build derives them.
nlohmann::json GridCreator::LevelsToJson() const {
    nlohmann::json j;
    j["slotTemplate"] = ToString(slotTemplate);
    j["levelDatas"] = nlohmann::json::array();
    for (const auto& d : levelDatas)
        j["levelDatas"].push_back(
            {{"level", d.level}, {"doiHinh", Cells(d.doiHinh.quanIDs, d.doiHinh.quanSlots)}});
    j["levelBonusDatas"] = nlohmann::json::array();
    for (const auto& d : levelBonusDatas)
        j["levelBonusDatas"].push_back(
            {{"level", d.level},
             {"isLevelBoss", d.isLevelBoss},
             {"levelBonusDoiHinh",
              Cells(d.levelBonusDoiHinh.quanIDs, d.levelBonusDoiHinh.quanSlots)}});
    j["levelChallengeDatas"] = nlohmann::json::array();
    for (const auto& d : levelChallengeDatas)
        j["levelChallengeDatas"].push_back(
            {{"level", d.level},
             {"levelChallengeDoiHinh",
              Cells(d.levelChallengeDoiHinh.quanIDs, d.levelChallengeDoiHinh.quanSlots)},
             {"goldReward", d.goldReward},
             {"heroReward", ToString(d.heroReward)},
             {"mapReward", ToString(d.mapReward)}});
    j["listPlayerQuanID"] = nlohmann::json::array();
    for (const auto& q : listPlayerQuanID) {
        nlohmann::json ids = nlohmann::json::array();
        for (ItemID id : q.quanIDs) ids.push_back(ToString(id));
        j["listPlayerQuanID"].push_back({{"level", q.level}, {"quanIDs", ids}});
    }
    return j;
}

}  // namespace mf
