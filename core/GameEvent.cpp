/*
 * Expands the event list of the hub into one visit per event, which ClearDelegates uses to empty
 * them.
 */
#include "core/GameEvent.h"

namespace mf {

void GameEvent::ClearDelegates() {
    ForEachEvent([](std::string_view, EventBase& e) { e.RemoveAllListeners(); });
}

void GameEvent::ForEachEvent(const std::function<void(std::string_view, EventBase&)>& fn) {
// X(OnMerge, MainCharacter*) becomes fn("OnMerge", OnMerge); the argument types are dropped.
#define MF_GAME_EVENT_VISIT(name, ...) fn(#name, name);
    MF_GAME_EVENTS(MF_GAME_EVENT_VISIT)
#undef MF_GAME_EVENT_VISIT
}

}  // namespace mf
