#pragma once

// Every component type that content files can name, registered with one registry. Used by the
// game at boot and by --check-content, so both know the same types.

namespace mf {

class ComponentRegistry;

void RegisterAllComponents(ComponentRegistry& registry);

}  // namespace mf
