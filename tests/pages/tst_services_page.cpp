#include "framework/frame_callbacks.h"
#include "framework/registry.h"
#include "framework/section_page.h"
#include "pages/calendar/calendar_page.h"
#include "pages/chat_service/chat_service_page.h"
#include "pages/parts/avatars.h"
#include "pages/parts/service_icon.h"
#include "pages/parts/service_icons.h"
#include "pages/placeholder/placeholder_page.h"
#include "pages/services/filter_bar.h"
#include "pages/services/services_button.h"
#include "pages/services/services_overlay.h"
#include "pages/services/services_page.h"
#include "pages/services/sign_out_question.h"
#include "support/accessible_tree.h"
#include "support/fake_calendar.h"
#include "support/process_state.h"
#include "support/recording_navigator.h"
#include "support/session_fixture.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/day_loader.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/services/basic_service.h"
#include "utils/corvane/services/calendar_service.h"
#include "utils/corvane/services/service_extras.h"
#include "utils/corvane/services/services.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/day_view/day_view.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/app_container/app_container_background.h"
#include "widgets/general/app_container/page_column.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/menu/menu_icon_row.h"
#include "widgets/general/menu/menu_seperator.h"
#include "widgets/general/people/full_avatar.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/shown_span.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

// A signed-in session with the services page in a window, and the one menu controller.
struct ServicesPageRig
{
    SessionFixture fixture;
    MMenuController menu;
    std::unique_ptr<QWidget> window;
    ServicesPage *page = nullptr;

    ServicesPageRig()
    {
        fixture.scriptSignIn();
        fixture.start();
        signedIn = !fixture.signIn().has_value();
        Registry::put<MMenuController>(&menu);
    }

    void show(QSize size = QSize(800, 600))
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        page = new ServicesPage(window.get());
        page->resize(size);
        window->show();
        QTRY_VERIFY(page->filterBar()->avatar());
    }

    bool signedIn = false;
};

QStringList servicesMenuRows(QWidget *menu)
{
    QStringList rows;
    for (MenuIconRow *row : menu->findChildren<MenuIconRow *>())
        rows << row->label()->text();
    return rows;
}

// A section page that lends the roll-up bars a service bar and a filter-bar button while it is
// shown, as the calendar's page does, and keeps them by pointer.
class LendingSection : public QWidget
{
public:
    LendingSection() : bar(new QWidget), button(new QWidget)
    {
        bar->setFixedHeight(40);
        button->setFixedSize(40, 40);
        m_buttons = std::make_shared<const QList<QPointer<QWidget>>>(
            QList<QPointer<QWidget>>{QPointer<QWidget>(button)});
        m_shown = new ShownSpan(
            this,
            [this] {
                m_rollup = RollupController::of(this, false);
                if (m_rollup) {
                    m_rollup->setServiceBar(bar);
                    m_rollup->setFilterBarButtons(m_buttons);
                }
            },
            [this] {
                if (m_rollup) {
                    m_rollup->clearServiceBar(bar);
                    m_rollup->clearFilterBarButtons(m_buttons);
                }
            });
    }
    ~LendingSection() override
    {
        m_shown->end();
        delete bar.data();
        delete button.data();
    }

    QPointer<QWidget> bar;
    QPointer<QWidget> button;

private:
    ShownSpan *m_shown;
    QPointer<RollupController> m_rollup;
    RollupController::Buttons m_buttons;
};

// Every section's page made by `factory` (none: the usual ones again), from a clean start.
void servicesSectionPages(const SectionPage::Factory &factory)
{
    for (ServiceType section : enumTable<ServiceType>().all())
        ServiceExtras::service(section)->page().close();
    for (const char *kind : {ServiceBase::placeholderPageKind, CalendarService::calendarPageKind,
                             BasicService::chatPageKind})
        SectionPage::registerFactory(QLatin1String(kind), factory);
}

