#include "support/fake_calendar.h"
#include "support/process_state.h"
#include "support/session_fixture.h"
#include "utils/corvane/calendar_event.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/calendar/cards/day_event_card.h"
#include "widgets/general/controls/pill_box_button.h"
#include "widgets/general/menu/settings_menu_row.h"
#include "widgets/general/text/floating_label_field.h"
#include "widgets/view/retired_views.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// How a build replaces the controls of a column.
enum class Build {
    same,           // the same controls anew
    renamed,        // the focused one under the same object name, its text changed
    focusElsewhere, // the build gives the focus to another control itself
    without,        // the focused control is not built again
    columnItself,   // the column goes whole and a new one takes its place
    fieldClosed,    // the field is not built again, and the column takes the focus itself
};

// A window with a column of buttons "One", "Two", "Three" (object names one, two, three) and a
// field "note" below them, built anew as a page builds itself.
class Page : public QWidget
{
public:
    Page()
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QPushButton(QStringLiteral("Before")));
        m_layout = layout;
        build(Build::same);
    }

    void build(Build how)
    {
        if (how == Build::columnItself) {
            RetiredViews::retire(m_column);
            m_column = nullptr;
        } else if (m_column) {
            RetiredViews::retireChildren(m_column);
        }
        if (!m_column) {
            m_column = new QWidget;
            m_column->setObjectName(QStringLiteral("column"));
            new QVBoxLayout(m_column);
            m_layout->addWidget(m_column);
        }
        if (how == Build::fieldClosed)
            m_column->setFocusPolicy(Qt::TabFocus);
        const QStringList names{QStringLiteral("one"), QStringLiteral("two"),
                                QStringLiteral("three")};
        for (const QString &name : names) {
            if (how == Build::without && name == QLatin1String("two"))
                continue;
            QString text = name.at(0).toUpper() + name.mid(1);
            if (how == Build::renamed && name == QLatin1String("two"))
                text += QStringLiteral(" (2)");
            auto *button = new QPushButton(text);
            button->setObjectName(name);
            m_column->layout()->addWidget(button);
            if (how == Build::focusElsewhere && name == QLatin1String("three"))
                button->setFocus(Qt::OtherFocusReason);
        }
        if (how == Build::fieldClosed)
            return;
        auto *note = new QLineEdit(QStringLiteral("typed so far"));
        note->setObjectName(QStringLiteral("note"));
        m_column->layout()->addWidget(note);
    }

    QWidget *live(const QString &name) const
    {
        for (QWidget *widget : findChildren<QWidget *>(name)) {
            bool retired = false;
            for (QWidget *at = widget; at && at != this; at = at->parentWidget())
                retired = retired || RetiredViews::isRetired(at);
            if (!retired)
                return widget;
        }
        return nullptr;
    }

private:
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_column;
};

// What a column of the client's own views shows, built anew wholesale as a poll or a drawer's
// "Reset" builds it: invitation cards with their replies, or a drawer's field and its "Reset".
enum class HeldShows {
    cardsOneTwo, // the invitations "Meeting 1" and "Meeting 2"
    cardTwo,     // "Meeting 2" alone: the first was answered
    fieldReset,  // a field "Name" and the row "Reset"
    reset,       // "Reset" alone: the field is not built again
};

// The column, in a window, and the keys that reached a control of it.
class HeldKeysColumn : public QWidget
{
public:
    HeldKeysColumn()
    {
        for (const qint64 id : {1, 2}) {
            const QDateTime start = DateTimeEx::build(2031, 3, 10, 9 + int(id), 0);
            m_events << CalendarEvent::fromSite(FakeCalendar::meeting(
                id, start, start.addSecs(3600), {{FakeCalendar::me, 25, 100}}));
        }
        auto *layout = new QVBoxLayout(this);
        m_column = new QWidget;
        new QVBoxLayout(m_column);
        layout->addWidget(m_column);
        layout->addStretch(1);
        resize(500, 700);
        qApp->installEventFilter(&m_keys);
    }

