#pragma once

#include "widgets/general/links/site_type.h"
#include "widgets/svg/svg_picture.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <memory>

class SvgStringSource;

// A web site that links show with a picture and word of their own: a map or conference site.
// The table is filled once at start (`initSites`) and kept for the process.
//
// Finding a link's site is cheap for the many links that point elsewhere: `quickCheck` looks
// for any known site word in the host, and only a host that holds one is tested against the
// full patterns of the sites of that word.
class Site
{
public:
    using Ptr = std::shared_ptr<const Site>;

    // The service's own names, which `quickCheck` finds before the site words.
    static const QStringList &serviceWords();

    // Empties the table and registers the known sites in their fixed order.
    static void initSites();
    // Makes a site and registers it under its word (a new word drops the built quick check).
    static Ptr add(const QString &check, const QString &word, const SvgStringSource &icon,
                   SiteType type);

    // Word -> the sites registered under it, in registration order.
    static const QHash<QString, QList<Ptr>> &db();
    // The distinct site words in the order each was first registered.
    static const QStringList &words();
    // "(?:^|.)(<service words>|<site words>)(.|$)": the "." is any character, so a word counts
    // anywhere in the host, also inside a longer label. Built on first use.
    static const QRegularExpression &quickCheck();

    // The site word of a host: the first group of the first match of `quickCheck`, in lower
    // case; empty when none. The service's words count only on the service's own hosts
    // (`ServiceConfig::isServiceHost`): any other host that merely holds the name is looked at
    // for the site words alone, so it never gets the service's picture and word.
    static QString wordOf(const QString &host);

    const QString &word() const { return m_word; }
    SiteType type() const { return m_type; }
    // Matched against the whole text of an address (case-insensitive, anchored at its start).
    const QRegularExpression &check() const { return m_check; }
    const SvgPicture &icon() const { return m_icon; }
    // The word a link to the site shows.
    QString text() const { return siteTypeText(m_type); }

    bool matches(const QString &address) const;

private:
    Site(QRegularExpression check, QString word, SvgPicture icon, SiteType type);

    QRegularExpression m_check;
    QString m_word;
    SvgPicture m_icon;
    SiteType m_type;
};
