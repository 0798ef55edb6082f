#include "widgets/svg/svg_renderer.h"

#include "framework/log.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace {

// Owns an RsvgHandle (a GObject) for the length of one call.
struct Handle
{
    RsvgHandle *handle = nullptr;
    explicit Handle(const QByteArray &svg)
    {
        GError *error = nullptr;
        handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svg.constData()),
                                           static_cast<gsize>(svg.size()), &error);
        if (error) {
            Log::note(QStringLiteral("svg: cannot read picture: ") +
                      QString::fromUtf8(error->message));
            g_error_free(error);
        }
    }
    ~Handle()
    {
        if (handle)
            g_object_unref(handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
};

} // namespace

QImage SvgRenderer::render(const QByteArray &svg, QSize pixelSize)
{
    if (pixelSize.isEmpty())
        return {};
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    if (svg.isEmpty())
        return image;

    Handle picture(svg);
    if (!picture.handle)
        return image;

    // Cairo's ARGB32 is premultiplied native-endian 32-bit ARGB, the same layout as QImage's.
    cairo_surface_t *surface =
        cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, image.width(),
                                            image.height(), static_cast<int>(image.bytesPerLine()));
    cairo_t *cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(image.width()),
                                 static_cast<double>(image.height())};
    GError *error = nullptr;
    if (!rsvg_handle_render_document(picture.handle, cr, &viewport, &error)) {
        Log::note(QStringLiteral("svg: cannot draw picture: ") +
                  (error ? QString::fromUtf8(error->message) : QString()));
    }
    if (error)
        g_error_free(error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    return image;
}

std::optional<QSizeF> SvgRenderer::intrinsicSize(const QByteArray &svg)
{
    if (svg.isEmpty())
        return std::nullopt;
    Handle picture(svg);
    if (!picture.handle)
        return std::nullopt;
    double width = 0;
    double height = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(picture.handle, &width, &height) && width > 0 &&
        height > 0)
        return QSizeF(width, height);
    gboolean hasWidth = false;
    gboolean hasHeight = false;
    gboolean hasViewBox = false;
    RsvgLength w{};
    RsvgLength h{};
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(picture.handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox,
                                         &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
        return QSizeF(viewBox.width, viewBox.height);
    return std::nullopt;
}
