#pragma once

#include "pages/toolbox/registry/toolbox_data.h"

// A tool that is registered but not built yet. Every tool of the fill list is registered from
// the start, so each route of the toolbox leads somewhere: until its module exists, a tool's
// page is the framed page of a screen still to come (`NotBuiltPage`), titled with the tool's
// name. A tool that gets built registers its own page in place of this one.
namespace NotBuiltTool {

// Registers the tool `name` with the page of a screen still to come.
void init(const QString &name, ToolboxData::Options options = {});

} // namespace NotBuiltTool
