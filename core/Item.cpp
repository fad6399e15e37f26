/*
 * Reads the inherited pooling fields first, then the optional id.
 */
#include "core/Item.h"

#include "engine/ComponentRegistry.h"

namespace mf {

void Item::ReadFields(Item& item, PrefabReader& r) {
    ILiveContentPoolable::ReadFields(item, r);
    r.ReadOptional("id", item.id);
}

}  // namespace mf
