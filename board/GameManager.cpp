/*
 * Runs one match from the set-up of its stage to the reward screen. StartSequence frames the
 * camera, spawns a normal, challenge or bonus stage and enters Prepare, where the pointer
 * rearranges and merges units; state() then leads to Playing and to Win or Lose, switching event
 * listeners as it goes. A normal drop is judged by DropRule, carried out on the slots and saved,
 * while a bonus stage merges one drawn chain and starts the battle. A delayed FinishMatch settles
 * progress and reward. Bind has to come before Start.
 */
#include "board/GameManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "board/BoardView.h"
#include "board/DropRule.h"
#include "board/GridCreator.h"
#include "board/LevelBonusStage.h"
#include "board/LevelStage.h"
#include "board/MapManager.h"
#include "board/MatchReward.h"
#include "board/Slot.h"
#include "characters/BattleMatch.h"
#include "characters/BattleWorld.h"
#include "characters/MainCharacter.h"
#include "core/CollectionUtil.h"
#include "core/GameEvent.h"
#include "core/ILiveContentPoolable.h"
#include "core/ItemType.h"
#include "core/Saturating.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "player/User.h"
#include "services/GameContext.h"
#include "services/IAdsService.h"
#include "services/IAudio.h"
#include "services/IGameAnalytics.h"
#include "services/IPlayerStore.h"
#include "services/IScreens.h"
#include "services/IVibration.h"
#include "services/ThisPlatform.h"

namespace mf {

namespace {
GameManager* g_main = nullptr;

int PlayingLevel() {
    return User::Instance().Item(ItemID::PlayingLevel);
}

// The live player's units (killed ones are gone from the world's list at the frame's end).
std::vector<MainCharacter*> LiveCharacters() {
    // Stays empty when no battle world is current, so callers can loop over it without a check.
    std::vector<MainCharacter*> out;
    if (BattleWorld* w = BattleWorld::Current())
        for (MainCharacter* c : w->Characters())
            if (c->alive) out.push_back(c);
    return out;
}

bool Round3Equals(float ratio, float value) {
    // Rounded to 3 decimals, ties to even, compared in single precision.
    double r = std::nearbyint(static_cast<double>(ratio) * 1000.0) / 1000.0;
    return static_cast<float>(r) == value;
}

void RemoveUnit(Slot* slot, BoardUnits& units) {
    MainCharacter* unit = slot ? slot->content() : nullptr;
    if (!unit) return;
    // Both links are cut before the unit is returned, so neither the slot nor the unit still
    // points at the other afterwards. A null or empty slot is left alone.
    slot->content(nullptr);
    unit->slot = nullptr;
    units.KillUnit(unit);
}
}  // namespace

GameManager* GameManager::main() {
    return g_main;
}

void GameManager::Awake() {
    g_main = this;
}

void GameManager::OnDestroy() {
    // Cleared only while it still names this object: a manager that registered itself in the
    // meantime must stay reachable through main().
    if (g_main == this) g_main = nullptr;
    GameEvent::OnDoiHinhChanged.RemoveListener<&GameManager::ShowCanMergeFx>(this);
    GameEvent::OnChangeMap.RemoveListener<&GameManager::OnChangeMap>(this);
    GameEvent::OnCharacterDie.RemoveListener<&GameManager::OnCharacterDie>(this);
    GameEvent::OnPointerPress.RemoveListener<&GameManager::OnRelayPress>(this);
    GameEvent::OnPointerRelease.RemoveListener<&GameManager::OnRelayRelease>(this);
}

void GameManager::Bind(GameContext& context, BoardUnits* units) {
    context.Verify("GameManager");
    ctx_ = &context;
    // Without units of the caller's own, the manager uses its worldUnits_. The stages receive this
    // same object, so it has to be settled before StartSequence spawns one.
    units_ = units ? units : &worldUnits_;
}

GameContext& GameManager::Ctx() const {
    if (!ctx_)
        throw MissingLink(
            "GameManager: no game context was bound (the scene's builder binds the host's)");
    return *ctx_;
}

void GameManager::Start() {
    // StartSequence can also have been called directly; the flag keeps the scene from being set up
    // a second time.
    if (!started_) StartSequence();
}

bool GameManager::IsLongScene() {
    // True for a width to height ratio that rounds to 0.429: 1080 by 2520 gives 0.42857 and
    // passes, 1080 by 2400 gives 0.45 and does not.
    return Round3Equals(static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()),
                        0.429f);
}

