#pragma once

#include <QWidget>

class LazyRowList;
class SettingsPageFrame;

namespace toolbox::svg {

// Registers the tool "SVGs" (route "svgs").
void init();

// The "SVGs" tool: every design-file icon of the built-in sets, one row each (`SvgRow`) in the
// order of the icon list, rows built only as they scroll into view.
class Example : public QWidget
{
    Q_OBJECT
public:
    static constexpr int padding = 16;

    explicit Example(QWidget *parent = nullptr);

    SettingsPageFrame *frame() const { return m_frame; }
    LazyRowList *list() const { return m_list; }

private:
    LazyRowList *m_list;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::svg
