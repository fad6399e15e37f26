#pragma once

// What the player store tells analytics: coins earned and spent at a placement, and user
// properties. The analytics service implements it; the null version, used until one is
// installed, drops everything.

#include <string_view>

#include "core/ItemID.h"

namespace mf {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    // earn_virtual_currency(item_id, value, placement).
    virtual void earn_virtual_currency(ItemID item, int value, std::string_view location) = 0;
    // spend_virtual_currency(item_id, value, placement).
    virtual void spend_virtual_currency(ItemID item, int value, std::string_view location) = 0;
    virtual void UserProperty(std::string_view name, std::string_view value,
                              std::string_view location) = 0;
};

class NullAnalytics final : public IAnalytics {
public:
    void earn_virtual_currency(ItemID, int, std::string_view) override {}
    void spend_virtual_currency(ItemID, int, std::string_view) override {}
    void UserProperty(std::string_view, std::string_view, std::string_view) override {}
};

}  // namespace mf
