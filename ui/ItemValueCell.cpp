/*
 * Adds an amount label to the item cell, leaving the icon to ItemCell::SetData.
 */
#include "ui/ItemValueCell.h"

#include "core/NumberUtils.h"
#include "engine/ui/UiText.h"

namespace mf {

void ItemValueCell::SetData(const ItemValue& iv, std::optional<std::string> prefix, bool skipIcon,
                            bool toKMB) {
    ItemCell::SetData(iv.item, skipIcon);
    value = iv.value;
    if (txtValue)
        txtValue->text =
            prefix.value_or("x") + (toKMB ? NumberUtils::ToKMB(value) : std::to_string(value));
}

}  // namespace mf
