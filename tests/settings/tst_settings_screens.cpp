/*
 * Walks through the settings pages once in light and once in dark, saving a picture of each and
 * checking that controls and tab stops have names. One scripted session serves the whole walk, so
 * the order of the blocks matters: the refused login comes before the successful sign-in, and the
 * signed-in profile after it. Each page lives in its own scope and is gone before the next is
 * made. Pages that change after being shown are waited on before their picture is taken.
 */
#include "framework/route.h"
#include "pages/settings/dev_tools.h"
#include "pages/settings/display_page.h"
#include "pages/settings/preference_page.h"
#include "pages/settings/problems.h"
#include "pages/settings/profile_login_page.h"
#include "pages/settings/profile_page.h"
#include "pages/settings/scale_page.h"
#include "pages/settings/setting_data.h"
#include "pages/settings/setting_page.h"
#include "pages/settings/settings_page.h"
#include "pages/settings/version_example.h"
#include "support/accessible_tree.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "support/theme_fixture.h"
#include "utils/corvane/corvane.h"
#include "utils/platform/device_info.h"
#include "utils/service_config.h"
#include "utils/settings/settings.h"
#include "utils/version.h"
#include "widgets/general/pictures/network_picture.h"
#include "widgets/theme_manager.h"
#include "widgets/view/provider.h"

#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "pages/settings/profile_avatar.h"
#include "test_registry.h"

