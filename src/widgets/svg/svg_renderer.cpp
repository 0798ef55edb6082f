#include "widgets/svg/svg_renderer.h"

#include "framework/log.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <dlfcn.h>

namespace {

// librsvg with cairo, pango, gdk-pixbuf, gio and libxml2 below it is about two dozen shared
// libraries, half of what the rest of the client loads: it is loaded when the first picture is
// drawn, not when the program starts, so a screen without SVG pictures (the sign-in screen
// draws its logo from pictures rendered at build time) never waits for it. The headers give the
// types; the functions are looked up once.
struct Rsvg
{
    decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&rsvg_handle_render_document) renderDocument = nullptr;
    decltype(&rsvg_handle_get_intrinsic_size_in_pixels) intrinsicSizeInPixels = nullptr;
    decltype(&rsvg_handle_get_intrinsic_dimensions) intrinsicDimensions = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&cairo_image_surface_create_for_data) surfaceForData = nullptr;
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;
    decltype(&cairo_surface_flush) surfaceFlush = nullptr;
    decltype(&cairo_surface_destroy) surfaceDestroy = nullptr;

    bool loaded() const { return newFromData != nullptr; }

    // The library, or one that is not loaded (its pictures are transparent) when it cannot be.
    static const Rsvg &get()
    {
        static const Rsvg library = load();
        return library;
    }

private:
    template <typename F> static bool find(void *library, const char *name, F &function)
    {
        // Its dependencies (GObject, GLib, cairo) are searched too.
        function = reinterpret_cast<F>(dlsym(library, name));
        return function != nullptr;
    }

    static Rsvg load()
    {
        Rsvg rsvg;
        // Never closed: the pictures are drawn for the whole run.
        void *library = dlopen("librsvg-2.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            Log::error(QStringLiteral("svg: cannot load librsvg: ") + QString::fromUtf8(dlerror()));
            return rsvg;
        }
        Rsvg found;
        const bool complete =
            find(library, "rsvg_handle_new_from_data", found.newFromData) &&
            find(library, "rsvg_handle_render_document", found.renderDocument) &&
            find(library, "rsvg_handle_get_intrinsic_size_in_pixels",
                 found.intrinsicSizeInPixels) &&
            find(library, "rsvg_handle_get_intrinsic_dimensions", found.intrinsicDimensions) &&
            find(library, "g_object_unref", found.objectUnref) &&
            find(library, "g_error_free", found.errorFree) &&
            find(library, "cairo_image_surface_create_for_data", found.surfaceForData) &&
            find(library, "cairo_create", found.create) &&
            find(library, "cairo_destroy", found.destroy) &&
            find(library, "cairo_surface_flush", found.surfaceFlush) &&
            find(library, "cairo_surface_destroy", found.surfaceDestroy);
        if (!complete) {
            Log::error(QStringLiteral("svg: librsvg lacks a function the client uses"));
            return rsvg;
        }
        return found;
    }
};

// Owns an RsvgHandle (a GObject) for the length of one call.
struct Handle
{
    const Rsvg &rsvg;
    RsvgHandle *handle = nullptr;
    Handle(const Rsvg &library, const QByteArray &svg) : rsvg(library)
    {
        if (!rsvg.loaded())
            return;
        GError *error = nullptr;
        handle = rsvg.newFromData(reinterpret_cast<const guint8 *>(svg.constData()),
                                  static_cast<gsize>(svg.size()), &error);
        if (error) {
            Log::note(QStringLiteral("svg: cannot read picture: ") +
                      QString::fromUtf8(error->message));
            rsvg.errorFree(error);
        }
    }
    ~Handle()
    {
        if (handle)
            rsvg.objectUnref(handle);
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

    const Rsvg &rsvg = Rsvg::get();
    Handle picture(rsvg, svg);
    if (!picture.handle)
        return image;

    // Cairo's ARGB32 is premultiplied native-endian 32-bit ARGB, the same layout as QImage's.
    cairo_surface_t *surface =
        rsvg.surfaceForData(image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(),
                            static_cast<int>(image.bytesPerLine()));
    cairo_t *cr = rsvg.create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(image.width()),
                                 static_cast<double>(image.height())};
    GError *error = nullptr;
    if (!rsvg.renderDocument(picture.handle, cr, &viewport, &error)) {
        Log::note(QStringLiteral("svg: cannot draw picture: ") +
                  (error ? QString::fromUtf8(error->message) : QString()));
    }
    if (error)
        rsvg.errorFree(error);
    rsvg.destroy(cr);
    rsvg.surfaceFlush(surface);
    rsvg.surfaceDestroy(surface);
    return image;
}

std::optional<QSizeF> SvgRenderer::intrinsicSize(const QByteArray &svg)
{
    if (svg.isEmpty())
        return std::nullopt;
    const Rsvg &rsvg = Rsvg::get();
    Handle picture(rsvg, svg);
    if (!picture.handle)
        return std::nullopt;
    double width = 0;
    double height = 0;
    if (rsvg.intrinsicSizeInPixels(picture.handle, &width, &height) && width > 0 && height > 0)
        return QSizeF(width, height);
    gboolean hasWidth = false;
    gboolean hasHeight = false;
    gboolean hasViewBox = false;
    RsvgLength w{};
    RsvgLength h{};
    RsvgRectangle viewBox{};
    rsvg.intrinsicDimensions(picture.handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &viewBox);
    if (hasViewBox && viewBox.width > 0 && viewBox.height > 0)
        return QSizeF(viewBox.width, viewBox.height);
    return std::nullopt;
}
