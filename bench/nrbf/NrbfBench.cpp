// Encode and decode of a player-sized record: a root class with ~20 objects in a list, an
// enum-keyed dictionary of ~40 counters, enum and int lists and an inline struct list.
#include <benchmark/benchmark.h>

#include "nrbf/DotNet.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using namespace mf::nrbf;
using P = PrimitiveType;
using Members = std::vector<std::pair<std::string, TypeRef>>;

const std::string kLib = "Bench, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// Fills g with the same record on every call. It clears g first, so one graph can be reused across
// iterations without growing.
void buildRecord(Graph& g) {
    g.clear();
    DotNet d(g);
    TypeRef id = TypeRef::enumType("ItemKind", kLib);
    TypeRef i32 = TypeRef::of(P::Int32);
    TypeRef boolean = TypeRef::of(P::Boolean);
    TypeRef hero = TypeRef::classType("Hero", kLib);
    TypeRef cell = TypeRef::structType("Cell", kLib);
    // Names and types only; the values given to d.object below are matched by position, so both
    // lists must keep the same order and length.
    Members heroMembers = {
        {"id", id},           {"unlocked", boolean}, {"videoUnlock", i32},      {"level", i32},
        {"curMaxLevel", i32}, {"upStarCount", i32},  {"enemyLevelUpCount", i32}};
    std::vector<Value> heroes;
    for (int i = 0; i < 20; ++i) {
        // For i = 5 this gives id 205, unlocked false, videoUnlock 5, level 6, curMaxLevel 10,
        // upStarCount 2 and enemyLevelUpCount 0.
        heroes.push_back(d.object(
            hero, heroMembers,
            {d.enumValue(id, 200 + i), Value::boolean(i % 3 == 0), Value::int32(i),
             Value::int32(i + 1), Value::int32(10), Value::int32(i / 2), Value::int32(0)}));
    }
    std::vector<std::pair<Value, Value>> counters;
    for (int i = 0; i < 40; ++i) {
        counters.emplace_back(d.enumValue(id, i), Value::int32(i * 37));
    }
    std::vector<Value> units, cells;
    for (int i = 0; i < 15; ++i) {
        // The ids run from 500 to 509 and the last five units repeat the first five, while the
        // cells cover a grid 5 wide and 3 high: i = 7 lands on (2, 1).
        units.push_back(d.enumValue(id, 500 + i % 10));
        cells.push_back(d.object(cell, Members{{"x", i32}, {"y", i32}},
                                 {Value::int32(i % 5), Value::int32(i / 5)}));
    }
    // Handed to d.list for the struct list alone. In .NET a struct slot cannot be null, so an
    // unset one holds zeroed members.
    Value zeroCell =
        d.object(cell, Members{{"x", i32}, {"y", i32}}, {Value::int32(0), Value::int32(0)});
    // Again members and values pair up by position. The vectors are moved in, so they must not be
    // used after this.
    g.root = d.object(TypeRef::classType("Record", kLib),
                      Members{{"items", DotNet::dictionaryType(id, i32)},
                              {"heroes", DotNet::listType(hero)},
                              {"units", DotNet::listType(id)},
                              {"cells", DotNet::listType(cell)},
                              {"completed", DotNet::listType(i32)},
                              {"map", i32},
                              {"tutCompleted", boolean}},
                      {d.dictionary(id, i32, std::move(counters)), d.list(hero, std::move(heroes)),
                       d.list(id, std::move(units)), d.list(cell, std::move(cells), zeroCell),
                       d.list(i32, {Value::int32(1), Value::int32(2), Value::int32(3)}),
                       Value::int32(12), Value::boolean(true)});
}

// The graph is built before the loop, so only the write is timed; out and the writer are reused
// from one iteration to the next.
void BM_NrbfEncode(benchmark::State& state) {
    Graph g;
    buildRecord(g);
    std::vector<std::uint8_t> out;
    Writer w;
    for (auto _ : state) {
        w.write(g, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration writes the same graph, so the size of the last output stands for all of them.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_NrbfEncode);

void BM_NrbfDecode(benchmark::State& state) {
    Graph g;
    buildRecord(g);
    // Encoded once up front, so the loop times reading alone, into a graph that is reused.
    std::vector<std::uint8_t> bytes = Writer().write(g);
    Graph back;
    Reader r;
    for (auto _ : state) {
        r.read(bytes, back);
        benchmark::DoNotOptimize(back.root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfDecode);

// What a save does: build the graph from the record, then encode it.
void BM_NrbfBuildAndEncode(benchmark::State& state) {
    // Graph, buffer and writer live outside the loop, so their construction is not timed, but
    // buildRecord's clearing and refilling of the graph is.
    Graph g;
    std::vector<std::uint8_t> out;
    Writer w;
    for (auto _ : state) {
        buildRecord(g);
        w.write(g, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_NrbfBuildAndEncode);

}  // namespace
