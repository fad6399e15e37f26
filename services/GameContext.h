#pragma once

// The one object through which the match controller, the purchase, the battle world and the
// popups reach the game's services. The host builds it once at start (app/GameServices.cpp)
// and hands it to the scenes it builds; headless runs and tests fill it with null or recording
// versions on purpose. Every link is required: Verify names the first one nobody set, so a
// missing service stops the game at start instead of going quiet at play time.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mf {

class Clock;
class IAdsService;
class IAudio;
class IConnectionProbe;
class IGameAnalytics;
class IPlayerStore;
class IScreens;
class IVibration;
class RemoteConfig;
class SharedRandom;

// A required link was never set (what() names it).
class MissingLink : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct GameContext {
    IAudio* audio = nullptr;
    IScreens* screens = nullptr;  // the HUD and the screen opener
    IPlayerStore* player = nullptr;
    IAdsService* ads = nullptr;
    IGameAnalytics* analytics = nullptr;
    Clock* clock = nullptr;
    SharedRandom* random = nullptr;
    IVibration* vibration = nullptr;
    RemoteConfig* remote = nullptr;
    IConnectionProbe* connection = nullptr;

    // The names of the links not set, in declaration order.
    std::vector<std::string_view> Missing() const;
    // Throws MissingLink naming every link not set and who needed them.
    void Verify(std::string_view who) const;
};

}  // namespace mf
