/*
 * Samples keyframe lists at a time and writes the results into a skeleton's local pose. Each
 * Sample finds the key at or before the time with KeyAt; the numeric and colour ones then blend
 * towards the next key by Fraction. Apply combines bone values with the setup pose, so world
 * transforms must be updated afterwards. Keys must be sorted by time for the search to work.
 */
#include "engine/skeleton/SkeletonClip.h"

#include <algorithm>

#include "engine/skeleton/Skeleton.h"

namespace mf {

namespace {

// Index of the last key at or before t, or -1 when t is before the first key.
template <class Key>
int KeyAt(const std::vector<Key>& keys, float t) {
    // For key times 0, 1, 2 and t = 1, the first later key is index 2, so the result is 1. Among
    // keys with equal times the last one wins.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float time, const Key& k) { return time < k.time; });
    return int(it - keys.begin()) - 1;
}

// Interpolation fraction between key i and key i + 1 at t (0 for a stepped key).
template <class Key>
float Fraction(const std::vector<Key>& keys, int i, float t) {
    // The caller guarantees that key i + 1 exists.
    const Key& a = keys[std::size_t(i)];
    const Key& b = keys[std::size_t(i) + 1];
    // Also covers two keys at the same time, which would divide by zero.
    if (a.curve == SkeletonCurve::Stepped || b.time <= a.time) return 0.0f;
    return std::clamp((t - a.time) / (b.time - a.time), 0.0f, 1.0f);
}

}  // namespace

// Holds the first value before the first key and the last value after the last. With 10 at time 1
// and 30 at time 3, t = 1.5 gives a fraction of 0.25 and a result of 15. Angles get no
// shortest-way handling: 350 to 10 turns back through 340 degrees.
float SkeletonClip::Sample(const std::vector<SkeletonKeyFloat>& keys, float t, float fallback) {
    if (keys.empty()) return fallback;
    int i = KeyAt(keys, t);
    if (i < 0) return keys.front().value;
    if (i + 1 >= int(keys.size())) return keys.back().value;
    float f = Fraction(keys, i, t);
    const auto& a = keys[std::size_t(i)];
    const auto& b = keys[std::size_t(i) + 1];
    return a.value + (b.value - a.value) * f;
}

Vec2f SkeletonClip::Sample(const std::vector<SkeletonKeyVec2>& keys, float t, Vec2f fallback) {
    if (keys.empty()) return fallback;
    int i = KeyAt(keys, t);
    if (i < 0) return {keys.front().x, keys.front().y};
    if (i + 1 >= int(keys.size())) return {keys.back().x, keys.back().y};
    float f = Fraction(keys, i, t);
    const auto& a = keys[std::size_t(i)];
    const auto& b = keys[std::size_t(i) + 1];
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

Color SkeletonClip::Sample(const std::vector<SkeletonKeyColor>& keys, float t, Color fallback) {
    if (keys.empty()) return fallback;
    int i = KeyAt(keys, t);
    if (i < 0) return keys.front().color;
    if (i + 1 >= int(keys.size())) return keys.back().color;
    return Color::Lerp(keys[std::size_t(i)].color, keys[std::size_t(i) + 1].color,
                       Fraction(keys, i, t));
}

// The pointer leads into the clip's own keys, so it is valid only while those exist.
const std::string* SkeletonClip::Sample(const std::vector<SkeletonKeyAttachment>& keys, float t) {
    int i = KeyAt(keys, t);
    return i < 0 ? nullptr : &keys[std::size_t(i)].name;
}

void SkeletonClip::Apply(Skeleton& skeleton, float t) const {
    t = std::clamp(t, 0.0f, duration);
    const auto& data = skeleton.Data();
    auto& poses = skeleton.Bones();
    for (const auto& tl : bones) {
        // Starts from the setup values, not the current pose, so repeated calls do not add up: a
        // setup rotation of 30 with a key of 15 gives 45 each time.
        const auto& setup = data.bones[std::size_t(tl.bone)];
        auto& pose = poses[std::size_t(tl.bone)];
        if (!tl.translate.empty()) {
            Vec2f d = Sample(tl.translate, t, {0, 0});
            pose.x = setup.x + d.x;
            pose.y = setup.y + d.y;
        }
        if (!tl.rotate.empty()) pose.rotation = setup.rotation + Sample(tl.rotate, t, 0.0f);
        if (!tl.scale.empty()) {
            Vec2f s = Sample(tl.scale, t, {1, 1});
            pose.scaleX = setup.scaleX * s.x;
            pose.scaleY = setup.scaleY * s.y;
        }
    }
    auto& slotPoses = skeleton.Slots();
    for (const auto& tl : slots) {
        if (!tl.attachment.empty()) {
            // A key with an empty name still gives a non-null pointer, so it hides the slot
            // instead of falling back to the setup attachment.
            const std::string* name = Sample(tl.attachment, t);
            // Before the first key the slot keeps its setup attachment.
            skeleton.SetAttachment(tl.slot,
                                   name ? name : &data.slots[std::size_t(tl.slot)].attachment);
        }
        if (!tl.color.empty())
            slotPoses[std::size_t(tl.slot)].color =
                Sample(tl.color, t, data.slots[std::size_t(tl.slot)].color);
    }
}

}  // namespace mf
