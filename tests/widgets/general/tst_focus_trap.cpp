#include "widgets/view/focus_trap.h"
#include "widgets/view/page_focus.h"
#include "widgets/view/retired_views.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

QPushButton *trapButton(const QString &name, QWidget *parent = nullptr)
{
    auto *button = new QPushButton(name, parent);
    button->setObjectName(name);
    return button;
}

// A window with an opener, a control of the page after it, and a place for a menu: a grid of
// three rows of three buttons "b<row><column>" (or buttons that cannot be used), shown while the
// menu is open. Esc closes it through the trap, which hides the place.
class TrapWindow : public QWidget
{
public:
    explicit TrapWindow(bool usable = true)
    {
        auto *layout = new QVBoxLayout(this);
        opener = trapButton(QStringLiteral("opener"));
        page = trapButton(QStringLiteral("page"));
        place = new QWidget;
        menu = new QWidget(place);
        auto *grid = new QGridLayout(menu);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                QPushButton *item = trapButton(QStringLiteral("b%1%2").arg(row).arg(column));
                item->setEnabled(usable);
                grid->addWidget(item, row, column);
            }
        }
        new QVBoxLayout(place);
        place->layout()->addWidget(menu);
        layout->addWidget(opener);
        layout->addWidget(page);
        layout->addWidget(place);
        place->hide();
        trap = new FocusTrap(this, [this] {
            ++closes;
            place->hide();
        });
        QObject::connect(opener, &QPushButton::clicked, this, [this] { open(); });
        resize(300, 300);
    }

    void open()
    {
        place->show();
        trap->enter(menu);
    }
    QWidget *item(int row, int column) const
    {
        return findChild<QWidget *>(QStringLiteral("b%1%2").arg(row).arg(column));
    }
    QString focused() const
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }
    bool focusInMenu() const
    {
        const QWidget *focus = QApplication::focusWidget();
        return focus && menu->isAncestorOf(focus);
    }

    QPushButton *opener;
    QPushButton *page;
    QWidget *place;
    QWidget *menu;
    FocusTrap *trap;
    int closes = 0;
};

