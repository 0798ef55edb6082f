#pragma once

#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QWidget>

#include <chrono>

class StyledText;

// The transient messages of a window ("Url Copied", "Changing filter to custom"): one at a time
// in a bar at the bottom of the window, above its pages and its open dialogs, each for its own
// time; messages that arrive meanwhile wait their turn, so each is seen for its whole time.
//
//     MessageBar::show(this, QStringLiteral("Url Copied"), std::chrono::seconds(1));
//
// The bar makes itself the first time a window shows a message and keeps to the window's
// bottom as it is resized, and above the field the person types in; with no message it is hidden.
// It never takes the pointer: a press on it goes to what lies under it (the message field, a row),
// which it covers only for a while. Its text takes the text scale of the page the message was told
// on.
class MessageBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultDuration{4000};

    // Queues `text` for the window of `context`, to be shown for `duration`. Without a window
    // the message is dropped.
    static void show(QWidget *context, const QString &text,
                     std::chrono::milliseconds duration = defaultDuration);

    // The bar of the window of `view`; null when that window never showed a message.
    static MessageBar *of(const QWidget *view);
    // Puts the bar of `window` (when it has one) over everything else in it again: dialogs
    // raise themselves when they open.
    static void keepOnTop(QWidget *window);

    // The message shown now; empty while none is.
    QString text() const;
    // The messages waiting after the one shown.
    qsizetype waiting() const { return m_queue.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Message
    {
        QString text;
        std::chrono::milliseconds duration;
        // The text scale of the page it was told on: the bar lies over the pages, outside
        // the frame that gives them theirs.
        double textScale = 1;
    };

    explicit MessageBar(QWidget *window);
    void enqueue(Message message);
    void showNext();
    void place();

    QQueue<Message> m_queue;
    StyledText *m_label = nullptr;
    QTimer m_timer;
};