bool GameManager::IsTablet() {
    return ThisPlatform::IsTablet();
}

void GameManager::FrameBoard() {
    if (!mainCamera) return;
    auto area = Ctx().screens->BoardArea();
    if (!area) {
        // With no board area from the HUD there is nothing to fit into, so the preset size is
        // used, if there is one.
        if (cameraSize > 0) mainCamera->orthographicSize = cameraSize;
        return;
    }
    // The canvas is 960 units tall and as wide as the screen's shape.
    const float h = 960.0f, w = h * Screen::aspect();
    // Only the long screen hands its preset to Fit as a fixed half height; elsewhere 0 lets Fit
    // compute the size. The result goes back into cameraSize, and on a long screen that is the
    // same value again, so repeated calls do not drift.
    BoardView::View v = BoardView::Fit({area->x, area->y, area->w, area->h}, w, h,
                                       IsLongScene() ? cameraSize : 0.0f);
    BoardView::Apply(*mainCamera, v);
    cameraSize = v.halfHeight;
}

const std::vector<Slot*>& GameManager::Slots() const {
    static const std::vector<Slot*> none;
    // The bonus stage takes precedence over the map. Before either exists the shared empty list is
    // returned, so hit tests simply find nothing.
    if (isLevelBonus && levelBonusStage) return levelBonusStage->allSlots;
    if (map) return map->allSlots;
    return none;
}

void GameManager::StartSequence() {
    started_ = true;
    g_main = this;
    EnemyLayer = LayerMask::NameToLayer("Enemy");
    if (!mainCamera) mainCamera = Camera::main();
    if (IsLongScene()) cameraSize = 12;
    if (IsTablet()) cameraSize = 9;
    GameContext& ctx = Ctx();
    FrameBoard();
    ILiveContentPoolable::InitAll();

    // At least 1, because the level number is later divided by this count to find its place on the
    // strip.
    soLevelsInMap = std::max(1, ctx.screens->LevelMarkers());
    notes.assign(static_cast<size_t>(soLevelsInMap), Note{});
    ctx.screens->HudResetColor();
    User& user = User::Instance();
    // These three calls build the strip in layers: boss marks first, completed notes over them,
    // then the current level's note over the completed one. Another order would leave the wrong
    // sprite on top.
    ChangeIconBossNote();
    ChangeCompletedNote(PlayingLevel());
    ChangePlayingNote(PlayingLevel());

    GameEvent::OnDoiHinhChanged.Subscribe<&GameManager::ShowCanMergeFx>(this);

    Slot::InitAll();
    mergeLine.SetPositionCount(0);

    // OnLevelChallengeEnd leaves this flag set, so finding it here means the player comes back
    // from a challenge. It is cleared now and set again below only if another challenge starts.
    if (user.IsPlayChallengeMode()) {
        ctx.ads->ShowInterstitial("boss_mode");
        ctx.screens->OpenChallengeMode();
        user.SetIsPlayChallengeMode(false);
    }

    isLevelBonus = false;
    state(GameState::Prepare);
    ctx.audio->PlayMusic("Menu");

    auto& grid = GridCreator::Instance();
    // The two play flags are requests for one start: each is cleared once its stage is made, so
    // the next start gives a normal level. A debug or cheat level of -1 means no override.
    if (isPlayLevelBonus) {
        int lv = debugLevelBonus != -1 ? debugLevelBonus : PlayingLevel();
        levelBonusStage = MapManager::SpawnLevelBonus(lv, *units_);
        levelBonusStage->SetPosition({-0.2f, -0.85f, 0});
        isPlayLevelBonus = false;
        isLevelBonus = true;
    } else if (isPlayingChallenge) {
        user.SetIsPlayChallengeMode(true);
        int lv = cheatLevelChallenge != -1 ? cheatLevelChallenge
                                           : user.Item(ItemID::playingLevelChallenge);
        map = MapManager::SpawnLevelChallenge(lv, *units_);
        map->playerStore = ctx.player;
        // BoardView's box is laid out for a stage at this origin, so the two have to be changed
        // together.
        map->SetPosition({-0.2f, -0.5f, 0});
        ctx.screens->HudMovePlayButtonToStart();
        isPlayingChallenge = false;
    } else {
        map = MapManager::Spawn(PlayingLevel(), *units_);
        map->playerStore = ctx.player;
        map->SetPosition({-0.2f, -0.5f, 0});
    }
    (void)grid;

    // Maps are unlocked for the level before the one in use is read; None falls back to mapBG_1.
    ctx.player->UnlockMapsByLevel(PlayingLevel());
    mapBG = ctx.player->MapInUse();
    if (mapBG == ItemID::None) mapBG = ItemID::mapBG_1;

    // Comes after the stage is spawned, since it searches the world's characters and copies their
    // positions.
    ShowCanMergeFx();
    GameEvent::OnChangeMap.Subscribe<&GameManager::OnChangeMap>(this);
    ctx.screens->HudInit();
}

