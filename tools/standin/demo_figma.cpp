/*
 * Answers the REST calls of a design service (user, file tree, versions, SVG export) from a fixed
 * set of files built in memory, and draws the pictures the export points to. The handlers are
 * registered on two services: the export on the design service answers with addresses on the
 * pictures service, whose handler finds the layer again by file key and layer id and renders it as
 * SVG. File tree, export, pictures and page addresses read the same list, so their keys and ids
 * agree. Two of the handlers capture the object itself, so it has to live as long as they can be
 * called.
 */
#include "demo_figma.h"

#include "fake_service.h"
#include "utils/extensions/json.h"
#include "utils/extensions/string_extension.h"

#include <QColor>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Layer = DemoFigma::Layer;

// A screen of the mobile design: a frame with a top bar and a title.
Layer demoScreen(const char *id, const char *name, const char *colour)
{
    // The children take the frame's id with a digit appended, so "1:10" holds "1:100" and "1:101".
    // A screen added under such an id would clash with a child, and a lookup by id would stop at
    // the first match.
    const QString frame = QString::fromLatin1(id);
    return {frame,
            QString::fromLatin1(name),
            QStringLiteral("FRAME"),
            QString::fromLatin1(colour),
            360,
            640,
            {{frame + QStringLiteral("0"),
              QStringLiteral("Top bar"),
              QStringLiteral("RECTANGLE"),
              QStringLiteral("#1d2430"),
              360,
              56,
              {}},
             {frame + QStringLiteral("1"),
              QString::fromLatin1(name),
              QStringLiteral("TEXT"),
              QStringLiteral("#ffffff"),
              200,
              24,
              {}}}};
}

// A square layer without children. `type` decides what demoPicture draws; a type it has no case
// for becomes a rounded rectangle.
Layer demoShape(const char *id, const char *name, const char *type, const char *colour,
                double size = 96)
{
    return {QString::fromLatin1(id),
            QString::fromLatin1(name),
            QString::fromLatin1(type),
            QString::fromLatin1(colour),
            size,
            size,
            {}};
}

// The channels are fractions from 0 to 1, not bytes: "#ffffff" gives 1.0 for r, g and b. Alpha is
// fixed at 1.
Json demoColour(const QString &hex)
{
    const QColor colour(hex);
    return Json{{"r", colour.redF()}, {"g", colour.greenF()}, {"b", colour.blueF()}, {"a", 1.0}};
}

// Turns a layer and, through recursion, its children into a node. `x` and `y` are absolute on the
// page, not relative to the parent, so they are handed down and a child's box can be read without
// its ancestors.
Json demoLayerJson(const Layer &layer, double x, double y)
{
    Json node = Json::object();
    node["id"] = toStd(layer.id);
    node["name"] = toStd(layer.name);
    node["type"] = toStd(layer.type);
    node["absoluteBoundingBox"] = {
        {"x", x}, {"y", y}, {"width", layer.width}, {"height", layer.height}};
    node["fills"] = Json::array({{{"type", "SOLID"}, {"color", demoColour(layer.colour)}}});
    if (layer.type == QLatin1String("TEXT"))
        node["characters"] = toStd(layer.name);
    // Children are written for frames and groups alone, as an empty array when there are none.
    // They share the parent's left edge and stack downwards from its top: in a screen at y 0 the
    // top bar is at 0 and the title at 56, the bar's height.
    if (layer.type == QLatin1String("FRAME") || layer.type == QLatin1String("GROUP")) {
        Json children = Json::array();
        double childY = y;
        for (const Layer &child : layer.children) {
            children.push_back(demoLayerJson(child, x, childY));
            childY += child.height;
        }
        node["children"] = children;
    }
    return node;
}