namespace {

// One fixed size for all pages, so pictures from different runs and themes can be laid side by
// side.
constexpr QSize settingsScreenSize(800, 600);

// A stand-in for the service's default avatar: a grey figure on a light ground.
QByteArray settingsAvatarPng()
{
    QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the ground must be filled before anything is drawn
    // on it.
    image.fill(QColor(0xE0, 0xE0, 0xE0));
    {
        // The scope ends the painter before the image is saved below.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x9E, 0x9E, 0x9E));
        // The head spans x 26 to 54, centred on 40, the middle of the 80 pixel image.
        painter.drawEllipse(QRectF(26, 13, 28, 28));
        // The shoulders reach from y 46 to 102, so the lower edge of the image at 80 cuts them
        // off.
        painter.drawEllipse(QRectF(11, 46, 58, 56));
    }
    QByteArray bytes;
    // The buffer writes into bytes without owning it, so the encoded picture is in bytes once
    // save() returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Shows a page at the screen size in the theme in force and saves its picture.
template <typename Page> void captureSettingsPage(Page &page, const QString &screen, bool dark)
{
    ThemeManager::instance().addWindow(&page);
    page.resize(settingsScreenSize);
    page.show();
    // A failing check returns from this helper only: the test is marked as failed, but its caller
    // goes on to the next step.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // An empty result from save() counts as a failure, so a picture that was not written does not
    // pass unnoticed.
    QVERIFY(!ScreenCapture::save(page, screen, dark).isEmpty());
    QCOMPARE(AccessibleTree::unnamedControls(&page).join(QStringLiteral("; ")), QString());
    // Tab stops only on named controls (never on the page's scroll area).
    QCOMPARE(AccessibleTree::unnamedTabStops(&page).join(QStringLiteral("; ")), QString());
}

} // namespace

// Pictures of the settings pages for a person to look at, light and dark (the scale page is
// always light).
class TestSettingsScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SessionFixture::initProcess(); }
    // The registry and the scale page's shared state outlive the pages, so both are cleared here,
    // or the dark row would start with what the light row left.
    void cleanup()
    {
        SettingData::clear();
        ScalePage::resetShared();
        ProcessState::reset();
    }

    void screens_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screens()
    {
        QFETCH(bool, dark);
        ThemeFixture themes;
        themes.setDark(dark);
        // The theme fixture's settings become the root ones before any page is built; the fixture
        // is declared first and so outlives the session and the pages.
        Provider::provideRoot(&themes.settings());
        SessionFixture f;
        f.scriptSignIn();
        f.service.answerPath(QStringLiteral("/app/files/versions.json"),
                             FakeReply::json(Json{{"windows", Json{{"version", "1.0.0"}}}}));
        // Answered once only: the form's login further down uses up this refusal, so the later
        // f.signIn() is not met by it.
        f.service.answerCommand(QStringLiteral("login.normal"),
                                FakeReply::apiFailure("E-mail or password is incorrect"),
                                FakeService::Once);
        f.service.answerPath(QStringLiteral("/images/Avatar_Default.png"),
                             FakeReply::text(settingsAvatarPng(), 200, "image/png"));
        ServiceConfig::setHost(QStringLiteral("corvane.example.com"));
        f.start();
        // The settings pages stand above the services page, so their back arrows show.
        f.navigator->pushed.append(ServicesRoute());

        {
            SettingsPage page;
            captureSettingsPage(page, QStringLiteral("settings_list"), dark);
        }
        {
            DisplayPage page;
            captureSettingsPage(page, QStringLiteral("settings_display"), dark);
        }
        {
            PreferencePage page;
            captureSettingsPage(page, QStringLiteral("settings_preferences"), dark);
        }
        {
            DevTools page;
            captureSettingsPage(page, QStringLiteral("settings_dev_tools"), dark);
        }
        {
            Problems page;
            captureSettingsPage(page, QStringLiteral("settings_problems"), dark);
        }
        {
            // The route is "dev_tools" and lookup is case-sensitive, so the capital D brings up
            // the not-found text.
            SettingPage page(QStringLiteral("Dev_tools"));
            captureSettingsPage(page, QStringLiteral("settings_not_found"), dark);
        }
        {
            // Not passed to captureSettingsPage(), because the form has to reach its phase and
            // finish its animation before the picture; otherwise it could catch a half-faded
            // state.
            ProfilePage page(QStringLiteral("Profile"));
            ThemeManager::instance().addWindow(&page);
            page.resize(settingsScreenSize);
            page.show();
            ProfileLoginPage *body = page.body();
            QTRY_COMPARE(body->phase(), ProfileLoginState::form);
            QTRY_VERIFY(!body->isAnimating());
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("settings_profile_form"), dark)
                         .isEmpty());
            body->emailField()->setText(QStringLiteral("ann@example.com"));
            body->passwordField()->setText(QStringLiteral("not-this-one"));
            // Waits for the refused login to complete, so the error is already set when it is
            // compared with the scripted message.
            await(body->login());
            QCOMPARE(body->error(), QString("E-mail or password is incorrect"));
            QTRY_VERIFY(!body->isAnimating());
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("settings_profile_error"), dark)
                         .isEmpty());
        }
        {
            // f.signIn() yields a false value on success. It runs before the page is made, so the
            // page comes up in the signedIn phase.
            QVERIFY(!f.signIn());
            ProfilePage page(QStringLiteral("Profile"));
            ThemeManager::instance().addWindow(&page);
            page.resize(settingsScreenSize);
            page.show();
            ProfileLoginPage *body = page.body();
            QTRY_COMPARE(body->phase(), ProfileLoginState::signedIn);
            auto *avatar = qobject_cast<ProfileAvatar *>(body->avatar());
            QVERIFY(avatar);
            // Either outcome will do, as the aim is only that the picture has stopped loading
            // before it is captured.
            QTRY_VERIFY(avatar->picture()->state() == NetworkPicture::State::loaded ||
                        avatar->picture()->state() == NetworkPicture::State::failed);
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("settings_profile_signed_in"), dark)
                         .isEmpty());
        }
        {
            // The check is given a store function that does nothing and an empty device record, so
            // it neither saves a version nor depends on the machine running the test.
            Version::Dependencies deps;
            deps.storeVersion = [](const QString &) {};
            deps.readDevice = [] { return DeviceInfo(); };
            // Declared before the page, which is handed a pointer to it, so it is destroyed after
            // the page.
            Version version(deps);
            QTRY_VERIFY(version.check().isFinished());
            VersionExample page(nullptr, &version);
            captureSettingsPage(page, QStringLiteral("settings_version"), dark);
            // The page was captured first; the dialog is then awaited and given a further 300 ms
            // before the second picture.
            QTRY_VERIFY(version.isDialogOpen());
            QTest::qWait(300);
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("settings_version_dialog"), dark)
                         .isEmpty());
        }
        if (!dark) {
            ScalePage page;
            // Fixes the ratio at 1.0, so the page does not depend on the pixel ratio of the screen
            // it runs on.
            page.setDevicePixelRatioOverride(1.0);
            captureSettingsPage(page, QStringLiteral("settings_scale"), dark);
            QTRY_VERIFY(page.isShown());
            // Waits 100 ms beyond the fade, so the picture saved next, under the same name as the
            // one before, shows the page fully faded in.
            QTest::qWait(ScalePage::fadeMs + 100);
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("settings_scale"), dark).isEmpty());
            page.openSideMenu();
            QVERIFY(!ScreenCapture::save(page, QStringLiteral("settings_scale_side_menu"), dark)
                         .isEmpty());
        }
    }
};

CORVANE_TEST_MAIN(TestSettingsScreens)
#include "tst_settings_screens.moc"
