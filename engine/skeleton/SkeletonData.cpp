/*
 * Looks up the parts of a skeleton by name and lists bone and skin names. Searches are linear and
 * exact, and the first match wins. Bones, slots and skins come back as indices, with -1 for no
 * match, while clips and attachments come back as pointers, or null.
 */
#include "engine/skeleton/SkeletonData.h"

namespace mf {

// The slot must match as well as the name, so different slots can use the same attachment name.
const SkeletonAttachment* SkeletonSkin::Find(int slot, std::string_view attachmentName) const {
    for (const auto& e : entries)
        if (e.slot == slot && e.attachment.name == attachmentName) return &e.attachment;
    return nullptr;
}

// The index also addresses the bone's pose in a Skeleton, whose array has the same order.
int SkeletonData::FindBone(std::string_view boneName) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return int(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slotName) return int(i);
    return -1;
}

int SkeletonData::FindSkin(std::string_view skinName) const {
    for (std::size_t i = 0; i < skins.size(); ++i)
        if (skins[i].name == skinName) return int(i);
    return -1;
}

// The pointer leads into the clips container and stays valid only while that is unchanged.
const SkeletonClip* SkeletonData::FindClip(std::string_view clipName) const {
    for (const auto& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

std::vector<std::string> SkeletonData::BoneNames() const {
    std::vector<std::string> out;
    out.reserve(bones.size());
    for (const auto& b : bones) out.push_back(b.name);
    return out;
}

std::vector<std::string> SkeletonData::SkinNames() const {
    std::vector<std::string> out;
    out.reserve(skins.size());
    for (const auto& s : skins) out.push_back(s.name);
    return out;
}

}  // namespace mf
