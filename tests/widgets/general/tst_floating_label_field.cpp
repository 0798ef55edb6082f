#include "support/ink_rows.h"
#include "support/theme_fixture.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_field.h"
#include "widgets/general/text/floating_label_field.h"
#include "widgets/view/input_hint.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

#include <cstdlib>

namespace {

// How many rows of `image` hold ink (a pixel far from the ground), between the first and the
// last such row, inside the field's border.
int inkHeight(const QImage &image)
{
    const auto [top, bottom] = inkRows(image, 6);
    return top < 0 ? 0 : bottom - top + 1;
}

// Counts the paint events of the object it filters.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(int *count) : m_count(count) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++*m_count;
        return false;
    }

private:
    int *m_count;
};

} // namespace

// The outlined field of the sign-in forms: its label is the hint while the field is empty and
// unfocused, and stays on the border once text is typed, also after the focus has left. The
// other fields' hints share its size.
class TestFloatingLabelField : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void labelStaysOnceTextIsTyped_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void labelStaysOnceTextIsTyped()
    {
        QFETCH(bool, dark);
        ThemeFixture themes;
        themes.setDark(dark);
        const ThemeData &theme = CorvaneTheme::forMode(dark);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new FloatingLabelField(QStringLiteral("Email"));
        auto *other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(320, 160);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QTRY_COMPARE(field->labelLift(), 0.0);

        // Resting: the hint, at the theme's hint size; the field is named by its label.
        QCOMPARE(field->edit()->accessibleName(), QStringLiteral("Email"));
        QVERIFY(field->edit()->placeholderText().isEmpty());
        QVERIFY(!field->labelFloats());
        QCOMPARE(field->labelLift(), 0.0);
        QCOMPARE(field->labelFontSize(), 17.0);
        // The text and its cursor are in the theme's cursor colour.
        QVERIFY(field->edit()->styleSheet().contains(
            theme.color(ColorRole::cursor).name(QColor::HexArgb)));

        // Focus lifts the label onto the border; typed text keeps it there after the focus
        // has gone.
        field->edit()->setFocus();
        QTRY_VERIFY(field->edit()->hasFocus());
        QTRY_COMPARE(field->labelLift(), 1.0);
        QCOMPARE(field->labelFontSize(), FloatingLabelField::floatingFontSize);
        QTest::keyClicks(field->edit(), QStringLiteral("ann@example.com"));
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QTest::qWait(FloatingLabelField::liftMs + 50);
        QVERIFY(field->labelFloats());
        QCOMPARE(field->labelLift(), 1.0);

        // Emptied and left: the label is the hint again.
        field->edit()->clear();
        QTRY_COMPARE(field->labelLift(), 0.0);
        QCOMPARE(field->labelFontSize(), 17.0);
    }

    void dialogFieldsHintAtTheHintSize_data()
    {
        QTest::addColumn<double>("textScale");
        QTest::newRow("text scale 1") << 1.0;
        QTest::newRow("text scale 1.5") << 1.5;
    }

    // The plain fields of dialogs draw their hint at the theme's hint size too, times the text
    // scale, and only while they are empty; Qt's own placeholder (in the field's font) is not
    // used.
    void dialogFieldsHintAtTheHintSize()
    {
        QFETCH(double, textScale);
        ThemeFixture themes;
        QWidget window;
        MediaQuery media;
        media.setTextScaleFactor(textScale);
        Provider::provide(&window, &media);
        auto *field = new QLineEdit(&window);
        // No text cursor beside the hint: only the hint's ink is measured.
        field->setFocusPolicy(Qt::NoFocus);
        decorateDialogField(field, false, QStringLiteral("Email address"));
        window.resize(360, 80);
        field->resize(340, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        InputHint *hint = InputHint::of(field);
        QVERIFY(hint);
        QVERIFY(field->placeholderText().isEmpty());
        QCOMPARE(hint->text(), QStringLiteral("Email address"));
        QCOMPARE(hint->fontSize(), 17.0 * textScale);
        QVERIFY(hint->isVisible());
        // The typed text follows the text scale too.
        const QFont body = CorvaneTheme::of(field).textTheme.bodyMedium().font();
        QCOMPARE(field->font().pointSizeF(), body.pointSizeF() * textScale);
        // Drawn at that size: "Email address" (no descenders) stands about 0.7 of it high.
        const QImage drawn = field->grab().toImage();
        const double ink = inkHeight(drawn);
        QVERIFY2(ink > 0.6 * hint->fontSize() && ink < 0.85 * hint->fontSize(),
                 qPrintable(QStringLiteral("ink %1 px at size %2").arg(ink).arg(hint->fontSize())));

        // A new text scale repaints the hint at its size.
        int paints = 0;
        PaintCounter counter(&paints);
        hint->installEventFilter(&counter);
        media.setTextScaleFactor(textScale + 0.25);
        QTRY_VERIFY(paints > 0);
        QCOMPARE(hint->fontSize(), 17.0 * (textScale + 0.25));
        media.setTextScaleFactor(textScale);
        // Decorated again (each check of the form): the same hint stays.
        decorateDialogField(field, true, QStringLiteral("Email address"));
        QCOMPARE(InputHint::of(field), hint);
        QTest::keyClicks(field, QStringLiteral("bo"));
        QVERIFY(!hint->isVisible());
        field->clear();
        QVERIFY(hint->isVisible());
    }

    // The outlined field's typed text and its label follow the text scale of the window it
    // stands in, also when the scale changes.
    void signInFieldFollowsTheTextScale()
    {
        ThemeFixture themes;
        QWidget window;
        MediaQuery media;
        media.setTextScaleFactor(1.5);
        Provider::provide(&window, &media);
        auto *field = new FloatingLabelField(QStringLiteral("Email"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        window.resize(320, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const double body = CorvaneTheme::of(field).textTheme.bodyMedium().font().pointSizeF();
        QTRY_COMPARE(field->edit()->font().pointSizeF(), body * 1.5);
        const int tall = field->sizeHint().height();
        media.setTextScaleFactor(1.0);
        QTRY_COMPARE(field->edit()->font().pointSizeF(), body);
        QVERIFY(field->sizeHint().height() < tall);
    }

    // A change of theme reaches the text colour, which the edit keeps in its style sheet.
    void followsTheTheme()
    {
        ThemeFixture themes;
        QWidget window;
        auto *field = new FloatingLabelField(QStringLiteral("Password"), &window);
        CorvaneTheme::showIn(&window, &CorvaneTheme::light());
        const QString light = CorvaneTheme::light().color(ColorRole::cursor).name(QColor::HexArgb);
        const QString dark = CorvaneTheme::dark().color(ColorRole::cursor).name(QColor::HexArgb);
        QVERIFY(light != dark);
        QTRY_VERIFY(field->edit()->styleSheet().contains(light));
        CorvaneTheme::showIn(&window, &CorvaneTheme::dark());
        QTRY_VERIFY(field->edit()->styleSheet().contains(dark));
    }
};

CORVANE_TEST_MAIN(TestFloatingLabelField)
#include "tst_floating_label_field.moc"
