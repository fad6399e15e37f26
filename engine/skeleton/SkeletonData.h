// The shared, read-only description of one skeleton: bones with their setup pose, slots in draw
// order, skins of shape attachments, declared event names and clips. Many Skeleton instances
// pose one SkeletonData; it is loaded once (SkeletonJson) and never changed afterwards.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/skeleton/SkeletonAttachment.h"
#include "engine/skeleton/SkeletonClip.h"

namespace mf {

struct SkeletonBoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, always before this one; -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty = nothing
    Color color;             // tints every attachment of the slot
};

struct SkeletonSkinEntry {
    int slot = 0;
    SkeletonAttachment attachment;
};

// A skin maps (slot, attachment name) to a shape. A skin other than the first ("default")
// falls back to the first for entries it lacks.
struct SkeletonSkin {
    std::string name;
    std::vector<SkeletonSkinEntry> entries;
    const SkeletonAttachment* Find(int slot, std::string_view name) const;
};

class SkeletonData {
public:
    std::string name;
    std::vector<SkeletonBoneData> bones;
    std::vector<SkeletonSlotData> slots;
    std::vector<SkeletonSkin> skins;  // skins[0] is the default skin
    std::vector<std::string> events;  // declared event names
    std::vector<SkeletonClip> clips;

    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    int FindSkin(std::string_view skinName) const;
    const SkeletonClip* FindClip(std::string_view clipName) const;
    std::vector<std::string> BoneNames() const;
    std::vector<std::string> SkinNames() const;
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

}  // namespace mf
