// A keyframed animation clip of a skeleton: bone translate / rotate / scale keys, slot
// attachment and colour keys, and named events at times. Sampling a clip poses a Skeleton.
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/render/Affine2.h"

namespace mf {

class Skeleton;

enum class SkeletonCurve { Linear, Stepped };

struct SkeletonKeyFloat {
    float time = 0;
    float value = 0;
    SkeletonCurve curve = SkeletonCurve::Linear;  // how the value moves to the next key
};

struct SkeletonKeyVec2 {
    float time = 0;
    float x = 0, y = 0;
    SkeletonCurve curve = SkeletonCurve::Linear;
};

// Attachment keys always step; an empty name hides the slot.
struct SkeletonKeyAttachment {
    float time = 0;
    std::string name;
};

struct SkeletonKeyColor {
    float time = 0;
    Color color;
    SkeletonCurve curve = SkeletonCurve::Linear;
};

// Translate keys are offsets added to the setup position, rotate keys degrees added to the setup
// rotation, scale keys factors multiplying the setup scale.
struct SkeletonBoneTimeline {
    int bone = -1;
    std::vector<SkeletonKeyVec2> translate;
    std::vector<SkeletonKeyFloat> rotate;
    std::vector<SkeletonKeyVec2> scale;
};

// Colour keys replace the slot's colour.
struct SkeletonSlotTimeline {
    int slot = -1;
    std::vector<SkeletonKeyAttachment> attachment;
    std::vector<SkeletonKeyColor> color;
};

struct SkeletonEventKey {
    float time = 0;
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class SkeletonClip {
public:
    std::string name;
    float duration = 0;
    std::vector<SkeletonBoneTimeline> bones;
    std::vector<SkeletonSlotTimeline> slots;
    std::vector<SkeletonEventKey> events;  // sorted by time

    // Poses the skeleton at clip time t (clamped to [0, duration]). Bones and slots the clip
    // does not key keep their current pose.
    void Apply(Skeleton& skeleton, float t) const;

    static float Sample(const std::vector<SkeletonKeyFloat>& keys, float t, float fallback);
    static Vec2f Sample(const std::vector<SkeletonKeyVec2>& keys, float t, Vec2f fallback);
    static Color Sample(const std::vector<SkeletonKeyColor>& keys, float t, Color fallback);
    // The name of the last attachment key at or before t; nullptr before the first key.
    static const std::string* Sample(const std::vector<SkeletonKeyAttachment>& keys, float t);
};

}  // namespace mf
