#include "ui/BattleSpeed.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"

namespace mf {

int BattleSpeed::Load() {
    int stored = prefs_.GetInt(kPrefKey, kSlow);
    if (stored != kSlow && stored != kFast) {
        Log::Warn("the setting \"{}\" is {}; the battle runs at x1", kPrefKey, stored);
        stored = kSlow;
    }
    Apply(stored);
    return value_;
}

int BattleSpeed::Toggle() {
    Apply(value_ == kFast ? kSlow : kFast);
    prefs_.SetInt(kPrefKey, value_);
    return value_;
}

void BattleSpeed::Apply(int speed) {
    value_ = speed;
    Time::SetRunScale(float(speed));
    // A pause in progress keeps its 0; it returns to the new speed when it ends.
    if (Time::timeScale() != 0.0f) Time::SetTimeScale(float(speed));
}

}  // namespace mf
