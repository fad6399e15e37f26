/*
 * Turns each analytics call into one line of text and passes it to Add, which logs it and keeps it
 * in events. Nothing is sent anywhere.
 */
#include "services/LocalAnalytics.h"

#include <fmt/format.h>

#include "engine/Log.h"

namespace mf {

namespace {
// Enough for a long session; the oldest events go first.
constexpr std::size_t kKept = 512;
}  // namespace

void LocalAnalytics::Add(std::string event) {
    Log::Debug("analytics: {}", event);
    // Dropping the oldest before appending holds the list at 512 entries: the 513th event pushes
    // out the first. Dropped events have already been written to the debug log.
    if (events.size() >= kKept) events.erase(events.begin());
    events.push_back(std::move(event));
}

void LocalAnalytics::earn_virtual_currency(ItemID item, int value, std::string_view location) {
    Add(fmt::format("earn {} {} {}", ToString(item), value, location));
}

void LocalAnalytics::spend_virtual_currency(ItemID item, int value, std::string_view location) {
    Add(fmt::format("spend {} {} {}", ToString(item), value, location));
}

void LocalAnalytics::UserProperty(std::string_view name, std::string_view value,
                                  std::string_view location) {
    Add(fmt::format("property {}={} {}", name, value, location));
}

void LocalAnalytics::LevelStart(int level) {
    Add(fmt::format("level_start {}", level));
}

void LocalAnalytics::LevelEnd(bool isWin, int level, int seconds) {
    Add(fmt::format("level_end {} {} {}s", isWin ? "win" : "lose", level, seconds));
}

}  // namespace mf
