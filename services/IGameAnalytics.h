#pragma once

// Analytics as the whole game reports to it: the player store's currency and property events,
// and the match's level start and end. The local stand-in logs them; tests record them.

#include <string_view>

#include "player/IAnalytics.h"

namespace mf {

class IGameAnalytics : public IAnalytics {
public:
    virtual void LevelStart(int level) = 0;
    virtual void LevelEnd(bool isWin, int level, int seconds) = 0;
    // The tutorial's first script starts, and its second level's battle starts.
    virtual void TutorialBegin() {}
    virtual void TutorialComplete() {}
};

class NullGameAnalytics final : public IGameAnalytics {
public:
    void earn_virtual_currency(ItemID, int, std::string_view) override {}
    void spend_virtual_currency(ItemID, int, std::string_view) override {}
    void UserProperty(std::string_view, std::string_view, std::string_view) override {}
    void LevelStart(int) override {}
    void LevelEnd(bool, int, int) override {}
};

}  // namespace mf
