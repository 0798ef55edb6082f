/*
 * Resolves a route to its registered tool when constructed and passes the host that tool's
 * builder, or an empty one.
 */
#include "pages/toolbox/tool_page.h"

#include "pages/toolbox/registry/toolbox_data.h"
#include "pages/toolbox/toolbox_index.h"

ToolPage::ToolPage(const QString &page, QWidget *parent) : RegisteredPageHost(page, parent)
{
    if (ToolboxData::isEmpty())
        ToolboxIndex::init();
    const auto entry = ToolboxData::find(page);
    showPage(entry ? entry->getBuilder(this) : Builder());
}
