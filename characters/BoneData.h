// A named anchor of a skeleton: which of the standard bones (hands, feet, belly) a skeleton
// bone stands for.
#pragma once

#include <string>

#include "characters/AnimDataTypes.h"
#include "characters/CharacterDataModule.h"

namespace mf {

class BoneData : public CharacterDataModule {
public:
    BoneID id = BoneID::TayTrai;
    std::string name;
};

}  // namespace mf
