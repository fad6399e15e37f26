#pragma once

// The offer of the bonus level that belongs to the level just won: the first bonus level is
// free, every other costs a rewarded advertisement; the close button comes after 3 seconds.

#include <vector>

#include "ui/Popup.h"

namespace mf {

class ConfettiBurst;
class UiButton;
class User;

class PopupBonusLevel : public Popup {
public:
    explicit PopupBonusLevel(User& user) : user_(user) {}

    UiButton* btnPlay = nullptr;
    UiElement* ads = nullptr;
    bool isContinue = false;
    bool free = false;

    void Build() override;
    void OnShow() override;
    void OnPlay();
    // The close button: no bonus level, the next match.
    void OnNoThanks();

private:
    void StartBonusLevel();
    Routine ShowCloseLater();
    Routine Fireworks();
    User& user_;
    std::vector<ConfettiBurst*> fireworks_;  // behind the panel's parts
    unsigned fireworkSeed_ = 1;
};

}  // namespace mf
