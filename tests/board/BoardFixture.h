#pragma once

// A battle scene with its match controller on a small board file, a fresh player store in a
// temporary folder and a battle world whose units are bare characters.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "board/GameManager.h"
#include "board/GridCreator.h"
#include "board/LevelBonusStage.h"
#include "board/LevelStage.h"
#include "board/Slot.h"
#include "board/WorldUnits.h"
#include "characters/BattleWorld.h"
#include "characters/FxItemPool.h"
#include "characters/MainCharacter.h"
#include "core/GameEvent.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "player/DataPersistent.h"
#include "player/PlayerCatalog.h"
#include "player/ShopManager.h"
#include "player/User.h"
#include "services/NullServices.h"
#include "services/UserPlayerStore.h"
#include "tests/TestDataFolder.h"

namespace mf::test {

inline nlohmann::json Formation(std::vector<std::string> ids,
                                std::vector<std::pair<int, int>> cells) {
    nlohmann::json f;
    f["quanIDs"] = ids;
    f["quanSlots"] = nlohmann::json::array();
    for (auto [x, y] : cells) f["quanSlots"].push_back({x, y});
    return f;
}

// Levels 0 to 5 (4 is a boss level), a bonus level at 0 and a challenge level 0.
inline nlohmann::json TestBoard() {
    nlohmann::json j;
    j["levelDatas"] = nlohmann::json::array();
    for (int lv = 0; lv < 6; ++lv)
        j["levelDatas"].push_back(
            {{"level", lv}, {"doiHinh", Formation({"Danh_Gan_1", "Danh_Xa_1"}, {{2, 3}, {2, 5}})}});
    j["levelDatas"][4]["doiHinh"] =
        Formation({"Danh_Gan_1", "Danh_Gan_3", "Danh_Gan_3"}, {{0, 3}, {1, 3}, {2, 3}});
    j["levelBonusDatas"] = nlohmann::json::array(
        {{{"level", 0},
          {"isLevelBoss", false},
          {"levelBonusDoiHinh",
           Formation({"Danh_Gan_1", "Danh_Gan_1", "Danh_Gan_1", "Danh_Xa_1", "Danh_Gan_2"},
                     {{0, 0}, {4, 2}, {2, 1}, {1, 0}, {2, 4}})}}});
    j["levelChallengeDatas"] =
        nlohmann::json::array({{{"level", 0},
                                {"levelChallengeDoiHinh",
                                 Formation({"Danh_Gan_4", "Danh_Gan_2", "Danh_Gan_4", "Danh_Gan_4"},
                                           {{0, 3}, {1, 3}, {2, 3}, {3, 3}})},
                                {"goldReward", 4300},
                                {"heroReward", "Danh_Gan_3"},
                                {"mapReward", "None"}}});
    j["listPlayerQuanID"] = nlohmann::json::array({{{"level", 4}, {"quanIDs", {"Danh_Gan_1"}}}});
    return j;
}

// Bare units: the board's rules do not need the battle's modules. A unit's attack is its tier,
// so the strongest unit is the highest tier.
class BareUnits : public WorldUnits {
public:
    explicit BareUnits(BattleWorld& world) : world_(world) {}
    MainCharacter* MakeUnit(ItemID id, CharacterSide side) override {
        MainCharacter* c = world_.NewCharacter();
        c->id = id;
        c->characterSide = side;
        return c;
    }
    int BaseAtk(ItemID id) const override { return static_cast<int>(id) % 50; }

private:
    BattleWorld& world_;
};

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshTestDataFolder("board_tests");
        Prefs::Install(&prefs_);
        Time::Reset();
        User::SetInstance(std::make_unique<User>());
        User::Instance().Init();
        std::vector<std::string> errors;
        GridCreator::SetInstance(GridCreator::FromJson(board, "test", errors));
        BattleWorld::SetCurrent(&world);
        world.effects = &effects;
        ctx = services.Context();
        ctx.audio = &audio;
        ctx.screens = &screens;
        ctx.player = &store;
    }

    void TearDown() override {
        scene.reset();
        GridCreator::Instance().DestroyStages();
        GameEvent::ClearDelegates();
        BattleWorld::SetCurrent(nullptr);
        Prefs::Install(nullptr);
    }

    // The battle scene's match controller, after its start sequence.
    GameManager& Start() {
        scene = std::make_unique<Scene>("GameScene");
        gm = scene->CreateGameObject("GameManager")->AddComponent<GameManager>();
        gm->Bind(ctx, &units);
        gm->StartSequence();
        return *gm;
    }

    Slot* At(int x, int y) { return gm->map->FindSlot(int2(x, y)); }
    ItemID IdAt(int x, int y) {
        Slot* s = At(x, y);
        return s && s->content() ? s->content()->id : ItemID::None;
    }
    BattleVec3 Centre(int x, int y) {
        return gm->Slots()[static_cast<size_t>(x * 6 + y)]->WorldPosition();
    }
    // Press on a cell, move to a world point, release.
    void Drag(int x1, int y1, BattleVec3 to) {
        gm->OnPointerDown(Centre(x1, y1));
        gm->OnPointerDrag(Centre(x1, y1) + BattleVec3(0.3f, 0.3f));
        gm->OnPointerDrag(to);
        gm->OnPointerUp();
    }
    void Drag(int x1, int y1, int x2, int y2) { Drag(x1, y1, Centre(x2, y2)); }

    // The player's saved formation as (id, x, y) triples.
    std::vector<std::tuple<ItemID, int, int>> Saved() {
        std::vector<std::tuple<ItemID, int, int>> out;
        const DoiHinh& d = User::Instance().doiHinh();
        for (size_t i = 0; i < d.quanIDs.size(); ++i)
            out.emplace_back(d.quanIDs[i], d.quanSlots[i].x, d.quanSlots[i].y);
        return out;
    }
    void SetFormation(std::vector<std::tuple<ItemID, int, int>> units) {
        DoiHinh& d = User::Instance().doiHinh();
        d = {};
        for (auto [id, x, y] : units) {
            d.quanIDs.push_back(id);
            d.quanSlots.emplace_back(x, y);
        }
        User::Instance().Save();
    }

    nlohmann::json board = TestBoard();
    Prefs prefs_;
    // The effects the match starts in the world, as the battle scene's host keeps them.
    FxItemPool effects;
    BattleWorld world;
    BareUnits units{world};
    // The match's services: silent ones, with sounds and screens recorded.
    NullServices services;
    RecordingAudio audio;
    RecordingScreens screens;
    ShopManager shop{PlayerCatalog::Current()};  // not started: the first map, none unlocked
    UserPlayerStore store{shop};                 // the game's: tests read the save file back
    GameContext ctx;
    std::unique_ptr<Scene> scene;
    GameManager* gm = nullptr;
    std::filesystem::path dir_;
};

}  // namespace mf::test
