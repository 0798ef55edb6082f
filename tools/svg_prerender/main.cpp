// Renders SVG pictures to PNG at build time, for the screens that must show before the SVG
// library is loaded (see SvgPicture). For each picture it writes, into the output folder:
//
//   <digest>.size             the size the picture states ("<width> <height>")
//   <digest>-<w>x<h>.png      the picture drawn at <w> x <h> pixels, once per scale
//
// where <digest> is the picture text's SHA-1 in hex, as SvgPicture names pictures, and a
// resource file "prerendered.qrc" that lists them under the prefix "/prerendered".
//
//   svg_prerender <output folder> <scale,scale,...> <picture.svg>...
//
// It draws with the client's own renderer, so a picture looks the same either way.

#include "widgets/svg/svg_renderer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cmath>
#include <cstdio>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

int fail(const QString &message)
{
    std::fprintf(stderr, "svg_prerender: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return fail(QStringLiteral("usage: svg_prerender <folder> <scales> <picture.svg>..."));
    const QDir out(args[1]);
    if (!out.mkpath(QStringLiteral(".")))
        return fail(QStringLiteral("cannot make ") + args[1]);
    QList<double> scales;
    for (const QString &text : args[2].split(QLatin1Char(','))) {
        bool ok = false;
        const double scale = text.toDouble(&ok);
        if (!ok || scale <= 0)
            return fail(QStringLiteral("not a scale: ") + text);
        scales.append(scale);
    }

    QStringList files;
    for (const QString &path : args.mid(3)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read ") + path);
        const QByteArray svg = file.readAll();
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(svg, QCryptographicHash::Sha1).toHex());
        const auto size = SvgRenderer::intrinsicSize(svg);
        if (!size)
            return fail(path + QStringLiteral(" states no size"));
        const QString sizeName = digest + QStringLiteral(".size");
        if (!writeFile(out.filePath(sizeName), QByteArray::number(size->width()) + ' ' +
                                                   QByteArray::number(size->height()) + '\n'))
            return fail(QStringLiteral("cannot write ") + sizeName);
        files.append(sizeName);
        for (const double scale : scales) {
            // As SvgPicture works out the pixels of a logical size.
            const QSize pixels(int(std::ceil(size->width() * scale)),
                               int(std::ceil(size->height() * scale)));
            const QImage image = SvgRenderer::render(svg, pixels);
            const QString name =
                QStringLiteral("%1-%2x%3.png").arg(digest).arg(pixels.width()).arg(pixels.height());
            if (image.isNull() || !image.save(out.filePath(name), "PNG"))
                return fail(QStringLiteral("cannot write ") + name);
            files.append(name);
        }
    }

    QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/prerendered\">\n";
    for (const QString &name : files)
        qrc += "<file>" + name.toUtf8() + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    if (!writeFile(out.filePath(QStringLiteral("prerendered.qrc")), qrc))
        return fail(QStringLiteral("cannot write prerendered.qrc"));
    return 0;
}