Json demoFileJson(const DemoFigma::File &file, const QUrl &thumbnail)
{
    Json pages = Json::array();
    for (const DemoFigma::Page &page : file.pages) {
        Json layers = Json::array();
        // The layers of a page stand in a row with gaps of 40, so that their boxes do not overlap:
        // screens 360 wide start at 0, 400, 800 and so on.
        double x = 0;
        for (const Layer &layer : page.layers) {
            layers.push_back(demoLayerJson(layer, x, 0));
            x += layer.width + 40;
        }
        pages.push_back({{"id", toStd(page.id)},
                         {"name", toStd(page.name)},
                         {"type", "CANVAS"},
                         {"children", layers},
                         {"backgroundColor", demoColour(QStringLiteral("#e5e5e5"))}});
    }
    // The current version is the first of the file's list, so that list must not be empty and must
    // run from newest to oldest.
    return Json{{"name", toStd(file.name)},
                {"role", toStd(file.role)},
                {"lastModified", toStd(file.lastModified)},
                {"thumbnailUrl", thumbnail.toString().toStdString()},
                {"version", toStd(file.versions.constFirst())},
                {"document",
                 {{"id", "0:0"}, {"name", "Document"}, {"type", "DOCUMENT"}, {"children", pages}}},
                {"components", Json::object()},
                {"componentSets", Json::object()},
                {"schemaVersion", 0},
                {"styles", Json::object()}};
}

// Searches depth first, a layer before its children, and returns null when no layer has the id.
// The result points into the list passed in, so that list must outlive it; the lists of files()
// do.
const Layer *demoFindLayer(const QList<Layer> &layers, const QString &id)
{
    for (const Layer &layer : layers) {
        if (layer.id == id)
            return &layer;
        if (const Layer *inside = demoFindLayer(layer.children, id))
            return inside;
    }
    return nullptr;
}

// The picture the service would render of a layer: its shape in its colour, a frame's top bar
// and its name.
QByteArray demoPicture(const Layer &layer)
{
    const double w = layer.width;
    const double h = layer.height;
    QString shape;
    if (layer.type == QLatin1String("ELLIPSE")) {
        shape = QStringLiteral(R"(<ellipse cx="%1" cy="%2" rx="%1" ry="%2" fill="%3"/>)")
                    .arg(w / 2)
                    .arg(h / 2)
                    .arg(layer.colour);
    } else if (layer.type == QLatin1String("STAR") ||
               layer.type == QLatin1String("REGULAR_POLYGON")) {
        const bool star = layer.type == QLatin1String("STAR");
        // A star has five outer and five inner corners, taken in turn; the polygon is a hexagon.
        const int corners = star ? 10 : 6;
        QStringList points;
        for (int i = 0; i < corners; ++i) {
            // Starting at minus a quarter turn puts the first corner at the top, because y grows
            // downwards in SVG. In a star of 96 by 96, corner 0 is at 48,0 and corner 1, at 0.4 of
            // the radius and 36 degrees further, at about 59.3,32.5.
            const double angle = -std::numbers::pi / 2 + 2 * std::numbers::pi * i / corners;
            const double radius = (star && i % 2) ? 0.4 : 1.0;
            points << QStringLiteral("%1,%2")
                          .arg(w / 2 + radius * w / 2 * std::cos(angle), 0, 'f', 1)
                          .arg(h / 2 + radius * h / 2 * std::sin(angle), 0, 'f', 1);
        }
        shape = QStringLiteral(R"(<polygon points="%1" fill="%2"/>)")
                    .arg(points.join(QLatin1Char(' ')), layer.colour);
    } else {
        // Everything that is not an ellipse, star or polygon ends here, text layers and groups
        // included.
        const double corner = layer.type == QLatin1String("FRAME") ? 24 : 12;
        shape = QStringLiteral(R"(<rect width="%1" height="%2" rx="%3" fill="%4"/>)")
                    .arg(w)
                    .arg(h)
                    .arg(corner)
                    .arg(layer.colour);
    }
    if (layer.type == QLatin1String("FRAME"))
        shape +=
            QStringLiteral(R"(<rect width="%1" height="56" fill="#000000" fill-opacity="0.18"/>)")
                .arg(w);
    // An eighth of the shorter side, but at least 12 so that small icons stay readable: 96 gives
    // 12, a screen of 360 by 640 gives 45. The text's y is its baseline, so a third of the font
    // size is added to centre it by eye.
    const double fontSize = std::max(12.0, std::min(w, h) / 8);
    // The name is filled in last, so a percent sign with a digit in it is not taken for a
    // placeholder by a later arg(). It is escaped because it goes into XML.
    const QString label =
        QStringLiteral(R"(<text x="%1" y="%2" font-family="Noto Sans" font-size="%3" )"
                       R"(text-anchor="middle" fill="#ffffff">%4</text>)")
            .arg(w / 2)
            .arg(h / 2 + fontSize / 3)
            .arg(fontSize)
            .arg(layer.name.toHtmlEscaped());
    // Shape and label go in together in one arg() call: with two calls, the second would also
    // search the text the first had inserted, layer name included.
    return QStringLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="%1" height="%2" )"
                          R"(viewBox="0 0 %1 %2">%3%4</svg>)")
        .arg(w)
        .arg(h)
        .arg(shape, label)
        .toUtf8();
}

