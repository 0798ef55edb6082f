/*
 * Registers the SVGs tool and builds its page, where the shared icon list gives the row count and
 * each row is made from the item at its index.
 */
#include "pages/toolbox/svg/example.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "pages/toolbox/svg/svg_row.h"
#include "pages/toolbox/svg_list/svg_item.h"
#include "widgets/general/scroll/lazy_row_list.h"

#include <QVBoxLayout>

namespace toolbox::svg {

void init()
{
    ToolboxData::create(QStringLiteral("SVGs"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new Example(context); }};
    });
}

Example::Example(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SvgsExample"));
    // The row builder keeps using this reference after the constructor has returned, which is
    // sound because itemList() returns a static list; a local copy would dangle.
    const QList<svg_list::SvgItem> &items = svg_list::itemList();
    m_list = new LazyRowList(
        int(items.size()), [&items](QWidget *, int index) { return new SvgRow(items.at(index)); });
    m_list->setPadding(QMargins(padding, padding, padding, padding));
    m_frame = new SettingsPageFrame(QStringLiteral("SVGs"), m_list, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

} // namespace toolbox::svg
