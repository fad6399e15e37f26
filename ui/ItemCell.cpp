/*
 * Keeps a cell's item and the picture painted for it, which are tracked apart so that a caller can
 * change one without the other.
 */
#include "ui/ItemCell.h"

#include "engine/ui/UiImage.h"
#include "ui/UiArt.h"

namespace mf {

void ItemCell::ShowIcon(ItemID id) {
    shown_ = id;
    if (!icon) return;
    if (id == ItemID::None) {
        icon->painter = nullptr;
        return;
    }
    icon->painter = [id](DrawList& l, const UiRect& r) { UiArt::ItemIcon(l, id, r); };
}

void ItemCell::SetData(ItemID id, bool skipIcon) {
    // With skipIcon the earlier picture stays, so itemID and shownIcon() can differ.
    itemID = id;
    if (!skipIcon) ShowIcon(id);
}

void ItemCell::Reset() {
    itemID = ItemID::None;
    ShowIcon(ItemID::None);
}

}  // namespace mf