void GameManager::OnChangeMap(ItemID) {
    mapBG = Ctx().player->MapInUse();
    if (mapBG == ItemID::None) mapBG = ItemID::mapBG_1;
}

// ---- state machine ----

void GameManager::state(GameState s) {
    // Stored before anything else, so handlers called from here already read the new state.
    _state = s;
    switch (s) {
        case GameState::Prepare:
            GameEvent::OnPointerPress.Subscribe<&GameManager::OnRelayPress>(this);
            GameEvent::OnPointerRelease.Subscribe<&GameManager::OnRelayRelease>(this);
            break;
        case GameState::Playing:
            startTime = Time::time();
            Ctx().analytics->LevelStart(PlayingLevel());
            // These calls drop every listener of the pointer events, not just this manager's. The
            // relay handlers do not test the state themselves, so leaving them subscribed would
            // let units be dragged during the fight.
            GameEvent::OnPointerPress.RemoveAllListeners();
            GameEvent::OnPointerRelease.RemoveAllListeners();
            GameEvent::OnPointerMove.RemoveAllListeners();
            GameEvent::OnCharacterDie.Subscribe<&GameManager::OnCharacterDie>(this);
            break;
        case GameState::Win:
        case GameState::Lose: {
            const bool win = s == GameState::Win;
            Ctx().analytics->LevelEnd(win, PlayingLevel(),
                                      static_cast<int>(Time::time() - startTime));
            // Removed before the end is announced, so later deaths cannot decide the match a
            // second time.
            GameEvent::OnCharacterDie.RemoveListener<&GameManager::OnCharacterDie>(this);
            OnEndGame(win);
            break;
        }
    }
    // Goes out after the branch's own work: at a win or loss, listeners hear OnEndGame before this
    // event.
    GameEvent::OnGameStateChanged.Invoke(s);
}

void GameManager::OnPopupClosed() {
    // During a battle, or once it is decided, the state stays: re-entering Prepare would let
    // the player drag units mid-fight and save an army that has lost its dead.
    if (_state == GameState::Prepare) state(GameState::Prepare);
}

void GameManager::OnCharacterDie(CharacterSide side) {
    // The side given is the one that lost a unit. One unit of it with health left keeps the battle
    // going; a unit at 0 that is still listed does not count. When the last enemy falls the result
    // is Win.
    for (MainCharacter* c : LiveCharacters())
        if (c->characterSide == side && c->Hp() > 0) return;
    state(side == CharacterSide::Player ? GameState::Lose : GameState::Win);
}

void GameManager::OnEndGame(bool isWin) {
    Ctx().audio->StopMusic();
    isEndGame = true;
    GameEvent::OnEndGame.Invoke(isWin);
    if (gameObject().activeInHierarchy()) StartRoutine(DelayedEnd(isWin));
    Ctx().audio->PlaySound(isWin ? "Win" : "Lose");
    Ctx().vibration->Vibrate(isWin ? IVibration::Kind::Heavy : IVibration::Kind::Medium);
}

