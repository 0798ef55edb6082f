/*
 * Checks the files compiled into the application by reading them through AppAssets and inspecting
 * their content. The scale data goes from resource bytes through the JSON parser, and the SVG text
 * held inside it goes on to SvgRenderer for its size. The background images are tested pixel by
 * pixel, and the manifest is compared with its own key list and with the resource paths. The tests
 * share no state, so they can run alone or in any order. The last one writes a picture next to the
 * test program for a person to look at.
 */
#include "utils/app_assets.h"
#include "utils/extensions/json.h"
#include "widgets/svg/svg_picture.h"
#include "widgets/svg/svg_renderer.h"

#include "test_registry.h"
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

// Averages HSL lightness, from 0 for black to 255 for white, over the whole image. Alpha is
// ignored, because building a QColor from a QRgb value takes the pixel as opaque. The image must
// have pixels: with none, the division is 0.0 by 0 and gives NaN, which would fail both the ">
// 200" and the "< 60" comparison.
double meanLightness(const QImage &image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).lightness();
    return sum / (image.width() * image.height());
}

} // namespace

// The class sits in a .cpp file and has Q_OBJECT, so moc's output has to be included at the end of
// the file.
class TestAppAssets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scalePictures()
    {
        const QByteArray text = AppAssets::read(QStringLiteral("assets/json/scale.json"));
        QVERIFY(!text.isEmpty());
        const Json scale = Json::parse(text.toStdString());
        QVERIFY(scale.is_object());
        // Exactly two pictures and one meta object. A new entry in the JSON file fails here until
        // the count is raised, and size_t(3) gives QCOMPARE the same type on both sides.
        QCOMPARE(scale.size(), size_t(3));
        QVERIFY(scale.at("mainScalePic").is_string());
        QVERIFY(scale.at("oneInchSquare").is_string());
        const Json &meta = scale.at("mainScalePic_meta");
        QVERIFY(meta.at("width").is_number() && meta.at("height").is_number());

        const QByteArray ruler =
            QByteArray::fromStdString(scale.at("mainScalePic").get<std::string>());
        // The size stated in the meta object has to agree with the one in the SVG itself. Wrapping
        // the expected size in an optional makes a picture without a readable size fail as a
        // mismatch.
        QCOMPARE(SvgRenderer::intrinsicSize(ruler),
                 std::optional<QSizeF>(
                     QSizeF(meta.at("width").get<double>(), meta.at("height").get<double>())));
        const QByteArray square =
            QByteArray::fromStdString(scale.at("oneInchSquare").get<std::string>());
        const std::optional<QSizeF> squareSize = SvgRenderer::intrinsicSize(square);
        // The optional is tested first, so a missing size fails the check instead of being
        // dereferenced.
        QVERIFY(squareSize && squareSize->width() == squareSize->height());
    }

    void pageBackgrounds()
    {
        const QImage light(AppAssets::path(QStringLiteral("assets/images/diagnal.png")));
        const QImage dark(AppAssets::path(QStringLiteral("assets/images/diagnal-dark.png")));
        // This must come before the pixel tests: a null image would make the average NaN, and the
        // tile loop below would pass without comparing anything.
        QVERIFY(!light.isNull() && !dark.isNull());
        QVERIFY(meanLightness(light) > 200);
        QVERIFY(meanLightness(dark) < 60);
        // Diagonal lines that run on across the tile's edges: every pixel equals its neighbour
        // up and to the right, wrapping round, so repeated tiles show no seams.
        for (const QImage *tile : {&light, &dark}) {
            const int w = tile->width();
            const int h = tile->height();
            // For a tile of w by h, pixel (0, 0) is compared with (1, h - 1), and x = w - 1 wraps
            // round to column 0. Adding h before the modulo matters in row 0, where -1 % h would
            // be -1 and fall outside the image.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    QCOMPARE(tile->pixel(x, y), tile->pixel((x + 1) % w, (y + h - 1) % h));
        }
    }

    void logoAndProblemText()
    {
        const QByteArray logo = AppAssets::read(QStringLiteral("assets/svg/corvane_icon_text.svg"));
        const std::optional<QSizeF> size = SvgRenderer::intrinsicSize(logo);
        QVERIFY(size && size->width() > size->height());

        const QByteArray problem = AppAssets::read(QStringLiteral("assets/test/problem.txt"));
        QVERIFY(!problem.isEmpty());
        // It is there to exercise the lenient answer parser, so plain JSON must not read it.
        QVERIFY(!Json::accept(problem.toStdString()));
    }

    // The manifest made at build time names every compiled-in asset once, in the resource
    // files' order (the application's own files first, then the icons), and each of its keys
    // reads as an asset.
    void manifest()
    {
        const Json manifest = AppAssets::manifest();
        QVERIFY(manifest.is_object());
        const QStringList keys = AppAssets::manifestKeys();
        // The order is part of the check. Adding, removing or moving one of the application's own
        // files means changing this list and the 7 in this call and in the two lines below.
        QCOMPARE(
            keys.mid(0, 7),
            QStringList({"assets/images/diagnal.png", "assets/images/diagnal-dark.png",
                         "assets/svg/corvane_icon_text.svg", "assets/json/scale.json",
                         "assets/test/problem.txt", "assets/temporary_debug/gateway_answer.xml",
                         "assets/temporary_debug/persona_details.json"}));
        // Guards at(7) below, which must not be called with an index past the end.
        QVERIFY(keys.size() > 7);
        QVERIFY(keys.at(7).startsWith(QStringLiteral("assets/svg/icons/")));
        // A set drops duplicates, so equal sizes mean that no key occurs twice.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        for (const QString &key : keys) {
            // Each manifest value is a list holding just the key itself, with no variants beside
            // it.
            QCOMPARE(manifest.at(key.toStdString()), Json::array({key.toStdString()}));
            QVERIFY2(QFile::exists(AppAssets::path(key)), qPrintable(key));
        }
    }

    void missingAssetReadsEmpty()
    {
        // An unknown path gives empty bytes and no exception, which is why the other tests check
        // for emptiness after reading.
        QVERIFY(AppAssets::read(QStringLiteral("assets/none/such.txt")).isEmpty());
    }

    // Not a check: the logo, the two backgrounds and the scale pictures on one sheet to look at.
    void previewSheet()
    {
        QImage sheet(1100, 520, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        // A QImage passed to fillRect becomes a texture brush, so the tile repeats over the area
        // and a seam would be visible. The two bands are 540 wide with a gap of 20, which fills
        // the sheet's 1100.
        painter.fillRect(QRect(0, 0, 540, 120),
                         QImage(AppAssets::path(QStringLiteral("assets/images/diagnal.png"))));
        painter.fillRect(QRect(560, 0, 540, 120),
                         QImage(AppAssets::path(QStringLiteral("assets/images/diagnal-dark.png"))));
        const SvgPicture logo(AppAssets::read(QStringLiteral("assets/svg/corvane_icon_text.svg")));
        logo.paint(painter, QRectF(QPointF(20, 130), logo.sizeHint() * 2));
        const Json scale =
            Json::parse(AppAssets::read(QStringLiteral("assets/json/scale.json")).toStdString());
        const SvgPicture ruler(
            QByteArray::fromStdString(scale.at("mainScalePic").get<std::string>()));
        ruler.paint(painter, QRectF(QPointF(20, 280), ruler.sizeHint()));
        const SvgPicture square(
            QByteArray::fromStdString(scale.at("oneInchSquare").get<std::string>()));
        // Unlike the logo and the ruler, the square is drawn into a fixed area and not at its own
        // size hint.
        square.paint(painter, QRectF(700, 120, 160, 160));
        // Painting has to be finished before the image is saved, and the painter itself lives on
        // until the end of the function.
        painter.end();
        // The one thing that can fail the sheet itself is saving it, for example when the
        // program's directory cannot be written.
        QVERIFY(sheet.save(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/assets_preview.png")));
    }
};

CORVANE_TEST_MAIN(TestAppAssets)
#include "tst_app_assets.moc"
