/*
 * Works out the grid's column count and its icon, label and cell sizes from the width and the
 * measured labels. safe is the cached way in: it runs compute with measureLabels once per key and
 * hands out the stored result. compute itself keeps nothing and takes its measuring function from
 * the caller.
 */
#include "pages/parts/service_sheet_calc.h"

#include "framework/log.h"
#include "framework/text_style.h"
#include "utils/corvane/services/services.h"

#include <QHash>
#include <QString>

#include <cmath>
#include <memory>

namespace {

QHash<QString, std::shared_ptr<const ServiceSheetCalc>> &serviceSheetCache()
{
    static QHash<QString, std::shared_ptr<const ServiceSheetCalc>> cache;
    return cache;
}

QString serviceSheetKey(const QSizeF &size, double textScale)
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(size.width(), 0, 'g', 17)
        .arg(size.height(), 0, 'g', 17)
        .arg(textScale, 0, 'g', 17)
        .arg(ServiceSheetCalc::minIconSize)
        .arg(ServiceSheetCalc::labelFontSize);
}

} // namespace

const ServiceSheetCalc &ServiceSheetCalc::safe(const QSizeF &size, double textScale)
{
    if (!(size.width() > 0))
        return empty();
    const QString key = serviceSheetKey(size, textScale);
    auto &cache = serviceSheetCache();
    if (const auto found = cache.constFind(key); found != cache.cend())
        return **found;
    auto calc = std::make_shared<const ServiceSheetCalc>(compute(size, textScale, measureLabels));
    cache.insert(key, calc);
    // The reference stays valid when the hash grows, because the hash holds only a shared_ptr to
    // the geometry and no entry is removed here.
    return *calc;
}

ServiceSheetCalc ServiceSheetCalc::compute(const QSizeF &size, double textScale,
                                           const Measure &measure)
{
    const double width = size.width();
    if (!(width > 0))
        return empty();
    QSizeF labels = measure(labelFontSize, textScale);

    ServiceSheetCalc calc;
    // With labels 60 wide, a width of 500 gives int(500 / 72) = 6 columns, made odd below as 5. A
    // width of 300 gives 4, raised to 5; its cells of 60 are under smallCell, so the icon starts
    // at 48.
    calc.columns = int(width / (std::max(minIconSize, labels.width()) + iconGap));
    calc.iconSize = minIconSize;
    if (calc.columns <= 4) {
        calc.columns = 5;
        if (width / 5 < smallCell)
            calc.iconSize = width / 5 - iconGap;
    }
    if (calc.columns % 2 == 0)
        calc.columns -= 1;

    const double cellWidth = width / calc.columns;
    const double room = cellWidth - 2;
    calc.fontSize = labelFontSize;
    if (labels.width() > room) {
        // Whole points from the size that would fit by proportion, then down until the widest
        // label fits or the floor of one point is reached.
        double fontSize = std::floor(cellWidth * labelFontSize / labels.width());
        fontSize = std::max(minFontSize, fontSize);
        labels = measure(fontSize, textScale);
        // The proportional size is only an estimate, so the labels are measured again at each
        // step. Cells 60 wide with labels of 70 start at floor(60 * 13.6 / 70) = 11. The loop ends
        // at minFontSize even if the labels are still too wide.
        while (labels.width() > room && fontSize > minFontSize) {
            fontSize -= 1;
            labels = measure(fontSize, textScale);
        }
        calc.fontSize = fontSize;
        Log::note(QStringLiteral("Warning: Icon across font size set to ") +
                  QString::number(fontSize));
    }
    calc.iconSize = std::max(calc.iconSize, labels.width());
    calc.cellSize = QSizeF(cellWidth, calc.iconSize + 4 + labels.height());
    return calc;
}

const ServiceSheetCalc &ServiceSheetCalc::empty()
{
    static const ServiceSheetCalc none;
    return none;
}

QSizeF ServiceSheetCalc::measureLabels(double fontSize, double textScale)
{
    TextStyle style;
    style.fontSize = fontSize;
    style.fontWeight = labelFontWeight;
    return QSizeF(Services::maxTextSize(style, textScale));
}

qsizetype ServiceSheetCalc::cacheSize()
{
    return serviceSheetCache().size();
}
