// Base of the records nested in a character definition (animations, variants, effects,
// skeleton data, bones): each knows the definition that owns it once validated, and validates
// itself when the definition is authored.
#pragma once

#include <string>
#include <vector>

namespace mf {

class CharacterData;

class CharacterDataModule {
public:
    virtual ~CharacterDataModule() = default;

    // The owning definition, set by Validate; null for a record not yet validated or a clone.
    CharacterData* root = nullptr;

    virtual void Validate(CharacterData& owner) { root = &owner; }
    // The owner's skeleton bone names (what an authoring tool offers), empty without an owner.
    std::vector<std::string> GetBoneNames() const;
};

}  // namespace mf
