#include "app/RegisterComponents.h"

#include "core/CoreComponents.h"
#include "engine/ComponentRegistry.h"

namespace mf {

// Each layer adds one line here for its own Register...Components function.
void RegisterAllComponents(ComponentRegistry& registry) {
    RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
}

}  // namespace mf
