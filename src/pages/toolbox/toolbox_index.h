#pragma once

// The toolbox registry's fill list: empties the registry, then registers the thirty tools in
// the order the toolbox list shows them, each through its module's `init` (`toolbox::log::init`).
namespace ToolboxIndex {

void init();

} // namespace ToolboxIndex
