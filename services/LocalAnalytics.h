#pragma once

// The local stand-in for the analytics service: every event becomes one line of the log and an
// entry of `events` ("level_start 3", "level_end win 3 42s", "earn Gold 120 spin"), which the
// harness can show.

#include <string>
#include <vector>

#include "services/IGameAnalytics.h"

namespace mf {

class LocalAnalytics final : public IGameAnalytics {
public:
    std::vector<std::string> events;

    void earn_virtual_currency(ItemID item, int value, std::string_view location) override;
    void spend_virtual_currency(ItemID item, int value, std::string_view location) override;
    void UserProperty(std::string_view name, std::string_view value,
                      std::string_view location) override;
    void LevelStart(int level) override;
    void LevelEnd(bool isWin, int level, int seconds) override;

private:
    void Add(std::string event);
};

}  // namespace mf
