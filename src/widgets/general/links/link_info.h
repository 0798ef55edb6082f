#pragma once

#include "widgets/svg/svg_picture.h"

#include <QString>
#include <QUrl>

#include <optional>

class QWidget;
class SvgStringSource;
class ThemeData;

// The picture and word that stand for an address:
// - an address on the service's own site shows the picture and word of the section it names
//   ("calendar"), or the service's mark and its name when it names none;
// - an address of a known map or conference site (`Site`) shows that site's picture and "map"
//   or "conference";
// - any other address shows the icon its web site publishes for itself (`LinkIcon`) and no
//   word.
class LinkInfo
{
public:
    explicit LinkInfo(const QUrl &uri);

    // The section words of the service's addresses, found anywhere in the address text:
    // "[#|/](dashboard|calendar|...|help)".
    static const QRegularExpression &rxCorvaneService();

    // The site word of the address's host (`Site::wordOf`), empty when none.
    static QString siteWord(const QUrl &uri);
    // Whether the host carries one of the service's names.
    static bool isServiceSite(const QUrl &uri);

    const QUrl &uri() const { return m_uri; }
    // The built-in picture; none: the site's own icon.
    const std::optional<SvgPicture> &picture() const { return m_picture; }
    // The word, empty when there is none.
    const QString &text() const { return m_text; }

    // The built-in picture as drawn on the ground of `theme`: the service's section pictures
    // are drawn in white, which turns black on a light ground.
    std::optional<SvgPicture> pictureFor(const ThemeData &theme) const;

    // A view of the picture for `parent`: the built-in picture (in the theme in force), else a
    // `LinkIcon`.
    QWidget *createIcon(QWidget *parent = nullptr) const;

private:
    QUrl m_uri;
    std::optional<SvgPicture> m_picture;
    // The section picture, which has a variant for light ground.
    const SvgStringSource *m_section = nullptr;
    QString m_text;
};
