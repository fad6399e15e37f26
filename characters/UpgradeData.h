// The upgrade table of a hero definition: by level, the requirement records of each kind of
// step (level-up, evolution, unlock) with the extra amounts they need and the stat changes they
// grant. Generated from the definition's number of evolutions.
#pragma once

#include <cstdint>
#include <vector>

#include "core/ItemID.h"
#include "player/ItemValue.h"
#include "player/UpgradeType.h"

namespace mf {

enum class ModifyType : std::int32_t { Percent = 0, Add = 1, Unlock = 2 };

struct AttributeModify {
    ItemID attribute = ItemID::HP;  // HP or Damage
    ModifyType modifyType = ModifyType::Percent;
    float value = 0;

    AttributeModify Clone() const { return *this; }
    friend bool operator==(const AttributeModify&, const AttributeModify&) = default;
};

struct UpgradeRequireData {
    UpgradeType type = UpgradeType::Level;
    // `requires` in the data; a keyword of the language, hence the underscore.
    std::vector<ItemValue> requires_;
    std::vector<AttributeModify> attributeModifys;

    friend bool operator==(const UpgradeRequireData&, const UpgradeRequireData&) = default;
};

class UpgradeData {
public:
    int level = 0;
    std::vector<UpgradeRequireData> requires_;

    // The first entry of that type, or null.
    const UpgradeRequireData* GetUpLevelRequireData(UpgradeType type) const;

    // The table for a hero with `soLanEvovle` evolutions: for i = 1 .. soLanEvovle + 1 an entry
    // at level 5 i with a level-up granting HP +10 %, and (except for the last) an evolution
    // needing one watched advertisement and granting Damage +10 %.
    static std::vector<UpgradeData> Generate(int soLanEvovle);

    friend bool operator==(const UpgradeData&, const UpgradeData&) = default;
};

}  // namespace mf
