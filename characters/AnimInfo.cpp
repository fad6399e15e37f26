/*
 * Deep-copies an animation with its variants and stamps its id on them during validation.
 */
#include "characters/AnimInfo.h"

namespace mf {

AnimInfo AnimInfo::Clone() const {
    AnimInfo c;
    c.id = id;
    c.animDatas.reserve(animDatas.size());
    for (const auto& a : animDatas) c.animDatas.push_back(a.Clone());
    return c;
}

void AnimInfo::Validate(CharacterData& owner) {
    CharacterDataModule::Validate(owner);
    for (auto& a : animDatas) {
        a.Validate(owner);
        // Assigned after the variant's own Validate, so this id wins.
        a.id = id;
    }
}

}  // namespace mf
