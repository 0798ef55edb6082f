#pragma once

#include "widgets/view/watching_widget.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class Corvane;
class PillBoxRadioBase;
class QVBoxLayout;
class SettingsPageFrame;

namespace toolbox::debug_tools {

// Registers the tool "Delay specific Corvane Commands" (route "debug_tools").
void init();

// The command delays: one item per command name the client has sent since it started, in
// order of first use, "Default" (the hold of every command without one of its own) first; each
// offers the holds "Off", "5s", "10s", "30s", "1m 0s" and "2m 0s" with the one in force on.
// A held single command hands its answer on no earlier than the hold after its request went
// out, which imitates a slow server; the gateway holds nothing. The list follows the client:
// a name sent for the first time adds its item while the page is open.
class ExamplePage : public WatchingWidget
{
    Q_OBJECT
public:
    using Delay = std::optional<std::chrono::microseconds>;

    // The choices in order; none is "Off".
    static const QList<Delay> &delayChoices();
    // "Off", else the short text of the hold with seconds ("5s", "1m 0s").
    static QString choiceLabel(const Delay &delay);

    // `client`: the service client whose holds it sets; else the one of the view tree.
    explicit ExamplePage(Corvane *client = nullptr, QWidget *parent = nullptr);

    // The names listed, in order ("" for "Default").
    const QStringList &listedNames() const { return m_names; }
    // The chips of a name's item, in the order of `delayChoices`.
    QList<PillBoxRadioBase *> chipsOf(const QString &name) const { return m_chips.value(name); }
    // Stores `delay` as the hold of `name`; none stores the entry without a hold.
    void choose(const QString &name, const Delay &delay);

    SettingsPageFrame *frame() const { return m_frame; }

protected:
    void refresh() override;

private:
    Corvane *client();
    QWidget *makeItem(const QString &name);

    QPointer<Corvane> m_client;
    QStringList m_names;
    QHash<QString, QList<PillBoxRadioBase *>> m_chips;
    SettingsPageFrame *m_frame;
    QVBoxLayout *m_items;
};

} // namespace toolbox::debug_tools
