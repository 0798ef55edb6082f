/*
 * Checks the colour themes of calendar cards, from the lookup table to what is computed out of a
 * theme. A data-driven test runs the family and relation pairs through the table and through the
 * lookup with its fallbacks. The other tests take single themes and check their blended text
 * colours, fonts and lightness, the enums' text forms, and the memo icon recoloured by text
 * replacement. No event, widget or window is made: the themes are static data, so the tests need
 * no particular order.
 */
#include "widgets/styles/event_styles.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_picture.h"

#include <QTest>

#include "test_registry.h"

// QTest carries the values of its data columns through Qt's meta-type system, so the three enums
// are declared to it before they serve as columns below.
Q_DECLARE_METATYPE(EventCardType)
Q_DECLARE_METATYPE(EventCardState)
Q_DECLARE_METATYPE(EventCardBorderType)

class TestEventCardThemes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every family and relation: whether the table has the cell, and the colours the card gets
    // (the cell, else the family's watcher cell, else the error theme).
    void themeOfEveryCard_data()
    {
        // The rows stream their values in this column order. QTest checks the type of each value,
        // but background, bar and text are all QRgb, so two of them swapped would be caught only
        // by the comparisons in the test itself.
        QTest::addColumn<EventCardType>("type");
        QTest::addColumn<EventCardState>("state");
        QTest::addColumn<bool>("cell");
        QTest::addColumn<QRgb>("background");
        QTest::addColumn<QRgb>("bar");
        QTest::addColumn<QRgb>("text");
        QTest::addColumn<EventCardBorderType>("border");
        using T = EventCardType;
        using S = EventCardState;
        using B = EventCardBorderType;
        const QRgb black = 0xFF000000;
        const QRgb white = 0xFFFFFFFF;
        // Builds the row's name from the enum texts, so a failure names the pair, such as "memo x
        // watcher". `cell` says whether the table itself holds the pair; the colours are what the
        // lookup returns, by fallback or not.
        const auto row = [](T type, S state, bool cell, QRgb background, QRgb bar, QRgb text,
                            B border) {
            QTest::addRow("%s x %s", qPrintable(enumName(type)), qPrintable(enumName(state)))
                << type << state << cell << background << bar << text << border;
        };
        row(T::event, S::unaccepted, true, 0xFFF4CCCC, 0xFF3C78D8, black, B::none);
        row(T::event, S::accepted, true, 0xFFC9DAF8, 0xFF3C78D8, black, B::none);
        row(T::event, S::watcher, true, 0xFFCCCCCC, 0xFF3C78D8, black, B::none);
        // In each family a deleted card keeps the background and text of the accepted one, but its
        // bar takes the background colour and so does not stand out; here both are 0xFFC9DAF8. The
        // deleted border sets it apart.
        row(T::event, S::deleted, true, 0xFFC9DAF8, 0xFFC9DAF8, black, B::deleted);
        row(T::docket, S::unaccepted, true, 0xFF85200C, 0xFF85200C, white, B::none);
        row(T::docket, S::accepted, true, 0xFF666666, 0xFFFF0000, white, B::none);
        row(T::docket, S::watcher, true, 0xFF666666, 0xFFFF0000, 0xFFCCCCCC, B::none);
        row(T::docket, S::deleted, true, 0xFF666666, 0xFF666666, white, B::deleted);
        // A memo waits for no answer: a pending one takes the watcher colours.
        row(T::memo, S::unaccepted, false, 0xFFFFE599, 0xFFFF9900, black, B::none);
        row(T::memo, S::accepted, true, 0xFFFFF2CC, 0xFFFF9900, black, B::none);
        row(T::memo, S::watcher, true, 0xFFFFE599, 0xFFFF9900, black, B::none);
        row(T::memo, S::deleted, true, 0xFFFFF2CC, 0xFFFFF2CC, black, B::deleted);
        row(T::gavelMemo, S::unaccepted, false, 0xFFEFEFEF, 0xFFFF9900, black, B::none);
        row(T::gavelMemo, S::accepted, true, white, 0xFFFF9900, black, B::none);
        row(T::gavelMemo, S::watcher, true, 0xFFEFEFEF, 0xFFFF9900, black, B::none);
        row(T::gavelMemo, S::deleted, true, white, white, black, B::deleted);
        row(T::task, S::unaccepted, false, 0xFFD9EAD3, 0xFFD9EAD3, black, B::none);
        row(T::task, S::accepted, true, 0xFFB6D7A8, 0xFFB6D7A8, black, B::none);
        row(T::task, S::watcher, true, 0xFFD9EAD3, 0xFFD9EAD3, black, B::none);
        row(T::task, S::deleted, true, 0xFFB6D7A8, 0xFFB6D7A8, black, B::deleted);
        // No watcher cell either: the error theme.
        row(T::compliance, S::unaccepted, false, 0xFFFCE5CD, 0xFFFCE5CD, 0xFFCC0099, B::error);
        row(T::compliance, S::accepted, true, 0xFFA2C4C9, 0xFFFF0000, black, B::none);
        row(T::compliance, S::watcher, false, 0xFFFCE5CD, 0xFFFCE5CD, 0xFFCC0099, B::error);
        row(T::compliance, S::deleted, true, 0xFFA2C4C9, 0xFFA2C4C9, black, B::deleted);
        // The error theme has the same background as an accepted birthday, 0xFFFCE5CD. Only bar,
        // text and border show which of the two the lookup gave.
        row(T::birthday, S::unaccepted, false, 0xFFFCE5CD, 0xFFFCE5CD, 0xFFCC0099, B::error);
        row(T::birthday, S::accepted, true, 0xFFFCE5CD, 0xFFFF9900, black, B::none);
        row(T::birthday, S::watcher, false, 0xFFFCE5CD, 0xFFFCE5CD, 0xFFCC0099, B::error);
        row(T::birthday, S::deleted, true, 0xFFFCE5CD, 0xFFFCE5CD, black, B::deleted);
        for (const S state : enumTable<S>().all())
            row(T::error, state, true, 0xFFFCE5CD, 0xFFFCE5CD, 0xFFCC0099, B::error);
    }
    void themeOfEveryCard()
    {
        QFETCH(EventCardType, type);
        QFETCH(EventCardState, state);
        QFETCH(bool, cell);
        QFETCH(QRgb, background);
        QFETCH(QRgb, bar);
        QFETCH(QRgb, text);
        QFETCH(EventCardBorderType, border);
        // Asked of the table directly, because the lookup below returns a theme either way and
        // would hide a missing cell.
        QCOMPARE(cardThemeMap().value(type).contains(state), cell);
        const EventCardTheme &theme = cardThemeFor(type, state);
        QCOMPARE(theme.backgroundColor, background);
        QCOMPARE(theme.barColor, bar);
        QCOMPARE(theme.textColor, text);
        QCOMPARE(theme.borderType, border);
        // Without a cell, value() would give a default-made theme, not the fallback, so the table
        // and the lookup are compared only where the cell exists.
        if (cell)
            QCOMPARE(cardThemeMap().value(type).value(state), theme);
    }

    void derivedStyles()
    {
        // White background and black text keep the blend easy to follow: the text adds 0 to each
        // channel, so only the background's share is left.
        const EventCardTheme &white = EventCardThemes::gavelMemoAccepted;
        // Black at alpha 179 over white: each channel 76 × 255 / 255.
        QCOMPARE(white.descriptionStyle().color, QColor(76, 76, 76));
        QCOMPARE(white.descriptionStyle().fontSize, 13.6);
        QCOMPARE(white.summaryStyle().fontWeight, 500);
        QCOMPARE(white.summaryStyle().fontSize, 15.3);
        QCOMPARE(white.timeCardStyle().fontWeight, 700);
        // The fraction is dropped, not rounded: (179 × 255 + 76 × 0) / 255 = 179 exactly, and
        // (179 × 0 + 76 × 204) / 255 = 60.8 gives 60.
        static_assert(EventCardTheme::composite(0xFFFFFFFF, 0xFF000000, 179) == 0xFFB3B3B3);
        // Worked out at compile time, so composite() has to stay constexpr, and a changed rounding
        // stops the build instead of failing a run.
        static_assert(EventCardTheme::composite(0xFF000000, 0xFFCCCCCC, 179) == 0xFF3C3C3C);
        // The softening is mixed into the channels already, so the description colour itself must
        // be opaque.
        QCOMPARE(qAlpha(EventCardThemes::docketWatcher.descriptionColor()), 255);
        // Lightness moved 0.1 toward the middle: the light blue of an accepted meeting darkens.
        QVERIFY(EventCardThemes::eventAccepted.projectBackgroundColor().lightnessF() <
                QColor::fromRgba(EventCardThemes::eventAccepted.backgroundColor).lightnessF());
    }

    void textForms()
    {
        QCOMPARE(enumQualified(EventCardType::gavelMemo),
                 QStringLiteral("EventCardType.gavelMemo"));
        QCOMPARE(enumQualified(EventCardState::unaccepted),
                 QStringLiteral("EventCardState.unaccepted"));
        QCOMPARE(enumQualified(EventCardBorderType::deleted),
                 QStringLiteral("EventCardBorderType.deleted"));
        // Seven families are written out by hand in the theme rows and the error family is looped
        // over. A ninth type fails here, a reminder that it needs rows of its own.
        QCOMPARE(enumTable<EventCardType>().all().size(), 8);
    }

    void memoFoldText_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both colours")
            << R"(<path fill="#FAFAFA"/><path fill="#F5D531"/><path stroke="#FAFAFA"/>)"
            << R"(<path fill="#333333"/><path fill="#ff9900"/><path stroke="#333333"/>)";
        // The match is case-sensitive, so #fafafa stays. It is also a plain text match that knows
        // nothing of where a colour ends: #F5D5311 has its first seven characters replaced and
        // keeps the last 1.
        QTest::newRow("exact texts only") << R"(<path fill="#fafafa"/><path fill="#F5D5311"/>)"
                                          << R"(<path fill="#fafafa"/><path fill="#ff99001"/>)";
    }
    void memoFoldText()
    {
        QFETCH(QString, icon);
        // The first colour replaces #FAFAFA, the second #F5D531. 0xFF9900 has no alpha byte, but
        // QColor made from a QRgb ignores alpha and is opaque.
        QTEST(EventCardTheme::memoFoldText(icon, QColor(0x33, 0x33, 0x33), QColor(0xFF9900)),
              "expected");
    }

    // The real icon takes both colours, and each pair of colours makes one picture for the run.
    void memoFoldPictures()
    {
        // The recolouring looks for these two texts. If the icon were redrawn in other colours,
        // nothing would be replaced and the picture would silently keep its own.
        QVERIFY(IconsSmall::memoFold().data().contains(QStringLiteral("#FAFAFA")));
        QVERIFY(IconsSmall::memoFold().data().contains(QStringLiteral("#F5D531")));
        // The light colour equals the icon's own #FAFAFA, so the first picture can prove only the
        // bar colour's replacement; the dark one proves the other.
        const QColor light(0xFFFAFAFA);
        const QColor dark(0xFF333333);
        const SvgPicture first = EventCardThemes::memoAccepted.memoFold(light);
        QVERIFY(!first.isNull());
        QVERIFY(first.svg().contains("#ff9900"));
        QVERIFY(!first.svg().contains("#F5D531"));
        // The same pair, from another theme with that bar: the same picture object.
        const SvgPicture again = EventCardThemes::memoWatcher.memoFold(light);
        QCOMPARE(again.svg().constData(), first.svg().constData());
        const SvgPicture inDark = EventCardThemes::memoAccepted.memoFold(dark);
        QVERIFY(inDark.svg().constData() != first.svg().constData());
        QVERIFY(inDark.svg().contains("#333333"));
        // The checks above read only the SVG text; this one asks for a drawn picture of the
        // recoloured icon.
        QVERIFY(!inDark.pixmap(QSizeF(12, 12), 2).isNull());
    }
};

CORVANE_TEST_MAIN(TestEventCardThemes)
#include "tst_event_card_themes.moc"
