/*
 * Builds a calendar sheet picture for a date by joining fixed SVG fragments around its month and
 * day texts. The text between the outer fragments doubles as the registry key, so `sourceFor`
 * computes it once, looks it up, and only on a miss wraps it in the head and tail to make a new
 * source. The widget shows that shared source through a child view, shadowed at the requested
 * size.
 */
#include "widgets/general/chooser/custom_calendar_date_icon.h"

#include "utils/extensions/date_time_ex.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/svg/svg_source.h"
#include "widgets/svg/svg_string_source.h"

#include <QHBoxLayout>

#include <cmath>

namespace {

// The sheet is one fixed drawing with two holes for the texts: everything up to the month
// text, between the month and the day, and after the day.
const QString &sheetHead()
{
    // Ends inside an open text element, so the month's name must follow directly; `sheetMiddle`
    // closes it.
    static const QString text = QStringLiteral(
        "<svg width=\"100\" height=\"100\" viewBox=\"0 0 100 100\" fill=\"none\" "
        "xmlns=\"http://www.w3.org/2000/svg\">"
        "<g clip-path=\"url(#clip0_237_1180)\">"
        "<rect x=\"10\" y=\"15\" width=\"80\" height=\"80\" rx=\"10\" fill=\"white\"/>"
        "<path d=\"M15 26C15 23.2386 17.2386 21 20 21H80C82.7614 21 85 23.2386 85 26V56H15V26Z\" "
        "fill=\"#FF0000\"/>"
        "<text x=\"50\" y=\"47\" text-anchor=\"middle\" fill=\"white\" font-family=\"Segoe UI\" "
        "font-size=\"16\" font-weight=\"600\" letter-spacing=\"0em\">");
    return text;
}

const QString &sheetMiddle()
{
    static const QString text = QStringLiteral(
        "</text>"
        "<text x=\"50\" y=\"84\" dominant-baseline=\"middle\" text-anchor=\"middle\" "
        "fill=\"#181412\" font-family=\"Segoe UI\" font-size=\"30\" font-weight=\"600\" "
        "letter-spacing=\"0em\">");
    return text;
}

const QString &sheetTail()
{
    static const QString text = QStringLiteral(
        "</text>"
        "<circle cx=\"33\" cy=\"26\" r=\"5\" fill=\"white\"/>"
        "<circle cx=\"70\" cy=\"26\" r=\"5\" fill=\"white\"/>"
        "<rect x=\"31\" y=\"6\" width=\"4\" height=\"22\" rx=\"2\" fill=\"#AAAAAA\"/>"
        "<rect x=\"68\" y=\"6\" width=\"4\" height=\"22\" rx=\"2\" fill=\"#AAAAAA\"/>"
        "</g>"
        "<defs><clipPath id=\"clip0_237_1180\"><rect width=\"100\" height=\"100\" "
        "fill=\"white\"/></clipPath></defs>"
        "</svg>");
    return text;
}

} // namespace

// The year and the time of day take no part: 5 March of two different years gives "Mar", the
// fragment and "5" both times (with English month names), hence one shared picture.
QString CustomCalendarDateIcon::keyFor(const QDateTime &date)
{
    return DateTimeEx::format(date, QStringLiteral("MMM")) + sheetMiddle() +
           QString::number(date.date().day());
}

SvgSource &CustomCalendarDateIcon::sourceFor(const QDateTime &date)
{
    const QString key = keyFor(date);
    if (SvgSource *known = SvgSource::map().value(key))
        return *known;
    // Registered by its key when made, and kept for the life of the process.
    return *new SvgStringSource(sheetHead() + key + sheetTail(), key);
}

CustomCalendarDateIcon::CustomCalendarDateIcon(double width, double height, const QDateTime &date,
                                               QWidget *parent)
    : QWidget(parent), m_view(new SvgPictureView(sourceFor(date).shadowed(width, height), this))
{
    // Fractional sizes round up so that the widget is never smaller than the picture asked for:
    // 47.2 by 50 gives 48 by 50.
    const QSize size(int(std::ceil(width)), int(std::ceil(height)));
    setFixedSize(size);
    m_view->setFixedSize(size);
    setToolTip(DateTimeEx::fullDate(date));
}
