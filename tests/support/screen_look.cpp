/*
 * Applies the look of one data row to state the whole process shares (theme, text scale, root
 * provider, navigator), so the object must exist before the page is built. Capturing with a size
 * goes through `show`, then saves the picture and checks the accessible names.
 */
#include "support/screen_look.h"

#include "framework/route.h"
#include "support/accessible_tree.h"
#include "support/screen_capture.h"
#include "widgets/theme_manager.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QTest>
#include <QWidget>

void ScreenLook::addRows()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<double>("textScale");
    QTest::newRow("light") << false << 1.0;
    QTest::newRow("dark") << true << 1.0;
    QTest::newRow("light, text at 1.5") << false << 1.5;
    QTest::newRow("dark, text at 1.5") << true << 1.5;
}

ScreenLook::ScreenLook()
{
    // QFETCH reads the current row, so this constructor works only in a test function whose data
    // has both columns.
    QFETCH(bool, dark);
    QFETCH(double, textScale);
    m_dark = dark;
    m_textScale = textScale;
    m_themes.setDark(dark);
    MediaQuery::root().setTextScaleFactor(textScale);
    Provider::provideRoot(&m_themes.settings());
    m_navigator = RecordingNavigator::install();
    m_navigator->pushed.append(ServicesRoute());
}

ScreenLook::~ScreenLook()
{
    // The scale belongs to the application, not to this object, and would carry over into later
    // tests.
    MediaQuery::root().setTextScaleFactor(1);
}

QString ScreenLook::name(const QString &screen) const
{
    return m_textScale == 1 ? screen : screen + QStringLiteral("_text150");
}

void ScreenLook::setNow(const QDateTime &now)
{
    m_clock.reset();
    m_clock.emplace(now);
}

void ScreenLook::show(QWidget &page, QSize size)
{
    ThemeManager::instance().addWindow(&page);
    page.resize(size);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTest::qWait(10);
}

void ScreenLook::capture(QWidget &view, const QString &screen) const
{
    // A failed check by default leaves only this method; the calling test function runs on, marked
    // as failed.
    QVERIFY(!ScreenCapture::save(view, name(screen), m_dark).isEmpty());
    QCOMPARE(AccessibleTree::unnamedControls(&view).join(QStringLiteral("; ")), QString());
}

void ScreenLook::capture(QWidget &page, const QString &screen, QSize size) const
{
    show(page, size);
    capture(page, screen);
}
