/*
 * Finds anchor bones by id, and refreshes the skin and bone name lists from the skeleton data when
 * the definition is validated.
 */
#include "characters/SpineData.h"

#include "engine/skeleton/SkeletonCache.h"

namespace mf {

const BoneData* SpineData::GetBoneData(BoneID id) const {
    for (const auto& b : boneDatas)
        if (b.id == id) return &b;
    return nullptr;
}

SkeletonDataPtr SpineData::SkeletonDataAsset() const {
    if (skeletonDataAsset.empty()) return nullptr;
    return SkeletonCache::TryLoad(skeletonDataAsset);
}

void SpineData::Validate(CharacterData& owner) {
    SkeletonDataPtr data = SkeletonDataAsset();
    Validate(owner, data.get());
}

void SpineData::Validate(CharacterData& owner, const SkeletonData* skeleton) {
    CharacterDataModule::Validate(owner);
    // With no skeleton, as with an empty key, both name lists keep their old content; the bone
    // entries are validated either way.
    if (skeleton) {
        AllBones = skeleton->BoneNames();
        skins = skeleton->SkinNames();
    }
    for (auto& b : boneDatas) b.Validate(owner);
}

}  // namespace mf
