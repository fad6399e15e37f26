// Emission and kill of a pooled object (goal: at most 200 ns, no heap allocation once warm) and
// raising a game event with 100 listeners (goal: at most 2 us).

#include <benchmark/benchmark.h>

#include "bench/core/AllocCounter.h"
#include "core/ContentPoolable.h"
#include "core/CoreComponents.h"
#include "core/Event.h"
#include "core/ILiveContentPoolable.h"
#include "core/Item.h"
#include "engine/ComponentRegistry.h"
#include "engine/JsonReader.h"
#include "engine/Scene.h"

namespace mf {
namespace {

void BM_EmitKillPooled(benchmark::State& state) {
    RegisterCoreComponents(ComponentRegistry::global());
    ILiveContentPoolable::InitAll();
    {
        Scene scene("bench");
        auto* registry = scene.CreateGameObject("Registry")->AddComponent<ContentPoolable>();
        registry->AddTemplates(JsonReader::Parse(
            R"({"templates": [{"name": "Arrow", "components": [{"type": "Item", "id": "Arrow",
                "isQuery": true, "queryIndexs": ["AllEnemy"]}]}]})",
            "bench.json"));
        registry->Initialize();
        // Warm: the pool, the live list and the query list have their storage.
        for (int i = 0; i < 4; ++i) ContentPoolable::Emit(ItemID::Arrow)->Kill();

        const std::uint64_t before = bench::AllocationCount();
        for (auto _ : state) {
            Item* item = ContentPoolable::Emit(ItemID::Arrow);
            benchmark::DoNotOptimize(item);
            item->Kill();
        }
        state.counters["allocs/iter"] =
            benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                               static_cast<double>(state.iterations()));
        ILiveContentPoolable::KillEverything();
    }
}
BENCHMARK(BM_EmitKillPooled);

void BM_RaiseEvent100Listeners(benchmark::State& state) {
    Event<int, int> event;
    int keys[100];
    long sum = 0;
    for (int& k : keys) event.AddListener(&k, [&sum](int a, int b) { sum += a + b; });
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        event.Invoke(1, 2);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaiseEvent100Listeners);

}  // namespace
}  // namespace mf
