#pragma once

#include <QList>
#include <QString>

class FigmaSvgData;

namespace toolbox::svg_list {

// One row of the icon list: a design-file icon of the built-in sets and the name through which
// the rest of the client reaches it, "<set>.<member>" ("SvgData.chevronDownSmall"), not the node
// name the icon carries from its design file.
class SvgItem
{
public:
    SvgItem(const FigmaSvgData &icon, QString name);

    const FigmaSvgData &icon() const { return *m_icon; }
    const QString &name() const { return m_name; }

private:
    const FigmaSvgData *m_icon;
    QString m_name;
};

// Every design-file icon of the thirteen built-in sets, set by set in their own order: read
// from the generated table of built-in icons, so the list cannot drift from the sets. The two
// pictures held as plain SVG text (`SvgData::clear`, `SvgData::figmaIcon`) are no design-file
// exports and are left out. Built on the first call, which makes every icon not made yet, and
// kept unchanged for the process.
const QList<SvgItem> &itemList();

} // namespace toolbox::svg_list
