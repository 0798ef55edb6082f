#pragma once

#include "pages/toolbox/widgets/widget_example_data.h"

#include <QList>
#include <QString>

class QWidget;

// The builders of the "Widgets" gallery's sections (see `WidgetExampleData::Builder`), and the
// keys of the values they keep.
namespace toolbox::widgets::sections {

using Redraw = WidgetExampleData::Redraw;

inline const QString openedKey = QStringLiteral("_opened_");
inline const QString l1Key = QStringLiteral("l1");
inline const QString triKey = QStringLiteral("tri");
inline const QString l2Key = QStringLiteral("l2");
inline const QString switchKey = QStringLiteral("switch");
inline const QString selectedDayKey = QStringLiteral("selectedDay");
inline const QString calendarFormatKey = QStringLiteral("calendarFormat");
inline const QString outlineKey = QStringLiteral("outline");
inline const QString underlineKey = QStringLiteral("underline");

// Views side by side `gap` apart at the start of the line (centred: in its middle), and views
// one under the other `gap` apart: how the sections lay out their controls.
QWidget *sectionRow(const QList<QWidget *> &views, int gap = 16, bool centred = false);
QWidget *sectionColumn(const QList<QWidget *> &views, int gap = 0);

// The title of the busy indicators' section: "Loaders" and the module that draws them.
QString loadersTitle();

QWidget *pillbox(WidgetsExample *context, int index, SectionValues values, const Redraw &redraw);
QWidget *slideChooser(WidgetsExample *context, int index, SectionValues values,
                      const Redraw &redraw);
QWidget *avatars(WidgetsExample *context, int index, SectionValues values, const Redraw &redraw);
QWidget *dateAndTime(WidgetsExample *context, int index, SectionValues values,
                     const Redraw &redraw);
QWidget *corvaneButtons(WidgetsExample *context, int index, SectionValues values,
                        const Redraw &redraw);
QWidget *buttons(WidgetsExample *context, int index, SectionValues values, const Redraw &redraw);
QWidget *loaders(WidgetsExample *context, int index, SectionValues values, const Redraw &redraw);
QWidget *switches(WidgetsExample *context, int index, SectionValues values, const Redraw &redraw);
QWidget *nonInteractiveSwitches(WidgetsExample *context, int index, SectionValues values,
                                const Redraw &redraw);
QWidget *textFields(WidgetsExample *context, int index, SectionValues values, const Redraw &redraw);

} // namespace toolbox::widgets::sections
