// The board's part of the game binary: the battle scene (when the scene flow has not brought
// its own), and the harness commands and dump keys of the board: `drag X1 Y1 X2 Y2` (the real
// pointer path between two screen points, in pixels from the top left), `dragcell X1 Y1 X2 Y2`
// (the same from cell centre to cell centre), `buy melee|range` (the buy buttons' tap), the
// keys `state`, `level`, `gold`, `prices`, `board`, `formation` (the army in the player store),
// `savedFormation` (the army in the save file on disk), `damageNumbers` (the battle's numbers
// on screen), `healthBars` (the bars shown, and whether every standing unit has its own) and
// `effects` (the battle's effects on screen), and the conditions `state=A|B` (any of the states
// named), `hitNumber=SIDE` (a number over a unit of that side shows) and `effectShows`.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppExtension.h"
#include "app/AppStores.h"
#include "app/FloatText.h"
#include "board/BattleSceneSetup.h"
#include "board/BattleWorldHost.h"
#include "board/CharacterDataGameContext.h"
#include "board/DropRule.h"
#include "board/GameManager.h"
#include "board/GridCreator.h"
#include "board/LevelBonusStage.h"
#include "board/LevelStage.h"
#include "board/Slot.h"
#include "board/UnitPurchase.h"
#include "characters/DmgItem.h"
#include "characters/MainCharacter.h"
#include "engine/Camera.h"
#include "engine/Clock.h"
#include "engine/DataFolder.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/SaveWriter.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "player/DataPersistent.h"
#include "player/PlayerStores.h"
#include "player/User.h"
#include "player/UserData.h"
#include "player/UserHero.h"
#include "services/GameContext.h"
#include "services/IGameAnalytics.h"
#include "ui/AudioAssistant.h"
#include "ui/SplashScene.h"

