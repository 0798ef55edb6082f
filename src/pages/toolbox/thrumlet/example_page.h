#pragma once

#include "framework/lifeline.h"
#include "utils/extensions/json.h"
#include "widgets/view/watching_widget.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>

class PillBox;
class SettingsPageFrame;
class StyledText;

namespace toolbox::thrumlet {

// Registers the tool "Thrumlet" (route "thrumlet_test").
void init();

// The gateway test, titled "WORK": three predefined commands that a tap queues ("Entries: n"),
// and "Send", which hands the whole queue to the gateway in one turn of the event loop, so the
// commands normally travel in one batch (written to the log with their answers when the call
// logging is on). "Active: n" counts the commands whose answer or failure has not come yet;
// the answers themselves are not shown.
class ExamplePage : public WatchingWidget
{
    Q_OBJECT
public:
    using Command = std::pair<QString, Json>;

    // The predefined commands and their arguments as of `now`: "calendar.events.get" for the
    // day of `now`, "clientdb.online.get" from a minute before it, and "unknown.get", which the
    // service does not know. The page takes them once, when it opens.
    static QList<Command> predefinedCommands(const QDateTime &now);

    explicit ExamplePage(QWidget *parent = nullptr);
    ~ExamplePage() override;

    const QList<Command> &commands() const { return m_commands; }
    const QList<Command> &queue() const { return m_queue; }
    int activeCount() const { return int(m_active.size()); }

    // Queues the predefined command `name` with its arguments.
    void enqueue(const QString &name);
    // Sends the queue through the gateway and empties it.
    void send();

    SettingsPageFrame *frame() const { return m_frame; }
    StyledText *entriesText() const { return m_entries; }
    PillBox *sendButton() const { return m_send; }
    StyledText *activeText() const { return m_activeText; }

protected:
    void refresh() override;

private:
    void sendOne(Command command);

    QList<Command> m_commands;
    QList<Command> m_queue;
    QSet<int> m_active;
    int m_nextMarker = 0;

    SettingsPageFrame *m_frame;
    StyledText *m_entries;
    QList<PillBox *> m_pills;
    PillBox *m_send;
    StyledText *m_activeText;
    Lifeline m_lifeline; // last: ends before the views the continuations touch
};

} // namespace toolbox::thrumlet
