#pragma once

// Registers the components of core/ that content files can name ("Item",
// "ILiveContentPoolable") with a component registry.

namespace mf {

class ComponentRegistry;

void RegisterCoreComponents(ComponentRegistry& registry);

}  // namespace mf
