/*
 * Checks the built-in icons and the classes that draw, recolour, cache and register them. A table
 * of rows, each with the set, member, key, size and a function that returns the icon, drives the
 * checks that hold for the whole collection. Other tests build small SVG texts of their own and
 * probe single pixels, replaced text or registry entries. Icons enter the shared map when they are
 * made, so the test of the first read has to run before those that read the whole table. The last
 * test draws a sheet of the icons to a PNG.
 */
#include "builtin_icon_list.h"

#include "widgets/general/pictures/svg_corvane_icon_text.h"
#include "widgets/svg/figma_svg_data.h"
#include "widgets/svg/svg_renderer.h"

#include "test_registry.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// Straight (not premultiplied) colour of a pixel.
QColor at(const QImage &image, int x, int y)
{
    // Converts the whole image for one pixel, which is fine for a few probes but slow in a loop.
    // Without the conversion, a faint white pixel stored premultiplied would read as dark grey.
    return QColor::fromRgba(image.convertToFormat(QImage::Format_ARGB32).pixel(x, y));
}

bool anyPixelDrawn(const QImage &image)
{
    // Needs no conversion to straight colour: premultiplying changes red, green and blue but
    // leaves alpha as it is.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

QString rootTag(const QString &svg)
{
    // Matches the first opening tag up to its first ">". Without an svg tag the result is an empty
    // string.
    static const QRegularExpression tag(QStringLiteral("<svg[^>]*>"));
    return tag.match(svg).captured(0);
}

QString attribute(const QString &tag, const QString &name)
{
    // The leading space in the pattern keeps "width" from matching the end of "stroke-width". An
    // attribute that is missing and one that is empty both give an empty string.
    const QRegularExpression rx(QStringLiteral("\\s%1=\"([^\"]*)\"").arg(name));
    return rx.match(tag).captured(1);
}

// Every colour a picture writes: hex codes and the values of the colour attributes.
QSet<QString> coloursOf(const QString &svg)
{
    // Colours are kept as written, so "#ff9944" and "#FF9944" would count as two. The set drops
    // repeats.
    QSet<QString> colours;
    static const QRegularExpression attr(
        QStringLiteral("(?:fill|stroke|stop-color|flood-color)=\"([^\"]*)\""));
    for (auto it = attr.globalMatch(svg); it.hasNext();) {
        // "none" paints nothing, and url(...) points to a gradient or filter whose own colours are
        // found where it is defined.
        const QString value = it.next().captured(1);
        if (value != QLatin1String("none") && !value.startsWith(QLatin1String("url(")))
            colours.insert(value);
    }
    // The second pass finds hex codes outside those attributes, for example in a style. Codes
    // found by both passes are stored once.
    static const QRegularExpression hex(QStringLiteral("#[0-9A-Fa-f]{3,8}\\b"));
    for (auto it = hex.globalMatch(svg); it.hasNext();)
        colours.insert(it.next().captured(0));
    return colours;
}

const SvgStringSource &clearIcon()
{
    return SvgData::clear();
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Must stay the first test: slots run in the order of declaration, and once builtinIcon() has
    // read the table the key would already be in the map.
    void iconsAreMadeOnFirstRead()
    {
        const QString key = QStringLiteral("Hy5cWq8LmT3zRb1XkP6vJa,1:2217");
        QVERIFY(!SvgSource::map().contains(key));
        // The call itself makes the icon and registers it under its key. The second call below
        // must return the same object and not make another.
        SvgSource &calendar = IconsServices::calendar();
        QCOMPARE(SvgSource::map().value(key), &calendar);
        QCOMPARE(&IconsServices::calendar(), &calendar);
    }

    void builtinIcon_data()
    {
        // The rows hold pointers into the table, so the table must still exist when the test
        // function runs after this one has returned.
        QTest::addColumn<const BuiltinIconRow *>("row");
        for (const BuiltinIconRow &row : builtinIcons())
            QTest::addRow("%s.%s", row.set, row.member) << &row;
    }

    // Each picture renders, states its listed size on its root, is left alone by `fix` and
    // keeps the colour conventions; the icon carries the listed key, name and size.
    void builtinIcon()
    {
        QFETCH(const BuiltinIconRow *, row);
        const BuiltinIconRow &r = *row;
        // Reading the icon makes it if no test has done so yet, which also puts it in the map
        // checked below.
        SvgStringSource &icon = r.icon();
        const QString set = QString::fromLatin1(r.set);
        const QString member = QString::fromLatin1(r.member);
        const QString svg = icon.data();
        QVERIFY(!svg.isEmpty());

        QCOMPARE(icon.key(), QString::fromUtf8(r.key));
        QCOMPARE(icon.name(), QString::fromUtf8(r.name));
        // The flag in the table must agree with the real class of the object, in both directions.
        QCOMPARE(dynamic_cast<FigmaSvgData *>(&icon) != nullptr, r.figma);
        // Another icon made later with the same key would have taken this place in the map.
        QCOMPARE(SvgSource::map().value(icon.key()), &icon);
        // Only rows marked as sized expect a size on the icon object. The row still lists width
        // and height for the others, which the checks of the drawing below use.
        if (r.sized) {
            QCOMPARE(icon.width(), std::optional<double>(r.width));
            QCOMPARE(icon.height(), std::optional<double>(r.height));
        } else {
            QVERIFY(!icon.width() && !icon.height());
        }

        const QString root = rootTag(svg);
        const QString w = QString::number(r.width);
        const QString h = QString::number(r.height);
        // This one picture has no width or height on its root and gets its size from the viewBox
        // alone. The exception is tested exactly, so adding the attributes fails as well.
        if (set == QLatin1String("SvgData") && member == QLatin1String("clear")) {
            QCOMPARE(attribute(root, QStringLiteral("viewBox")), QStringLiteral("0 0 100 100"));
            QVERIFY(attribute(root, QStringLiteral("width")).isEmpty());
            QVERIFY(attribute(root, QStringLiteral("height")).isEmpty());
        } else {
            QCOMPARE(attribute(root, QStringLiteral("width")), w);
            QCOMPARE(attribute(root, QStringLiteral("height")), h);
            QCOMPARE(attribute(root, QStringLiteral("viewBox")),
                     QStringLiteral("0 0 %1 %2").arg(w, h));
            QCOMPARE(attribute(root, QStringLiteral("fill")), QStringLiteral("none"));
        }
        // The renderer has to find the listed size in both kinds of root, with and without width
        // and height.
        QCOMPARE(SvgRenderer::intrinsicSize(svg.toUtf8()),
                 std::optional<QSizeF>(QSizeF(r.width, r.height)));

        // Half the size at density 2 gives the full size in pixels: 78 x 106 is asked for as 39 x
        // 53 and comes out as 78 x 106. That tests the scaling and the drawing in one go.
        const QImage image = icon.svg().toImage(QSizeF(r.width, r.height) / 2, 2.0);
        QCOMPARE(image.size(), QSize(r.width, r.height));
        QVERIFY2(anyPixelDrawn(image), "nothing drawn");

        // The stored texts must already be in the form that fix() produces, so running it over
        // them changes nothing.
        QCOMPARE(SvgData::fix(svg), svg);
        // Definitions have to follow the root tag directly, on a line of their own.
        if (svg.contains(QLatin1String("<defs>")))
            QVERIFY(svg.startsWith(root + QStringLiteral("\n<defs>")));

        // White only as the word "white", so that darkSvg can turn it black.
        static const QRegularExpression hexWhite(QStringLiteral("#(?:fff|ffffff|ffffffff)\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
        // The word boundary lets other colours that begin with F through: "#FFF" and "#FFFFFF"
        // match, but "#FFFFDD" does not.
        QVERIFY(!hexWhite.match(svg).hasMatch());
        QVERIFY(!svg.contains(QLatin1String("rgb(255")));
        // The replacement looks for the lower-case word, so a white in another spelling would stay
        // white in the dark picture.
        QVERIFY(!svg.contains(QLatin1String("White")) && !svg.contains(QLatin1String("WHITE")));

        const QSet<QString> colours = coloursOf(svg);
        // This icon has two colours outside the shared palette. Its exact colours and paths are
        // pinned here, as the general rule below would reject it.
        if (set == QLatin1String("IconsSmall") && member == QLatin1String("memoFold")) {
            QCOMPARE(colours,
                     (QSet<QString>{QStringLiteral("#F5D531"), QStringLiteral("#FAFAFA")}));
            QCOMPARE(svg.count(QLatin1String("fill=\"#F5D531\"")), 1);
            QCOMPARE(svg.count(QLatin1String("fill=\"#FAFAFA\"")), 1);
            QCOMPARE(svg.count(QLatin1String("<path")), 2);
        } else if (set == QLatin1String("IconsSmall") || set == QLatin1String("IconsLarge") ||
                   set == QLatin1String("IconsWidgets")) {
            static const QSet<QString> palette{QStringLiteral("#AAAAAA"), QStringLiteral("#DDDDDD"),
                                               QStringLiteral("#0088BB"), QStringLiteral("#FF9944"),
                                               QStringLiteral("#88BB00"), QStringLiteral("white")};
            static const QSet<QString> namedForAColour{
                QStringLiteral("redTag"), QStringLiteral("purpleTag"), QStringLiteral("colorFlame"),
                QStringLiteral("colorQuestion")};
            // What remains after taking away the palette. Icons named for a colour must have
            // exactly one extra, so both a second one and a missing one fail. For the others
            // nothing may remain.
            QSet<QString> outside = colours - palette;
            if (namedForAColour.contains(member))
                QCOMPARE(outside.size(), 1);
            else
                QVERIFY2(outside.isEmpty(), qPrintable(QStringList(outside.values()).join(u' ')));
        }
        // Icons of these two sets must define a filter, use one, and have white in a fill or a
        // stroke.
        if (set == QLatin1String("IconsServices") || set == QLatin1String("CorvaneIcons")) {
            QVERIFY(svg.contains(QLatin1String("<filter")));
            QVERIFY(svg.contains(QLatin1String("filter=\"url(#")));
            QVERIFY(svg.contains(QLatin1String("fill=\"white\"")) ||
                    svg.contains(QLatin1String("stroke=\"white\"")));
        }
    }

    // A set drops duplicates, so two rows that shared a key or an object would bring the count
    // below 330. The number has to be raised with each new icon.
    void keysAreUnique()
    {
        QSet<QString> keys;
        QSet<const SvgSource *> objects;
        for (const BuiltinIconRow &r : builtinIcons()) {
            keys.insert(r.icon().key());
            objects.insert(&r.icon());
        }
        QCOMPARE(keys.size(), 330);
        QCOMPARE(objects.size(), 330);
        // Same drawing, two icons.
        QCOMPARE(IconsWidgets::smallTwoMember().data(), IconsSmall::twoMember().data());
        // The two icons share their drawing but not their identity, as the map has room for one
        // icon per key.
        QVERIFY(IconsWidgets::smallTwoMember().key() != IconsSmall::twoMember().key());
    }

    void countsPerSet()
    {
        // The order matters as well as the numbers, which add up to the 330 of the test above.
        const QList<QPair<QString, int>> expected{
            {QStringLiteral("SvgData"), 26},         {QStringLiteral("CorvaneIcons"), 17},
            {QStringLiteral("IconsSmall"), 94},      {QStringLiteral("IconsLarge"), 35},
            {QStringLiteral("IconsWidgets"), 36},    {QStringLiteral("IconsServices"), 17},
            {QStringLiteral("IconsBadges"), 2},      {QStringLiteral("IconsTmplatesFiles"), 4},
            {QStringLiteral("IconsFilesSmall"), 21}, {QStringLiteral("IconsFiles"), 21},
            {QStringLiteral("IconsGeneric"), 45},    {QStringLiteral("ConferenceIcons"), 5},
            {QStringLiteral("MapIcons"), 7}};
        QList<QPair<QString, int>> seen;
        int figma = 0;
        for (const BuiltinIconRow &r : builtinIcons()) {
            const QString set = QString::fromLatin1(r.set);
            // A new entry starts whenever the set name changes. If the rows of a set were split
            // into two places, the set would appear twice and the comparison would fail.
            if (seen.isEmpty() || seen.last().first != set)
                seen.append({set, 0});
            ++seen.last().second;
            figma += r.figma ? 1 : 0;
        }
        QCOMPARE(seen, expected);
        // 328 of the 330 rows are marked as figma, so two are not.
        QCOMPARE(figma, 328);
    }

    // Spot checks with fixed values. builtinIcon() compares the icons with the table, so a mistake
    // made in both would go unseen there.
    void listedKeysAndSizes()
    {
        QCOMPARE(IconsServices::calendar().key(), QStringLiteral("Hy5cWq8LmT3zRb1XkP6vJa,1:2217"));
        QCOMPARE(SvgData::clear().key(), QStringLiteral("Icon - Clear"));
        QCOMPARE(SvgData::figmaIcon().key(), QStringLiteral("Icon - Figma"));
        // The name is text of its own and need not be spelled like the member. It is compared
        // letter by letter.
        QCOMPARE(SvgData::chevronDownSmall().name(), QStringLiteral("cheveronDownSmall"));
        QCOMPARE(IconsSmall::twoMember().key(), QStringLiteral("Qm7tRw2KpLx9VbZc3HsD0e,879:1125"));
        QCOMPARE(CorvaneIcons::help().width(), std::optional<double>(78));
        QCOMPARE(CorvaneIcons::help().height(), std::optional<double>(106));
        QCOMPARE(IconsLarge::backArrow().width(), std::optional<double>(109));
        QCOMPARE(MapIcons::google().height(), std::optional<double>(101));
        // The C++ members end in an underscore where the plain word is a keyword, but the names
        // and keys do not show it.
        QCOMPARE(CorvaneIcons::private_().name(), QStringLiteral("Private"));
        QCOMPARE(IconsWidgets::delete_().key(), QStringLiteral("Hy5cWq8LmT3zRb1XkP6vJa,1:2513"));
    }

    void sectionDb()
    {
        const IconMap &db = CorvaneIcons::db();
        // The map holds 16 entries, one fewer than the 17 icons countsPerSet() expects in this
        // set.
        QCOMPARE(db.size(), 16);
        QCOMPARE(db.value(QStringLiteral("wiki")), &CorvaneIcons::wiki());
        // Keys must match in full: "wiki" is found and "wikis" is not. A miss gives null.
        QCOMPARE(db.value(QStringLiteral("wikis")), nullptr);
        QCOMPARE(db.value(QStringLiteral("dashboard2")), nullptr);
        // entries() keeps a fixed order, of which the first and the last are checked.
        QCOMPARE(db.entries().first().first, QStringLiteral("dashboard"));
        QCOMPARE(db.entries().last().first, QStringLiteral("help"));
    }

    // The clear symbol is a white disc with a cross cut out: white in `svg`, black in
    // `darkSvg`, orange when coloured, a faint grey when greyed.
    void clearPictureProbes()
    {
        // The picture is drawn at one pixel per unit, so probe points are viewBox coordinates:
        // (50, 20) lies on the disc and (50, 50) in the cross. The corner point (3, 3) is about 66
        // from the centre, well outside a disc of radius 50.
        const SvgStringSource &clear = clearIcon();
        const QSizeF size(100, 100);
        const QImage plain = clear.svg().toImage(size, 1.0);
        QCOMPARE(at(plain, 50, 20), QColor(Qt::white));
        QCOMPARE(at(plain, 50, 50).alpha(), 0); // the cross
        QCOMPARE(at(plain, 3, 3).alpha(), 0);   // outside the disc

        // Each variant is probed at the cross again, since recolouring must not fill in what was
        // transparent.
        const QImage dark = clear.darkSvg().toImage(size, 1.0);
        QCOMPARE(at(dark, 50, 20), QColor(Qt::black));
        QCOMPARE(at(dark, 50, 50).alpha(), 0);

        const QImage colored = clear.colored().toImage(size, 1.0);
        QCOMPARE(at(colored, 50, 20), QColor::fromRgba(0xFFFF9944));
        QCOMPARE(at(colored, 50, 50).alpha(), 0);

        const QImage grey = clear.grey().toImage(size, 1.0);
        const QColor g = at(grey, 50, 20);
        // The grey variant has a quarter of the opacity: 0.25 times 255 is 63.75, so 63 to 65 is
        // accepted. White stays white, with some room for rounding at such a low alpha.
        QVERIFY(qAbs(g.alpha() - 64) <= 1);
        QVERIFY(g.red() >= 250 && g.red() == g.green() && g.green() == g.blue());
        // A saturated colour becomes its luminance.
        SvgStringSource blue(
            QStringLiteral("<svg width=\"10\" height=\"10\" viewBox=\"0 0 10 10\" "
                           "xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"10\" "
                           "height=\"10\" fill=\"#0000FF\"/></svg>"),
            QStringLiteral("probe blue"));
        // Blue weighs 0.0722 in the luminance, so full blue becomes 0.0722 times 255, or about 18.
        // The allowance of 2 is for rounding, which is coarser in a faint picture.
        const QColor b = at(blue.grey().toImage(QSizeF(10, 10), 1.0), 5, 5);
        QVERIFY(qAbs(b.red() - qRound(0.0722 * 255)) <= 2);
        QCOMPARE(b.red(), b.blue());
    }

    void greyFilterIsShared()
    {
        // Checked for null first, because two null pointers would compare equal below.
        QVERIFY(SvgData::clear().grey().filter());
        QCOMPARE(SvgData::clear().grey().filter().get(), IconsSmall::trash().grey().filter().get());
    }

    void shadowedSigma_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("sigma");
        // Sigma is the longer side divided by 50: 200 gives 4 and 300 gives 6, whichever side it
        // is. Without a size, 100 stands in and gives 2.
        QTest::newRow("0x0 counts as 100") << 0.0 << 0.0 << 2.0;
        QTest::newRow("50x200") << 50.0 << 200.0 << 4.0;
        QTest::newRow("300x20") << 300.0 << 20.0 << 6.0;
    }
    void shadowedSigma()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, sigma);
        const SvgPicture picture = IconsSmall::trash().shadowed(width, height);
        QVERIFY(picture.shadow());
        QCOMPARE(picture.shadow()->sigma, sigma);
        QCOMPARE(picture.shadow()->opacity, 0.3);
        // The picture keeps the size it was given, even 0 x 0. The 100 that stands in for it
        // counts for the shadow alone.
        QCOMPARE(picture.size(), std::optional<QSizeF>(QSizeF(width, height)));
    }

    // The shadow lies under the picture and reaches past its box, fading with distance.
    void shadowedDrawsSoftShadow()
    {
        SvgStringSource square(
            QStringLiteral("<svg width=\"100\" height=\"100\" viewBox=\"0 0 100 100\" "
                           "fill=\"none\" xmlns=\"http://www.w3.org/2000/svg\">"
                           "<rect width=\"100\" height=\"100\" fill=\"white\"/></svg>"),
            QStringLiteral("probe square"));
        const SvgPicture picture = square.shadowed(100, 100); // sigma 2
        const QImage image = picture.toImage(QSizeF(100, 100), 1.0);
        // The longer side of 100 gives sigma 2, and three times that is the border of 6 on each
        // side. The image is therefore 112 pixels wide and high, and the square starts at (6, 6).
        const int margin = 6; // three sigmas
        QCOMPARE(image.size(), QSize(100 + 2 * margin, 100 + 2 * margin));
        QCOMPARE(at(image, margin + 50, margin + 50), QColor(Qt::white));
        // Both points lie left of the square at half its height, one and four pixels outside its
        // edge.
        const int nearEdge = at(image, margin - 1, margin + 50).alpha();
        const int farther = at(image, margin - 4, margin + 50).alpha();
        QVERIFY(nearEdge > farther);
        QVERIFY(farther > 0);
        // The shadow has opacity 0.3, about 77 of 255, and the blur must have weakened it further
        // outside the edge.
        QVERIFY(nearEdge < qRound(0.3 * 255));
        // The shadow is black although the square is white, so it is not simply a blurred copy in
        // the same colour.
        QCOMPARE(at(image, margin - 1, margin + 50).red(), 0);
    }

    void svgPicturesAreCachedAndSizedForTheDensity()
    {
        const SvgStringSource &icon = IconsSmall::trash();
        // The same object must come back each time, for the cached pixmaps below depend on it.
        QCOMPARE(&icon.svg(), &icon.svg());
        QCOMPARE(&icon.darkSvg(), &icon.darkSvg());
        // The plain picture has no size set. The hint then comes from the SVG itself, here 100 x
        // 100.
        QVERIFY(!icon.svg().size());
        QCOMPARE(icon.svg().sizeHint(), QSizeF(100, 100));

        const QPixmap a = icon.svg().pixmap(QSizeF(24, 24), 2.0);
        QCOMPARE(a.size(), QSize(48, 48));
        QCOMPARE(a.devicePixelRatio(), 2.0);
        // Equal cache keys mean the same pixmap data, so nothing was drawn again. Another density
        // or another filter must give another key, or a blurred or coloured picture would be shown
        // in the wrong place.
        QCOMPARE(icon.svg().pixmap(QSizeF(24, 24), 2.0).cacheKey(), a.cacheKey());
        QVERIFY(icon.svg().pixmap(QSizeF(24, 24), 1.0).cacheKey() != a.cacheKey());
        QVERIFY(icon.grey().pixmap(QSizeF(24, 24), 2.0).cacheKey() != a.cacheKey());

        // Drawn into a box of another shape, the picture keeps its proportions, centred.
        const QImage wide = IconsLarge::backArrow().svg().toImage(QSizeF(218, 100), 1.0);
        // The icon is 109 wide, half the width of this box, so keeping its proportions leaves
        // empty space at the sides. A stretched picture could reach the probe point at x = 5.
        QCOMPARE(wide.size(), QSize(218, 100));
        QCOMPARE(at(wide, 5, 50).alpha(), 0);
    }

    void registry()
    {
        SvgStringSource first(QStringLiteral("<svg/>"), QStringLiteral("probe"),
                              QStringLiteral("k1"));
        // Same key as the first: the icon made last takes the entry.
        SvgStringSource second(QStringLiteral("<svg/>"), QStringLiteral("probe"),
                               QStringLiteral("k1"));
        QCOMPARE(SvgSource::map().value(QStringLiteral("k1")), &second);
        {
            // Without a key of its own, an icon is registered under its name.
            SvgStringSource unnamed(QStringLiteral("<svg/>"), QStringLiteral("by name only"));
            QCOMPARE(unnamed.key(), QStringLiteral("by name only"));
            QCOMPARE(SvgSource::map().value(QStringLiteral("by name only")), &unnamed);
        }
        // A destroyed icon leaves no dangling entry behind.
        QVERIFY(!SvgSource::map().contains(QStringLiteral("by name only")));
        // The height comes before the width in the last two arguments: 20 and 10 give a width of
        // 10. The key joins the file and the node with a comma.
        FigmaSvgData figma(QStringLiteral("<svg/>"), QStringLiteral("FILE"), QStringLiteral("n"),
                           QStringLiteral("1:2217"), 20, 10);
        QCOMPARE(figma.key(), QStringLiteral("FILE,1:2217"));
        QCOMPARE(figma.width(), std::optional<double>(10));
        QCOMPARE(figma.height(), std::optional<double>(20));
        QCOMPARE(SvgSource::map().value(QStringLiteral("nothing made")), nullptr);
    }

    void modifyData()
    {
        // The input shows the limits of the rule. It replaces the letters "white" wherever they
        // stand, so "whitesmoke" becomes "blacksmoke", and it minds case, so "White" stays.
        SvgStringSource icon(QStringLiteral("<svg><rect fill=\"whitesmoke\" stroke=\"White\"/>"
                                            "<path fill=\"white\"/></svg>"),
                             QStringLiteral("probe smoke"));
        const QString dark = icon.modifyData(whiteToBlack());
        QCOMPARE(dark, QStringLiteral("<svg><rect fill=\"blacksmoke\" stroke=\"White\"/>"
                                      "<path fill=\"black\"/></svg>"));
        QCOMPARE(QString::fromUtf8(icon.darkSvg().svg()), dark);

        // Rewritten texts are kept per rule set, by identity.
        int calls = 0;
        // The rule counts its calls through a reference, which tells a kept result from one that
        // was worked out again with the same text.
        const ReplaceMultiData upper({ReplaceData{QRegularExpression(QStringLiteral("[a-z]+")),
                                                  [&calls](const QRegularExpressionMatch &m) {
                                                      ++calls;
                                                      return m.captured(0).toUpper();
                                                  }}});
        const QString once = icon.modifyData(upper);
        const int callsAfterFirst = calls;
        QCOMPARE(icon.modifyData(upper), once);
        // An unchanged count proves that the second call took the stored text.
        QCOMPARE(calls, callsAfterFirst);
        QVERIFY(once.startsWith(QLatin1String("<SVG><RECT FILL=")));

        // Rules run in order over the text the previous one left.
        const ReplaceMultiData chain(
            {ReplaceData{QRegularExpression(QStringLiteral("a")),
                         [](const QRegularExpressionMatch &) { return QStringLiteral("b"); }},
             ReplaceData{QRegularExpression(QStringLiteral("b")),
                         [](const QRegularExpressionMatch &) { return QStringLiteral("c"); }}});
        // "abz" becomes "bbz" under the first rule, and the second turns both letters into "c".
        // Rules applied to the original text would give "bcz".
        QCOMPARE(chain.redo(QStringLiteral("abz")), QStringLiteral("ccz"));
    }

    void fix_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QString shapes = QStringLiteral("<rect/>\n");
        QTest::newRow("no definitions") << QStringLiteral("<svg a=\"1\">\n<rect/>\n</svg>")
                                        << QStringLiteral("<svg a=\"1\">\n<rect/>\n</svg>");
        QTest::newRow("already behind the tag")
            << QStringLiteral("<svg a=\"1\">\n<defs>\n<f/>\n</defs>\n<rect/>\n</svg>")
            << QStringLiteral("<svg a=\"1\">\n<defs>\n<f/>\n</defs>\n<rect/>\n</svg>");
        // The block moves up behind the root tag and takes the blank space after it along, so no
        // empty line stays where it was.
        QTest::newRow("at the end")
            << QStringLiteral(
                   "<svg a=\"1\">\n<g filter=\"url(#f)\"/>\n<defs><f/></defs>\n  \n</svg>")
            << QStringLiteral("<svg a=\"1\">\n<defs><f/></defs>\n<g filter=\"url(#f)\"/>\n</svg>");
        // The moved piece runs from the first opening tag to the last closing one, so <b/> travels
        // with it and <a/> ends up behind.
        QTest::newRow("two blocks move with what stands between them")
            << QStringLiteral("<svg>\n<a/>\n<defs><f/></defs>\n<b/>\n<defs><g/></defs>\n</svg>")
            << QStringLiteral("<svg>\n<defs><f/></defs>\n<b/>\n<defs><g/></defs>\n<a/>\n</svg>");
        // With no root tag there is no place to move to, and the text must come back whole and not
        // lose its definitions.
        QTest::newRow("no svg tag keeps the block") << QStringLiteral("<g/>\n<defs><f/></defs>\n")
                                                    << QStringLiteral("<g/>\n<defs><f/></defs>\n");
    }
    void fix()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(SvgData::fix(input), expected);
    }

    void unreadablePictureDrawsNothing()
    {
        // An SVG that cannot be read still gives an image of the size asked for, just empty, so
        // layouts keep their space. A picture made without any SVG gives a null image.
        const SvgPicture broken(QByteArray("<svg><unclosed"));
        const QImage image = broken.toImage(QSizeF(10, 10), 1.0);
        QCOMPARE(image.size(), QSize(10, 10));
        QVERIFY(!anyPixelDrawn(image));
        QVERIFY(broken.sizeHint().isEmpty());
        QVERIFY(SvgPicture().toImage(QSizeF(10, 10), 1.0).isNull());
    }

    // The sign-in logo comes from the pictures drawn at build time, at the sizes the screens
    // use; they are what the renderer draws, so the logo looks the same either way.
    void logoDrawnAtBuildTime_data()
    {
        QTest::addColumn<double>("devicePixelRatio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("1.25x") << 1.25;
        QTest::newRow("1.5x") << 1.5;
        QTest::newRow("2x") << 2.0;
    }

    void logoDrawnAtBuildTime()
    {
        QFETCH(double, devicePixelRatio);
        const SvgPicture &logo = SVGCorvaneIconText::logo();
        // The files are named after the SHA-1 of the SVG text. When the logo changes, the old
        // files no longer match and the lookup below fails until they are drawn anew.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(logo.svg(), QCryptographicHash::Sha1).toHex());
        QVERIFY(QFile::exists(QStringLiteral(":/prerendered/") + digest + QStringLiteral(".size")));
        QCOMPARE(logo.intrinsicSize(), SvgRenderer::intrinsicSize(logo.svg()).value());

        const QImage drawn = logo.toImage(logo.intrinsicSize(), devicePixelRatio);
        // The name also holds the size in pixels, which depends on the density, so each row needs
        // a file of its own. Without this check, a missing file could go unnoticed, as drawing the
        // SVG would give the same picture.
        QVERIFY(QFile::exists(QStringLiteral(":/prerendered/%1-%2x%3.png")
                                  .arg(digest)
                                  .arg(drawn.width())
                                  .arg(drawn.height())));
        // Drawn straight from the SVG at the same pixel size, past any stored file.
        const QImage rendered = SvgRenderer::render(logo.svg(), drawn.size());
        // The loop reads raw 32-bit pixels from both images, which can only be compared when the
        // formats agree.
        QCOMPARE(drawn.format(), rendered.format());
        int worst = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            const auto *a = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
            const auto *b = reinterpret_cast<const QRgb *>(rendered.constScanLine(y));
            for (int x = 0; x < drawn.width(); ++x) {
                // The shifts pick blue, green, red and alpha in turn. The largest difference over
                // all pixels is kept, so a single wrong pixel is enough to fail.
                for (const int shift : {0, 8, 16, 24})
                    worst = std::max(
                        worst, std::abs(int((a[x] >> shift) & 0xff) - int((b[x] >> shift) & 0xff)));
            }
        }
        // The file keeps colours without their coverage; putting it back may round by one.
        QVERIFY2(worst <= 1, qPrintable(QString::number(worst)));
    }

    // Not a check: a sheet of every built-in icon for a person to look at.
    void contactSheet()
    {
        const auto &rows = builtinIcons();
        const int columns = 22;
        const int cell = 84;
        const int labelHeight = 14;
        // Rounds up, so a last row that is only partly filled still gets its space: 330 icons in
        // 22 columns give 351 / 22, which is 15 rows.
        const int rowsCount = (static_cast<int>(rows.size()) + columns - 1) / columns;
        QImage sheet(columns * cell, rowsCount * (cell + labelHeight), QImage::Format_ARGB32);
        sheet.fill(QColor(0xF0, 0xF0, 0xF0));
        QPainter painter(&sheet);
        QFont font = painter.font();
        font.setPixelSize(8);
        painter.setFont(font);
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const BuiltinIconRow &r = rows[static_cast<size_t>(i)];
            const QRect tile((i % columns) * cell, (i / columns) * (cell + labelHeight), cell,
                             cell + labelHeight);
            const QString set = QString::fromLatin1(r.set);
            // White icons would vanish on a white tile, so these are put on blue.
            const bool onColour = set == QLatin1String("IconsServices") ||
                                  set == QLatin1String("CorvaneIcons") ||
                                  (set == QLatin1String("SvgData") &&
                                   QLatin1String(r.member) == QLatin1String("clear")) ||
                                  QLatin1String(r.member) == QLatin1String("priorityWhite");
            // Drawing one pixel inside the tile leaves a thin line of the grey ground between
            // neighbours.
            painter.fillRect(tile.adjusted(1, 1, -1, -1),
                             onColour ? QColor(0x00, 0x88, 0xBB) : QColor(Qt::white));
            const QSizeF natural(r.width, r.height);
            // Fits the icon into 60 x 60 without distortion: 78 x 106 becomes about 44 x 60. The
            // target below centres it in the 84-pixel cell, above the strip for the label.
            const QSizeF box = natural.scaled(QSizeF(60, 60), Qt::KeepAspectRatio);
            const QRectF target(tile.left() + (cell - box.width()) / 2,
                                tile.top() + (cell - box.height()) / 2, box.width(), box.height());
            r.icon().svg().paint(painter, target);
            painter.setPen(Qt::black);
            painter.drawText(
                QRect(tile.left() + 2, tile.bottom() - labelHeight, cell - 4, labelHeight),
                Qt::AlignCenter, QLatin1String(r.member));
        }
        // Painting has to be finished before the image is saved.
        painter.end();
        const QString path =
            QCoreApplication::applicationDirPath() + QStringLiteral("/icons_contact_sheet.png");
        // The sheet is written next to the test program, so that folder must be writable or the
        // test fails.
        QVERIFY(sheet.save(path));
        qInfo("contact sheet: %s", qPrintable(path));
    }
};

CORVANE_TEST_MAIN(TestIcons)
#include "tst_icons.moc"