// The status goes out twice, as the HTTP status and in the body, so a client may read either.
FakeReply demoError(int status, const char *text)
{
    return FakeReply::json(Json{{"status", status}, {"err", text}}, status);
}

// A proxy's page about an overloaded service: some 60 KB of text that is not JSON.
FakeReply demoOverloaded()
{
    QByteArray page = "<!DOCTYPE html>\n<html><head><title>503 Service Unavailable</title></head>"
                      "<body>\n<h1>Service Unavailable</h1>\n";
    for (int i = 0; i < 1000; ++i)
        page += "<p>The server is temporarily unable to service your request.</p>\n";
    return FakeReply::text(page + "</body></html>\n", 503, "text/html");
}

// The handlers of the design service ask this before anything else, so a wrong token gives 403
// even for an unknown key. The pictures handler does not ask it: a picture's address works without
// the header.
bool demoTokenAccepted(const HttpRequest &request)
{
    return request.header("x-figma-token") == DemoFigma::token;
}

} // namespace

DemoFigma::DemoFigma(FakeService &design, FakeService &pictures)
    : m_design(design), m_pictures(pictures)
{}

const QList<DemoFigma::File> &DemoFigma::files()
{
    // Built on the first call and kept until the program ends, so pointers and references into it
    // stay valid. Lookups take the first match, so keys must be unique among the files and layer
    // ids within a file. The page without layers gives an empty "children" array.
    static const QList<File> demo{
        {QStringLiteral("Qx7RmT2wLp9KdV4nHs8Zb1"),
         QStringLiteral("Corvane Mobile"),
         QStringLiteral("owner"),
         QStringLiteral("2024-05-14T09:31:00Z"),
         {QStringLiteral("4093812765"), QStringLiteral("4071130412"), QStringLiteral("4012897312")},
         {{QStringLiteral("1:2"),
           QStringLiteral("Screens"),
           {demoScreen("1:10", "Sign in", "#2f6feb"), demoScreen("1:11", "Services", "#0f9d8a"),
            demoScreen("1:12", "Calendar day", "#e8710a"),
            demoScreen("1:13", "Chat channel", "#7e57c2"),
            demoScreen("1:14", "Settings", "#546e7a"), demoScreen("1:15", "Profile", "#43a047")}},
          {QStringLiteral("1:3"),
           QStringLiteral("Icons"),
           {demoShape("1:20", "Calendar", "RECTANGLE", "#e8710a"),
            demoShape("1:21", "Chat", "ELLIPSE", "#7e57c2"),
            demoShape("1:22", "Tasks", "REGULAR_POLYGON", "#0f9d8a"),
            demoShape("1:23", "Favourites", "STAR", "#f9a825"),
            demoShape("1:24", "Files", "RECTANGLE", "#2f6feb"),
            demoShape("1:25", "People", "ELLIPSE", "#43a047"),
            demoShape("1:26", "Alerts", "STAR", "#e53935")}},
          {QStringLiteral("1:4"), QStringLiteral("Archive"), {}}}},
        {QStringLiteral("Hn3Vd8KqZ5tYw2RcLm6Pa4"),
         QStringLiteral("Brand Kit"),
         QStringLiteral("editor"),
         QStringLiteral("2024-04-02T15:12:00Z"),
         {QStringLiteral("3981205544")},
         {{QStringLiteral("0:1"),
           QStringLiteral("Logo"),
           {demoShape("0:5", "Logo on light", "ELLIPSE", "#1d2430", 240),
            demoShape("0:6", "Logo on dark", "ELLIPSE", "#f5f5f5", 240),
            demoShape("0:7", "Badge", "STAR", "#e53935", 240)}},
          {QStringLiteral("4:0"),
           QStringLiteral("Colours"),
           {demoShape("4:1", "Ink", "RECTANGLE", "#1d2430", 160),
            demoShape("4:2", "Harbour", "RECTANGLE", "#2f6feb", 160),
            demoShape("4:3", "Coral", "RECTANGLE", "#ff7043", 160),
            demoShape("4:4", "Sand", "RECTANGLE", "#d7b98e", 160)}}}}};
    return demo;
}