Routine GameManager::DelayedEnd(bool isWin) {
    // Holds the clean-up and reward back so the end can be seen and its sound heard over the
    // board.
    co_await Wait(3.5);
    FinishMatch(isWin);
}

void GameManager::FinishMatch(bool isWin) {
    User& user = User::Instance();
    // Bonus and normal matches continue to the shared clean-up and spin screen below; a challenge
    // returns early, because it reloads the scene and has no spin. Only a normal win moves
    // PlayingLevel on.
    if (isLevelBonus) {
        OnLevelBonusEnd(isWin);
    } else if (user.IsPlayChallengeMode()) {
        OnLevelChallengeEnd(isWin);
        return;
    } else {
        const int level = PlayingLevel();
        maxValue = MatchReward::MaxValue(level);
        if (isWin) {
            // The strip is marked with the level just won before the counter moves on.
            ChangeIconBossNote();
            ChangeCompletedNote(level);
            const int next = Saturating::Add(level, 1);
            user.SetItem(ItemID::PlayingLevel, next);
            // Reaching a multiple of the strip's length turns the page: with 5 notes, winning
            // level 9 gives 10, so the boss index rises, the strip is cleared and note 0 becomes
            // the playing one.
            if (next % soLevelsInMap == 0) {
                user.SetSpriteBossIndex(Saturating::Add(user.SpriteBossIndex(), 1));
                notes.assign(notes.size(), Note{});
                Ctx().screens->HudResetColor();
            }
            ChangePlayingNote(next);
            int r = MatchReward::HasRandomPart(next) ? CollectionUtil::RandomInt(0, maxValue) : 0;
            // A win is paid by the new level number, a loss by the level that was played, while
            // maxValue comes from the played level in both cases.
            reward = MatchReward::NormalWin(next, r);
        } else {
            int r = MatchReward::HasRandomPart(level) ? CollectionUtil::RandomInt(0, 5) : 0;
            reward = MatchReward::NormalLoss(level, r);
        }
    }
    Ctx().screens->CleanScene();
    Ctx().screens->HudHideShopButton();
    Ctx().screens->OpenSpin(isWin, reward);
}

void GameManager::OnLevelBonusEnd(bool isWin) {
    // PlayingLevel is read but not raised, so a bonus match leaves the normal progress where it
    // was.
    const int level = PlayingLevel();
    maxValue = MatchReward::MaxValue(level);
    if (isWin)
        reward = MatchReward::BonusWin(level, CollectionUtil::RandomInt(0, maxValue));
    else
        reward = MatchReward::BonusLoss(level, CollectionUtil::RandomInt(0, 5));
}

void GameManager::OnLevelChallengeEnd(bool isWin) {
    User& user = User::Instance();
    // Only a win moves the challenge counter; after a loss the reloaded scene still has the same
    // challenge level.
    if (isWin) user.AddItem(ItemID::playingLevelChallenge, 1);
    Ctx().screens->CleanScene();
    Ctx().screens->LoadScene("GameScene");
}

// ---- progress strip ----

void GameManager::ChangeCompletedNote(int level) {
    const int n = std::max(1, soLevelsInMap);
    const int p = level % n;
    // Fills the strip up to and including the level's own note: level 7 on a strip of 5 gives p =
    // 2 and completes notes 0, 1 and 2. ChangePlayingNote may then repaint note 2.
    for (int i = 0; i < static_cast<int>(notes.size()) && i <= p; ++i) {
        notes[static_cast<size_t>(i)].sprite = Note::Sprite::Completed;
        notes[static_cast<size_t>(i)].bossIconShown = false;
    }
    Ctx().screens->NotesChanged();
}

void GameManager::ChangePlayingNote(int level) {
    const int n = std::max(1, soLevelsInMap);
    const int p = level % n;
    if (p < static_cast<int>(notes.size())) {
        notes[static_cast<size_t>(p)].sprite = Note::Sprite::Playing;
        notes[static_cast<size_t>(p)].bossIconShown = false;
    }
    Ctx().screens->NotesChanged();
}

