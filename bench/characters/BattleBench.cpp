// Costs of the battle: one frame of a full board (15 against 15 with projectiles in flight) and
// whole simulated battles (simulated seconds per wall second).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/BattleSimulator.h"
#include "characters/BattleMatch.h"
#include "characters/BattleWorld.h"
#include "characters/CharacterTemplates.h"
#include "characters/MainCharacter.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"

namespace mf {
namespace {

using Rows = ItemID[3][5];

// Melee in front, ranged behind, tiers mixed.
const Rows kMixed = {
    {ItemID::Danh_Gan_3, ItemID::Danh_Gan_2, ItemID::Danh_Gan_4, ItemID::Danh_Gan_2,
     ItemID::Danh_Gan_3},
    {ItemID::Danh_Gan_2, ItemID::Danh_Xa_3, ItemID::Danh_Gan_3, ItemID::Danh_Xa_2,
     ItemID::Danh_Gan_2},
    {ItemID::Danh_Xa_2, ItemID::Danh_Xa_4, ItemID::Danh_Xa_3, ItemID::Danh_Xa_2, ItemID::Danh_Xa_3},
};
// The heaviest fire: the letter shooters (rockets, fans of three, piercing shots, lasers)
// behind a melee front.
const Rows kLetters = {
    {ItemID::Danh_Gan_3, ItemID::Danh_Gan_2, ItemID::Danh_Gan_4, ItemID::Danh_Gan_2,
     ItemID::Danh_Gan_3},
    {ItemID::I, ItemID::J, ItemID::W, ItemID::V, ItemID::L},
    {ItemID::J, ItemID::W, ItemID::I, ItemID::J, ItemID::W},
};

// Every cell of both halves taken, the same rows on each side.
void FillBoard(BattleWorld& world, const Rows& rows) {
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 5; ++x) {
            CharacterTemplates::Spawn(world, rows[r][x], CharacterSide::Enemy,
                                      CharacterTemplates::CellToWorld(x, 3 + r));
            CharacterTemplates::Spawn(world, rows[r][x], CharacterSide::Player,
                                      CharacterTemplates::CellToWorld(x, 2 - r));
        }
    // Nobody dies: the board stays full for as long as the benchmark runs.
    for (MainCharacter* c : world.Characters()) c->SetHp(1 << 30);
}

// One fixed 1/60 s step of a full board in the thick of the fight.
void BM_FullBoardStep(benchmark::State& state) {
    CollectionUtil::Seed(3);
    BattleWorld world;
    BattleWorld::SetCurrent(&world);
    FillBoard(world, state.range(0) == 0 ? kMixed : kLetters);
    BattleMatch match(world);
    match.timeLimit = 1e9f;
    match.Start(false);
    for (int i = 0; i < 600; ++i) world.Step();  // melee engaged, shots in the air
    std::size_t projectiles = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        world.Step();
        projectiles += world.LiveProjectileCount();
        ++steps;
    }
    state.counters["characters"] = static_cast<double>(world.Characters().size());
    state.counters["projectiles_in_flight"] =
        static_cast<double>(projectiles) / static_cast<double>(steps ? steps : 1);
    world.Clear();
    BattleWorld::SetCurrent(nullptr);
    GameEvent::ClearDelegates();
}
BENCHMARK(BM_FullBoardStep)
    ->ArgName("letters")
    ->Arg(0)
    ->Arg(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Whole battles of a mid-game level as `mergefront sim` runs them.
void BM_SimulatedBattle(benchmark::State& state) {
    SimConfig config;
    std::vector<SimUnit> bonus;
    std::string error;
    if (!BattleSimulator::LevelFormation(SimLevelKind::Normal, 12, config.enemies, bonus, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    config.army = *BattleSimulator::ParseArmy(
        "Danh_Gan_4@2,2;Danh_Gan_3@1,2;Danh_Gan_3@3,2;Danh_Gan_2@0,2;Danh_Xa_4@2,0;Danh_Xa_3@1,0;"
        "Danh_Xa_3@3,0;Danh_Xa_2@0,0",
        error);
    config.level = 12;
    config.skills = {{ItemID::CAB, 25}, {ItemID::ICE, 10}};
    double simulated = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        config.seed = seed++;
        SimResult r = BattleSimulator::Run(config);
        simulated += static_cast<double>(r.frames) / 60.0;
    }
    state.counters["simulated_s_per_wall_s"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedBattle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mf
