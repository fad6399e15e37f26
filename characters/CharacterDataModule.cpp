/*
 * Gives a nested record its owner's bone names, if it has one.
 */
#include "characters/CharacterDataModule.h"

#include "characters/CharacterData.h"

namespace mf {

std::vector<std::string> CharacterDataModule::GetBoneNames() const {
    if (!root) return {};
    return root->spineData.AllBones;
}

}  // namespace mf
