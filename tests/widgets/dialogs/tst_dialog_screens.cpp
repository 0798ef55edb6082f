/*
 * Opens four real dialogs over a plain window, brings each into a telling state and saves a
 * picture of it. The person, turn-off and chat message tests loop over the light and the dark
 * theme themselves, while the invitation test gets its looks as data rows from ScreenLook. In
 * those loops the theme is set before the window is built, and the dialog is closed before the
 * window goes out of scope. Besides the pictures, the loops require that no control lacks an
 * accessible name, and the invitation test measures its layout.
 */
#include "framework/detached.h"
#include "support/accessible_tree.h"
#include "support/fake_people.h"
#include "support/fake_service.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/screen_look.h"
#include "support/session_fixture.h"
#include "support/squeezed_views.h"
#include "support/test_await.h"
#include "support/theme_fixture.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/persona.h"
#include "utils/platform/network_image_loader.h"
#include "widgets/dialogs/chat_message.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/invite_by_email.h"
#include "widgets/dialogs/persona.h"
#include "widgets/dialogs/turn_off.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/people/avatar.h"
#include "widgets/theme_manager.h"
#include "widgets/view/view_clock.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include "test_registry.h"

namespace {

// A round face of one colour with an initial, as PNG.
QByteArray dialogScreensFace(const QColor &color, QChar initial)
{
    // 80 by 80 pixels, matching the size in the path under which personDialog serves this image.
    QImage image(80, 80, QImage::Format_ARGB32);
    image.fill(color);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font;
    // A pixel size, unlike a point size, does not vary with the screen's resolution, so the
    // initial stays half as high as the image everywhere.
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(initial));
    // Painting has to be finished before the image is encoded; the painter would otherwise still
    // be active on it during the save.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A window dialogs open over, in the theme in force.
struct DialogScreenWindow
{
    QWidget window;
    DialogScreenWindow()
    {
        window.resize(640, 480);
        // Registered before it is shown, so that the window is already known to the theme manager
        // when it first paints.
        ThemeManager::instance().addWindow(&window);
        window.show();
        // A window that is not exposed only leaves a warning here; the test goes on and fails at
        // its own checks, if at all.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("The window was not exposed");
    }
    QWidget *topDialog() const
    {
        // A window may have no host yet. That counts as having no dialog, which lets the tests
        // poll this method right after asking for a dialog.
        DialogHost *host = DialogHost::of(&window);
        return host ? host->topDialog() : nullptr;
    }
};

} // namespace

class TestDialogScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before all tests. The process is set up first, because the image cache is then
    // placed in a folder of its own below the session's home path.
    void initTestCase()
    {
        SessionFixture::initProcess();
        NetworkImageLoader::instance().setCacheFolder(SessionFixture::homePath() +
                                                      "/dialog_screens");
    }
    void cleanup() { ProcessState::reset(); }

    void personDialog()
    {
        FakeService service;
        service.pointClientHere();
        // The persona below names /images/bo.png, while the answer is registered for the 80x80
        // variant of that path. The two have to be changed together, or the avatar has no picture
        // to load.
        service.answerPath("/images/bo-80x80.png",
                           FakeReply::text(dialogScreensFace(QColor(0x4D, 0xB6, 0xAC), 'B')));
        auto bo = Persona::shared(Json(501));
        bo->loadData(Json{{"version", 1},
                          {"ts", 10},
                          {"nickname", "Bo"},
                          {"lastname", "Lindqvist"},
                          {"avatar", "/images/bo.png"}});
        // 3 * 3600 + 60 = 10860 seconds ago, so the number of whole hours stays 3 however long the
        // test takes. The real clock is used here.
        bo->setLastOn(QDateTime::currentDateTime().addSecs(-3 * 3600 - 60));
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            DialogScreenWindow host;
            // The test does not wait for the dialog's answer, since none comes before the test
            // itself closes the dialog further down.
            detached(showPersonaDialog(&host.window, bo), QStringLiteral("screen"));
            QTRY_VERIFY(host.topDialog());
            auto *avatar = host.topDialog()->findChild<Avatar *>();
            // Waits for the picture to arrive, so that the capture shows the face and not the
            // loading state. Having finished loading does not mean success, hence the separate
            // check for failure.
            QTRY_VERIFY(!avatar->isLoading());
            QVERIFY(!avatar->hasFailed());
            QVERIFY(!ScreenCapture::save(host.window, QStringLiteral("persona_dialog"), dark)
                         .isEmpty());
            // Joining the list into one text makes a failed comparison print the names of the
            // offending controls.
            QCOMPARE(AccessibleTree::unnamedControls(&host.window).join(QStringLiteral("; ")),
                     QString());
            DialogHost::close(host.topDialog());
        }
    }

    // The invitation after an "Add" with an address that is not one: the error stands whole
    // between the field and the buttons, also with text at 1.5.
    void inviteByEmailDialog_data() { ScreenLook::addRows(); }
    void inviteByEmailDialog()
    {
        ScreenLook look;
        DialogScreenWindow host;
        detached(showInviteByEmailDialog(&host.window), QStringLiteral("screen"));
        QTRY_VERIFY(host.topDialog());
        auto *dialog = host.topDialog()->findChild<InviteByEmailDialog *>();
        // The address has no dot after the @, and the dialog refuses it: add() leaves the dialog
        // open with its error shown.
        QTest::keyClicks(dialog->field(), QStringLiteral("bo@example"));
        dialog->add();
        QVERIFY(dialog->shownError());
        // Captured before the layout checks, so a failing check still leaves a picture to look at.
        look.capture(host.window, QStringLiteral("invite_by_email_dialog"));
        const QStringList squeezed = SqueezedViews::find(*dialog);
        QVERIFY2(squeezed.isEmpty(), qPrintable(squeezed.join(QStringLiteral("; "))));
        QWidget *error = dialog->errorLabel();
        // The label's bottom edge in the dialog's coordinates. Label and buttons may have
        // different parents, so their positions only compare after being mapped to a common one.
        const int errorBottom = error->mapTo(dialog, QPoint(0, error->height())).y();
        // A label lower than its size hint would have its text cut off.
        QVERIFY(error->height() >= error->sizeHint().height());
        QVERIFY(errorBottom <= dialog->addButton()->mapTo(dialog, QPoint(0, 0)).y());
        QVERIFY(errorBottom <= dialog->cancelButton()->mapTo(dialog, QPoint(0, 0)).y());
        DialogHost::close(dialog);
    }

    // The timed choice at 09:41:30, one step above the hour.
    void turnOffDialog()
    {
        // Holds the views' clock at one moment for both passes, so the times in the pictures do
        // not change from run to run.
        ViewClock::Override clock(QDateTime(QDate(2025, 3, 7), QTime(9, 41, 30)));
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            DialogScreenWindow host;
            detached(showTurnOffDialog(&host.window), QStringLiteral("screen"));
            QTRY_VERIFY(host.topDialog());
            auto *dialog = host.topDialog()->findChild<TurnOffDialog *>();
            dialog->nextStep();
            QVERIFY(!ScreenCapture::save(host.window, QStringLiteral("turn_off_dialog"), dark)
                         .isEmpty());
            QCOMPARE(AccessibleTree::unnamedControls(&host.window).join(QStringLiteral("; ")),
                     QString());
            DialogHost::close(dialog);
        }
    }

    // A warm message with another person's question and both kinds of tags.
    void chatMessageDialog()
    {
        FakeService service;
        service.pointClientHere();
        ChatMessageOptions options;
        options.persona = Persona::shared(Json(23));
        options.hold = HoldType::warm;
        // The number in this tag is the id of the persona set above.
        options.peopleTags = QStringLiteral("chat_mention_tracked,23");
        options.publicTags = QStringLiteral("steel, survey");
        options.privateTags = QStringLiteral("ask Bo");
        // Created once, outside the loop, so both themes show the very same message.
        const auto message = ChatMessage::create(QStringLiteral("Which bolts?"), options);
        ThemeFixture themes;
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            DialogScreenWindow host;
            // Higher than the 480 the window starts with, and set before the dialog opens.
            host.window.resize(640, 560);
            detached(showChatMessageExtra(&host.window, message), QStringLiteral("screen"));
            QTRY_VERIFY(host.topDialog());
            QVERIFY(!ScreenCapture::save(host.window, QStringLiteral("chat_message_dialog"), dark)
                         .isEmpty());
            QCOMPARE(AccessibleTree::unnamedControls(&host.window).join(QStringLiteral("; ")),
                     QString());
            DialogHost::close(host.topDialog());
        }
    }
};

CORVANE_TEST_MAIN(TestDialogScreens)
#include "tst_dialog_screens.moc"
