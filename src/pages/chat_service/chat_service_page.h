#pragma once

#include "pages/chat_service/chat_service_bar.h"
#include "utils/corvane/chat/chat_mode_row.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/view/shown_span.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

class ChatMessageRow;
class DragAxisLock;
class QScrollArea;
class QVBoxLayout;

// The chat section's page below the services page's bars: the messages of one chat mode
// (unread, hot, mentioning the user ...) across the user's channels, for the filtered project
// or all of them, each channel's header followed by its messages, oldest first. The mode bar
// sits among the roll-up bars; its quick-view menu picks the mode, which the process keeps
// (`ChatServiceController::savedMode`) for the next time the page opens. Swiping an unread
// message marks it read: in the unread list its row shrinks away, elsewhere it stays, drawn
// as read.
//
// The page is the chat section's own and outlives its showings: it starts (menu builder, mode,
// bar, filter listener) each time it is shown and ends each time it is hidden.
class ChatServicePage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int headerGap = 12;
    static constexpr int quickViewTop = 50;

    explicit ChatServicePage(QWidget *parent = nullptr);
    ~ChatServicePage() override;

    // Makes this page the chat section's (once per process; the shell calls it at start-up).
    static void registerSectionPage();

    ChatServiceBar *serviceBar() const { return m_bar; }
    QScrollArea *list() const { return m_area; }
    DragAxisLock *dragLock() const { return m_lock; }
    bool isStarted() const { return m_shown->isStarted(); }
    // The shown rows, top to bottom: channel headers and message rows.
    const QList<QWidget *> &rows() const { return m_rowViews; }
    QList<ChatMessageRow *> messageRows() const;

    // The quick-view menu of modes while it is the open menu, else null.
    QWidget *menuProvider(QWidget *context, MMenuController &menu, const TitleBarInfo &info);

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void start();
    void end();
    void buildRows();
    bool anyRowGone() const;
    void projectFilterChanged();

    QPointer<MMenuController> m_menu;
    QPointer<ChatServiceBar> m_bar;
    QPointer<RollupController> m_rollup;
    QScrollArea *m_area;
    QWidget *m_column;
    QVBoxLayout *m_rowsLayout;
    DragAxisLock *m_lock;
    QList<QWidget *> m_rowViews;
    // What the rows were built from.
    ChatServiceMode m_builtMode = ChatServiceMode::unknown;
    QList<ChatModeRow> m_builtRows;
    QMetaObject::Connection m_filterListener;
    // Runs `start` and `end` as the page is shown and hidden.
    ShownSpan *m_shown;
    bool m_firstBuild = false;
    bool m_rebuildAfterShrink = false;
};
