// A list cell showing one item's picture (coins, gems, a unit, a card), by identifier.
#pragma once

#include "core/ItemID.h"
#include "engine/ui/UiElement.h"

namespace mf {

class UiImage;

class ItemCell : public UiElement {
public:
    UiImage* icon = nullptr;
    ItemID itemID = ItemID::None;

    virtual void SetData(ItemID id, bool skipIcon = false);
    virtual void Reset();
    // The item the icon shows now (None when cleared or skipped).
    ItemID shownIcon() const { return shown_; }

protected:
    void ShowIcon(ItemID id);

private:
    ItemID shown_ = ItemID::None;
};

}  // namespace mf