void GameManager::ChangeIconBossNote() {
    // The strip shows the n levels from SpriteBossIndex x n; a boss level past the authored
    // ones shows the boss of the record it will play.
    const GridCreator& grid = GridCreator::Instance();
    const long long n = std::max(1, soLevelsInMap);
    // With SpriteBossIndex 2 and 5 notes, the strip covers levels 10 to 14. The product is taken
    // in 64 bits, as it can exceed an int.
    const long long first = static_cast<long long>(User::Instance().SpriteBossIndex()) * n;
    for (int i = 0; i < static_cast<int>(notes.size()); ++i) {
        const long long lv = first + i;
        // The range test stands before the cast, so a number too large for an int is skipped
        // instead of wrapping to another level.
        if (lv > INT32_MAX || !GridCreator::IsBossLevelNumber(static_cast<int>(lv))) continue;
        const LevelData* b = grid.LevelDataFor(static_cast<int>(lv));
        if (!b) continue;
        auto& note = notes[static_cast<size_t>(i)];
        note.sprite = Note::Sprite::Boss;
        note.bossIconShown = true;
        note.bossIcon = LevelStage::Strongest(b->doiHinh.quanIDs, *units_);
    }
    Ctx().screens->NotesChanged();
}

// ---- can-merge markers ----

void GameManager::ClearCanMergeFx() {
    canMergeFxList.clear();
}

void GameManager::ShowCanMergeFx() {
    // The list is rebuilt from nothing on each call, so markers of units that moved or left do not
    // linger.
    ClearCanMergeFx();
    User& user = User::Instance();
    // On level 0 there are no markers until the Level2 tutorial step is completed.
    if (PlayingLevel() <= 0 && !user.IsCompletedTutID(TutID::Level2)) return;
    std::vector<MainCharacter*> units;
    for (MainCharacter* c : LiveCharacters())
        if (c->characterSide == CharacterSide::Player && ItemType::CanMerge(c->id))
            units.push_back(c);
    if (units.size() < 2) return;
    std::map<ItemID, int> count;
    for (MainCharacter* c : units) ++count[c->id];
    // A unit is marked only if another with its id stands on the player's side: A, A and B give
    // two markers, both for A.
    for (MainCharacter* c : units)
        if (count[c->id] > 1) canMergeFxList.push_back({ItemID::CanMerge_fx, c->position, c});
}

// ---- pointer ----

BattleVec3 GameManager::PointerWorld() const {
    Camera* cam = mainCamera ? mainCamera : Camera::main();
    // Without a camera the last known point stands in, so a drag stays where it was.
    if (!cam) return lastPointer_;
    Vec3 p = cam->ScreenToWorldPoint(Input::mousePosition());
    return {p.x, p.y, 0};
}

void GameManager::Update() {
    // An open popup stops everything below, the check of the time limit included.
    if (Ctx().screens->IsPopupOpen()) return;
    Ctx().screens->HudButtons(!hideUI, hideUI);
    if (_state == GameState::Playing && Time::time() - startTime >= BattleMatch::kTimeLimit) {
        // Two sides that cannot reach each other would fight for ever: the time is up, the
        // match is lost the ordinary way.
        state(GameState::Lose);
        return;
    }
    if (_state != GameState::Prepare) return;
    // Press, drag and release are handled in this order, so a press is already recorded when a
    // drag or release of the same frame is looked at.
    if (Input::GetMouseButtonDown(0)) OnPointerDown(PointerWorld());
    if (Input::GetMouseButton(0)) OnPointerDrag(PointerWorld());
    if (Input::GetMouseButtonUp(0)) OnPointerUp();
}

void GameManager::OnRelayPress() {
    OnPointerDown(PointerWorld());
}
void GameManager::OnRelayRelease() {
    // Update polls the same pointer, so one release can arrive twice; the second finds dragSlot
    // null and does nothing.
    OnPointerUp();
}

void GameManager::OnPointerDown(BattleVec3 world) {
    lastPointer_ = world;
    if (isLevelBonus)
        PressBonus(world);
    else
        PressNormal(world);
}