void DemoFigma::scriptAll()
{
    scriptUser();
    scriptFiles();
    scriptExport();
    scriptPictures();
}

// One address per page, file by file in the order of files(). The scheme is https whatever that of
// the service's base address; host and port are the design service's.
QList<QUrl> DemoFigma::pageUrls() const
{
    QList<QUrl> urls;
    for (const File &file : files()) {
        for (const Page &page : file.pages) {
            QUrl url;
            url.setScheme(QStringLiteral("https"));
            url.setHost(m_design.baseUrl().host());
            url.setPort(m_design.port());
            // replace() changes the string it is called on, hence the copy of the name: "Corvane
            // Mobile" becomes "Corvane-Mobile" in the path.
            url.setPath(
                QStringLiteral("/file/%1/%2")
                    .arg(file.key, QString(file.name).replace(QLatin1Char(' '), QLatin1Char('-'))));
            url.setQuery(QStringLiteral("node-id=") + StringExtension::encodeUriComponent(page.id));
            urls << url;
        }
    }
    return urls;
}

// The id is encoded to fit into one path segment. "thumbnail" is accepted in place of a layer id
// and stands for the file's own picture, so no layer may have that id.
QUrl DemoFigma::pictureUrl(const QString &key, const QString &id) const
{
    return m_pictures.url(QStringLiteral("/figma-pictures/%1/%2.svg")
                              .arg(key, StringExtension::encodeUriComponent(id)));
}

void DemoFigma::scriptUser()
{
    m_design.answerPath(QStringLiteral("/v1/me"), [](const HttpRequest &request) {
        if (!demoTokenAccepted(request))
            return demoError(403, "Invalid token");
        // The same id and handle appear as the author of the versions in scriptFiles; change them
        // together.
        return FakeReply::json(Json{{"id", "81726354"},
                                    {"handle", "Ann"},
                                    {"img_url", nullptr},
                                    {"email", "ann@demo.corvane.test"}});
    });
}

