/*
 * Collects the icons for the SVG list page by walking the built-in icon table and keeping the
 * entries whose dynamic type is FigmaSvgData.
 */
#include "pages/toolbox/svg_list/svg_item.h"

#include "widgets/svg/builtin_icon_table.h"
#include "widgets/svg/figma_svg_data.h"

namespace toolbox::svg_list {

// Keeps the icon's address, not a copy, so the icon must outlive the item.
SvgItem::SvgItem(const FigmaSvgData &icon, QString name) : m_icon(&icon), m_name(std::move(name)) {}

const QList<SvgItem> &itemList()
{
    static const QList<SvgItem> items = [] {
        QList<SvgItem> list;
        for (const BuiltinIconEntry &entry : BuiltinIconTable::entries()) {
            // The table knows each member's type: the design-file exports are `FigmaSvgData`.
            if (const auto *icon = dynamic_cast<const FigmaSvgData *>(&entry.icon())) {
                // The joined name is a string of its own.
                list.append(SvgItem(*icon, QLatin1String(entry.set) + QLatin1Char('.') +
                                               QLatin1String(entry.member)));
            }
        }
        return list;
    }();
    return items;
}

} // namespace toolbox::svg_list
