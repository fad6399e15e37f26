// The HUD's battle speed switch (x1 / x2): the game's time scale while nothing pauses it. Only
// the scale changes; the fixed 1/60 s step stays, so a battle plays the same at either speed and
// takes half the real time at x2. The choice is kept in the preference store under
// "Battle Speed" and survives a restart.
#pragma once

#include <string>
#include <string_view>

namespace mf {

class Prefs;

class BattleSpeed {
public:
    static constexpr std::string_view kPrefKey = "Battle Speed";
    static constexpr int kSlow = 1, kFast = 2;

    explicit BattleSpeed(Prefs& prefs) : prefs_(prefs) {}

    // The stored speed (1 or 2; anything else stored is logged and read as 1), made the game's
    // run scale. Called when the battle scene starts.
    int Load();
    // x1 <-> x2, stored and applied at once.
    int Toggle();
    int value() const { return value_; }
    std::string Label() const { return "x" + std::to_string(value_); }

private:
    void Apply(int speed);
    Prefs& prefs_;
    int value_ = kSlow;
};

}  // namespace mf
