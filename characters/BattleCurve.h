// A piecewise-linear curve over time, for the authored curves of projectiles (the rocket's
// noise, the falling ultimate's speed). Outside its keys it holds the end values.
#pragma once

#include <utility>
#include <vector>

namespace mf {

class BattleCurve {
public:
    BattleCurve() = default;
    explicit BattleCurve(std::vector<std::pair<float, float>> keys) : keys_(std::move(keys)) {}

    float Evaluate(float t) const {
        if (keys_.empty()) return 0;
        if (t <= keys_.front().first) return keys_.front().second;
        for (std::size_t i = 1; i < keys_.size(); ++i) {
            const auto& [t1, v1] = keys_[i];
            if (t <= t1) {
                const auto& [t0, v0] = keys_[i - 1];
                return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
            }
        }
        return keys_.back().second;
    }
    const std::vector<std::pair<float, float>>& Keys() const { return keys_; }

private:
    std::vector<std::pair<float, float>> keys_;
};

}  // namespace mf
