#pragma once

// The match controller of the battle scene: it prepares the match (camera, progress strip, the
// stage of the right kind, the map background), owns the match state, turns pointer input into
// moves, swaps and merges while the player prepares (or one merge chain on a bonus level),
// shows which units can merge, ends the match when a side has no unit left, computes the coin
// reward and advances the level.

#include <optional>
#include <string>
#include <vector>

#include "board/DropRule.h"
#include "board/WorldUnits.h"
#include "characters/BattleVec3.h"
#include "core/CharacterSide.h"
#include "core/GameState.h"
#include "core/ItemID.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vec3.h"

namespace mf {

class BoardUnits;
class Camera;
struct GameContext;
class LevelStage;
class LevelBonusStage;
class MainCharacter;
class Slot;

class GameManager : public Component {
public:
    // The services of the match (HUD and screens, audio, ads, analytics, the player
    // store), bound once by the scene's builder before the start; the start fails loudly
    // without them.
    // The board's units are the game's own unless a test hands lighter ones.
    void Bind(GameContext& context, BoardUnits* units = nullptr);
    GameContext& context() const { return Ctx(); }
    BoardUnits& units() const { return *units_; }

    // A marker of the progress strip.
    struct Note {
        enum class Sprite { Next, Completed, Playing, Boss };
        Sprite sprite = Sprite::Next;
        bool bossIconShown = false;
        ItemID bossIcon = ItemID::None;
    };

    // A can-merge marker standing under a unit.
    struct Marker {
        ItemID id = ItemID::CanMerge_fx;
        BattleVec3 position;
        MainCharacter* unit = nullptr;
    };

    // The merge line of bonus levels: points in world space.
    struct MergeLine {
        std::vector<BattleVec3> points;
        bool enabled = false;
        int positionCount() const { return static_cast<int>(points.size()); }
        void SetPositionCount(int n) { points.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
        void SetPosition(int i, BattleVec3 p) {
            if (i >= 0 && i < positionCount()) points[static_cast<size_t>(i)] = p;
        }
    };

    // The battle scene's match controller, or none.
    static GameManager* main();

    // Carried from one battle scene into the next.
    static inline bool hideUI = false;
    static inline bool isPlayLevelBonus = false;
    static inline bool isPlayingChallenge = false;
    static inline int cheatLevelChallenge = -1;
    static inline bool isEndGame = false;
    // The developer's bonus level to play next (-1: none; the cheat panel sets it).
    static inline int debugLevelBonus = -1;

    static constexpr int levelStartRandomReward = 5;

    Camera* mainCamera = nullptr;
    int EnemyLayer = 0;
    LevelStage* map = nullptr;
    LevelBonusStage* levelBonusStage = nullptr;
    float minX = -0.6f, maxX = 7.f, minY = 0.f, maxY = 9.f;
    int soLevelsInMap = 7;
    double startTime = 0;
    bool isLevelBonus = false;
    ItemID mapBG = ItemID::None;
    BattleVec3 mapBGPosition{3.3f, 3.9f, 0};
    std::vector<Marker> canMergeFxList;
    bool dragging = false;
    Slot* dragSlot = nullptr;
    Slot* nextSlot = nullptr;
    MergeLine mergeLine;
    std::vector<Slot*> mergeList;
    ItemID nextMerge = ItemID::None;
    int reward = 0;
    int maxValue = 5;
    std::vector<Note> notes;
    // The screen's orthographic half-height chosen by the start sequence (0: the scene's own).
    float cameraSize = 0;

    GameState state() const { return _state; }
    void state(GameState s);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The start sequence (Start runs it; the scene flow may run it itself once).
    void StartSequence();
    bool started() const { return started_; }

    void OnEndGame(bool isWin);
    void ChangeIconBossNote();
    void ChangeCompletedNote(int level);
    void ChangePlayingNote(int level);
    void ShowCanMergeFx();
    // Returns every can-merge marker (the battle start does this).
    void ClearCanMergeFx();
    // A popup of the battle scene closed: back to Prepare only when the match is in Prepare.
    void OnPopupClosed();

    static bool IsLongScene();
    static bool IsTablet();
    // Frames the board in the part of the screen the HUD leaves free: as large as fits there
    // (a long screen keeps its half-height of 12), centred in it. Without a HUD the camera
    // takes cameraSize when one was chosen.
    void FrameBoard();

    // The pointer handlers, with the pointer's world point (the board lies in z = 0).
    void OnPointerDown(BattleVec3 world);
    void OnPointerDrag(BattleVec3 world);
    void OnPointerUp();
    // The slot whose cell contains the world point, on the current stage.
    Slot* SlotAt(BattleVec3 world) const;
    // The current stage's slots (normal, challenge or bonus).
    const std::vector<Slot*>& Slots() const;

    // The player drops the unit of one cell of their half on another: validated, decided by the
    // merge rule, carried out, then the formation saved once. Nothing (nullopt) when it is not
    // such a drop (an empty cell, the same cell, the enemy half).
    std::optional<DropRule::Outcome> Drop(Slot* from, Slot* to);

    // The delayed end, without its 3.5 s wait (the routine runs it; tests call it).
    void FinishMatch(bool isWin);

private:
    void OnCharacterDie(CharacterSide side);
    void OnChangeMap(ItemID id);
    void OnRelayPress();
    void OnRelayRelease();
    void OnLevelBonusEnd(bool isWin);
    void OnLevelChallengeEnd(bool isWin);
    Routine DelayedEnd(bool isWin);
    Routine StartBattleSoon();

    void PressNormal(BattleVec3 world);
    void MoveNormal(BattleVec3 world);
    void ReleaseNormal();
    void PressBonus(BattleVec3 world);
    void MoveBonus(BattleVec3 world);
    void ReleaseBonus();
    Slot* NearestPlayerSlot(BattleVec3 world) const;
    void Merge(Slot* from, Slot* to, ItemID made);
    void SaveFormation();
    BattleVec3 PointerWorld() const;

    GameContext& Ctx() const;

    GameContext* ctx_ = nullptr;
    WorldUnits worldUnits_;
    BoardUnits* units_ = &worldUnits_;
    GameState _state = GameState::Prepare;
    bool started_ = false;
    BattleVec3 lastPointer_;
};

}  // namespace mf