namespace mf {

SplashScene::Steps& UiSplashSteps();

namespace {

constexpr const char* kBattleScene = "GameScene";

std::unique_ptr<Prefs> g_prefs;

// The host of the battle scene on screen (none outside it).
const BattleWorldHost* BattleHost() {
    Scene* scene = SceneManager::active();
    return scene ? scene->FindObjectOfType<BattleWorldHost>() : nullptr;
}

// The damage numbers of the battle scene on screen (none outside it).
const DmgItemPool* BattleNumbers() {
    const BattleWorldHost* host = BattleHost();
    return host ? &host->numbers : nullptr;
}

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

bool ParsePixel(const std::string& text, float& out) {
    double v = 0;
    if (ParseFloatText(text, v) != std::errc{} || !std::isfinite(float(v))) return false;
    out = float(v);
    return true;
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

// Press at a, move to b over a few frames, release at b: the path a finger takes.
void DragPath(ScriptRunner& r, Vec2 a, Vec2 b) {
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
}

nlohmann::json FormationJson(const DoiHinh& d) {
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < d.quanIDs.size() && i < d.quanSlots.size(); ++i)
        list.push_back(
            {{"id", ToString(d.quanIDs[i])}, {"x", d.quanSlots[i].x}, {"y", d.quanSlots[i].y}});
    return list;
}

nlohmann::json Board() {
    nlohmann::json list = nlohmann::json::array();
    GameManager* gm = GameManager::main();
    if (!gm) return list;
    for (Slot* s : gm->Slots()) {
        MainCharacter* c = s->content();
        // A unit returned to its pool (the end of a match) no longer stands on the board.
        if (!c || !c->alive) continue;
        list.push_back({{"id", ToString(c->id)},
                        {"x", s->position().x},
                        {"y", s->position().y},
                        {"side", std::string(ToString(s->side()))},
                        {"hp", c->Hp()},
                        {"order", c->sortingOrder}});
    }
    return list;
}

void StartServices(GameHost& host, const std::function<void()>& startVibration) {
    if (DataFolder* folder = host.dataFolder()) {
        if (DataPersistent::PersistentDataPath() == ".")
            DataPersistent::SetPersistentDataPath(folder->root().string());
        if (!g_prefs && Prefs::main().file().empty()) {
            g_prefs = std::make_unique<Prefs>(folder->PathOf(Prefs::kFileName));
            Prefs::Install(g_prefs.get());
        }
    }
    if (!User::Instance().userData) User::Instance().Init();
    // The store's own links: analytics for its coin events, the audio volumes its settings
    // set, and the clock; its vibration link is the one the game's start gives it.
    GameContext& ctx = host.context();
    UserServices links = User::Instance().services();
    links.analytics = ctx.analytics;
    links.setMusicVolume = [](float v) {
        if (AudioAssistant::main) AudioAssistant::main->SetMusicVolume(v);
    };
    links.setSoundVolume = [](float v) {
        if (AudioAssistant::main) AudioAssistant::main->SetSoundVolume(v);
    };
    links.nowUnixSeconds = [clock = ctx.clock] { return clock->Now(); };
    User::Instance().SetServices(std::move(links));
    // The game's own start of vibration (the splash runs it again when it plays): the setting
    // decides, now and whenever it changes, also for a battle that starts without the splash.
    startVibration();
    PlayerStores& stores = AppStores();
    if (!stores.shop.ready()) stores.shop.Init();
    if (!stores.collection.ready()) stores.collection.Init();
    // The stat rules read the running game through this.
    if (!CharacterDataContext::Installed())
        CharacterDataContext::Install(std::make_shared<CharacterDataGameContext>(stores.shop));
}

}  // namespace

MF_APP_EXTENSION(Board, 900) {
    std::function<void()> startVibration = UiSplashSteps().initVibration;
    if (!startVibration) throw MissingLink("the board needs the start of vibration first");
    host.OnBoot([startVibration](GameHost& h) {
        StartServices(h, startVibration);
        // The scene flow registers the battle scene with its HUD; without it the board's
        // objects alone make the scene.
        if (!SceneManager::IsRegistered(kBattleScene))
            SceneManager::Register(kBattleScene,
                                   [&h](Scene& s) { BattleSceneSetup::Build(s, h.context()); });
        if (!SceneManager::active() && !SceneManager::isLoading()) {
            SceneManager::LoadScene(kBattleScene);
            h.ApplyPendingLoad();
        }
    });
    if (!runner) return;
    ScriptRunner& r = *runner;

    r.RegisterCommand(
        "drag",
        [&r](std::span<const std::string> args) {
            if (args.size() != 4) return ScriptRunner::Result::BadLine("drag takes X1 Y1 X2 Y2");
            float v[4];
            for (int i = 0; i < 4; ++i)
                if (!ParsePixel(args[static_cast<size_t>(i)], v[i]))
                    return ScriptRunner::Result::BadLine("\"" + args[static_cast<size_t>(i)] +
                                                         "\" is not a screen coordinate");
            if (!GameManager::main())
                return ScriptRunner::Result::Failed("no battle board to drag on");
            DragPath(r, Vec2(v[0], v[1]), Vec2(v[2], v[3]));
            return ScriptRunner::Result::Ok();
        },
        "drag X1 Y1 X2 Y2");

    r.RegisterCommand(
        "dragcell",
        [&r](std::span<const std::string> args) {
            if (args.size() != 4)
                return ScriptRunner::Result::BadLine("dragcell takes X1 Y1 X2 Y2");
            int2 from, to;
            if (!ParseCell(args[0], args[1], from) || !ParseCell(args[2], args[3], to))
                return ScriptRunner::Result::BadLine("cells are 0-4 0-5");
            GameManager* gm = GameManager::main();
            Vec2 a, b;
            if (!gm || !ScreenOf(*gm, from, a) || !ScreenOf(*gm, to, b))
                return ScriptRunner::Result::Failed("no battle board to drag on");
            DragPath(r, a, b);
            return ScriptRunner::Result::Ok();
        },
        "dragcell X1 Y1 X2 Y2");

    // A player's merge: the first two equal units of the army that can still merge (in cell
    // order), the later one dragged onto the earlier. Nothing when there is no such pair.
    r.RegisterCommand(
        "merge",
        [&r](std::span<const std::string> args) {
            if (!args.empty()) return ScriptRunner::Result::BadLine("merge takes nothing");
            GameManager* gm = GameManager::main();
            if (!gm) return ScriptRunner::Result::Failed("no battle board to merge on");
            std::vector<Slot*> army;
            for (Slot* s : gm->Slots()) {
                const MainCharacter* c = s->content();
                if (c && c->alive && s->side() == CharacterSide::Player) army.push_back(s);
            }
            for (size_t i = 0; i < army.size(); ++i)
                for (size_t j = i + 1; j < army.size(); ++j) {
                    const ItemID id = army[i]->content()->id;
                    if (army[j]->content()->id != id ||
                        DropRule::Decide(id, id).outcome != DropRule::Outcome::Merged)
                        continue;
                    Vec2 a, b;
                    if (!ScreenOf(*gm, army[j]->position(), a) ||
                        !ScreenOf(*gm, army[i]->position(), b))
                        return ScriptRunner::Result::Failed("a unit's cell is off the screen");
                    DragPath(r, a, b);
                    return ScriptRunner::Result::Ok();
                }
            return ScriptRunner::Result::Ok();
        },
        "merge");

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
    // The player's units on the board by cell ("x,y": id).
    r.RegisterDumpKey("army", []() -> nlohmann::json {
        GameManager* gm = GameManager::main();
        if (!gm) return nullptr;
        nlohmann::json army = nlohmann::json::object();
        for (Slot* s : gm->Slots()) {
            MainCharacter* c = s->content();
            if (!c || !c->alive || s->side() != CharacterSide::Player) continue;
            army[std::to_string(s->position().x) + "," + std::to_string(s->position().y)] =
                ToString(c->id);
        }
        return army;
    });
    // The hit points of the player's units by cell ("x,y": hp).
    r.RegisterDumpKey("armyHp", []() -> nlohmann::json {
        GameManager* gm = GameManager::main();
        if (!gm) return nullptr;
        nlohmann::json hp = nlohmann::json::object();
        for (Slot* s : gm->Slots()) {
            MainCharacter* c = s->content();
            if (!c || !c->alive || s->side() != CharacterSide::Player) continue;
            hp[std::to_string(s->position().x) + "," + std::to_string(s->position().y)] = c->Hp();
        }
        return hp;
    });
    // Whether the enemy half holds exactly the formation authored for the player's level.
    r.RegisterDumpKey("levelEnemies", []() -> nlohmann::json {
        GameManager* gm = GameManager::main();
        if (!gm || !gm->map || gm->isLevelBonus || !User::Instance().userData) return nullptr;
        const LevelData* data =
            GridCreator::Instance().GetLevelData(User::Instance().Item(ItemID::PlayingLevel));
        if (!data) return nullptr;
        std::vector<std::tuple<int, int, ItemID>> authored, onBoard;
        for (size_t i = 0; i < data->doiHinh.quanIDs.size() && i < data->doiHinh.quanSlots.size();
             ++i)
            authored.emplace_back(data->doiHinh.quanSlots[i].x, data->doiHinh.quanSlots[i].y,
                                  data->doiHinh.quanIDs[i]);
        for (Slot* s : gm->Slots())
            if (s->side() == CharacterSide::Enemy && s->content() && s->content()->alive)
                onBoard.emplace_back(s->position().x, s->position().y, s->content()->id);
        std::sort(authored.begin(), authored.end());
        std::sort(onBoard.begin(), onBoard.end());
        return {{"authored", authored.size()},
                {"onBoard", onBoard.size()},
                {"match", authored == onBoard}};
    });
    r.RegisterDumpKey("formation", []() -> nlohmann::json {
        if (!User::Instance().userData) return nullptr;
        return FormationJson(User::Instance().doiHinh());
    });
    r.RegisterDumpKey("savedFormation", []() -> nlohmann::json {
        // The file as it is once what the game handed to the writer is written.
        if (SaveWriter* writer = SaveWriter::main()) writer->Flush();
        auto read = DataPersistent::ReadData<UserData>(User::UserDataPath);
        if (!read.record) return nullptr;
        return FormationJson(read.record->doiHinh);
    });
    // The heroes the player owns (merge order, melee first) with their level, cap, star and
    // whether the hero screen opens on them; and the units waiting for a free cell.
    r.RegisterDumpKey("heroes", []() -> nlohmann::json {
        User& u = User::Instance();
        if (!u.userData) return nullptr;
        nlohmann::json list = nlohmann::json::array();
        const ItemID inUse = u.UsingHero();
        for (const UserHero& h : u.userData->heroes)
            if (h.Unlocked())
                list.push_back({{"id", ToString(h.id)},
                                {"level", h.level},
                                {"cap", h.curMaxLevel},
                                {"star", h.Star()},
                                {"using", h.id == inUse}});
        return list;
    });
    r.RegisterDumpKey("waitingUnits", []() -> nlohmann::json {
        User& u = User::Instance();
        if (!u.userData) return nullptr;
        nlohmann::json list = nlohmann::json::array();
        for (ItemID id : u.GetListWaitingUnits()) list.push_back(ToString(id));
        return list;
    });
    r.RegisterDumpKey("maps", []() -> nlohmann::json {
        const ShopManager& shop = AppStores().shop;
        if (!shop.ready()) return nullptr;
        nlohmann::json list = nlohmann::json::array();
        for (const UserMapItem& m : shop.data().listMapItems)
            list.push_back({{"id", ToString(m.mapID)},
                            {"unlocked", m.isUnlock},
                            {"using", m.mapID == shop.UsingMap()}});
        return list;
    });
    r.RegisterDumpKey("usingMap", []() -> nlohmann::json {
        const ShopManager& shop = AppStores().shop;
        if (!shop.ready()) return nullptr;
        return ToString(shop.UsingMap());
    });
    // The background the match draws.
    r.RegisterDumpKey("mapBG", []() -> nlohmann::json {
        GameManager* gm = GameManager::main();
        if (!gm) return nullptr;
        return ToString(gm->mapBG);
    });
    r.RegisterDumpKey("collection", []() -> nlohmann::json {
        const CollectionManager& c = AppStores().collection;
        if (!c.ready()) return nullptr;
        nlohmann::json list = nlohmann::json::array();
        for (const UserCollection& u : c.data().userCollections)
            list.push_back(
                {{"id", ToString(u.id)}, {"owned", c.Unlocked(u.id)}, {"claimed", u.isClaimed}});
        return list;
    });
    // available: the current challenge can be fought now; won: challenges cleared; claimed:
    // the levels whose reward was taken.
    r.RegisterDumpKey("challenge", []() -> nlohmann::json {
        User& u = User::Instance();
        if (!u.userData) return nullptr;
        const int current = u.Item(ItemID::playingLevelChallenge);
        const auto& grid = GridCreator::Instance();
        nlohmann::json claimed = nlohmann::json::array();
        for (const LevelChallengeData& d : grid.levelChallengeDatas)
            if (GridCreator::GetUserClaimChallengeReward(d.level)) claimed.push_back(d.level);
        return {{"level", current},
                {"available", u.Item(ItemID::PlayingLevel) >= 6 &&
                                  grid.GetLevelChallengeData(current) != nullptr},
                {"won", current},
                {"claimed", claimed},
                {"playing", u.IsPlayChallengeMode()}};
    });
    // The damage numbers on screen, and how many of them carry the mark of the player's own side.
    r.RegisterDumpKey("damageNumbers", []() -> nlohmann::json {
        const DmgItemPool* pool = BattleNumbers();
        if (!pool) return nullptr;
        const auto live = pool->Live();
        return {{"live", live.size()},
                {"marked", std::count_if(live.begin(), live.end(),
                                         [](const DmgItem* d) { return d->ownSide; })}};
    });
    // The health bars: how many show, and whether every standing unit has one of its own.
    r.RegisterDumpKey("healthBars", []() -> nlohmann::json {
        const BattleWorldHost* host = BattleHost();
        if (!host) return nullptr;
        const auto bars = host->hpBars.Live();
        bool everyUnit = true;
        for (const MainCharacter* c : host->world.Characters()) {
            if (!c->alive || c->Hp() <= 0) continue;
            everyUnit = everyUnit && std::count_if(bars.begin(), bars.end(), [c](const auto* b) {
                                         return b->owner == c;
                                     }) == 1;
        }
        return {{"live", bars.size()}, {"everyUnit", everyUnit}};
    });
    // The battle's effects on screen.
    r.RegisterDumpKey("effects", []() -> nlohmann::json {
        const BattleWorldHost* host = BattleHost();
        if (!host) return nullptr;
        return {{"live", host->effects.LiveCount()}};
    });
    // `until effectShows`: an effect of the battle (a hit's spark, a merge burst) is on screen.
    r.RegisterCondition(
        "effectShows", [](std::string_view) -> std::optional<ScriptRunner::Condition> {
            const BattleWorldHost* host = BattleHost();
            const std::size_t live = host ? host->effects.LiveCount() : 0;
            return ScriptRunner::Condition{live > 0, std::to_string(live) + " effects show"};
        });
    // `until hitNumber=Player`: a number over one of the player's units (marked as theirs) shows;
    // `hitNumber=Enemy` the same over an enemy.
    r.RegisterCondition(
        "hitNumber=", [](std::string_view side) -> std::optional<ScriptRunner::Condition> {
            if (side != "Player" && side != "Enemy") return std::nullopt;
            const DmgItemPool* pool = BattleNumbers();
            const bool player = side == "Player";
            int over = 0, shown = 0;
            if (pool)
                for (const DmgItem* d : pool->Live()) {
                    ++shown;
                    over += d->ownSide == player ? 1 : 0;
                }
            return ScriptRunner::Condition{over > 0, std::to_string(shown) + " numbers show, " +
                                                         std::to_string(over) + " over the " +
                                                         std::string(side)};
        });
    // `until state=Win|Lose`: the match has ended either way.
    r.RegisterCondition(
        "state=", [](std::string_view want) -> std::optional<ScriptRunner::Condition> {
            GameManager* gm = GameManager::main();
            const std::string now = gm ? std::string(ToString(gm->state())) : "missing";
            std::string names(want);
            std::stringstream in(names);
            std::string one;
            bool holds = false;
            while (std::getline(in, one, '|')) holds = holds || (gm && one == now);
            return ScriptRunner::Condition{holds, "state is " + now};
        });
}

}  // namespace mf
