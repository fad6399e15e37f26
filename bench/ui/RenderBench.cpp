// Costs of drawing: one battle frame (a full board in the thick of the fight, with the board's
// cells and the battle HUD's caption and progress strip) recorded and rasterised by SDL's
// software renderer at 540 x 960, the recording alone, and synthesising every authored sound
// (the windowed start-up pays it once).
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "characters/BattleMatch.h"
#include "characters/BattleWorld.h"
#include "characters/CharacterDataFixedContext.h"
#include "characters/CharacterHpBar.h"
#include "characters/CharacterTemplates.h"
#include "characters/DmgItem.h"
#include "characters/FxItemPool.h"
#include "characters/MainCharacter.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"
#include "engine/AssetLoader.h"
#include "engine/audio/SoundSynth.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/ScreenLayout.h"
#include "ui/BattleArt.h"
#include "ui/UiArt.h"

#include "backends/web/GlyphCache.h"
#include "backends/web/WebCanvas.h"

#ifdef MF_HAVE_SDL
#include "backends/sdl2/SdlOffscreen.h"
#endif

namespace mf {
namespace {

void FillBoard(BattleWorld& world, int rowsPerSide) {
    const ItemID rows[3][5] = {
        {ItemID::Danh_Gan_3, ItemID::Danh_Gan_2, ItemID::Danh_Gan_4, ItemID::Danh_Gan_2,
         ItemID::Danh_Gan_3},
        {ItemID::Danh_Gan_2, ItemID::Danh_Xa_3, ItemID::Danh_Gan_3, ItemID::Danh_Xa_2,
         ItemID::Danh_Gan_2},
        {ItemID::Danh_Xa_2, ItemID::Danh_Xa_4, ItemID::Danh_Xa_3, ItemID::Danh_Xa_2,
         ItemID::Danh_Xa_3},
    };
    for (int r = 0; r < rowsPerSide; ++r)
        for (int x = 0; x < 5; ++x) {
            CharacterTemplates::Spawn(world, rows[r][x], CharacterSide::Enemy,
                                      CharacterTemplates::CellToWorld(x, 3 + r));
            CharacterTemplates::Spawn(world, rows[r][x], CharacterSide::Player,
                                      CharacterTemplates::CellToWorld(x, 2 - r));
        }
    for (MainCharacter* c : world.Characters()) c->SetHp(1 << 30);
}

// What the battle scene adds around the characters: the board's 30 cells and the HUD's top row.
void DrawBoardAndHud(DrawList& l, float canvasW) {
    l.SetSpace(DrawSpace::World);
    l.SetLayer(10, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 5; ++x)
            BattleArt::DrawCell(l, {-0.2f + 1.75f * float(x), -0.5f + 1.75f * float(y)}, 1.61f,
                                1.61f, y < 3);
    l.SetSpace(DrawSpace::Screen);
    l.SetLayer(0, 0);
    l.RoundRect(15, 15, 145, 56, 28, Color(0, 0, 0, 0.45f));
    UiArt::Coin(l, {44, 43}, 22);
    l.Text({110, 43}, 30, "512", HexColor(0xFFD23F), TextAlign::Center, true, true);
    l.RoundRect(canvasW / 2 - 100, 15, 200, 56, 28, Color(0, 0, 0, 0.45f));
    l.Text({canvasW / 2, 43}, 32, "LEVEL 13", Color(1, 1, 1, 1), TextAlign::Center, true, true);
    for (int k = 0; k < 7; ++k)
        l.Circle({canvasW / 2 - 126 + 42 * float(k), 128}, 16, HexColor(0x5C6B8A));
}

struct Battle {
    // The effects, health bars and hits' numbers, bound as the battle scene's host binds them.
    FxItemPool effects;
    CharacterHpBarPool hpBars;
    DmgItemPool numbers;
    BattleWorld world;
    BattleMatch match{world};
    explicit Battle(int rowsPerSide = 3) {
        world.effects = &effects;
        world.hpBars = &hpBars;
        world.onDamageNumber = [this](MainCharacter* hit, int shown) {
            numbers.Emit()->Show(hit, shown, hit->hitDirection, false, false);
        };
        CharacterDataContext::Install(std::make_shared<CharacterDataFixedContext>());
        CollectionUtil::Seed(3);
        BattleWorld::SetCurrent(&world);
        FillBoard(world, rowsPerSide);
        match.timeLimit = 1e9f;
        match.Start(false);
        for (int i = 0; i < 600; ++i) Step();  // melee engaged, shots in the air
    }
    void Step() {
        world.Step();
        effects.Update(world.deltaTime);
        numbers.Update(world.deltaTime);
    }
    ~Battle() {
        world.Clear();
        BattleWorld::SetCurrent(nullptr);
        BattleArt::Instance().Reset();
        GameEvent::ClearDelegates();
        CharacterDataContext::Install(nullptr);
    }
};

void Record(DrawList& list, const Battle& battle) {
    list.Clear();
    BattleArt::Instance().Draw(list, 1.0f / 60.0f, battle.effects, battle.hpBars, battle.numbers);
    DrawBoardAndHud(list, 540);
}

void BM_BattleFrameRecord(benchmark::State& state) {
    Battle battle;
    DrawList list;
    for (auto _ : state) {
        battle.Step();
        Record(list, battle);
        benchmark::DoNotOptimize(list.ItemCount());
    }
    state.counters["items"] = double(list.ItemCount());
}
BENCHMARK(BM_BattleFrameRecord)->Unit(benchmark::kMillisecond);

#ifdef MF_HAVE_SDL
// One frame as a screenshot or the software fallback draws it: record, tessellate, rasterise.
// The argument: rows of units a side (3: every cell of the board taken, 30 characters).
void BM_BattleFrameSoftware540x960(benchmark::State& state) {
    Battle battle(int(state.range(0)));
    SdlOffscreen off(540, 960);
    if (!off.Ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    ScreenLayout layout;
    layout.Set(540, 960, 540, 960);
    OrthoCamera cam;
    cam.center = {3.3f, 3.9f};
    cam.halfHeight = 8;
    DrawList list;
    for (auto _ : state) {
        battle.Step();
        Record(list, battle);
        list.Flush(off.Backend(), cam.WorldToPixel(layout.Viewport()), layout.CanvasToPixel(),
                   HexColor(0x1B2A49), layout.Viewport());
    }
    state.counters["characters"] = double(battle.world.Characters().size());
    state.counters["projectiles"] = double(battle.world.LiveProjectileCount());
}
BENCHMARK(BM_BattleFrameSoftware540x960)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
#endif

// The same frame drawn by the browser's software canvas (our rasteriser and glyph cache), at the
// height given (560 rows: the fewest the page draws; 960: the interface's full size) in the
// page's portrait shape. A browser runs the same code as WebAssembly, a little slower.
void BM_BattleFrameWebCanvas(benchmark::State& state) {
    Battle battle;
    GlyphCache glyphs;
    std::string error;
    if (!glyphs.Load(GlyphCache::DefaultPath(false), GlyphCache::DefaultPath(true), &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const int rows = int(state.range(0)), cols = rows * 9 / 16;
    WebCanvas canvas(glyphs, cols, rows);
    ScreenLayout layout;
    layout.Set(540, 960, cols, rows);
    OrthoCamera cam;
    cam.center = {3.3f, 3.9f};
    cam.halfHeight = 8;
    DrawList list;
    auto draw = [&] {
        Record(list, battle);
        list.Flush(canvas, cam.WorldToPixel(layout.Viewport()), layout.CanvasToPixel(),
                   HexColor(0x1B2A49), layout.Viewport());
    };
    // A checksum of the pixels of the process's first frame at this size (later runs start
    // from what earlier ones left in the game's state): a faster rasteriser draws the same.
    draw();
    static std::map<int, std::uint32_t> sums;
    if (!sums.count(rows)) {
        std::uint32_t sum = 2166136261u;
        for (size_t i = 0; i < size_t(cols) * size_t(rows) * 4; ++i)
            sum = (sum ^ canvas.Pixels()[i]) * 16777619u;
        sums[rows] = sum;
    }
    const std::uint32_t sum = sums[rows];
    for (auto _ : state) {
        battle.Step();
        draw();
        benchmark::DoNotOptimize(canvas.Pixels()[0]);
    }
    state.counters["picture"] = double(sum % 1000000);
}
BENCHMARK(BM_BattleFrameWebCanvas)->Arg(560)->Arg(960)->Unit(benchmark::kMillisecond);

// Every clip and both music loops of assets/Audio/Sounds.json, as the windowed game renders them.
void BM_SynthesiseAuthoredSounds(benchmark::State& state) {
    std::ifstream in(AssetLoader::Root() / "Audio" / "Sounds.json");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        state.SkipWithError("cannot read Audio/Sounds.json");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        seconds = 0;
        std::string err;
        float length = 0;
        for (const auto& m : j["musics"]) {
            auto tones = SoundSynth::ParseMusic(m["music"], "music", &err, &length);
            if (tones) seconds += SoundSynth::Render("m", *tones).Length();
        }
        for (const auto& s : j["sounds"])
            for (const auto& c : s["clips"]) {
                auto tones = SoundSynth::ParseTones(c, "clip", &err);
                if (tones) seconds += SoundSynth::Render("s", *tones).Length();
            }
    }
    state.counters["audio_seconds"] = seconds;
}
BENCHMARK(BM_SynthesiseAuthoredSounds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mf
