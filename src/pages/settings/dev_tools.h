#pragma once

#include "widgets/view/watching_widget.h"

#include <QList>
#include <QPointer>

#include <functional>

class QVBoxLayout;
class Settings;
class SettingsPageFrame;

// The developer options ("/settings/dev_tools"): three sections of on/off rows over the
// developer preferences, each row explaining itself in a tooltip. A change goes straight into
// the preferences ("Show debug info" lives in memory only), and the rows follow them.
class DevTools : public WatchingWidget
{
    Q_OBJECT
public:
    // One row: its section, label, tooltip and the preference it shows and sets.
    struct Option
    {
        QString section;
        QString label;
        QString tooltip;
        std::function<bool(Settings &)> get;
        std::function<void(Settings &, bool)> set;
    };
    // The seven rows in order.
    static const QList<Option> &options();

    explicit DevTools(QWidget *parent = nullptr);

    // Registers the entry "Dev tools".
    static void init();

    SettingsPageFrame *frame() const { return m_frame; }
    // The row of the option labelled `label`, as built last.
    QWidget *row(const QString &label) const;

protected:
    void refresh() override;

private:
    SettingsPageFrame *m_frame;
    QWidget *m_column;
    QVBoxLayout *m_columnLayout;
    QPointer<QWidget> m_rows;
};
