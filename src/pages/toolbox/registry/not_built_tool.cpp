/*
 * Registers a tool whose builder makes a `NotBuiltPage` with the tool's name, copied because the
 * builder runs after `init` returns.
 */
#include "pages/toolbox/registry/not_built_tool.h"

#include "pages/placeholder/not_built_page.h"

namespace NotBuiltTool {

void init(const QString &name, ToolboxData::Options options)
{
    ToolboxData::create(
        name,
        [name](QWidget *) {
            return ToolPageRoute{
                [name](QWidget *context) { return new NotBuiltPage(name, context); }};
        },
        std::move(options));
}

} // namespace NotBuiltTool
