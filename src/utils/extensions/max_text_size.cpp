/*
 * Measures the room a set of single-line texts can need, and answers from a process-wide hash once
 * the same key, font values and scale have been measured.
 */
#include "utils/extensions/max_text_size.h"

#include <QFontMetricsF>
#include <QHash>

#include <algorithm>

namespace {

QHash<QString, QSizeF> &maxTextSizeCache()
{
    static QHash<QString, QSizeF> sizes;
    return sizes;
}

} // namespace

QSizeF maxTextSize(const QString &key, const QStringList &texts, const TextStyle &style,
                   double textScale)
{
    TextStyle measured = style;
    // Filled in before the hash key is built, so a style without a family and one that names the
    // default family share an entry.
    if (!measured.fontFamily)
        measured.fontFamily = TextStyle::defaultFamily();
    const QString cacheKey = QStringLiteral("%1\x1f%2\x1f%3\x1f%4\x1f%5")
                                 .arg(key)
                                 .arg(measured.fontSize.value_or(TextStyle::defaultFontSize))
                                 .arg(measured.fontFamily.value_or(QString()))
                                 .arg(measured.fontWeight.value_or(400))
                                 .arg(textScale);
    auto &cache = maxTextSizeCache();
    const auto found = cache.constFind(cacheKey);
    if (found != cache.constEnd())
        return *found;

    const QFontMetricsF metrics(measured.font(textScale));
    QSizeF size(0, 0);
    // The height is the font's, the same for each text; setting it inside the loop leaves an empty
    // list at 0 by 0.
    for (const QString &text : texts) {
        size.setWidth(std::max(size.width(), metrics.horizontalAdvance(text)));
        size.setHeight(std::max(size.height(), metrics.height()));
    }
    cache.insert(cacheKey, size);
    return size;
}
