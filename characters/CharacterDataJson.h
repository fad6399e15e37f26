// Reading a character definition from its JSON form (see assets/Skeletons/README.md for the
// content layout). Every field has the definition's default when it is left out; unknown
// fields are errors, so typos are caught.
#pragma once

#include "characters/CharacterData.h"
#include "engine/JsonReader.h"

namespace mf {

class CharacterDataJson {
public:
    static CharacterData Read(const JsonReader& r);
    static ItemID ReadItemID(const JsonReader& r);
};

}  // namespace mf
