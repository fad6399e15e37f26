// One posed instance of a SkeletonData: the local pose of every bone, the attachment and colour
// of every slot, the current skin, and the skeleton's placement in the world (position, scale,
// horizontal flip). World transforms are computed on demand by UpdateWorldTransform.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/render/Affine2.h"
#include "engine/skeleton/SkeletonData.h"

namespace mf {

struct SkeletonBonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    Affine2 world;  // valid after UpdateWorldTransform
};

struct SkeletonSlotPose {
    const std::string* attachmentName = nullptr;  // nullptr = nothing shown
    const SkeletonAttachment* attachment = nullptr;
    Color color;
};

// One shape to draw: the attachment, its full world transform (bone world * shape placement)
// and its colour (slot colour times attachment colour). Items come in draw order.
struct SkeletonDrawItem {
    int slot = 0;
    const SkeletonAttachment* attachment = nullptr;
    Affine2 transform;
    Color color;
    Color outline;
};

class Skeleton {
public:
    explicit Skeleton(SkeletonDataPtr data);

    const SkeletonData& Data() const { return *data_; }
    const SkeletonDataPtr& DataPtr() const { return data_; }

    // Changes the skin by name and shows each slot's current attachment from it (falling back
    // to the default skin). An unknown name leaves the skin as it is and returns false.
    bool SetSkin(std::string_view skinName);
    int SkinIndex() const { return skin_; }
    const std::string& SkinName() const;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    // Placement of the skeleton's origin in the world. The flip mirrors it horizontally.
    Vec2f position;
    Vec2f scale{1, 1};
    bool flipX = false;
    Affine2 RootTransform() const;

    void UpdateWorldTransform();

    std::vector<SkeletonBonePose>& Bones() { return bones_; }
    const std::vector<SkeletonBonePose>& Bones() const { return bones_; }
    std::vector<SkeletonSlotPose>& Slots() { return slots_; }
    const std::vector<SkeletonSlotPose>& Slots() const { return slots_; }

    // Shows the named attachment on the slot (nullptr or an empty name hides it).
    void SetAttachment(int slot, const std::string* attachmentName);
    const SkeletonAttachment* GetAttachment(int slot, std::string_view attachmentName) const;

    // World position of a bone's origin (as of the last UpdateWorldTransform).
    Vec2f BoneWorldPosition(int bone) const;
    std::optional<Vec2f> GetBoneWorldPosition(std::string_view boneName) const;

    void CollectDrawList(std::vector<SkeletonDrawItem>& out) const;

private:
    SkeletonDataPtr data_;
    int skin_ = 0;
    std::vector<SkeletonBonePose> bones_;
    std::vector<SkeletonSlotPose> slots_;
};

// Channel-wise product of two colours.
Color MultiplyColor(Color a, Color b);

}  // namespace mf