void GameManager::OnPointerDrag(BattleVec3 world) {
    lastPointer_ = world;
    if (isLevelBonus)
        MoveBonus(world);
    else
        MoveNormal(world);
}

void GameManager::OnPointerUp() {
    if (isLevelBonus)
        ReleaseBonus();
    else
        ReleaseNormal();
}

Slot* GameManager::SlotAt(BattleVec3 world) const {
    // Needs the point to lie inside a cell, which suits a press. Drags use NearestPlayerSlot
    // instead, so a pointer off the board still has a target.
    for (Slot* s : Slots())
        if (s->Contains(world)) return s;
    return nullptr;
}

Slot* GameManager::NearestPlayerSlot(BattleVec3 world) const {
    Slot* best = nullptr;
    float bestD = 0;
    for (Slot* s : Slot::allPlayerSlots) {
        float d = BattleVec3::Distance(s->WorldPosition(), world);
        // Strictly nearer, so the first of two equally distant slots is kept. Null comes back only
        // when there are no player slots.
        if (!best || d < bestD) {
            best = s;
            bestD = d;
        }
    }
    return best;
}

void GameManager::PressNormal(BattleVec3 world) {
    Slot* slot = SlotAt(world);
    if (!slot || slot->side() != CharacterSide::Player || !slot->content()) return;
    // Both slots start out the same; ReleaseNormal drops the unit only if nextSlot has become a
    // different one, so a plain tap moves nothing.
    dragSlot = nextSlot = slot;
    slot->Highlight(true);
    dragging = true;
}

void GameManager::MoveNormal(BattleVec3 world) {
    if (!dragging || !dragSlot || !dragSlot->content()) return;
    MainCharacter* unit = dragSlot->content();
    // Only the drawn position follows the pointer. The unit still belongs to dragSlot until Drop
    // changes the slots, so a refused drop can snap it back.
    unit->position = {world.x, world.y, 0};
    // Far above the (20 - y) * 10 given on release, which is 200 at y 0 and 150 at y 5, so the
    // held unit is sorted over the others.
    unit->sortingOrder = 1000;
    Slot* near = NearestPlayerSlot(world);
    if (!near || near == nextSlot) return;
    if (nextSlot) nextSlot->Highlight(false);
    nextSlot = near;
    MainCharacter* there = near->content();
    // Together these two tests light an empty cell or an equal unit that can still merge. A cell
    // whose unit would be swapped stays dark.
    if (!there || ItemType::CanMerge(there->id)) near->Highlight(true);
    if (there && there->id != unit->id) near->Highlight(false);
}

void GameManager::ReleaseNormal() {
    if (!dragSlot) return;
    if (MainCharacter* unit = dragSlot->content())
        unit->sortingOrder = static_cast<int>((20 - unit->position.y) * 10);
    if (nextSlot && dragSlot->content() && nextSlot != dragSlot) Drop(dragSlot, nextSlot);
    // The content is read again because Drop may have changed it: the slot can now be empty, hold
    // the unit swapped in, or still hold a refused unit that has to return to its place.
    if (dragSlot && dragSlot->content()) dragSlot->SnapContent();
    if (nextSlot) nextSlot->Highlight(false);
    if (dragSlot) dragSlot->Highlight(false);
    dragging = false;
    dragSlot = nextSlot = nullptr;
}

// An empty optional means the request was not valid and nothing was touched or saved. Refused is a
// proper answer, and the formation is saved after it as well.
std::optional<DropRule::Outcome> GameManager::Drop(Slot* from, Slot* to) {
    // Validate: a unit of the player's half dropped on another cell of it.
    if (!from || !to || from == to || !from->content()) return std::nullopt;
    if (from->side() != CharacterSide::Player || to->side() != CharacterSide::Player)
        return std::nullopt;
    MainCharacter* dragged = from->content();
    MainCharacter* aimed = to->content();
    // Decided from the two ids before any slot changes, since the branches below overwrite what
    // the decision rests on.
    const DropRule::Decision d = DropRule::Decide(dragged->id, aimed ? aimed->id : ItemID::None);

    // Carry out.
    switch (d.outcome) {
        case DropRule::Outcome::Merged:
            Merge(from, to, d.made);
            break;
        case DropRule::Outcome::Swapped:
            // Both units leave their slots first, then each takes the other's.
            dragged->slot = nullptr;
            aimed->slot = nullptr;
            from->content(aimed);
            // The unit pushed aside was never picked up: it takes the depth of its new row.
            from->SetupDepth();
            to->content(dragged);
            break;
        case DropRule::Outcome::Moved:
            to->content(dragged);
            break;
        case DropRule::Outcome::Refused:
            break;  // nothing moves
    }
    // Then one save of the formation, whatever the drop did.
    SaveFormation();
    return d.outcome;
}