void DemoFigma::scriptFiles()
{
    m_design.answerPathPrefix(QStringLiteral("/v1/files/"), [this](const HttpRequest &request) {
        if (!demoTokenAccepted(request))
            return demoError(403, "Invalid token");
        // The rest of the path is the key, alone or followed by "versions". Splitting gives at
        // least one part even for an empty rest, so constFirst() is valid; any other ending
        // matches no branch and falls through to the 404.
        const QStringList parts =
            request.path.mid(int(qstrlen("/v1/files/"))).split(QLatin1Char('/'));
        // Compared before the list is searched, so this key gives the 503 page without having to
        // belong to a file.
        if (parts.constFirst() == QLatin1String(overloadedKey))
            return demoOverloaded();
        for (const File &file : files()) {
            if (parts.constFirst() != file.key)
                continue;
            if (parts.size() == 1)
                return FakeReply::json(
                    demoFileJson(file, pictureUrl(file.key, QStringLiteral("thumbnail"))));
            if (parts.size() == 2 && parts[1] == QLatin1String("versions")) {
                Json versions = Json::array();
                // The dates are derived, not stored: the first version has the file's own date and
                // each next one is nine days older, so 14 May is followed by 5 May and 26 April.
                QDateTime when = QDateTime::fromString(file.lastModified, Qt::ISODate);
                for (const QString &id : file.versions) {
                    versions.push_back({{"id", toStd(id)},
                                        {"created_at", toStd(when.toString(Qt::ISODate))},
                                        {"label", nullptr},
                                        {"description", nullptr},
                                        {"user", {{"id", "81726354"}, {"handle", "Ann"}}}});
                    when = when.addDays(-9);
                }
                return FakeReply::json(
                    Json{{"versions", versions}, {"pagination", Json::object()}});
            }
        }
        return demoError(404, "Not found");
    });
}

void DemoFigma::scriptExport()
{
    m_design.answerPathPrefix(QStringLiteral("/v1/images/"), [this](const HttpRequest &request) {
        if (!demoTokenAccepted(request))
            return demoError(403, "Invalid token");
        QString key = request.path.mid(int(qstrlen("/v1/images/")));
        // The key is accepted with or without a slash at its end.
        if (key.endsWith(QLatin1Char('/')))
            key.chop(1);
        if (request.queryValue(QStringLiteral("format")) != QLatin1String("svg"))
            return demoError(400, "The stand-in exports SVG only");
        for (const File &file : files()) {
            if (file.key != key)
                continue;
            Json images = Json::object();
            const QString ids = request.queryValue(QStringLiteral("ids"));
            // An unknown id does not fail the export: its entry is null beside the addresses of
            // the others. A page's own id counts as unknown, since the search covers layers alone.
            // With no ids the answer is a success with an empty "images".
            for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool known = false;
                for (const Page &page : file.pages)
                    known = known || demoFindLayer(page.layers, id);
                images[toStd(id)] =
                    known ? Json(pictureUrl(file.key, id).toString().toStdString()) : Json(nullptr);
            }
            return FakeReply::json(Json{{"err", nullptr}, {"images", images}});
        }
        return demoError(404, "Not found");
    });
}

void DemoFigma::scriptPictures()
{
    m_pictures.answerPathPrefix(QStringLiteral("/figma-pictures/"), [](const HttpRequest &request) {
        const QStringList parts =
            request.path.mid(int(qstrlen("/figma-pictures/"))).split(QLatin1Char('/'));
        if (parts.size() == 2 && parts[1].endsWith(QLatin1String(".svg"))) {
            // Without its four characters of ".svg" the name is compared with plain layer ids, so
            // the path has to arrive here decoded.
            const QString id = parts[1].chopped(4);
            for (const File &file : files()) {
                if (file.key != parts[0])
                    continue;
                // Tested before the layers. The thumbnail is the same for each file: a blue frame
                // of 400 by 400 with an empty label.
                if (id == QLatin1String("thumbnail"))
                    return FakeReply::text(demoPicture(demoShape("0", "", "FRAME", "#2f6feb", 400)),
                                           200, "image/svg+xml");
                for (const Page &page : file.pages) {
                    if (const Layer *layer = demoFindLayer(page.layers, id))
                        return FakeReply::text(demoPicture(*layer), 200, "image/svg+xml");
                }
            }
        }
        return FakeReply::notFound();
    });
}
