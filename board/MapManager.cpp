/*
 * Builds the board of a normal, bonus or challenge level, either filled for play or with just its
 * formation for editing. Each call generates a new stage through GridCreator, stamps it with the
 * requested level and then hands it the record, if there is one. The play path may fall back on
 * another level's record, while the editing path takes only what the lookup for that level returns
 * and otherwise loads no formation.
 */
#include "board/MapManager.h"

#include "board/GridCreator.h"
#include "engine/Log.h"

namespace mf {

namespace {
template <class Data>
const Data* OrRandom(const Data* d, const Data* random, int level) {
    // Both lookups run before this call, so a random record is fetched even when the level has its
    // own. If both are null the result is null without a warning, and the caller spawns nothing on
    // the stage.
    if (d) return d;
    if (random) Log::Warn("Level {} has no data; playing level {}", level, random->level);
    return random;
}
}  // namespace

LevelStage* MapManager::Spawn(int level, BoardUnits& units) {
    auto& g = GridCreator::Instance();
    const LevelData* data = g.LevelDataFor(level);
    // The lookup can answer with another level's record, so the record's own number shows whether
    // a substitute is in use.
    if (data && data->level != level)
        Log::Warn("Level {} has no data; playing level {}", level, data->level);
    LevelStage* stage = g.GenerateLevelStage(ItemID::Slot_0, units);
    // The requested number is kept even with a substitute: asked for 40 and given the record of
    // 12, the stage is stamped 40.
    stage->level = level;
    if (data) stage->SpawnEnemyData(*data);
    return stage;
}

LevelBonusStage* MapManager::SpawnLevelBonus(int level, BoardUnits& units) {
    auto& g = GridCreator::Instance();
    const LevelBonusData* data =
        OrRandom(g.GetLevelBonusData(level), g.GetRandomLevelBonusData(), level);
    LevelBonusStage* stage = g.GenerateLevelBonusStage(ItemID::Slot_0, units);
    stage->level = level;
    if (data) stage->SpawnDoiHinh(*data);
    return stage;
}

LevelChallengeStage* MapManager::SpawnLevelChallenge(int level, BoardUnits& units) {
    auto& g = GridCreator::Instance();
    const LevelChallengeData* data =
        OrRandom(g.GetLevelChallengeData(level), g.GetRandomLevelChallengeData(), level);
    LevelChallengeStage* stage = g.GenerateLevelChallengeStage(ItemID::Slot_0, units);
    stage->level = level;
    if (data) stage->SpawnDoiHinhData(*data);
    return stage;
}

LevelStage* MapManager::Load(int mapId, BoardUnits& units) {
    auto& g = GridCreator::Instance();
    LevelStage* stage = g.GenerateLevelStage(ItemID::Slot_0, units);
    stage->level = mapId;
    if (const LevelData* d = g.GetLevelData(mapId)) stage->LoadDoiHinh(d->doiHinh);
    return stage;
}

LevelBonusStage* MapManager::LoadLevelBonus(int level, BoardUnits& units) {
    auto& g = GridCreator::Instance();
    LevelBonusStage* stage = g.GenerateLevelBonusStage(ItemID::Slot_0, units);
    stage->level = level;
    if (const LevelBonusData* d = g.GetLevelBonusData(level))
        stage->LoadDoiHinhLevelBonus(d->levelBonusDoiHinh);
    return stage;
}

LevelChallengeStage* MapManager::LoadLevelChallenge(int level, BoardUnits& units) {
    auto& g = GridCreator::Instance();
    LevelChallengeStage* stage = g.GenerateLevelChallengeStage(ItemID::Slot_0, units);
    stage->level = level;
    if (const LevelChallengeData* d = g.GetLevelChallengeData(level))
        stage->LoadDoiHinh(d->levelChallengeDoiHinh);
    return stage;
}

}  // namespace mf
