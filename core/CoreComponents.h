#pragma once

// Registers the components of core/ that content files can name ("Item",
// "ILiveContentPoolable") with a component registry, and names the game's physics and sorting
// layers so that templates can use them.

namespace mf {

class ComponentRegistry;

void RegisterCoreComponents(ComponentRegistry& registry);

}  // namespace mf
