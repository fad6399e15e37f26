#pragma once

// Brings a record read from a file into the ranges its field table declares (SaveFields), before
// any game code uses it: an integer outside its range is clamped, a real that is not finite or
// outside its range is clamped, an identifier that breaks its rule takes the field's fallback
// (or leaves its list), a list longer than any real one is cut, and the formation keeps only
// units of the merge orders on distinct cells of the player's half (a unit whose cell is taken
// joins the waiting units). Each change is one line in `Changes()`, naming the field's path.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ItemType.h"
#include "player/PlayerCatalog.h"
#include "player/SaveFields.h"

namespace mf {

class SaveRangeCheck {
public:
    explicit SaveRangeCheck(const PlayerCatalog& catalog) : catalog_(catalog) {}

    template <class R>
    void Check(R& record) {
        Within(std::string(SaveFields<R>::kName), [&] {
            SaveFields<R>::Visit(record, *this);
            SaveFields<R>::Repair(record, *this);
        });
    }
    // The root of the schedule file is a list of records.
    void Check(ScheduleTaskList& list) { Records("ScheduleTask", list, kMaxSavedList); }

    const std::vector<std::string>& Changes() const { return changes_; }

    // ---- the table's rows ----
    template <class T>
    void Int(std::string_view name, T& value, IntRange range) {
        const auto v = static_cast<std::int64_t>(value);
        const std::int64_t c = std::clamp(v, range.min, range.max);
        if (c != v) Note(name, v, c);
        value = static_cast<T>(c);
    }
    void Real(std::string_view name, double& value, RealRange range) {
        double c = std::isfinite(value) ? std::clamp(value, range.min, range.max) : range.min;
        if (c != value || !std::isfinite(value)) Note(name, value, c);
        value = c;
    }
    void Flag(std::string_view, bool&) {}
    template <class IdType>
    void Id(std::string_view name, IdType& value, IdRule rule) {
        if (Allowed(value, rule)) return;
        const IdType fallback = Fallback<IdType>(rule);
        Note(name, static_cast<std::int64_t>(value), static_cast<std::int64_t>(fallback));
        value = fallback;
    }
    template <class R>
    void Records(std::string_view name, std::vector<R>& list, std::size_t maxCount) {
        Cut(name, list, maxCount);
        for (std::size_t i = 0; i < list.size(); ++i)
            Within(Indexed(name, i), [&] {
                SaveFields<R>::Visit(list[i], *this);
                SaveFields<R>::Repair(list[i], *this);
            });
    }
    void Ids(std::string_view name, std::vector<ItemID>& list, IdRule rule, std::size_t maxCount) {
        Cut(name, list, maxCount);
        DropIf(name, list, [&](ItemID id) { return !Allowed(id, rule); });
    }
    void Ints(std::string_view name, std::vector<std::int32_t>& list, IntRange range,
              std::size_t maxCount) {
        Cut(name, list, maxCount);
        DropIf(name, list, [&](std::int32_t v) { return v < range.min || v > range.max; });
    }
    void IntMap(std::string_view name, OrderedDict<std::int32_t, std::int32_t>& map, IntRange keys,
                IntRange values) {
        OrderedDict<std::int32_t, std::int32_t> kept;
        for (const auto& entry : map) {
            const std::int32_t key = entry.first;
            if (key < keys.min || key > keys.max) {
                Dropped(Keyed(name, std::to_string(key)), "its key is out of range");
                continue;
            }
            std::int32_t value = entry.second;
            Within(std::string(name), [&] { Int(std::to_string(key), value, values); });
            kept.AddUnchecked(key, value);
        }
        map = std::move(kept);
    }
    void Counters(std::string_view name, OrderedDict<ItemID, std::int32_t>& items) {
        Within(std::string(name), [&] {
            for (auto& entry : items)
                Int(ToString(entry.first), entry.second, CounterRange(entry.first));
        });
    }
    // The player's army: parallel lists of units and cells on the player's half; a unit whose
    // cell is taken goes to `waiting`.
    void Formation(std::string_view name, DoiHinh& d, std::vector<ItemID>& waiting);

    // A change made by a record-wide rule.
    void Note(std::string_view field, std::int64_t was, std::int64_t now) {
        changes_.push_back(Path(field) + ": " + std::to_string(was) + " is out of range; now " +
                           std::to_string(now));
    }
    void Note(std::string_view field, double was, double now) {
        changes_.push_back(Path(field) + ": " + Real(was) + " is out of range; now " + Real(now));
    }

    // Where a unit's cell may be: the player's half of the 5 by 6 board.
    static constexpr int kColumns = 5;
    static constexpr int kPlayerRows = 3;
    // The waiting units a formation repair may add (the player's half holds 15).
    static constexpr std::size_t kMaxWaiting = 64;

private:
    template <class Fn>
    void Within(std::string part, Fn&& fn) {
        const std::size_t size = path_.size();
        if (!path_.empty()) path_ += '.';
        path_ += part;
        fn();
        path_.resize(size);
    }
    std::string Path(std::string_view field) const {
        return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
    }
    static std::string Indexed(std::string_view name, std::size_t i) {
        return std::string(name) + "[" + std::to_string(i) + "]";
    }
    static std::string Keyed(std::string_view name, const std::string& key) {
        return std::string(name) + "[" + key + "]";
    }
    static std::string Real(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    void Dropped(const std::string& what, const char* why) {
        changes_.push_back(Path(what) + ": dropped, " + why);
    }
    template <class T>
    void Cut(std::string_view name, std::vector<T>& list, std::size_t maxCount) {
        if (list.size() <= maxCount) return;
        changes_.push_back(Path(name) + ": " + std::to_string(list.size()) +
                           " entries, more than any real record; kept the first " +
                           std::to_string(maxCount));
        list.resize(maxCount);
    }
    template <class T, class Bad>
    void DropIf(std::string_view name, std::vector<T>& list, Bad&& bad) {
        std::vector<T> kept;
        kept.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (bad(list[i])) {
                Dropped(Indexed(name, i),
                        ("the value " + std::to_string(static_cast<std::int64_t>(list[i])) +
                         " is not allowed")
                            .c_str());
                continue;
            }
            kept.push_back(list[i]);
        }
        list = std::move(kept);
    }

    bool Allowed(ItemID id, IdRule rule) const;
    bool Allowed(ScheduleID id, IdRule rule) const;
    template <class IdType>
    static IdType Fallback(IdRule rule);
    static IntRange CounterRange(ItemID id);

    const PlayerCatalog& catalog_;
    std::string path_;
    std::vector<std::string> changes_;
};

template <>
inline ItemID SaveRangeCheck::Fallback<ItemID>(IdRule rule) {
    switch (rule) {
        case IdRule::Hero:
            return ItemType::defaultHero;
        case IdRule::Skill:
            return ItemID::Skill_None;
        default:
            return ItemID::None;
    }
}
template <>
inline ScheduleID SaveRangeCheck::Fallback<ScheduleID>(IdRule) {
    return ScheduleID::None;
}

}  // namespace mf
