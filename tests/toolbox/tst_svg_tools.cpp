// The icon list and its page ("SVGs") and the SVG feature test: the list mirrors the built-in
// sets, the page builds only the rows in view, a swatch tints by pixels, and the test picture's
// clip, band, holes and centred text come out of the renderer where they should.

#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "pages/toolbox/svg/example.h"
#include "pages/toolbox/svg/icon_swatch.h"
#include "pages/toolbox/svg/svg_row.h"
#include "pages/toolbox/svg_feature_test/example.h"
#include "pages/toolbox/svg_list/svg_item.h"
#include "support/process_state.h"
#include "support/screen_capture.h"
#include "support/session_fixture.h"
#include "widgets/general/scroll/lazy_row_list.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/svg/builtin_icon_table.h"
#include "widgets/svg/figma_svg_data.h"
#include "widgets/svg/svg_data.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/svg/svg_string_source.h"

#include <QSet>
#include <QTest>

#include <algorithm>

#include "test_registry.h"

namespace {

QImage drawnSwatch(toolbox::svg::IconSwatch &swatch)
{
    return swatch.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The calendar test picture drawn alone at its own 100 by 100.
QImage calendarPicture()
{
    return SvgPicture(QByteArray(toolbox::svg_feature_test::calendarTestSvg), QSizeF(100, 100))
        .toImage(QSizeF(100, 100), 1)
        .convertToFormat(QImage::Format_ARGB32);
}

bool near(QRgb pixel, QRgb wanted, int slack = 8)
{
    return std::abs(qRed(pixel) - qRed(wanted)) <= slack &&
           std::abs(qGreen(pixel) - qGreen(wanted)) <= slack &&
           std::abs(qBlue(pixel) - qBlue(wanted)) <= slack &&
           std::abs(qAlpha(pixel) - qAlpha(wanted)) <= slack;
}

} // namespace

class TestSvgTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        SessionFixture::initProcess();
        ScreenCapture::useApplicationLook();
    }
    void cleanup() { ProcessState::reset(); }

    // One row per design-file icon of the sets, in the sets' order, each name once; the two
    // pictures that are plain SVG text are not among them.
    void itemListMirrorsTheSets()
    {
        const QList<toolbox::svg_list::SvgItem> &items = toolbox::svg_list::itemList();
        QCOMPARE(items.size(), 328);
        QCOMPARE(items.first().name(), QStringLiteral("SvgData.chevronDownSmall"));
        QCOMPARE(&items.first().icon(), &SvgData::chevronDownSmall());
        QCOMPARE(items.last().name(), QStringLiteral("MapIcons.mapQuest"));
        QSet<QString> names;
        for (const auto &item : items)
            names.insert(item.name());
        QCOMPARE(names.size(), items.size());
        QVERIFY(!names.contains(QStringLiteral("SvgData.clear")));
        QVERIFY(!names.contains(QStringLiteral("SvgData.figmaIcon")));
        // Names spelled as the sets spell them, not as the design nodes are named.
        for (const char *name : {"IconsSmall.rightCheveron", "IconsFilesSmall.openOfficeMathMath",
                                 "IconsFiles.openOfficeMath", "IconsTmplatesFiles.template"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
        // Every other entry of the built-in table is in the list.
        QCOMPARE(qsizetype(BuiltinIconTable::entries().size()), items.size() + 2);
    }

    // Opening the page again reuses the list and its icons: the registry of icons gains
    // nothing, and the page builds only the rows it shows.
    void pageBuildsRowsInViewOnly()
    {
        const QList<toolbox::svg_list::SvgItem> *firstList = nullptr;
        qsizetype registered = 0;
        for (int opening = 0; opening < 2; ++opening) {
            toolbox::svg::Example page;
            page.resize(600, 700);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            if (opening == 0) {
                firstList = &toolbox::svg_list::itemList();
                registered = SvgSource::map().size();
            } else {
                QCOMPARE(&toolbox::svg_list::itemList(), firstList);
                QCOMPARE(SvgSource::map().size(), registered);
            }
            QCOMPARE(page.frame()->topBar()->title(), QStringLiteral("SVGs"));
            LazyRowList *list = page.list();
            QCOMPARE(list->count(), 328);
            QVERIFY(list->rowHeight() > 0);
            const QList<int> shown = list->builtRows();
            QVERIFY(!shown.isEmpty());
            QVERIFY2(shown.size() < 20, qPrintable(QString::number(shown.size())));
            QCOMPARE(list->rowWidget(0)->objectName(), QStringLiteral("SvgData.chevronDownSmall"));

            list->scrollToRow(327);
            auto *last = qobject_cast<toolbox::svg::SvgRow *>(list->rowWidget(327));
            QVERIFY(last);
            QCOMPARE(last->name()->text(), QStringLiteral("MapIcons.mapQuest"));
            QVERIFY(!list->rowWidget(0));
            // The last row ends at the list's foot, inside the padding.
            QCOMPARE(last->geometry().bottom() + 1 + toolbox::svg::Example::padding,
                     list->viewport()->height());
        }
    }

    // A long name stays on one line and is cut by a fade, not wrapped.
    void longNameFades()
    {
        toolbox::svg::SvgRow row(toolbox::svg_list::itemList().at(100));
        row.resize(toolbox::svg::SvgRow::nameStart + 60, row.sizeHint().height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(row.name()->overflow(), TextOverflow::fade);
        QVERIFY(!row.name()->softWrap());
        QTRY_VERIFY(row.name()->isCut());
        QCOMPARE(row.name()->shownLines(), 1);
    }

    // The tinted swatches paint every drawn pixel in the tint over their ground; the others
    // keep the icon's own colours.
    void swatchTints_data()
    {
        QTest::addColumn<int>("swatch");
        QTest::addColumn<QRgb>("ground");
        QTest::addColumn<QRgb>("tint");
        QTest::newRow("black on pale grey") << 3 << QRgb(0xFFF5F5F5) << QRgb(0xFF000000);
        QTest::newRow("white on black") << 4 << QRgb(0xFF000000) << QRgb(0xFFFFFFFF);
    }
    void swatchTints()
    {
        QFETCH(int, swatch);
        QFETCH(QRgb, ground);
        QFETCH(QRgb, tint);
        // A coloured icon, so that a tint shows by pixels.
        const auto &items = toolbox::svg_list::itemList();
        const auto item = std::find_if(items.begin(), items.end(), [](const auto &entry) {
            return entry.name() == QStringLiteral("IconsServices.calendar");
        });
        QVERIFY(item != items.end());
        toolbox::svg::SvgRow row(*item);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QCOMPARE(row.swatches().size(), 5);
        const QImage own = drawnSwatch(*row.swatches()[0]);
        const QImage tinted = drawnSwatch(*row.swatches()[swatch]);
        QCOMPARE(tinted.pixel(1, 1), ground);
        int inked = 0;
        for (int y = 0; y < tinted.height(); ++y) {
            for (int x = 0; x < tinted.width(); ++x) {
                const QRgb pixel = tinted.pixel(x, y);
                if (pixel == ground)
                    continue;
                ++inked;
                // Between the ground and the tint (both grey): only the coverage varies.
                QVERIFY2(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel),
                         qPrintable(
                             QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(QColor(pixel).name())));
            }
        }
        QVERIFY(inked > 20);
        // Where the icon covers its pixels fully, they are the tint itself.
        bool reachesTint = false;
        for (int y = 0; y < tinted.height() && !reachesTint; ++y) {
            for (int x = 0; x < tinted.width() && !reachesTint; ++x)
                reachesTint = tinted.pixel(x, y) == tint;
        }
        QVERIFY(reachesTint);
        // The untinted swatch shows the icon's own colour somewhere.
        bool coloured = false;
        for (int y = 0; y < own.height() && !coloured; ++y) {
            for (int x = 0; x < own.width() && !coloured; ++x) {
                const QRgb pixel = own.pixel(x, y);
                coloured = pixel != QRgb(0xFF03A9F4) &&
                           !(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
            }
        }
        QVERIFY(coloured);
    }

    // The calendar test picture: the clip path defined after its use lets the group draw; the
    // red band, the punched holes, the rings and the sheet stand where their shapes say; "Foo"
    // is centred on x 50; outside the sheet nothing is drawn.
    void calendarPicturePixels_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("red band") << QPoint(20, 50) << QRgb(0xFFFF0000);
        QTest::newRow("red band, right") << QPoint(80, 35) << QRgb(0xFFFF0000);
        QTest::newRow("left hole") << QPoint(33, 28) << QRgb(0xFFFFFFFF);
        QTest::newRow("right hole") << QPoint(70, 28) << QRgb(0xFFFFFFFF);
        QTest::newRow("left ring") << QPoint(33, 10) << QRgb(0xFFAAAAAA);
        QTest::newRow("right ring") << QPoint(70, 10) << QRgb(0xFFAAAAAA);
        QTest::newRow("sheet under the band") << QPoint(15, 70) << QRgb(0xFFFFFFFF);
        QTest::newRow("outside the sheet") << QPoint(5, 50) << QRgb(0x00000000);
        QTest::newRow("above the sheet") << QPoint(50, 5) << QRgb(0x00000000);
    }
    void calendarPicturePixels()
    {
        QFETCH(QPoint, at);
        QFETCH(QRgb, colour);
        const QImage picture = calendarPicture();
        QCOMPARE(picture.size(), QSize(100, 100));
        const QRgb pixel = picture.pixel(at);
        QVERIFY2(near(pixel, colour),
                 qPrintable(QColor::fromRgba(pixel).name(QColor::HexArgb) + QStringLiteral(" at ") +
                            QString::number(at.x()) + "," + QString::number(at.y())));
    }

    void calendarTextsAreCentred()
    {
        const QImage picture = calendarPicture();
        // "Foo" in white on the band, below the holes.
        int left = 100;
        int right = -1;
        for (int y = 33; y < 50; ++y) {
            for (int x = 16; x < 85; ++x) {
                if (qGreen(picture.pixel(x, y)) > 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        QVERIFY(right > left);
        QVERIFY2(std::abs((left + right) / 2.0 - 50) <= 1.5,
                 qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        // "XX" in dark ink on the sheet, also centred.
        left = 100;
        right = -1;
        int top = 100;
        int bottom = -1;
        for (int y = 57; y < 95; ++y) {
            for (int x = 11; x < 90; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qAlpha(pixel) > 200 && qRed(pixel) < 100) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        QVERIFY(right > left);
        QVERIFY2(std::abs((left + right) / 2.0 - 50) <= 1.5,
                 qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        // Standing on its baseline at 84: the renderer takes no notice of "dominant-baseline".
        QVERIFY2(bottom >= 82 && bottom <= 84, qPrintable(QString::number(bottom)));
    }

    // The page makes "calendarTest" once however often it opens, and shows the three pictures
    // at their sizes, the shadows given room around the 200 by 200 pictures.
    void featureTestPage()
    {
        const SvgStringSource *made = nullptr;
        qsizetype registered = 0;
        for (int opening = 0; opening < 2; ++opening) {
            toolbox::svg_feature_test::Example page;
            page.resize(700, 900);
            page.show();
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            auto *icon = dynamic_cast<SvgStringSource *>(
                SvgSource::map().value(QStringLiteral("calendarTest")));
            QVERIFY(icon);
            QCOMPARE(icon->data(), QString::fromUtf8(toolbox::svg_feature_test::calendarTestSvg));
            if (opening == 0) {
                made = icon;
                registered = SvgSource::map().size();
            } else {
                QCOMPARE(icon, made);
                QCOMPARE(SvgSource::map().size(), registered);
            }
            QCOMPARE(page.frame()->topBar()->title(), QStringLiteral("SVGs"));
            const auto &pictures = page.pictures();
            QCOMPARE(pictures.size(), 3);
            QCOMPARE(pictures[0]->picture().size(), QSizeF(200, 200));
            QCOMPARE(pictures[0]->picture().shadow()->sigma, 4.0);
            QCOMPARE(pictures[0]->picture().shadow()->opacity, 0.3);
            QCOMPARE(pictures[1]->picture().shadow()->color, QColor(0xFF9E9E9E));
            QCOMPARE(pictures[1]->picture().shadow()->opacity, 0.5);
            for (int i : {0, 1}) {
                const int room = int(std::ceil(pictures[i]->picture().overflow().left()));
                QCOMPARE(pictures[i]->size(), QSize(200 + 2 * room, 200 + 2 * room));
            }
            QCOMPARE(pictures[2]->size(), QSize(400, 400));
            // Centred in the column.
            for (SvgPictureView *view : pictures) {
                const QPoint centre = view->mapTo(&page, view->rect().center());
                const QPoint columnCentre = pictures[2]->parentWidget()->mapTo(
                    &page, pictures[2]->parentWidget()->rect().center());
                QVERIFY(std::abs(centre.x() - columnCentre.x()) <= 1);
            }
        }
    }

    // A shadow of another colour is drawn in that colour.
    void greyShadowIsGrey()
    {
        SvgPicture::Shadow grey{4, 0.5, QColor(0xFF9E9E9E)};
        const SvgPicture picture =
            SvgPicture(QByteArray(toolbox::svg_feature_test::calendarTestSvg), QSizeF(200, 200))
                .withShadow(grey);
        const QImage image = picture.toImage(QSizeF(200, 200), 1);
        const int margin = int(std::ceil(picture.overflow().left()));
        QCOMPARE(image.size(), QSize(200 + 2 * margin, 200 + 2 * margin));
        // Just below the sheet's foot (y 190 of the picture): shadow alone.
        const QColor below = QColor::fromRgba(
            image.convertToFormat(QImage::Format_ARGB32).pixel(margin + 100, margin + 193));
        QVERIFY(below.alpha() > 10 && below.alpha() < 128);
        // Within the rounding of premultiplied pixels.
        for (int channel : {below.red(), below.green(), below.blue()})
            QVERIFY2(std::abs(channel - 0x9E) <= 2, qPrintable(below.name(QColor::HexArgb)));
    }
};

CORVANE_TEST_MAIN(TestSvgTools)
#include "tst_svg_tools.moc"
