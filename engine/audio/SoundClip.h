// A rendered sound: mono float samples at the mixer's rate, shared by every player using it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mf {

struct SoundClip {
    static constexpr int kRate = 44100;
    std::string name;
    std::vector<float> samples;  // may be empty: a silent clip of `frames` (headless runs)
    size_t frames = 0;
    size_t Frames() const { return samples.empty() ? frames : samples.size(); }
    float Length() const { return float(Frames()) / float(kRate); }
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;

}  // namespace mf
