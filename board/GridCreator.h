#pragma once

// The board data: the board's size, the slot template, the merge chains and unit values, and
// every authored level (normal, boss, bonus, challenge). One instance lives for the whole run,
// loaded on first use from "Managers/GridCreator".

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "board/LevelRecords.h"
#include "core/ItemID.h"

namespace mf {

class BoardUnits;
class LevelStage;
class LevelBonusStage;
class LevelChallengeStage;

struct GridItemValue {
    ItemID id = ItemID::None;
    int value = 0;
};

class GridCreator {
public:
    static constexpr const char* kContentKey = "Managers/GridCreator";

    // The loaded board data; a file that cannot be read logs its errors and leaves the levels
    // that could be read (possibly none).
    static GridCreator& Instance();
    // Replaces the instance (tests, or a second content folder); null drops it so the next
    // Instance() loads again.
    static void SetInstance(std::unique_ptr<GridCreator> instance);

    // Reads the board data from JSON; every problem is appended to errors as
    // "<file>: <path>: <reason>". Builds the derived lists at the end.
    static std::unique_ptr<GridCreator> FromJson(const nlohmann::json& j, const std::string& file,
                                                 std::vector<std::string>& errors);
    static std::unique_ptr<GridCreator> LoadFile(const std::string& path,
                                                 std::vector<std::string>& errors);

    // Every problem of the board data file for --check-content: the load errors, the
    // "Sai ..." checks, cells off their half, and boss levels without a player army.
    static std::vector<std::string> CheckContent(const std::string& assetsDir);

    int Width() const { return _Width; }
    int Height() const { return _Height; }

    // Derives the merge chains and unit values from the unit definitions, the boss list from
    // levelDatas, hands the chains to ItemType and logs the "Sai ..." checks.
    void Build();
    // The "Sai ..." messages of the authored levels (bonus and normal), in that order.
    std::vector<std::string> Validate() const;

    const LevelData* GetLevelData(int mapId) const;
    const LevelData* GetRandomLevelData() const;
    // The record a normal level plays: its own, or for a level past the authored ones one of
    // the last authored records of the same kind (boss or not), chosen by the level number so
    // that the progress strip and the match agree on it and every fifth level stays a boss.
    // None only when there is no record at all.
    const LevelData* LevelDataFor(int level) const;
    // Whether a level number is a boss level ((level + 1) mod 5 = 0: 4, 9, 14 ...).
    static bool IsBossLevelNumber(int level) { return level >= 0 && (level + 1) % 5 == 0; }
    // How many of the last authored records of a kind a level past them cycles through.
    static constexpr int kFallbackRecords = 10;
    const LevelBonusData* GetLevelBonusData(int level) const;
    const LevelBonusData* GetRandomLevelBonusData() const;
    const LevelChallengeData* GetLevelChallengeData(int level) const;
    const LevelChallengeData* GetRandomLevelChallengeData() const;
    // The player army authored for a boss level, or none.
    const LevelPlayerQuan* GetPlayerQuan(int level) const;
    bool IsBossLevel(int level) const;

    // Preference-store flags: the bonus level offered at a level was shown; the reward of a
    // challenge level was claimed.
    static bool GetLevelBossComplete(int level);
    static void SetLevelBossComplete(int level);
    static bool GetUserClaimChallengeReward(int level);
    static void SetUserClaimChallengeReward(int level);

    // Fresh stages of each kind with a generated grid (any earlier stage of that kind goes).
    LevelStage* GenerateLevelStage(ItemID slotID, BoardUnits& units);
    LevelBonusStage* GenerateLevelBonusStage(ItemID slotID, BoardUnits& units);
    LevelChallengeStage* GenerateLevelChallengeStage(ItemID slotID, BoardUnits& units);
    // The stages that exist now (none of a kind that was never made or was destroyed).
    LevelStage* levelStage() const { return levelStage_.get(); }
    LevelBonusStage* levelBonusStage() const { return levelBonusStage_.get(); }
    LevelChallengeStage* levelChallengeStage() const { return levelChallengeStage_.get(); }
    // Destroys every stage (the battle scene's exit).
    void DestroyStages();

    // Authoring levels (never in the game's own flow). Each works on the stage of its kind and
    // the level number of that kind (level, bonusLevel, levelChallenge); without a stage of the
    // kind it logs that there is none and returns false.
    enum class LevelKind { Normal, Bonus, Challenge };
    // A fresh empty stage of the kind.
    void EditCreateStage(LevelKind kind, BoardUnits& units);
    // Clears the stage and puts the level's formation on it (nothing when it has no record).
    bool EditShow(LevelKind kind);
    // Steps the level number by delta (down with -1, up with 1) and shows that level.
    bool EditStep(LevelKind kind, int delta);
    // Removes every unit from the stage.
    bool EditClear(LevelKind kind);
    // Writes the stage's units into the level's record (a new record when there is none).
    bool EditSave(LevelKind kind);
    // The level lists as the board data file holds them.
    nlohmann::json LevelsToJson() const;

    GridCreator();
    ~GridCreator();
    GridCreator(const GridCreator&) = delete;
    GridCreator& operator=(const GridCreator&) = delete;

    // The size of the slot template's cell art.
    float cellWidth = 1.75f;
    float cellHeight = 1.75f;

    ItemID slotTemplate = ItemID::Slot_0;
    std::vector<ItemID> meelesMergeOrder;
    std::vector<ItemID> rangesMergeOrder;
    std::vector<ItemID> bosses;
    std::vector<GridItemValue> goldMerge;

    std::vector<LevelData> levelDatas;
    std::vector<LevelBonusData> levelBonusDatas;
    std::vector<LevelChallengeData> levelChallengeDatas;
    std::vector<LevelPlayerQuan> listPlayerQuanID;
    std::vector<LevelData> newListLevelBoss;

    // The level shown by the editing operations.
    int level = 0;
    int bonusLevel = 0;
    int levelChallenge = 0;

private:
    static constexpr int _Width = 5;
    static constexpr int _Height = 6;

    bool IsChainUnit(ItemID id) const;

    std::unique_ptr<LevelStage> levelStage_;
    std::unique_ptr<LevelBonusStage> levelBonusStage_;
    std::unique_ptr<LevelChallengeStage> levelChallengeStage_;
};

}  // namespace mf
