#pragma once

#include "widgets/view/watching_widget.h"

#include <QList>

#include <memory>

class QVBoxLayout;
class SettingsPageFrame;
class ToolboxData;

// The developer toolbox ("/toolbox"): a page titled "Toolbox" with a back arrow, listing one row
// per listed tool in the registry's order, parted by dividers; a tap on a row pushes the tool's
// route ("/toolbox/<route>"). Opening it fills the registry anew (`ToolboxIndex::init`), so it
// always holds each tool once; it lists the registry again whenever the preferences notify (a
// tool's `shouldShow` may read them).
class ToolboxPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 56;
    static constexpr int rowPaddingX = 16;

    explicit ToolboxPage(QWidget *parent = nullptr);

    // What a tap on the row of `entry` does.
    static void open(const ToolboxData &entry);

    SettingsPageFrame *frame() const { return m_frame; }
    // The rows shown, in order; each is named after its tool.
    const QList<QWidget *> &rows() const { return m_rows; }

protected:
    void refresh() override;

private:
    SettingsPageFrame *m_frame;
    // Tells assistive technology of the rows (and the lines between them) in view only.
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<QWidget *> m_rows;
    QList<QWidget *> m_views;
    QList<std::shared_ptr<ToolboxData>> m_shown;
    bool m_built = false;
};
