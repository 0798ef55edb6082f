#include "widgets/corvane_style.h"

#include "widgets/corvane_theme.h"

#include <QStyleFactory>

CorvaneStyle::CorvaneStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

int CorvaneStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return CorvaneTheme::of(widget).tooltipWaitMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
