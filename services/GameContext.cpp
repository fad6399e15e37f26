/*
 * Checks that the context is complete before the game relies on it: Missing collects the names of
 * null links, and Verify turns a non-empty list into one exception.
 */
#include "services/GameContext.h"

namespace mf {

std::vector<std::string_view> GameContext::Missing() const {
    std::vector<std::string_view> out;
    const auto need = [&out](const void* link, std::string_view name) {
        if (!link) out.push_back(name);
    };
    need(audio, "audio");
    need(screens, "screens");
    need(player, "player");
    need(ads, "ads");
    need(analytics, "analytics");
    need(clock, "clock");
    need(random, "random");
    need(vibration, "vibration");
    need(remote, "remote");
    need(connection, "connection");
    return out;
}

// Reports all gaps at once: without audio and clock, the message lists "audio, clock" after the
// name in `who`.
void GameContext::Verify(std::string_view who) const {
    const auto missing = Missing();
    if (missing.empty()) return;
    std::string names;
    for (std::string_view m : missing) {
        if (!names.empty()) names += ", ";
        names += m;
    }
    throw MissingLink(std::string(who) + ": the game context has no " + names +
                      " service (the host sets every link before start)");
}

}  // namespace mf
