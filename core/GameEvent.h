#pragma once

// The global event hub: the match controller, the player store, the screens and the tutorial tell
// each other what happened through these events without holding references to each other.
// The event objects live for the whole run; ClearDelegates drops every listener at scene exit.

#include <functional>
#include <string_view>

#include "core/CharacterSide.h"
#include "core/Event.h"
#include "core/GameState.h"
#include "core/ItemID.h"
#include "core/TutUI.h"

namespace mf {

struct Vec3;  // engine/Vec3.h
class MainCharacter;

// X(name, argument types...) for every event of the hub.
#define MF_GAME_EVENTS(X)             \
    X(OnPointerPress)                 \
    X(OnPointerMove, const Vec3&)     \
    X(OnPointerRelease)               \
    X(OnGameStateChanged, GameState)  \
    X(OnItemChanged, ItemID, int)     \
    X(OnCharacterDie, CharacterSide)  \
    X(OnDoiHinhChanged)               \
    X(OnStartGame)                    \
    X(OnEndGame, bool)                \
    X(OnMerge, MainCharacter*)        \
    X(OnPopupChanged, int)            \
    X(OnUpLevelHero, ItemID)          \
    X(OnUnlockHero, ItemID)           \
    X(OnChangeUsingHero, ItemID)      \
    X(OnUpStarHero, ItemID)           \
    X(OnChangeShowingHero, ItemID)    \
    X(OnEvolveChanged, int, int)      \
    X(OnShowTutUI, TutUI, bool)       \
    X(OnClickTutUI, TutUI)            \
    X(OnClickTut)                     \
    X(OnClickMergeline)               \
    X(OnchangeUsingSkill, ItemID)     \
    X(OnKillICE, MainCharacter*)      \
    X(OnUserBonusLevelChangedDoiHinh) \
    X(OnCardNotice)                   \
    X(OnCollectionNotice)             \
    X(OnShopNotice)                   \
    X(OnCloseQuaBay)                  \
    X(OnChangeMap, ItemID)            \
    X(OnGameSpriteChanged)            \
    X(OnSoloWin)                      \
    X(OnCharacterPlayerDie)           \
    X(OnCharacterEnemyDie)            \
    X(OnInitController, ItemID)       \
    X(OnMoveUnitTut)                  \
    X(OnUnlockSkillByAds)

class GameEvent {
public:
#define MF_GAME_EVENT_FIELD(name, ...) static inline Event<__VA_ARGS__> name;
    MF_GAME_EVENTS(MF_GAME_EVENT_FIELD)
#undef MF_GAME_EVENT_FIELD

    // Removes every listener of every event; the event objects stay.
    static void ClearDelegates();

    // Calls fn(name, event) for every event of the hub.
    static void ForEachEvent(const std::function<void(std::string_view, EventBase&)>& fn);
};

}  // namespace mf