    void build(HeldShows shows)
    {
        RetiredViews::retireChildren(m_column);
        const auto card = [this](int index) {
            DayEventCard::Options options;
            options.showAccept = true;
            m_column->layout()->addWidget(new DayEventCard(m_events[index]->firstDay(), options));
        };
        switch (shows) {
        case HeldShows::cardsOneTwo:
            card(0);
            card(1);
            break;
        case HeldShows::cardTwo:
            card(1);
            break;
        case HeldShows::fieldReset:
            m_column->layout()->addWidget(new FloatingLabelField(QStringLiteral("Name")));
            [[fallthrough]];
        case HeldShows::reset:
            m_column->layout()->addWidget(
                SettingsMenuRow::button(QStringLiteral("Reset"), [this] { ++resets; }));
            break;
        }
    }

    // The shown reply "Attending" of the card of `summary`, or the shown field.
    QWidget *control(const QString &summary) const
    {
        for (DayEventCard *card : m_column->findChildren<DayEventCard *>()) {
            if (card->isVisible() && card->accessibleName() == summary)
                return card->findChild<PillBoxButton *>(QStringLiteral("Attending"));
        }
        for (auto *field : m_column->findChildren<FloatingLabelField *>()) {
            if (field->isVisible())
                return field->edit();
        }
        return nullptr;
    }

    // Which controls a Space or a Return reached: the card of a reply, or the control's class.
    QStringList reached() const { return m_keys.reached; }
    int resets = 0;

private:
    class KeyNotes : public QObject
    {
    public:
        QStringList reached;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            const auto *widget = qobject_cast<QWidget *>(watched);
            if (event->type() != QEvent::KeyPress || !widget || widget->isWindow())
                return false;
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Space && key != Qt::Key_Return)
                return false;
            const DayEventCard *card = nullptr;
            for (const QWidget *at = widget; at && !card; at = at->parentWidget())
                card = qobject_cast<const DayEventCard *>(at);
            reached << (card ? card->accessibleName()
                             : QString::fromLatin1(widget->metaObject()->className()));
            return false;
        }
    };

    QList<QSharedPointer<CalendarEvent>> m_events;
    QWidget *m_column;
    KeyNotes m_keys;
};

} // namespace

Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(HeldShows)