void GameManager::Merge(Slot* from, Slot* to, ItemID made) {
    MainCharacter* dragged = from->content();
    nextMerge = made;
    Log::Info("Merge {} -> {}", ToString(dragged->id), ToString(nextMerge));
    // The markers hold pointers to units, so they go before the two units are returned.
    ClearCanMergeFx();
    // Each OnMerge goes out before its unit is removed, so listeners receive a unit that is still
    // in its slot.
    GameEvent::OnMerge.Invoke(dragged);
    RemoveUnit(from, *units_);
    GameEvent::OnMerge.Invoke(to->content());
    RemoveUnit(to, *units_);
    if (MainCharacter* unit = units_->MakeUnit(nextMerge, to->side())) {
        to->PutNew(unit);
        unit->scale = 1;
        unit->world->EmitFx(
            ItemType::IsMeele(nextMerge) ? ItemID::Merge_fx_meele : ItemID::Merge_fx_range,
            unit->position);
        Ctx().audio->PlaySound(units_->CharacterName(nextMerge));
    } else {
        Log::Error("No unit template for {}", ToString(nextMerge));
    }
    User& user = User::Instance();
    UserHero* hero = user.GetHero(nextMerge);
    // A merge is felt; one into a tier the player never had before, more.
    const bool newTier = hero && !hero->Unlocked();
    Ctx().vibration->Vibrate(newTier ? IVibration::Kind::Medium : IVibration::Kind::Light);
    if (newTier) {
        user.UnlockHero(nextMerge);
        Ctx().screens->OpenNewCharacter(nextMerge);
    }
    nextMerge = ItemID::None;
}

void GameManager::SaveFormation() {
    // A bonus stage's units are not the player's army, so they must not overwrite the saved
    // formation.
    if (isLevelBonus || !map) return;
    map->SaveDoiHinh(User::Instance().doiHinh(), CharacterSide::Player);
}

// ---- bonus level: one merge chain ----

void GameManager::PressBonus(BattleVec3 world) {
    // Sent for any press on a bonus stage, even one that hits no unit.
    GameEvent::OnClickMergeline.Invoke();
    Slot* slot = SlotAt(world);
    if (!slot || slot->side() != CharacterSide::Player || !slot->content()) return;
    // The line has one point more than the chain has units: the fixed points sit on the units and
    // the last one follows the pointer.
    mergeLine.SetPositionCount(2);
    mergeLine.enabled = true;
    nextSlot = dragSlot = slot;
    slot->Highlight(true);
    dragging = true;
    // Slots are compared by board position, so a repeated press on the same cell does not enter it
    // in the chain twice.
    bool listed = std::any_of(mergeList.begin(), mergeList.end(),
                              [&](Slot* s) { return s->position() == slot->position(); });
    if (!listed) {
        mergeLine.SetPosition(0, slot->content()->BoneBungPos());
        mergeList.push_back(slot);
    }
}