void showActive(QWidget &window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

// The keyboard in an open menu, drawer or chooser: it starts on the menu's current control, Tab
// and the arrows stay inside while it is open, Esc closes it, and the focus goes back to the
// control that opened it.
class TestFocusTrap : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnItsStartAndKeepsTabInside_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("start");
        QTest::newRow("its first control") << QString() << "b00";
        QTest::newRow("the control marked") << "b12"
                                            << "b12";
    }
    void opensOnItsStartAndKeepsTabInside()
    {
        QFETCH(QString, marked);
        QFETCH(QString, start);
        TrapWindow window;
        if (!marked.isEmpty())
            FocusTrap::markStart(window.findChild<QWidget *>(marked));
        showActive(window);
        window.opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window.opener, Qt::Key_Space);
        QTRY_COMPARE(window.focused(), start);

        // Round and round its nine controls, both ways, never to the page.
        QStringList visited;
        for (int press = 0; press < 20; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(window.focusInMenu(), qPrintable(window.focused()));
            visited << window.focused();
        }
        QCOMPARE(QSet<QString>(visited.begin(), visited.end()).size(), 9);
        for (int press = 0; press < 20; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QVERIFY2(window.focusInMenu(), qPrintable(window.focused()));
        }

        // Esc closes it through its owner; the focus goes back to the opener, not along the
        // chain to the page's next control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(window.closes, 1);
        QVERIFY(!window.trap->isOpen());
        QCOMPARE(window.focused(), QStringLiteral("opener"));
    }

    void arrowsGoToTheNearestControlThatWay_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("right") << "b11" << int(Qt::Key_Right) << "b12";
        QTest::newRow("left") << "b11" << int(Qt::Key_Left) << "b10";
        QTest::newRow("down") << "b11" << int(Qt::Key_Down) << "b21";
        QTest::newRow("up") << "b11" << int(Qt::Key_Up) << "b01";
        QTest::newRow("right past the row's end") << "b12" << int(Qt::Key_Right) << "b20";
        QTest::newRow("left past the row's start") << "b10" << int(Qt::Key_Left) << "b02";
        QTest::newRow("down past the last row") << "b22" << int(Qt::Key_Down) << "b00";
        QTest::newRow("home") << "b11" << int(Qt::Key_Home) << "b00";
        QTest::newRow("end") << "b11" << int(Qt::Key_End) << "b22";
    }
    void arrowsGoToTheNearestControlThatWay()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        TrapWindow window;
        showActive(window);
        window.opener->setFocus(Qt::TabFocusReason);
        window.open();
        QTRY_VERIFY(window.focusInMenu());
        window.findChild<QWidget *>(from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(window.focused(), to);
    }

    // Opened by a click on a control that takes no focus from the pointer: Esc gives the focus
    // to that control, also when the keyboard rested on another one as it was clicked.
    void aClickedOpenerGetsTheFocusBack_data()
    {
        QTest::addColumn<bool>("focusElsewhere");
        QTest::newRow("nothing focused") << false;
        QTest::newRow("another control focused") << true;
    }
    void aClickedOpenerGetsTheFocusBack()
    {
        QFETCH(bool, focusElsewhere);
        TrapWindow window;
        window.opener->setFocusPolicy(Qt::TabFocus);
        showActive(window);
        if (focusElsewhere)
            window.page->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(window.opener, Qt::LeftButton);
        QTRY_COMPARE(window.focused(), QStringLiteral("b00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(window.focused(), QStringLiteral("opener"));
    }

    // A menu with nothing to focus (each row unavailable) leaves the focus on its opener, and
    // the keys stay with the menu until it closes.
    void aMenuWithNothingToFocusKeepsTheKeys()
    {
        TrapWindow window(false);
        showActive(window);
        window.opener->setFocus(Qt::TabFocusReason);
        window.open();
        QTest::qWait(20);
        QCOMPARE(window.focused(), QStringLiteral("opener"));
        QTest::keyClick(window.opener, Qt::Key_Tab);
        QCOMPARE(window.focused(), QStringLiteral("opener"));
        QTest::keyClick(window.opener, Qt::Key_Escape);
        QCOMPARE(window.closes, 1);
        QCOMPARE(window.focused(), QStringLiteral("opener"));
    }

    // The page hides the menu's place (its owner closed it without a word to the trap): the
    // focus goes back to the opener, not along the chain to the page.
    void aHiddenPlaceGivesTheFocusBack()
    {
        TrapWindow window;
        showActive(window);
        window.opener->setFocus(Qt::TabFocusReason);
        window.open();
        QTRY_COMPARE(window.focused(), QStringLiteral("b00"));
        window.place->hide();
        QVERIFY(!window.trap->isOpen());
        QCOMPARE(window.focused(), QStringLiteral("opener"));
    }

    // A menu whose place shows later (a drawer that slides in) takes the focus once shown.
    void aMenuShownLaterTakesTheFocusThen()
    {
        TrapWindow window;
        showActive(window);
        window.opener->setFocus(Qt::TabFocusReason);
        window.trap->enter(window.menu);
        QTest::qWait(20);
        QCOMPARE(window.focused(), QStringLiteral("opener"));
        window.place->show();
        QTRY_COMPARE(window.focused(), QStringLiteral("b00"));
    }

    // A question the page asks as it opens, while the keyboard had merely landed on Back: once
    // answered, the keyboard goes where the page opens, not back to Back (where a Space would
    // leave the page); a question asked from Back that a person put the keyboard on goes back
    // there.
    void aQuestionAtAPagesStartGivesTheKeyboardToThePage_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("after");
        QTest::newRow("Back merely landed on") << int(Qt::OtherFocusReason) << "first";
        QTest::newRow("Back put the keyboard on") << int(Qt::TabFocusReason) << "back";
    }
    void aQuestionAtAPagesStartGivesTheKeyboardToThePage()
    {
        QFETCH(int, reason);
        QFETCH(QString, after);
        TrapWindow window;
        auto *page = new QWidget(&window);
        auto *bar = new QWidget(page);
        PageFocus::markBar(bar);
        QPushButton *back = trapButton(QStringLiteral("back"), bar);
        PageFocus::markLeaving(back);
        auto *column = new QVBoxLayout(page);
        column->addWidget(bar);
        column->addWidget(trapButton(QStringLiteral("first")));
        window.layout()->addWidget(page);
        showActive(window);
        PageFocus::enter(page);
        back->setFocus(Qt::FocusReason(reason));
        // The question comes before the page has settled.
        window.open();
        QTRY_VERIFY(window.focusInMenu());
        QTest::qWait(20);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(window.focused(), after);
    }

    // The keyboard given back to a control that waits to show (in a bar lent back after the
    // page's next frame) goes where the page opens when that control goes before it shows (the
    // invitations badge, gone with the last invitation answered on the page that left), or when
    // there is no control to give it back to: never nowhere. One that shows takes it.
    void aControlThatGoesBeforeItShowsGivesTheKeyboardToItsPage_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("gone before it shows") << "badge";
        QTest::newRow("shown") << "shown";
        QTest::newRow("none") << "";
    }
    void aControlThatGoesBeforeItShowsGivesTheKeyboardToItsPage()
    {
        QFETCH(QString, control);
        TrapWindow window;
        auto *page = new QWidget(&window);
        auto *column = new QVBoxLayout(page);
        auto *held = new QWidget;
        new QVBoxLayout(held);
        QPointer<QPushButton> badge = trapButton(QStringLiteral("badge"));
        held->layout()->addWidget(badge);
        column->addWidget(held);
        column->addWidget(trapButton(QStringLiteral("first")));
        window.layout()->addWidget(page);
        held->hide();
        showActive(window);
        PageFocus::enter(page);
        QTRY_COMPARE(window.focused(), QStringLiteral("first"));
        QApplication::focusWidget()->clearFocus();
        FocusTrap::focus(control.isEmpty() ? nullptr : badge.data(), Qt::TabFocusReason, page);
        if (control == QLatin1String("badge")) {
            QTest::qWait(20);
            QVERIFY(!QApplication::focusWidget());
            RetiredViews::retire(badge);
            QTRY_VERIFY(!badge);
        } else if (control == QLatin1String("shown")) {
            held->show();
            QTRY_COMPARE(window.focused(), QStringLiteral("badge"));
            return;
        }
        QTRY_COMPARE(window.focused(), QStringLiteral("first"));
    }

    // A page with no control of its own opens with the keyboard on its title, from where the
    // arrows, Page Down, Page Up, End and Home read on down its list as in a document (the
    // toolbox's pictures could not be scrolled from the keyboard at all).
    void aPageWithoutControlsScrollsFromItsTitle()
    {
        QWidget window;
        auto *page = new QWidget(&window);
        auto *column = new QVBoxLayout(page);
        auto *bar = new QWidget;
        PageFocus::markBar(bar);
        auto *title = new QLabel(QStringLiteral("Pictures"), bar);
        new QVBoxLayout(bar);
        bar->layout()->addWidget(title);
        auto *list = new QScrollArea;
        list->setFocusPolicy(Qt::NoFocus);
        auto *tall = new QWidget;
        tall->setMinimumHeight(3000);
        list->setWidget(tall);
        column->addWidget(bar);
        column->addWidget(list, 1);
        new QVBoxLayout(&window);
        window.layout()->addWidget(page);
        window.resize(300, 300);
        showActive(window);
        PageFocus::enter(page);
        QTRY_COMPARE(QApplication::focusWidget(), title);
        QScrollBar *scroll = list->verticalScrollBar();
        QTest::keyClick(title, Qt::Key_Down);
        QVERIFY(scroll->value() > 0);
        const int step = scroll->value();
        QTest::keyClick(title, Qt::Key_PageDown);
        QVERIFY(scroll->value() > step * 2);
        QTest::keyClick(title, Qt::Key_End);
        QCOMPARE(scroll->value(), scroll->maximum());
        QTest::keyClick(title, Qt::Key_PageUp);
        QVERIFY(scroll->value() < scroll->maximum());
        QTest::keyClick(title, Qt::Key_Home);
        QCOMPARE(scroll->value(), 0);
        QCOMPARE(QApplication::focusWidget(), title);
    }

    // A trap opened from a control of another (a dialog asked from a drawer's row) whose menu
    // closes meanwhile gives the focus back to that menu's opener.
    void aNestedTrapFallsBackToTheOuterOpener()
    {
        TrapWindow window;
        auto *inner = new QWidget(&window);
        auto *innerButton = trapButton(QStringLiteral("inner"), inner);
        Q_UNUSED(innerButton)
        new QVBoxLayout(inner);
        inner->layout()->addWidget(innerButton);
        inner->hide();
        auto *innerTrap = new FocusTrap(&window);
        showActive(window);
        window.opener->setFocus(Qt::TabFocusReason);
        window.open();
        QTRY_VERIFY(window.focusInMenu());
        window.item(1, 1)->setFocus(Qt::TabFocusReason);
        inner->show();
        innerTrap->enter(inner);
        QTRY_COMPARE(window.focused(), QStringLiteral("inner"));
        // The outer menu closes while the inner one is open: it leaves the focus where it is.
        window.trap->leave();
        window.place->hide();
        QCOMPARE(window.focused(), QStringLiteral("inner"));
        innerTrap->leave();
        QCOMPARE(window.focused(), QStringLiteral("opener"));
    }
};

CORVANE_TEST_MAIN(TestFocusTrap)
#include "tst_focus_trap.moc"