TextButton *servicesButtonNamed(QWidget *inside, const QString &text)
{
    for (TextButton *button : inside->findChildren<TextButton *>()) {
        if (auto *label = qobject_cast<StyledText *>(button->child());
            label && label->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace

// The services page: the avatar menu, the sign-out question, the overlay and its back, the
// services button's badge, the bars and the section page it only borrows.
class TestServicesPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    void cleanup() { ProcessState::reset(); }

    void avatarMenu_data()
    {
        QTest::addColumn<bool>("toolbox");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("toolbox on") << true << QStringList{"Toolbox", "Settings", "Sign out"};
        QTest::newRow("toolbox off") << false << QStringList{"Settings", "Sign out"};
    }
    void avatarMenu()
    {
        QFETCH(bool, toolbox);
        QFETCH(QStringList, rows);
        ServicesPageRig rig;
        QVERIFY(rig.signedIn);
        Settings::instance().setShowToolbox(toolbox);
        rig.show();
        // Not open: the page's builder answers nothing.
        QVERIFY(!rig.page->serviceMenu(rig.page, rig.menu, rig.page->titleBarInfo()));
        rig.page->filterBar()->openAvatarMenu();
        QCOMPARE(rig.menu.value(), MenuType::avatar);
        std::unique_ptr<QWidget> menu(
            rig.page->serviceMenu(rig.page, rig.menu, rig.page->titleBarInfo()));
        QVERIFY(menu);
        QCOMPARE(servicesMenuRows(menu.get()), rows);
        QCOMPARE(menu->findChildren<MenuSeperator *>().size(), qsizetype(1));
        // "Settings" closes the menu and goes to the settings.
        for (MenuIconRow *row : menu->findChildren<MenuIconRow *>())
            if (row->label()->text() == QLatin1String("Settings"))
                row->setFocus();
        MenuIconRow *settingsRow = nullptr;
        for (MenuIconRow *row : menu->findChildren<MenuIconRow *>())
            if (row->label()->text() == QLatin1String("Settings"))
                settingsRow = row;
        QVERIFY(settingsRow);
        menu->show();
        QTest::mouseClick(settingsRow, Qt::LeftButton);
        QTRY_COMPARE(rig.fixture.navigator->pushed.size(), 1);
        QCOMPARE(rig.fixture.navigator->pushed.first().path, QStringLiteral("/settings"));
        QCOMPARE(rig.menu.value(), MenuType::none);
        Settings::instance().setShowToolbox(false);
    }

    // "Pick a project..." looks like a search field and is where the keyboard rests after
    // sign-in: letters typed on it open the project picker with them in its search, those
    // typed after the first going on into the picker's field.
    void typingOnTheProjectBox()
    {
        ServicesPageRig rig;
        QVERIFY(rig.signedIn);
        rig.show();
        QApplication::setActiveWindow(rig.window.get());
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        ProjectBox *box = rig.page->filterBar()->projectBox();
        QVERIFY(box && !box->project());
        box->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        for (const char letter : {'h', 'a', 'r'})
            QTest::keyClick(rig.window->windowHandle(), letter);
        ProjectPicker *picker = nullptr;
        QTRY_VERIFY((picker = rig.window->findChild<ProjectPicker *>()));
        QTRY_COMPARE(picker->searchText(), QString("har"));
        QCOMPARE(QApplication::focusWidget(), picker->searchField());
    }

    void signOutQuestion_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("signsOut");
        QTest::newRow("No") << "No" << false;
        QTest::newRow("Yes") << "Yes" << true;
        QTest::newRow("dismissed") << "" << false;
        // The keyboard starts on "No": Return as the question opens ends nothing.
        QTest::newRow("Return as it opens") << "Return" << false;
    }
    void signOutQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(bool, signsOut);
        auto navigator = RecordingNavigator::install();
        QWidget window;
        window.resize(700, 500);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto asked = startTask(SignOutQuestion::ask(&window));
        QTRY_VERIFY(DialogHost::of(&window) && DialogHost::of(&window)->topDialog());
        QWidget *dialog = DialogHost::of(&window)->topDialog();
        QVERIFY(dialog->findChild<StyledText *>());
        QCOMPARE(dialog->findChild<StyledText *>()->text(),
                 QString::fromUtf8(SignOutQuestion::text));
        if (answer.isEmpty()) {
            QTest::keyClick(dialog->parentWidget(), Qt::Key_Escape);
        } else if (answer == QLatin1String("Return")) {
            QTRY_VERIFY(QApplication::focusWidget() &&
                        dialog->isAncestorOf(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else {
            TextButton *button = servicesButtonNamed(dialog, answer);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QTRY_VERIFY(asked->done);
        QCOMPARE(*asked->value, signsOut);
        if (signsOut) {
            QCOMPARE(navigator->replaced.size(), 1);
            QCOMPARE(navigator->replaced.first().size(), 1);
            QCOMPARE(navigator->replaced.first().first().path, QStringLiteral("/sign_out"));
        } else {
            QVERIFY(navigator->replaced.isEmpty());
        }
    }

    // The question stands on one line: the dialog takes the window's width less 20 on each
    // side, at every text scale.
    void signOutQuestionOnOneLine_data()
    {
        QTest::addColumn<double>("textScale");
        QTest::newRow("text scale 1") << 1.0;
        QTest::newRow("text scale 1.5") << 1.5;
    }
    void signOutQuestionOnOneLine()
    {
        QFETCH(double, textScale);
        QWidget window;
        MediaQuery media;
        media.setTextScaleFactor(textScale);
        Provider::provide(&window, &media);
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto asked = startTask(SignOutQuestion::ask(&window));
        QTRY_VERIFY(DialogHost::of(&window) && DialogHost::of(&window)->topDialog());
        QWidget *dialog = DialogHost::of(&window)->topDialog();
        QCOMPARE(dialog->width(), 800 - 2 * 20);
        auto *question = dialog->findChild<StyledText *>();
        QVERIFY(question);
        const int line = QFontMetrics(question->font()).lineSpacing();
        QVERIFY2(question->height() < 2 * line,
                 qPrintable(QStringLiteral("%1 px high, lines of %2 px, %3 px wide")
                                .arg(question->height())
                                .arg(line)
                                .arg(question->width())));
        QTest::keyClick(dialog->parentWidget(), Qt::Key_Escape);
        QTRY_VERIFY(asked->done);
    }

    // The question asked from the avatar menu takes the page's text scale, which the page frame
    // sets below the page, as every dialog the page opens does.
    void signOutQuestionTakesThePageTextScale()
    {
        ThemeFixture themes;
        ServicesPageRig rig;
        QVERIFY(rig.signedIn);
        Provider::provideRoot(&themes.settings());
        themes.settings().setShowDevFloatingTextButton(true);
        themes.settings().setDevTextScaleFactor(1.5);
        rig.show();
        QTRY_COMPARE(MediaQuery::of(rig.page->appContainer(), false).textScaleFactor(), 1.5);
        rig.page->filterBar()->openAvatarMenu();
        std::unique_ptr<QWidget> menu(
            rig.page->serviceMenu(rig.page, rig.menu, rig.page->titleBarInfo()));
        QVERIFY(menu);
        MenuIconRow *signOut = nullptr;
        for (MenuIconRow *row : menu->findChildren<MenuIconRow *>())
            if (row->label()->text() == QLatin1String("Sign out"))
                signOut = row;
        QVERIFY(signOut);
        menu->show();
        QTest::mouseClick(signOut, Qt::LeftButton);
        QTRY_VERIFY(DialogHost::of(rig.page) && DialogHost::of(rig.page)->topDialog());
        QWidget *dialog = DialogHost::of(rig.page)->topDialog();
        QCOMPARE(MediaQuery::of(dialog, false).textScaleFactor(), 1.5);
        auto *question = dialog->findChild<StyledText *>();
        QVERIFY(question);
        QTRY_VERIFY(question->isScaled());
        QTRY_COMPARE(question->font().pointSizeF(),
                     question->resolvedStyle().font(1.5).pointSizeF());
        QTest::keyClick(dialog->parentWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!DialogHost::of(rig.page)->topDialog());
    }

    void overlayComesAndGoes()
    {
        ServicesPageRig rig;
        rig.show();
        ServicesPage *page = rig.page;
        // Opening it says nothing on the console (an icon made before the grid had its room
        // once asked for a negative size).
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        // Closed and settled: no overlay at all.
        QVERIFY(!page->overlay());
        QVERIFY(page->barsArea()->isVisible());
        Services::instance().setShowServices(true);
        // During the fade both are there. On a busy machine the 200 ms fade can be over by the
        // time the overlay is seen, so the section is checked only while the fade still runs.
        QTRY_VERIFY(page->overlay());
        if (page->isAnimating())
            QVERIFY(page->sectionHost()->isVisible());
        QTRY_COMPARE(page->overlayValue(), 1.0);
        QVERIFY(!page->barsArea()->isVisible());
        QVERIFY(!page->sectionHost()->isVisible());
        QCOMPARE(page->servicesButton()->overlay(), 1.0);
        QTRY_COMPARE(page->overlay()->icons()->icons().size(), qsizetype(14));
        // Back (Esc) hides the overlay and stays on the page.
        QTest::keyClick(page->overlay(), Qt::Key_Escape);
        QVERIFY(!Services::instance().showServices());
        QTRY_VERIFY(!page->overlay());
        QVERIFY(page->barsArea()->isVisible());
        // Alt+Left and the mouse's back button too; the button toggles.
        page->servicesButton()->setFocus();
        QTest::mouseClick(page->servicesButton(), Qt::LeftButton, {}, QPoint(25, 25));
        QTRY_VERIFY(Services::instance().showServices());
        QTRY_VERIFY(page->overlay());
        QTest::keyClick(page->overlay(), Qt::Key_Left, Qt::AltModifier);
        QVERIFY(!Services::instance().showServices());
        Services::instance().setShowServices(true);
        QTRY_COMPARE(page->overlayValue(), 1.0);
        QPointer<ServicesOverlay> overlay = page->overlay();
        QVERIFY(overlay);
        QTest::mousePress(overlay, Qt::BackButton);
        QVERIFY(overlay);
        QVERIFY(!Services::instance().showServices());
        // Without the overlay, back does nothing here.
        QVERIFY(!page->back());
    }

    // The page by keyboard, with the sections' grid shown and without: nothing a screen reader
    // could land on is without a name, and the first Tab stops on a named control.
    void nothingUnnamedTakesTheFocus_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::newRow("the page") << false;
        QTest::newRow("the sections' grid") << true;
    }
    void nothingUnnamedTakesTheFocus()
    {
        QFETCH(bool, grid);
        ServicesPageRig rig;
        QVERIFY(rig.signedIn);
        rig.show();
        QApplication::setActiveWindow(rig.window.get());
        QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
        if (grid) {
            Services::instance().setShowServices(true);
            QTRY_COMPARE(rig.page->overlayValue(), 1.0);
            QTRY_COMPARE(rig.page->overlay()->icons()->icons().size(), qsizetype(14));
        }
        QCOMPARE(AccessibleTree::unnamedFocusable(rig.window.get()).join(QStringLiteral(", ")),
                 QString());
        QCOMPARE(AccessibleTree::unnamedTabStops(rig.window.get()).join(QStringLiteral(", ")),
                 QString());
    }

    // However small the window (down to 600 x 450) and large the text, the overlay shows the
    // first row of people whole, and each section's icon whole with its badges, or lets it be
    // scrolled whole into view; a screen reader is told of no person and no icon out of sight,
    // the people scrolled away included.
    void overlayFitsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("textScale");
        for (const QSize size : {QSize(600, 450), QSize(800, 600), QSize(1280, 900)}) {
            for (const double scale : {1.0, 1.5})
                QTest::addRow("%dx%d, text at %g", size.width(), size.height(), scale)
                    << size << scale;
        }
    }
    void overlayFitsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(double, textScale);
        MediaQuery::root().setTextScaleFactor(textScale);
        ServicesPageRig rig;
        QVERIFY(rig.signedIn);
        const QDateTime now = QDateTime::currentDateTime();
        for (int i = 0; i < 30; ++i) {
            auto person = Persona::shared(Json(700 + i));
            person->loadData(Json{{"version", 1}, {"ts", 10}, {"nickname", "Person"}});
            person->setLastOn(now.addSecs(-60 * (i + 1)));
        }
        auto *forum = qobject_cast<BasicService *>(ServiceExtras::service(ServiceType::chat));
        QVERIFY(forum);
        forum->setRedCount(3);
        forum->setOrangeCount(12);
        rig.show(size);
        Services::instance().setShowServices(true);
        QTRY_COMPARE(rig.page->overlayValue(), 1.0);
        ServicesOverlay *overlay = rig.page->overlay();
        QTRY_COMPARE(overlay->icons()->icons().size(), qsizetype(14));
        Avatars *people = overlay->avatars();
        QTRY_VERIFY(!people->people().isEmpty() && people->cellOf(people->people().first()->id()));
        const auto whole = [](const QWidget *view) {
            return view->isVisible() && AccessibleTree::seenPart(view) == view->rect();
        };
        const auto nothingToldOutOfSight = [overlay] {
            QStringList unseen;
            for (const QWidget *told : AccessibleTree::toldShowing(overlay)) {
                if ((qobject_cast<const FullAvatar *>(told) ||
                     qobject_cast<const ServiceIcon *>(told)) &&
                    AccessibleTree::seenPart(told).isEmpty())
                    unseen << told->metaObject()->className() + QStringLiteral(" ") +
                                  told->objectName();
            }
            return unseen.join(QStringLiteral(", "));
        };
        QWidget *first = people->cellOf(people->people().first()->id());
        QTRY_VERIFY2(whole(first), qPrintable(QStringLiteral("the first person shows %1 of %2 px")
                                                  .arg(AccessibleTree::seenPart(first).height())
                                                  .arg(first->height())));
        QCOMPARE(nothingToldOutOfSight(), QString());
        // A row shown with smaller pictures, in a room lower than a row, shows alone: no row
        // peeks in under its names. (A room of full rows may show the next one in part, as a
        // list does.)
        for (const auto &persona : people->people()) {
            if (people->shownSize() == people->avatarSize())
                break;
            const QWidget *cell = people->cellOf(persona->id());
            if (!cell || !cell->isVisible())
                continue;
            const QRect seen = AccessibleTree::seenPart(cell);
            QVERIFY2(seen.isEmpty() || seen == cell->rect(),
                     qPrintable(QStringLiteral("a person shows %1 of %2 px")
                                    .arg(seen.height())
                                    .arg(cell->height())));
        }
        for (ServiceIcon *icon : overlay->icons()->icons()) {
            QWidget *view = icon;
            while (view && view != overlay && !qobject_cast<QScrollArea *>(view))
                view = view->parentWidget();
            if (auto *area = qobject_cast<QScrollArea *>(view))
                area->ensureWidgetVisible(icon, 0, 0);
            QVERIFY2(whole(icon), qPrintable(QStringLiteral("%1 shows %2 of %3 px from %4")
                                                 .arg(icon->accessibleText())
                                                 .arg(AccessibleTree::seenPart(icon).height())
                                                 .arg(icon->height())
                                                 .arg(icon->mapTo(overlay, QPoint()).y())));
            QCOMPARE(nothingToldOutOfSight(), QString());
        }
        // Both lie on the overlay's blue.
        const QImage drawn = overlay->grab().toImage();
        const QColor blue = CorvaneTheme::of(overlay).color(ColorRole::servicesOverlay);
        for (const QWidget *part :
             {static_cast<QWidget *>(people), static_cast<QWidget *>(overlay->icons())}) {
            const QRect box = QRect(part->mapTo(overlay, QPoint()), part->size()) & overlay->rect();
            qsizetype onBlue = 0;
            qsizetype looked = 0;
            for (int y = box.top(); y <= box.bottom(); y += 3) {
                for (int x = box.left(); x <= box.right(); x += 3, ++looked)
                    onBlue += drawn.pixelColor(x, y) == blue ? 1 : 0;
            }
            QVERIFY2(
                onBlue * 3 > looked,
                qPrintable(part->metaObject()->className() +
                           QStringLiteral(" on blue at %1 of %2 points").arg(onBlue).arg(looked)));
        }
        // The people scrolled to the last: the first ones are out of sight.
        QScrollBar *peopleBar = people->scrollArea()->verticalScrollBar();
        peopleBar->setValue(peopleBar->maximum());
        QCOMPARE(nothingToldOutOfSight(), QString());
        forum->setRedCount(0);
        forum->setOrangeCount(0);
    }

    void buttonBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("7") << 7 << QStringLiteral("7");
        QTest::newRow("99") << 99 << QStringLiteral("99");
        QTest::newRow("100") << 100 << QStringLiteral("99+");
        QTest::newRow("2500") << 2500 << QStringLiteral("99+");
    }
    void buttonBadge()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        ServicesPageRig rig;
        rig.show();
        Services::instance().open();
        auto *chat = qobject_cast<BasicService *>(ServiceExtras::service(ServiceType::chat));
        QVERIFY(chat);
        chat->setRedCount(count);
        QTRY_COMPARE(rig.page->servicesButton()->badgeText(), text);
        chat->setRedCount(0);
    }

    void barsRollUpAndComeBack()
    {
        ServicesPageRig rig;
        rig.show();
        RollupController *rollup = rig.page->rollupController();
        QCOMPARE(rollup->height(), double(FilterBar::defaultHeight));
        QTRY_COMPARE(rig.page->barsArea()->height(), FilterBar::defaultHeight);
        QCOMPARE(rig.page->titleBarInfo(), (TitleBarInfo{52, 58}));
        rollup->onMove(true, -200);
        rollup->onMove(false, -10);
        QCOMPARE(rollup->curHeight(), 0.0);
        QTRY_COMPARE(rig.page->barsArea()->height(), 0);
        QVERIFY(rig.page->filterBar()->geometry().bottom() < 0);
        rollup->down(true);
        QVERIFY(rig.page->isAnimating());
        QTRY_COMPARE(rig.page->barsArea()->height(), FilterBar::defaultHeight);
        QCOMPARE(rig.page->sectionHost()->y(), FilterBar::defaultHeight);
    }

    // The section's service bar and filter-bar buttons are lent: shown in the bars, given back
    // to the view they came from, never deleted with the page.
    void lentBarsGoBack()
    {
        // A section page of this test's own (a placeholder would clear the service bar).
        const QStringList kinds{QLatin1String(ServiceBase::placeholderPageKind),
                                QLatin1String(CalendarService::calendarPageKind),
                                QLatin1String(BasicService::chatPageKind)};
        const auto closePages = [] {
            for (ServiceType section : enumTable<ServiceType>().all())
                ServiceExtras::service(section)->page().close();
        };
        closePages();
        for (const QString &kind : kinds)
            SectionPage::registerFactory(kind, [](const QString &) { return new QWidget; });
        ServicesPageRig rig;
        rig.show();
        QWidget section;
        QPointer<QWidget> serviceBar = new QWidget(&section);
        serviceBar->setFixedHeight(40);
        QPointer<QWidget> button = new QWidget(&section);
        button->setFixedSize(40, 40);
        RollupController *rollup = rig.page->rollupController();
        rollup->setServiceBar(serviceBar);
        rollup->setFilterBarButtons(
            std::make_shared<const QList<QPointer<QWidget>>>(QList<QPointer<QWidget>>{button}));
        // Bars set by a page are announced after the window's next frame.
        FrameCallbacks::instance().attach(rig.window.get());
        rig.window->update();
        QTRY_VERIFY(rig.page->isAncestorOf(serviceBar));
        QTRY_VERIFY(rig.page->filterBar()->isAncestorOf(button));
        QTRY_COMPARE(rig.page->barsArea()->height(), FilterBar::defaultHeight + 40);
        QCOMPARE(rig.page->sectionHost()->y(), FilterBar::defaultHeight + 40);
        rig.window.reset();
        QVERIFY(serviceBar);
        QVERIFY(button);
        QCOMPARE(serviceBar->parentWidget(), &section);
        QCOMPARE(button->parentWidget(), &section);
        closePages();
        for (const QString &kind : kinds)
            SectionPage::registerFactory(kind, {});
    }

    // A section page that goes while the bars still show what it lent them (its service bar,
    // its filter-bar buttons) retires them: hidden at once, deleted once the event being
    // handled has ended, as any view that may be shown.
    void lendersRetireWhatTheyLent_data()
    {
        QTest::addColumn<int>("section");
        QTest::newRow("calendar") << int(ServiceType::calendar);
        QTest::newRow("chat") << int(ServiceType::chat);
    }
    void lendersRetireWhatTheyLent()
    {
        QFETCH(int, section);
        servicesSectionPages({});
        CalendarPage::registerSectionPage();
        ChatServicePage::registerSectionPage();
        ServicesPageRig rig;
        QVERIFY(rig.signedIn);
        Services::instance().setCurrent(ServiceType(section));
        rig.show();
        // Bars set by a page are announced after the window's next frame.
        FrameCallbacks::instance().attach(rig.window.get());
        RollupController *rollup = rig.page->rollupController();
        const auto shown = [&] {
            rig.window->update();
            QWidget *bar = rollup->serviceBar();
            return bar && bar->isVisible() && rig.page->barsArea()->isAncestorOf(bar);
        };
        QTRY_VERIFY(shown());
        QList<QPointer<QWidget>> lent{rollup->serviceBar()};
        if (rollup->filterBarButtons())
            lent << *rollup->filterBarButtons();
        QPointer<QWidget> lender = rig.page->sectionPage();
        QVERIFY(lender);
        delete lender.data();
        for (const QPointer<QWidget> &view : std::as_const(lent)) {
            QVERIFY(view);
            QVERIFY(!view->isVisible());
        }
        QTRY_VERIFY(std::none_of(lent.cbegin(), lent.cend(),
                                 [](const QPointer<QWidget> &view) { return bool(view); }));
        rig.window.reset();
        servicesSectionPages({});
    }

    // "Done" on a meeting puts a second services page over the first (the router replaces the
    // meeting's page by "/"), and it borrows the section page with its bars; back from it, the
    // page below shows them again, whether the page above goes later or at once.
    void sectionComesBackFromAServicesPageAbove_data()
    {
        QTest::addColumn<bool>("retired");
        QTest::newRow("page above retired") << true;
        QTest::newRow("page above deleted at once") << false;
    }
    void sectionComesBackFromAServicesPageAbove()
    {
        QFETCH(bool, retired);
        servicesSectionPages([](const QString &) { return new LendingSection; });
        ServicesPageRig rig;
        QVERIFY(rig.signedIn);
        // The pages one over the other, as the router's view holds them.
        rig.window = std::make_unique<QWidget>();
        rig.window->resize(800, 600);
        auto *stack = new QStackedWidget;
        auto *layout = new QVBoxLayout(rig.window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(stack);
        auto *below = new ServicesPage;
        stack->addWidget(below);
        rig.window->show();
        // Bars set by a page are announced after the window's next frame.
        FrameCallbacks::instance().attach(rig.window.get());
        const auto lentTo = [&](ServicesPage *page, LendingSection *section) {
            rig.window->update();
            return section && section->isVisible() && page->sectionHost()->isAncestorOf(section) &&
                   section->bar && section->bar->isVisible() &&
                   page->barsArea()->isAncestorOf(section->bar) && section->button &&
                   section->button->isVisible() && page->filterBar()->isAncestorOf(section->button);
        };
        QPointer<LendingSection> section = dynamic_cast<LendingSection *>(below->sectionPage());
        QVERIFY(section);
        QTRY_VERIFY(lentTo(below, section));

        QPointer<ServicesPage> above = new ServicesPage;
        stack->addWidget(above);
        stack->setCurrentWidget(above);
        QTRY_VERIFY(lentTo(above, section));

        stack->removeWidget(above);
        if (retired)
            RetiredViews::retire(above);
        else
            delete above.data();
        QTRY_VERIFY(!above);
        QTRY_VERIFY(lentTo(below, section));
        // Still there on the turns after.
        QTest::qWait(50);
        QVERIFY(lentTo(below, section));
        QCOMPARE(below->sectionPage(), section.data());
        rig.window.reset();
        servicesSectionPages({});
    }

    void sectionPageBelongsToItsService()
    {
        ServicesPageRig rig;
        rig.show();
        const ServiceType current = Services::instance().current();
        QPointer<QWidget> shown = rig.page->sectionPage();
        QVERIFY(shown);
        QCOMPARE(shown.data(), ServiceExtras::service(current)->page().existing());
        QVERIFY(qobject_cast<PlaceholderPage *>(shown));
        // Another section: the page changes without a route change.
        const ServiceType other =
            current == ServiceType::files ? ServiceType::wikis : ServiceType::files;
        Services::instance().setCurrent(other);
        QTRY_COMPARE(rig.page->sectionPage(), ServiceExtras::service(other)->page().existing());
        QVERIFY(shown);
        QVERIFY(!shown->isVisible());
        // The page going leaves the section pages to their services.
        QPointer<QWidget> otherPage = rig.page->sectionPage();
        rig.window.reset();
        QVERIFY(otherPage);
        QVERIFY(!otherPage->parentWidget());
        // Their services close them (sign-out).
        await(ServiceExtras::service(other)->close());
        QTRY_VERIFY(!otherPage);
        QVERIFY(!ServiceExtras::service(other)->page().existing());
        await(ServiceExtras::service(current)->close());
        QTRY_VERIFY(!shown);
    }

    // Signing out shows the page for a moment after the sections' work has ended (the router
    // drops the pages above it on the way to the sign-in page): it makes no section page then,
    // which would belong to no session and greet the next user.
    void noSectionPageOnceItsServiceClosed()
    {
        ServicesPageRig rig;
        rig.show();
        ServiceBase *service = ServiceExtras::service(Services::instance().current());
        QVERIFY(service->page().existing());
        rig.page->hide();
        await(service->close());
        rig.page->show();
        QTest::qWait(20);
        QVERIFY(!service->page().existing());
    }

    // The service ends the session (a command meets "Requires-login") while the services page
    // stands under other pages (the toolbox): the sections close one by one, and a count that
    // drops on the way makes the page ask the calendar's section for its page, closed by then,
    // which makes one anew for no session. The same person signing in again sees the memo at
    // once, in a page of the new session, as after an ordinary sign-out.
    void aNewSignInAfterTheServiceEndedTheSessionShowsTheMemo()
    {
        servicesSectionPages({});
        CalendarPage::registerSectionPage();
        const auto usualPages = qScopeGuard([] { servicesSectionPages({}); });
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime noon =
            DateTimeEx::build(now.date().year(), now.date().month(), now.date().day(), 12);
        ServicesPageRig rig;
        QVERIFY(rig.signedIn);
        FakeCalendar calendar(rig.fixture.service);
        Json memo = FakeCalendar::memo(12, noon, QStringLiteral("Site diary"),
                                       QStringLiteral("Crane arrives"));
        memo["endtime"] = noon.addSecs(3600).toMSecsSinceEpoch();
        calendar.add(memo);
        Services::instance().setCurrent(ServiceType::calendar);
        rig.show();
        const int today = DateTimeEx::intDay(now);
        const auto memoShown = [&rig, today] {
            auto *page = qobject_cast<CalendarPage *>(rig.page->sectionPage());
            DayView *day = page ? page->dayView(today) : nullptr;
            return day && day->cards().size() == 1;
        };
        QTRY_VERIFY(memoShown());
        // New tasks wait, as the tasks section's count said.
        static_cast<BasicService *>(ServiceExtras::service(ServiceType::tasks))->setRedCount(2);

        rig.page->hide();
        QVERIFY(rig.fixture.endSessionByService());
        Corvane &client = Corvane::instance();
        QVERIFY(!client.isSignedIn());
        // On its way to the sign-in page the router shows the page for a moment, and its
        // section's page asks for its days; a person takes a while to sign in again, and they
        // are answered meanwhile (without a session: nothing).
        rig.page->show();
        QTRY_VERIFY(!DayLoader::instance().isWaiting() && !DayLoader::instance().isLoading());
        rig.page->hide();

        QVERIFY(!rig.fixture.signIn());
        rig.show();
        QTRY_VERIFY(memoShown());
    }

    // Opening the services grid closes whatever menu or drawer is open over the section, so
    // that the next press of a menu button opens its menu.
    void openingTheGridClosesTheMenu_data()
    {
        QTest::addColumn<MenuType>("open");
        QTest::newRow("pop-up menu") << MenuType::calendarTypeAndFilter;
        QTest::newRow("side drawer") << MenuType::calendarSideMenu;
    }
    void openingTheGridClosesTheMenu()
    {
        QFETCH(MenuType, open);
        ServicesPageRig rig;
        rig.show();
        rig.menu.setValue(open);
        Services::instance().setShowServices(true);
        QTRY_COMPARE(rig.menu.value(), MenuType::none);
        // One opened while the grid fades in (a tap that waited for a second one) is closed
        // too; on a busy machine the fade may be over by now.
        if (rig.page->isAnimating()) {
            rig.menu.setValue(open);
            QTRY_COMPARE(rig.menu.value(), MenuType::none);
        }
        QTRY_COMPARE(rig.page->overlayValue(), 1.0);
        Services::instance().setShowServices(false);
        QTRY_VERIFY(!rig.page->overlay());
        rig.menu.toggle(MenuType::calendarTypeAndFilter);
        QCOMPARE(rig.menu.value(), MenuType::calendarTypeAndFilter);
    }

    void backgroundTapClosesTheMenu()
    {
        ServicesPageRig rig;
        rig.show();
        rig.window->resize(1100, 600);
        rig.page->resize(1100, 600);
        QTRY_VERIFY(rig.page->appContainer()->pageColumn()->x() > 100);
        rig.menu.setValue(MenuType::avatar);
        QSignalSpy changes(&rig.menu, &MMenuController::changed);
        QWidget *background = rig.page->appContainer()->background();
        QTest::mouseClick(background, Qt::LeftButton, {}, QPoint(30, 300));
        QCOMPARE(rig.menu.value(), MenuType::none);
        QCOMPARE(changes.size(), 1);
        // With no menu open it still tells the listeners.
        QTest::mouseClick(background, Qt::LeftButton, {}, QPoint(30, 300));
        QCOMPARE(changes.size(), 2);
    }
};

CORVANE_TEST_MAIN(TestServicesPage)
#include "tst_services_page.moc"
