// The skeleton a character is drawn with: the skeleton data's key, its skin names and bone
// names (refreshed from the skeleton data when the definition is validated), and the named
// anchor bones.
#pragma once

#include <string>
#include <vector>

#include "characters/BoneData.h"
#include "characters/CharacterDataModule.h"
#include "engine/skeleton/SkeletonData.h"

namespace mf {

class SpineData : public CharacterDataModule {
public:
    std::string skeletonDataAsset;  // content key, "Skeletons/Danh_Gan_1"
    std::string material;           // carried (our renderer needs none)
    std::vector<std::string> skins;
    std::vector<std::string> AllBones;
    std::vector<BoneData> boneDatas;

    const BoneData* GetBoneData(BoneID id) const;

    // The skeleton data this record names (loaded once and shared); null when it cannot be
    // read (the reason is logged).
    SkeletonDataPtr SkeletonDataAsset() const;

    // Fills AllBones and skins from the skeleton data and validates every bone entry.
    void Validate(CharacterData& owner) override;
    void Validate(CharacterData& owner, const SkeletonData* skeleton);
};

}  // namespace mf
