/*
 * Builds the upgrade table from the number of evolutions and finds a requirement record by type
 * within one entry.
 */
#include "characters/UpgradeData.h"

namespace mf {

const UpgradeRequireData* UpgradeData::GetUpLevelRequireData(UpgradeType type) const {
    for (const auto& r : requires_)
        if (r.type == type) return &r;
    return nullptr;
}

std::vector<UpgradeData> UpgradeData::Generate(int soLanEvovle) {
    std::vector<UpgradeData> table;
    for (int i = 1; i <= soLanEvovle + 1; ++i) {
        UpgradeData d;
        d.level = 5 * i;
        d.requires_.push_back({UpgradeType::Level, {}, {{ItemID::HP, ModifyType::Percent, 0.1f}}});
        // With soLanEvovle = 2 the entries are for levels 5, 10 and 15, and 15 gets no evolution;
        // with 0 there is one entry, for level 5.
        if (i != soLanEvovle + 1)
            d.requires_.push_back({UpgradeType::Evolve,
                                   {ItemValue(ItemID::Ads, 1)},
                                   {{ItemID::Damage, ModifyType::Percent, 0.1f}}});
        table.push_back(std::move(d));
    }
    return table;
}

}  // namespace mf
