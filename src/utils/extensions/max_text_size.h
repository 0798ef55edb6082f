#pragma once

#include "framework/text_style.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

// The largest width and the largest height of `texts`, each laid out alone on one line in
// `style` at `textScale` (0 by 0 for none). A style without a family is measured in the family
// of the theme's body text.
//
// Text layout is costly: the answer is kept for the life of the process under `key`, the font
// size, family and weight and the scale, so later calls with the same values answer it without
// measuring, whatever `texts` they pass. Callers give each set of texts its own key ("year",
// "month" ...).
QSizeF maxTextSize(const QString &key, const QStringList &texts, const TextStyle &style,
                   double textScale = 1);