// A build that replaces the control with the keyboard focus gives the focus to the control
// built in its place, straight: not along the tab chain through the neighbours (each of them
// read out by a screen reader), and never over a focus the build gave itself.
class TestFocusHandOver : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }

    void focusGoesToTheControlBuiltInItsPlace_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<Build>("how");
        QTest::addColumn<QString>("focusedAfter");
        QTest::newRow("the same control") << "two" << Build::same << "two";
        QTest::newRow("its text changed") << "two" << Build::renamed << "two";
        QTest::newRow("the build chose") << "two" << Build::focusElsewhere << "three";
        QTest::newRow("not built again") << "two" << Build::without << "one";
        QTest::newRow("its column anew") << "two" << Build::columnItself << "two";
        QTest::newRow("a field") << "note" << Build::same << "note";
        QTest::newRow("a field closed") << "note" << Build::fieldClosed << "column";
    }
    void focusGoesToTheControlBuiltInItsPlace()
    {
        QFETCH(QString, focused);
        QFETCH(Build, how);
        QFETCH(QString, focusedAfter);
        Page page;
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.live(focused)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), page.live(focused));

        QStringList went;
        // Ends with the case, whether it passes or not.
        QObject watch;
        connect(qApp, &QApplication::focusChanged, &watch,
                [&](QWidget *, QWidget *now) { went.append(now ? now->objectName() : QString()); });
        page.build(how);
        QTRY_COMPARE(QApplication::focusWidget(), page.live(focusedAfter));
        QCOMPARE(went.last(), focusedAfter);
        // Nothing but letting go came between.
        QVERIFY2(went.size() <= 2, qPrintable(went.join(QLatin1Char(','))));
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), page.live(focusedAfter));
        // A field given the focus back keeps what was typed from being selected whole, which
        // the next key would replace.
        if (auto *note = qobject_cast<QLineEdit *>(page.live(focusedAfter)))
            QVERIFY(!note->hasSelectedText());
    }

    // Keys typed while a build replaces the control they were meant for go only to the control
    // built in its place, on the same card: where there is none they are dropped, never given to
    // the control the keyboard falls to (the next invitation's reply, a drawer's "Reset").
    void heldKeysDroppedWithoutACounterpart_data()
    {
        QTest::addColumn<HeldShows>("before");
        QTest::addColumn<QString>("typedOn");
        QTest::addColumn<HeldShows>("after");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("reached");
        QTest::newRow("the same card again")
            << HeldShows::cardsOneTwo << "Meeting 1" << HeldShows::cardsOneTwo << int(Qt::Key_Space)
            << QStringList{"Meeting 1"};
        QTest::newRow("the card answered, the next one stays")
            << HeldShows::cardsOneTwo << "Meeting 1" << HeldShows::cardTwo << int(Qt::Key_Space)
            << QStringList{};
        QTest::newRow("the field not built again")
            << HeldShows::fieldReset << "" << HeldShows::reset << int(Qt::Key_Return)
            << QStringList{};
    }
    void heldKeysDroppedWithoutACounterpart()
    {
        QFETCH(HeldShows, before);
        QFETCH(QString, typedOn);
        QFETCH(HeldShows, after);
        QFETCH(int, key);
        QFETCH(QStringList, reached);
        SessionFixture::provideSettings();
        const auto reset = qScopeGuard([] { ProcessState::reset(); });
        HeldKeysColumn column;
        column.build(before);
        column.show();
        QApplication::setActiveWindow(&column);
        QVERIFY(QTest::qWaitForWindowActive(&column));
        QTRY_VERIFY(column.control(typedOn) && column.control(typedOn)->isVisible());
        column.control(typedOn)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), column.control(typedOn));

        column.build(after);
        // Typed at once, while nothing has the focus.
        QTest::keyClick(column.windowHandle(), Qt::Key(key), Qt::NoModifier);
        QTRY_VERIFY(QApplication::focusWidget());
        QTest::qWait(50);
        QCOMPARE(column.reached(), reached);
        QCOMPARE(column.resets, 0);
    }

    // Keys typed while the build replaces the field go to the field built in its place, in
    // their order: neither to the window (nothing has the focus for a turn or two) nor into the
    // hidden old field. "\b" stands for Backspace.
    void keysDuringTheBuildReachTheNewField_data()
    {
        QTest::addColumn<QString>("queued");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("typed in the build's turn") << ""
                                                   << "d\be"
                                                   << "typed so fare";
        QTest::newRow("queued for the old field") << "c"
                                                  << ""
                                                  << "typed so farc";
    }
    void keysDuringTheBuildReachTheNewField()
    {
        QFETCH(QString, queued);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        const auto keyOf = [](QChar c) {
            return c == QLatin1Char('\b') ? Qt::Key_Backspace : Qt::Key(c.toUpper().unicode());
        };
        Page page;
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QWidget *old = page.live(QStringLiteral("note"));
        old->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), old);

        // Already waiting in the queue for the field when the build begins.
        for (const QChar c : queued) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                QCoreApplication::postEvent(old, new QKeyEvent(type, keyOf(c), Qt::NoModifier, c));
        }
        page.build(Build::same);
        // Typed at once: the toolkit gives them to the window while nothing has the focus.
        for (const QChar c : typed)
            QTest::keyClick(page.windowHandle(), keyOf(c), Qt::NoModifier);
        QTRY_COMPARE(QApplication::focusWidget(), page.live(QStringLiteral("note")));
        auto *note = qobject_cast<QLineEdit *>(page.live(QStringLiteral("note")));
        QTRY_COMPARE(note->text(), text);
    }
};

CORVANE_TEST_MAIN(TestFocusHandOver)
#include "tst_focus_hand_over.moc"
