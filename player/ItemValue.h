#pragma once

// An ItemID with an amount: a counter, a reward, a price. The float form is for prices and
// rewards that may be fractional or infinite.

#include <cstdint>

#include "core/ItemID.h"

namespace mf {

struct ItemValue {
    ItemID item = ItemID::None;
    std::int32_t value = 0;

    ItemValue() = default;
    ItemValue(ItemID _item, std::int32_t _value) : item(_item), value(_value) {}
    ItemValue Clone() const { return ItemValue(item, value); }

    friend bool operator==(const ItemValue&, const ItemValue&) = default;
};

struct ItemValueFloat {
    ItemID item = ItemID::None;
    float value = 0;

    ItemValueFloat() = default;
    ItemValueFloat(ItemID _item, float _value) : item(_item), value(_value) {}
    ItemValueFloat Clone() const { return ItemValueFloat(item, value); }

    friend bool operator==(const ItemValueFloat&, const ItemValueFloat&) = default;
};

}  // namespace mf