void GameManager::MoveBonus(BattleVec3 world) {
    if (!dragging || mergeList.empty() || !mergeList.front()->content()) return;
    const ItemID first = mergeList.front()->content()->id;
    // The chain's size is the index of the loose end: with two units, points 0 and 1 are fixed and
    // point 2 moves.
    mergeLine.SetPosition(static_cast<int>(mergeList.size()), {world.x, world.y, 0});
    Slot* near = NearestPlayerSlot(world);
    if (!near || near == nextSlot) return;
    // Updated even when the unit there does not fit, so a cell is judged once on entering it and
    // not again on every frame.
    nextSlot = near;
    MainCharacter* there = near->content();
    bool listed = std::any_of(mergeList.begin(), mergeList.end(),
                              [&](Slot* s) { return s->position() == near->position(); });
    // A unit joins only if it has the id of the first one and is not in the chain yet.
    if (!there || there->id != first || listed) return;
    const BattleVec3 anchor = there->BoneBungPos();
    // The loose end is pinned to the new unit and a point is added: one unit and 2 points become
    // two units and 3 points. The new end starts on the same anchor, so it does not flash
    // elsewhere before the next move.
    mergeLine.SetPosition(static_cast<int>(mergeList.size()), anchor);
    mergeLine.SetPositionCount(mergeLine.positionCount() + 1);
    near->Highlight(true);
    mergeList.push_back(near);
    mergeLine.SetPosition(mergeLine.positionCount() - 1, anchor);
}

void GameManager::ReleaseBonus() {
    if (!dragSlot) return;
    if (MainCharacter* unit = dragSlot->content())
        unit->sortingOrder = static_cast<int>((20 - unit->position.y) * 10);
    // A chain of one unit is no merge: everything is reset, no battle starts, and the player can
    // draw again.
    if (mergeList.size() < 2) {
        mergeLine.enabled = false;
        mergeLine.SetPositionCount(0);
        for (Slot* s : mergeList) s->Highlight(false);
        mergeList.clear();
        dragging = false;
        dragSlot = nextSlot = nullptr;
        return;
    }
    const int n = static_cast<int>(mergeList.size());
    MainCharacter* firstUnit = mergeList.front()->content();
    // Read before the loop below returns the units, after which firstUnit must not be used.
    const bool melee = firstUnit && ItemType::IsMeele(firstUnit->id);
    for (Slot* s : mergeList) {
        s->Highlight(false);
        if (MainCharacter* u = s->content()) {
            GameEvent::OnMerge.Invoke(u);
            RemoveUnit(s, *units_);
        }
    }
    ClearCanMergeFx();
    // The result is the unit of merge order n - 1, capped at the top tier of its chain: a
    // chain longer than the chain of tiers still yields its strongest unit.
    const auto& chain = melee ? ItemType::MeelesMergeOrder() : ItemType::RangesMergeOrder();
    Slot* last = mergeList.back();
    if (!chain.empty()) {
        // The length of the chain alone picks the tier: 3 units give index 2, and 9 units on a
        // list of 6 tiers give index 5.
        const ItemID result =
            chain[static_cast<size_t>(std::min(n - 1, static_cast<int>(chain.size()) - 1))];
        if (MainCharacter* made = units_->MakeUnit(result, last->side())) {
            last->PutNew(made);
            made->world->EmitFx(melee ? ItemID::Merge_fx_meele : ItemID::Merge_fx_range,
                                made->position);
            Ctx().audio->PlaySound(units_->CharacterName(result));
            const UserHero* hero = User::Instance().GetHero(result);
            // Only the strength of the vibration depends on the hero being new; unlike Merge,
            // nothing is unlocked here.
            Ctx().vibration->Vibrate(hero && !hero->Unlocked() ? IVibration::Kind::Medium
                                                               : IVibration::Kind::Light);
            // The size grows with the full count even where the tier is capped: 4 units give 1.3,
            // 11 give 2.
            made->scale = 1.f + 0.1f * static_cast<float>(n - 1);
        }
    }
    mergeLine.enabled = false;
    mergeList.clear();
    mergeLine.SetPositionCount(0);
    dragging = false;
    dragSlot = nextSlot = nullptr;
    // A completed chain is the whole preparation of a bonus level, so the battle follows by
    // itself.
    if (gameObject().activeInHierarchy()) StartRoutine(StartBattleSoon());
}

Routine GameManager::StartBattleSoon() {
    co_await Wait(0.5);
    // When HudStart returns false the battle is started here instead: markers cleared, state set
    // to Playing, then OnStartGame sent.
    if (!Ctx().screens->HudStart()) {
        ClearCanMergeFx();
        state(GameState::Playing);
        GameEvent::OnStartGame.Invoke();
    }
}

}  // namespace mf
