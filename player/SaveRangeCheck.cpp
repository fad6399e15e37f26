/*
 * Decides which identifiers a saved record may keep, how far its counters may go and which units
 * of a saved formation stay on the board. The header's templates call Allowed and CounterRange
 * while they visit a field table, and Formation serves as a table row itself. Units, skills and
 * maps are judged by the catalog, and every repair made here adds a line to the shared change list
 * under the current path.
 */
#include "player/SaveRangeCheck.h"

namespace mf {

bool SaveRangeCheck::Allowed(ItemID id, IdRule rule) const {
    switch (rule) {
        case IdRule::Any:
            return true;
        case IdRule::Hero: {
            const auto order = catalog_.HeroOrder();
            return std::find(order.begin(), order.end(), id) != order.end();
        }
        case IdRule::Skill:
            return catalog_.FindSkill(id) != nullptr;
        case IdRule::Map:
            // None has no row but passes, as it is also this rule's fallback.
            return id == ItemID::None || catalog_.FindMap(id) != nullptr;
        case IdRule::Schedule:
            return true;
    }
    return true;
}

bool SaveRangeCheck::Allowed(ScheduleID id, IdRule rule) const {
    if (rule != IdRule::Schedule) return true;
    // Compared by number, so a schedule numbered after AdsWatchDelay is refused until this upper
    // bound moves.
    const auto v = static_cast<std::int32_t>(id);
    return v >= static_cast<std::int32_t>(ScheduleID::None) &&
           v <= static_cast<std::int32_t>(ScheduleID::AdsWatchDelay);
}

IntRange SaveRangeCheck::CounterRange(ItemID id) {
    switch (id) {
        case ItemID::PlayingLevel:
        case ItemID::playingLevelChallenge:
            return {0, kMaxSavedLevel};
        case ItemID::day_of_year:
            return {0, 366};
        case ItemID::Gold:
        case ItemID::days_playing:
        case ItemID::Win:
        case ItemID::WinStreak:
        case ItemID::Lose:
            return {0, std::numeric_limits<std::int32_t>::max()};
        default:  // settings, markers and materials: any value means something or nothing
            // The default IntRange spans all 32-bit values, so these counters are never clamped.
            return {};
    }
}

void SaveRangeCheck::Formation(std::string_view name, DoiHinh& d, std::vector<ItemID>& waiting) {
    Within(std::string(name), [&] {
        // A unit and its cell share an index, so both lists are cut to the shorter one: 5 units
        // with 3 cells keep the first 3.
        if (d.quanIDs.size() != d.quanSlots.size()) {
            const std::size_t n = std::min(d.quanIDs.size(), d.quanSlots.size());
            changes_.push_back(Path("quanIDs") + ": " + std::to_string(d.quanIDs.size()) +
                               " units for " + std::to_string(d.quanSlots.size()) +
                               " cells; kept the first " + std::to_string(n));
            d.quanIDs.resize(n);
            d.quanSlots.resize(n);
        }
        Cut("quanIDs", d.quanIDs, kMaxSavedList);
        // Cut may have shortened the units alone; the cells must follow.
        d.quanSlots.resize(d.quanIDs.size());
        const auto order = catalog_.HeroOrder();
        DoiHinh kept;
        bool taken[kColumns][kPlayerRows] = {};
        for (std::size_t i = 0; i < d.quanIDs.size(); ++i) {
            const ItemID id = d.quanIDs[i];
            const int2 c = d.quanSlots[i];
            const std::string entry = Indexed("quanIDs", i);
            if (std::find(order.begin(), order.end(), id) == order.end()) {
                Dropped(entry,
                        ("unit " + std::to_string(ToInt(id)) + " is not a player unit").c_str());
                continue;
            }
            // Must come before the lookup in `taken`, which the cell indexes directly.
            if (c.x < 0 || c.x >= kColumns || c.y < 0 || c.y >= kPlayerRows) {
                Dropped(entry, ("cell (" + std::to_string(c.x) + ", " + std::to_string(c.y) +
                                ") is off the player's half")
                                   .c_str());
                continue;
            }
            // The earliest unit in the list keeps a contested cell. The limit counts units that
            // were already waiting before this repair, too.
            if (taken[c.x][c.y]) {
                if (waiting.size() < kMaxWaiting) {
                    waiting.push_back(id);
                    changes_.push_back(Path(entry) + ": cell (" + std::to_string(c.x) + ", " +
                                       std::to_string(c.y) +
                                       ") is taken; the unit waits for a free cell");
                } else {
                    Dropped(entry, "its cell is taken");
                }
                continue;
            }
            taken[c.x][c.y] = true;
            kept.quanIDs.push_back(id);
            kept.quanSlots.push_back(c);
        }
        d = std::move(kept);
    });
}

}  // namespace mf
