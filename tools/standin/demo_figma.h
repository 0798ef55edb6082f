#pragma once

#include <QList>
#include <QString>
#include <QUrl>

class FakeService;

// The stand-in's design service: the REST interface of the toolbox's design-file viewer on a
// double of its own that speaks HTTP/2 on TLS, with two demo design files.
//
//   /v1/me                          the demo user, for the demo token; 403 with an "err" text
//                                   for any other token (every request checks it)
//   /v1/files/<key>                 a whole demo file; 404 for another key; for the key
//                                   `overloadedKey` 503 with a long page of text, as a proxy
//                                   in front of an overloaded service answers
//   /v1/files/<key>/versions        its saved versions, newest first (the first is the file's)
//   /v1/images/<key>/?ids=..&format=svg
//                                   {"err": null, "images": {id: address}} in the order of
//                                   the ids; null for an id that is no layer of the file
//
// The exported pictures themselves are SVG texts on the plain stand-in service (`pictures`),
// as the real service hands out addresses on another host.
class DemoFigma
{
public:
    static constexpr const char *token = "figd_corvane-demo-token";
    static constexpr const char *overloadedKey = "Overloaded";

    DemoFigma(FakeService &design, FakeService &pictures);

    void scriptAll();

    // The file addresses a person pastes into the viewer: one per page of the demo files, on
    // the double's own web host ("https://127.0.0.1:<port>/file/<key>/<name>?node-id=1%3A2").
    QList<QUrl> pageUrls() const;

    // The layers of a demo file (its pages' children, their children), in document order.
    struct Layer
    {
        QString id;
        QString name;
        QString type;
        QString colour; // "#rrggbb"
        double width = 0;
        double height = 0;
        QList<Layer> children;
    };
    struct Page
    {
        QString id;
        QString name;
        QList<Layer> layers;
    };
    struct File
    {
        QString key;
        QString name;
        QString role;
        QString lastModified;
        QStringList versions; // ids, newest first
        QList<Page> pages;
    };
    static const QList<File> &files();

private:
    void scriptUser();
    void scriptFiles();
    void scriptExport();
    void scriptPictures();
    QUrl pictureUrl(const QString &key, const QString &id) const;

    FakeService &m_design;
    FakeService &m_pictures;
};
