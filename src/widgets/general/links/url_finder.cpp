/*
 * Recognises web addresses in plain text and makes openable ones of them: a hit of `rxFindUrls`
 * can go through `withScheme`, while `mapSearchUrl` turns a place's name into a map search.
 */
#include "widgets/general/links/url_finder.h"

namespace UrlFinder {

const QRegularExpression &rxFindUrls()
{
    static const QRegularExpression rx(QStringLiteral("\\b(?:(?:ftp|https?):\\/\\/|www\\.)?"
                                                      "[A-Za-z0-9\\-\\x{00A1}-\\x{FFFF}]{2,}\\."
                                                      "[A-Za-z0-9\\-\\x{00A1}-\\x{FFFF}]{2,}\\S*"));
    return rx;
}

bool beginsWithScheme(const QString &found)
{
    return found.startsWith(QLatin1String("http")) || found.startsWith(QLatin1String("ftp"));
}

QString withScheme(const QString &found)
{
    // Both tests are needed: `http.example.org` begins like a scheme yet has none, so it gets one.
    if (beginsWithScheme(found) && found.contains(QLatin1String("://")))
        return found;
    return QStringLiteral("https://") + found;
}

QUrl mapSearchUrl(const QString &text)
{
    // Encoding keeps the text one value of the query: `A & B` becomes `A%20%26%20B`.
    return QUrl(QStringLiteral("https://maps.google.com/?q=") +
                    QString::fromLatin1(QUrl::toPercentEncoding(text)),
                QUrl::StrictMode);
}

} // namespace UrlFinder
