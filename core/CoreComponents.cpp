/*
 * Passes the registry a reader function per component name, so a component named in a content file
 * gets its fields from that component's ReadFields. The layer names are registered before the
 * components.
 */
#include "core/CoreComponents.h"

#include "core/ILiveContentPoolable.h"
#include "core/Item.h"
#include "core/MyLayer.h"
#include "core/MySortingLayer.h"
#include "engine/ComponentRegistry.h"

namespace mf {

void RegisterCoreComponents(ComponentRegistry& registry) {
    // The layer names that templates may use.
    MyLayer::Register();
    MySortingLayer::Register();
    // Item::ReadFields reads the poolable fields too, so an Item needs no second entry.
    registry.Register<Item>("Item", [](Item& c, PrefabReader& r) { Item::ReadFields(c, r); });
    registry.Register<ILiveContentPoolable>(
        "ILiveContentPoolable",
        [](ILiveContentPoolable& c, PrefabReader& r) { ILiveContentPoolable::ReadFields(c, r); });
}

}  // namespace mf
