#include "core/ILiveContentPoolable.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "tests/board/BoardFixture.h"

namespace mf {
namespace {

using test::BoardFixture;

TEST_F(BoardFixture, StartSequencePreparesANewPlayersFirstLevel) {
    std::vector<GameState> seen;
    GameEvent::OnGameStateChanged.AddListener(ListenerKey(this, nullptr),
                                              [&](GameState s) { seen.push_back(s); });
    // A listener left on the live-content lists by the previous scene is dropped at the start.
    int changes = 0;
    ILiveContentPoolable::AddListener(QueryID::AllCharacter, this, [&] { ++changes; });
    Start();
    ILiveContentPoolable::OnContentChanged[static_cast<int>(QueryID::AllCharacter)].Invoke();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(gm->state(), GameState::Prepare);
    EXPECT_EQ(seen, std::vector<GameState>{GameState::Prepare});
    EXPECT_EQ(IdAt(4, 0), ItemID::Danh_Xa_1);
    EXPECT_EQ(IdAt(2, 0), ItemID::Danh_Gan_1);
    EXPECT_EQ(IdAt(2, 3), ItemID::Danh_Gan_1);
    EXPECT_EQ(At(2, 3)->content()->characterSide, CharacterSide::Enemy);
    EXPECT_EQ(gm->mapBG, ItemID::mapBG_1);
    EXPECT_EQ(gm->notes[0].sprite, GameManager::Note::Sprite::Playing);
    EXPECT_EQ(gm->notes[4].sprite, GameManager::Note::Sprite::Boss);
    EXPECT_EQ(gm->notes[4].bossIcon, ItemID::Danh_Gan_3);
}

TEST_F(BoardFixture, ClosingAPopupReturnsToPrepareOnlyFromPrepare) {
    SetFormation({{ItemID::Danh_Gan_1, 0, 0}, {ItemID::Danh_Gan_1, 1, 0}});
    Start();
    gm->OnPopupClosed();
    EXPECT_EQ(gm->state(), GameState::Prepare);
    gm->state(GameState::Playing);
    gm->OnPopupClosed();
    EXPECT_EQ(gm->state(), GameState::Playing);
    // The board stays locked: the relay's press during the battle picks nothing up, and the
    // saved army is left alone.
    GameEvent::OnPointerPress.Invoke();
    gm->Update();
    EXPECT_FALSE(gm->dragging);
    EXPECT_EQ(Saved().size(), 2u);
    // A decided match stays decided.
    for (GameState end : {GameState::Win, GameState::Lose}) {
        Start();
        gm->state(GameState::Playing);
        gm->state(end);
        gm->OnPopupClosed();
        EXPECT_EQ(gm->state(), end);
    }
}

TEST_F(BoardFixture, ABattleThatRunsOutOfTimeIsLost) {
    Start();
    std::vector<GameState> seen;
    GameEvent::OnGameStateChanged.AddListener(ListenerKey(this, nullptr),
                                              [&](GameState s) { seen.push_back(s); });
    gm->state(GameState::Playing);
    Engine::RunFor(*scene, 89.9);
    EXPECT_EQ(gm->state(), GameState::Playing);
    Engine::RunFor(*scene, 0.2);
    EXPECT_EQ(gm->state(), GameState::Lose);
    EXPECT_EQ(seen, (std::vector<GameState>{GameState::Playing, GameState::Lose}));
}

TEST_F(BoardFixture, TheLastDeathOfASideDecidesTheMatchOnce) {
    Start();
    std::vector<bool> ends;
    GameEvent::OnEndGame.AddListener(ListenerKey(this, nullptr),
                                     [&](bool w) { ends.push_back(w); });
    gm->state(GameState::Playing);
    // Bare units have no hit points: every enemy counts as dead.
    GameEvent::OnCharacterDie.Invoke(CharacterSide::Enemy);
    GameEvent::OnCharacterDie.Invoke(CharacterSide::Player);
    EXPECT_EQ(gm->state(), GameState::Win);
    EXPECT_EQ(ends, std::vector<bool>{true});
    EXPECT_TRUE(GameManager::isEndGame);
}

TEST_F(BoardFixture, NormalWinAdvancesTheLevelAndOffersTheReward) {
    Start();
    auto& spins = screens.spins;
    gm->state(GameState::Playing);
    gm->state(GameState::Win);
    Engine::RunFor(*scene, 3.4);
    EXPECT_TRUE(spins.empty());
    Engine::RunFor(*scene, 0.2);
    EXPECT_EQ(spins, (std::vector<std::pair<bool, int>>{{true, 1300}}));
    EXPECT_EQ(User::Instance().Item(ItemID::PlayingLevel), 1);
}

TEST_F(BoardFixture, RewardOfEachKindOfLevel) {
    auto& spins = screens.spins;
    User::Instance().SetItem(ItemID::PlayingLevel, 3);
    Start();
    gm->FinishMatch(false);
    EXPECT_EQ(spins.back(), std::make_pair(false, 1600));
    EXPECT_EQ(User::Instance().Item(ItemID::PlayingLevel), 3);

    // A bonus level pays by the level it was offered at and does not advance it.
    gm->isLevelBonus = true;
    gm->FinishMatch(true);
    EXPECT_GE(spins.back().second, 4600);
    EXPECT_LE(spins.back().second, 5400);
    EXPECT_EQ(spins.back().second % 200, 0);
    EXPECT_EQ(User::Instance().Item(ItemID::PlayingLevel), 3);

    // A challenge win moves the challenge on and goes straight back to the battle scene.
    gm->isLevelBonus = false;
    User::Instance().SetIsPlayChallengeMode(true);
    gm->FinishMatch(true);
    EXPECT_EQ(User::Instance().Item(ItemID::playingLevelChallenge), 1);
    EXPECT_EQ(screens.scenes, std::vector<std::string>{"GameScene"});
    EXPECT_EQ(spins.size(), 2u);
}

TEST_F(BoardFixture, ReachingTheEndOfTheStripMovesTheBossMarkers) {
    User::Instance().SetItem(ItemID::PlayingLevel, 6);
    Start();
    gm->FinishMatch(true);
    EXPECT_EQ(User::Instance().SpriteBossIndex(), 1);
    EXPECT_EQ(gm->notes[0].sprite, GameManager::Note::Sprite::Playing);
}

TEST_F(BoardFixture, CameraSizeFollowsTheScreenShape) {
    struct Case {
        int w, h;
        float size;
    };
    for (Case c : {Case{1080, 2520, 12}, Case{1536, 2048, 9}, Case{1080, 1920, 0}}) {
        Screen::SetSize(c.w, c.h);
        Start();
        EXPECT_EQ(gm->cameraSize, c.size) << c.w << "x" << c.h;
        scene.reset();
    }
    Screen::SetSize(720, 1280);
}

TEST_F(BoardFixture, CanMergeMarkersWaitForTheTutorialInTheFirstLevel) {
    SetFormation(
        {{ItemID::Danh_Gan_1, 0, 0}, {ItemID::Danh_Gan_1, 1, 0}, {ItemID::Danh_Xa_1, 2, 0}});
    Start();
    EXPECT_TRUE(gm->canMergeFxList.empty());
    User::Instance().SetCompletedTutID(TutID::Level2);
    gm->ShowCanMergeFx();
    ASSERT_EQ(gm->canMergeFxList.size(), 2u);
    EXPECT_EQ(gm->canMergeFxList[0].unit->id, ItemID::Danh_Gan_1);
}

TEST_F(BoardFixture, AMatchWithoutItsServicesRefusesToStart) {
    scene = std::make_unique<Scene>("GameScene");
    gm = scene->CreateGameObject("GameManager")->AddComponent<GameManager>();
    // Never bound: the start says so instead of playing a silent match.
    EXPECT_THROW(gm->StartSequence(), MissingLink);
    // Bound to a context the host left without audio: refused at the binding, by name.
    ctx.audio = nullptr;
    try {
        gm->Bind(ctx);
        ADD_FAILURE() << "a context without audio was accepted";
    } catch (const MissingLink& e) {
        EXPECT_NE(std::string(e.what()).find("audio"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

using test::BoardFixture;

// The strip covers the markers' own count of levels: with 5 markers and the third strip
// (SpriteBossIndex 2) it shows levels 10 to 14, and 14 is a boss although the board file
// stops at level 5.
TEST_F(BoardFixture, TheProgressStripStepsByItsMarkersAndCrownsEveryFifthLevel) {
    screens.levelMarkers = 5;
    User::Instance().SetItem(ItemID::PlayingLevel, 12);
    User::Instance().SetSpriteBossIndex(2);
    Start();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(gm->notes[static_cast<size_t>(i)].bossIconShown) << "marker " << i;
    EXPECT_EQ(gm->notes[4].sprite, GameManager::Note::Sprite::Boss);
    EXPECT_TRUE(gm->notes[4].bossIconShown);
    EXPECT_EQ(gm->notes[4].bossIcon, ItemID::Danh_Gan_3);
}

TEST_F(BoardFixture, ALevelPastTheBoardFilePlaysARecordOfItsOwnKind) {
    auto bigUnits = [&] {
        int n = 0;
        for (Slot* s : gm->Slots())
            if (s->content() && s->content()->characterSide == CharacterSide::Enemy &&
                s->content()->scale > 1.f)
                ++n;
        return n;
    };
    // 9, 14, ... are bosses: the boss record 4, one enlarged unit.
    for (int lv : {9, 14, 104}) {
        User::Instance().SetItem(ItemID::PlayingLevel, lv);
        Start();
        EXPECT_EQ(IdAt(1, 3), ItemID::Danh_Gan_3) << lv;
        EXPECT_EQ(bigUnits(), 1) << lv;
    }
    // Others never replay the boss.
    for (int lv : {6, 7, 8, 10, 98}) {
        User::Instance().SetItem(ItemID::PlayingLevel, lv);
        Start();
        EXPECT_EQ(IdAt(2, 3), ItemID::Danh_Gan_1) << lv;
        EXPECT_EQ(bigUnits(), 0) << lv;
    }
}

}  // namespace
}  // namespace mf
