// The board's part of the game binary: the battle scene (when the scene flow has not brought
// its own), and the harness commands and dump keys of the board: `drag X1 Y1 X2 Y2` (the real
// pointer path from cell to cell), `buy melee|range` (the buy buttons' tap), and the keys
// `state`, `level`, `gold`, `prices`, `board` and `formation`.

#include <cmath>
#include <memory>
#include <string>

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "board/BattleSceneSetup.h"
#include "board/GameManager.h"
#include "board/LevelBonusStage.h"
#include "board/LevelStage.h"
#include "board/Slot.h"
#include "board/UnitPurchase.h"
#include "characters/MainCharacter.h"
#include "engine/Camera.h"
#include "engine/DataFolder.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "player/DataPersistent.h"
#include "player/User.h"

namespace mf {

namespace {

constexpr const char* kBattleScene = "GameScene";

std::unique_ptr<Prefs> g_prefs;

bool ParseCell(const std::string& xs, const std::string& ys, int2& out) {
    try {
        size_t nx = 0, ny = 0;
        int x = std::stoi(xs, &nx), y = std::stoi(ys, &ny);
        if (nx != xs.size() || ny != ys.size() || x < 0 || x > 4 || y < 0 || y > 5) return false;
        out = int2(x, y);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Slot* SlotOf(GameManager& gm, int2 c) {
    for (Slot* s : gm.Slots())
        if (s->position() == c) return s;
    return nullptr;
}

// The screen pixel of a cell's centre, through the battle camera.
bool ScreenOf(GameManager& gm, int2 c, Vec2& out) {
    Slot* s = SlotOf(gm, c);
    Camera* cam = gm.mainCamera ? gm.mainCamera : Camera::main();
    if (!s || !cam) return false;
    BattleVec3 w = s->WorldPosition();
    Vec3 p = cam->WorldToScreenPoint({w.x, w.y, 0});
    out = Vec2(p.x, p.y);
    return true;
}

nlohmann::json Board() {
    nlohmann::json list = nlohmann::json::array();
    GameManager* gm = GameManager::main();
    if (!gm) return list;
    for (Slot* s : gm->Slots()) {
        MainCharacter* c = s->content();
        if (!c) continue;
        list.push_back({{"id", ToString(c->id)},
                        {"x", s->position().x},
                        {"y", s->position().y},
                        {"side", std::string(ToString(s->side()))},
                        {"hp", c->Hp()}});
    }
    return list;
}

void StartServices(GameHost& host) {
    if (DataFolder* folder = host.dataFolder()) {
        if (DataPersistent::PersistentDataPath() == ".")
            DataPersistent::SetPersistentDataPath(folder->root().string());
        if (!g_prefs && Prefs::main().file().empty()) {
            g_prefs = std::make_unique<Prefs>(folder->PathOf("prefs.json"));
            Prefs::Install(g_prefs.get());
        }
    }
    if (!User::Instance().userData) User::Instance().Init();
}

}  // namespace

MF_APP_EXTENSION(Board, 900) {
    host.OnBoot([](GameHost& h) {
        StartServices(h);
        // The scene flow registers the battle scene with its HUD; without it the board's
        // objects alone make the scene.
        if (!SceneManager::IsRegistered(kBattleScene))
            SceneManager::Register(kBattleScene, [](Scene& s) { BattleSceneSetup::Build(s); });
        if (!SceneManager::active() && !SceneManager::isLoading()) {
            SceneManager::LoadScene(kBattleScene);
            SceneManager::ApplyPendingLoad();
        }
    });
    if (!runner) return;
    ScriptRunner& r = *runner;

    r.RegisterCommand(
        "drag",
        [&r](std::span<const std::string> args) {
            if (args.size() != 4) return ScriptRunner::Result::BadLine("drag takes X1 Y1 X2 Y2");
            int2 from, to;
            if (!ParseCell(args[0], args[1], from) || !ParseCell(args[2], args[3], to))
                return ScriptRunner::Result::BadLine("cells are 0-4 0-5");
            GameManager* gm = GameManager::main();
            Vec2 a, b;
            if (!gm || !ScreenOf(*gm, from, a) || !ScreenOf(*gm, to, b))
                return ScriptRunner::Result::Failed("no battle board to drag on");
            // Press, move there in a few frames, release: the path a finger takes.
            Input::FeedPress(a);
            r.Step(1);
            constexpr int kMoves = 8;
            for (int i = 1; i <= kMoves; ++i) {
                float t = static_cast<float>(i) / kMoves;
                Input::FeedMove(Vec2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t));
                r.Step(1);
            }
            Input::FeedRelease(b);
            r.Step(2);
            return ScriptRunner::Result::Ok();
        },
        "drag X1 Y1 X2 Y2");

    r.RegisterCommand(
        "buy",
        [&r](std::span<const std::string> args) {
            if (args.size() != 1 || (args[0] != "melee" && args[0] != "range"))
                return ScriptRunner::Result::BadLine("buy melee|range");
            if (!GameManager::main()) return ScriptRunner::Result::Failed("no battle scene");
            if (args[0] == "melee")
                UnitPurchase::TapMeele();
            else
                UnitPurchase::TapRange();
            r.Step(1);
            return ScriptRunner::Result::Ok();
        },
        "buy melee|range");

    r.RegisterDumpKey("state", []() -> nlohmann::json {
        GameManager* gm = GameManager::main();
        if (!gm) return nullptr;
        return std::string(ToString(gm->state()));
    });
    r.RegisterDumpKey("level", []() -> nlohmann::json {
        if (!User::Instance().userData) return nullptr;
        return User::Instance().Item(ItemID::PlayingLevel);
    });
    r.RegisterDumpKey("gold", []() -> nlohmann::json {
        if (!User::Instance().userData) return nullptr;
        return User::Instance().Item(ItemID::Gold);
    });
    r.RegisterDumpKey("prices", []() -> nlohmann::json {
        if (!GameManager::main() || !User::Instance().userData) return nullptr;
        return {{"melee", UnitPurchase::MeleeButton().price},
                {"range", UnitPurchase::RangeButton().price}};
    });
    r.RegisterDumpKey("board", []() -> nlohmann::json {
        if (!GameManager::main()) return nullptr;
        return Board();
    });
    r.RegisterDumpKey("formation", []() -> nlohmann::json {
        if (!User::Instance().userData) return nullptr;
        nlohmann::json list = nlohmann::json::array();
        const DoiHinh& d = User::Instance().doiHinh();
        for (size_t i = 0; i < d.quanIDs.size() && i < d.quanSlots.size(); ++i)
            list.push_back(
                {{"id", ToString(d.quanIDs[i])}, {"x", d.quanSlots[i].x}, {"y", d.quanSlots[i].y}});
        return list;
    });
}

}  // namespace mf
