// An item cell with an amount under it: "x1500", or "x1.5K" in short thousands notation.
#pragma once

#include <optional>
#include <string>

#include "player/ItemValue.h"
#include "ui/ItemCell.h"

namespace mf {

class UiText;

class ItemValueCell : public ItemCell {
public:
    UiText* txtValue = nullptr;
    int value = 0;

    using ItemCell::SetData;
    // prefix: the text before the value ("x" when absent).
    void SetData(const ItemValue& iv, std::optional<std::string> prefix = std::nullopt,
                 bool skipIcon = false, bool toKMB = true);
};

}  // namespace mf
