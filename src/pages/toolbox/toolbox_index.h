#pragma once

// The toolbox registry's fill list: empties the registry, then registers the thirty tools in
// the order the toolbox list shows them. A built tool registers through its module's `init`
// (`toolbox::log::init`); a tool not built yet is registered with `NotBuiltTool::init` under the
// same name and route, so its route already leads to a page. Building a tool replaces its one
// line here.
namespace ToolboxIndex {

void init();

} // namespace ToolboxIndex
