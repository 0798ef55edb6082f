#pragma once

#include "framework/lifeline.h"
#include "widgets/events/event_text_field.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QPointer>
#include <QSharedPointer>

#include <memory>

class AppContainer;
class CalendarEvent;
class ChatDrawerHost;
class EventGoneLine;
class EventPageBar;
class MemoDoneMark;
class MemoOptionsMenu;
class QScrollArea;

// One memo as one free text: its owner edits the text, the project, the date, the public flag
// and the done mark; anybody else reads it, and it follows the server's changes. The project,
// date, flag and mark are saved at once; the text when the page is left through its buttons,
// when the application pauses and when the page closes. A memo made here is created on the
// server at its first text save, unless its text is blank (it is then dropped); a failed
// creation keeps it, with a message, and the next save tries again. "Copy forward" in the
// drawer hands the page a new memo, which it creates and edits from then on. A memo deleted on
// the server (here, elsewhere, or one the service answers it does not have) is only shown, with
// a line that says so. The owner's text takes the keyboard as the page opens.
//
// The page provides the memo it edits to the views below it: once it edits a created or copied
// memo, its colours, mark, flag and drawer follow that one.
class MemoPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int stripHeight = 24;
    static constexpr int privacySize = 34;
    static constexpr QMargins textPadding{16, 12, 40, 16};

    explicit MemoPage(QSharedPointer<CalendarEvent> memo, QWidget *parent = nullptr);
    ~MemoPage() override;

    const QSharedPointer<CalendarEvent> &memo() const { return m_memo; }
    // The owner's field; null for anybody else.
    EventTextField *field() const { return m_field; }
    // The text shown to anybody but the owner.
    EventTextField *readOnlyText() const { return m_readOnly; }
    MemoDoneMark *doneMark() const { return m_mark; }
    EventPageBar *bar() const { return m_bar; }
    ChatDrawerHost *drawerHost() const { return m_drawer; }
    AppContainer *frame() const { return m_frame; }
    QWidget *strip() const { return m_strip; }
    // "This memo was deleted", shown only for a memo deleted on the server.
    EventGoneLine *goneLine() const { return m_goneLine; }

    // What the controls do.
    void saveText();
    void back();
    void done();
    void toggleDone();
    void togglePublic();
    void moveTo(const QDateTime &start);
    QCoro::Task<> chooseProject();
    // The drawer's copy forward: the page goes on with `copy`, created on the server.
    QCoro::Task<> takeCopy(QSharedPointer<CalendarEvent> copy);

protected:
    void refresh() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isOwner() const;
    // Deleted on the server; a memo made here and dropped while blank is not.
    bool gone() const;
    // The owner may change the memo: it was not deleted.
    bool editable() const;
    void buildBar();
    void buildStrip();
    void buildBody();
    void placeMark();
    // After a creation: the page edits the created memo, and saves the text typed meanwhile.
    void adopt(QSharedPointer<CalendarEvent> created, const QString &createdText);
    // Edits `memo` from now on: it is provided to the views below and watched.
    void takeMemo(QSharedPointer<CalendarEvent> memo);
    static QCoro::Task<> saveTextOf(QPointer<MemoPage> page, QSharedPointer<CalendarEvent> memo,
                                    QString text, std::shared_ptr<bool> creating,
                                    std::shared_ptr<bool> dropped);
    static QCoro::Task<> create(QPointer<MemoPage> page, QSharedPointer<CalendarEvent> memo,
                                std::shared_ptr<bool> creating);

    QSharedPointer<CalendarEvent> m_memo;
    QString m_text;
    QString m_lastText;
    std::shared_ptr<bool> m_creating = std::make_shared<bool>(false);
    // Set when a save dropped the memo while it was new and blank (a pause): the page stays
    // open, and text typed afterwards makes the memo anew.
    std::shared_ptr<bool> m_dropped = std::make_shared<bool>(false);
    bool m_builtOwner = false;
    bool m_built = false;

    AppContainer *m_frame;
    EventPageBar *m_bar;
    QWidget *m_strip = nullptr;
    QWidget *m_body;
    EventGoneLine *m_goneLine;
    QScrollArea *m_scroll;
    QPointer<EventTextField> m_field;
    QPointer<EventTextField> m_readOnly;
    MemoDoneMark *m_mark;
    MemoOptionsMenu *m_menu;
    ChatDrawerHost *m_drawer;
    Lifeline m_lifeline; // last: ends before the other members go
};
