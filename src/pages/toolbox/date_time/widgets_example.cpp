/*
 * Builds the page once, in its constructor: the moment is read from the view clock before anything
 * else, and each entry of the fixed table is formatted from that one value, so the texts agree
 * with each other however long the build takes. The constructor walks list(), hands each entry to
 * lineRow() for its widgets and keeps the formatted text as well. Nothing updates the texts
 * afterwards; a later moment needs a new page, which the factory that init() registers makes at
 * each call.
 */
#include "pages/toolbox/date_time/widgets_example.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/extensions/date_time_ex.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/layout/separator.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/view_clock.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace toolbox::date_time {

namespace {

// One measure for the page's edges, the margins round the button and the gap between a line's two
// texts.
constexpr int inset = 8;

QWidget *lineRow(const Line &line, const QString &formatted)
{
    auto *row = new QWidget;
    // Seven texts stand in the table twice ("d", "E", "M", "y", "H", "m" and "s"), so this name
    // does not single out one row: a search for "y" can meet the YEAR row or the "year" one.
    row->setObjectName(line.pattern);
    auto *grid = new QGridLayout(row);
    grid->setContentsMargins(0, 4, 0, 4);
    grid->setHorizontalSpacing(inset);
    grid->setVerticalSpacing(2);
    auto *pattern = new StyledText(line.pattern);
    auto *value = new StyledText(formatted);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *name = new StyledText(line.name);
    name->setRole(TextRole::bodySmall);
    grid->addWidget(pattern, 0, 0);
    grid->addWidget(value, 0, 1);
    // Spans both columns, so a long name such as YEAR_ABBR_MONTH_WEEKDAY_DAY does not have to fit
    // in half the width.
    grid->addWidget(name, 1, 0, 1, 2);
    // The two halves of the line are equally wide, whatever their texts.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return row;
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("DateTime"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new WidgetsExample(context); }};
    });
}

const QList<Line> &WidgetsExample::list()
{
    // A function-local static is filled at the first call, and the reference returned stays valid
    // until the program ends, so callers need no copy.
    static const QList<Line> lines = [] {
        const char *const pairs[][2] = {
            // The named skeletons under their standard names.
            {"d", "DAY"},
            {"E", "ABBR_WEEKDAY"},
            {"EEEE", "WEEKDAY"},
            {"LLL", "ABBR_STANDALONE_MONTH"},
            {"LLLL", "STANDALONE_MONTH"},
            {"M", "NUM_MONTH"},
            {"Md", "NUM_MONTH_DAY"},
            {"MEd", "NUM_MONTH_WEEKDAY_DAY"},
            {"MMM", "ABBR_MONTH"},
            {"MMMd", "ABBR_MONTH_DAY"},
            {"MMMEd", "ABBR_MONTH_WEEKDAY_DAY"},
            {"MMMM", "MONTH"},
            {"MMMMd", "MONTH_DAY"},
            {"MMMMEEEEd", "MONTH_WEEKDAY_DAY"},
            {"QQQ", "ABBR_QUARTER"},
            {"QQQQ", "QUARTER"},
            {"y", "YEAR"},
            {"yM", "YEAR_NUM_MONTH"},
            {"yMd", "YEAR_NUM_MONTH_DAY"},
            {"yMEd", "YEAR_NUM_MONTH_WEEKDAY_DAY"},
            {"yMMM", "YEAR_ABBR_MONTH"},
            {"yMMMd", "YEAR_ABBR_MONTH_DAY"},
            {"yMMMEd", "YEAR_ABBR_MONTH_WEEKDAY_DAY"},
            {"yMMMM", "YEAR_MONTH"},
            {"yMMMMd", "YEAR_MONTH_DAY"},
            {"yMMMMEEEEd", "YEAR_MONTH_WEEKDAY_DAY"},
            {"yQQQ", "YEAR_ABBR_QUARTER"},
            {"yQQQQ", "YEAR_QUARTER"},
            {"H", "HOUR24"},
            {"Hm", "HOUR24_MINUTE"},
            {"Hms", "HOUR24_MINUTE_SECOND"},
            {"j", "HOUR"},
            {"jm", "HOUR_MINUTE"},
            {"jms", "HOUR_MINUTE_SECOND"},
            {"m", "MINUTE"},
            {"ms", "MINUTE_SECOND"},
            {"s", "SECOND"},
            // The pattern letters, each with the first word of its meaning.
            {"G", "era"},
            {"y", "year"},
            {"M", "month"},
            {"L", "standalone"},
            {"d", "day"},
            {"c", "standalone"},
            {"h", "hour"},
            {"H", "hour"},
            {"m", "minute"},
            {"s", "second"},
            {"S", "fractional"},
            {"E", "day"},
            {"D", "day"},
            {"a", "am/pm"},
            {"k", "hour"},
            {"K", "hour"},
            {"Q", "quarter"},
        };
        QList<Line> made;
        for (const auto &pair : pairs)
            made.append(Line{QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1])});
        return made;
    }();
    return lines;
}

WidgetsExample::WidgetsExample(QWidget *parent) : QWidget(parent), m_dateTime(ViewClock::now())
{
    setObjectName(QStringLiteral("DateTimeExample"));
    // The formatter of each text is made once for the process (`DateTimeEx::format` keeps it).
    auto *button =
        TextButton::text(DateTimeEx::format(m_dateTime, QLatin1String(buttonPattern)), [] {});
    m_button = button;

    auto *column = new QWidget;
    auto *rows = new QVBoxLayout(column);
    rows->setContentsMargins(inset, inset, inset, inset);
    rows->setSpacing(0);
    const QList<Line> &lines = list();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A separator goes before each line but the first: 54 lines get 53.
        if (i > 0)
            rows->addWidget(new Separator);
        const QString formatted = DateTimeEx::format(m_dateTime, lines[i].pattern);
        // Appended in step with the loop, so entry i here belongs to entry i of list().
        m_formatted.append(formatted);
        rows->addWidget(lineRow(lines[i], formatted));
    }
    // Takes up spare height, so that the rows stay together at the top instead of spreading out.
    rows->addStretch(1);

    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *buttonBox = new QVBoxLayout;
    buttonBox->setContentsMargins(inset, inset, inset, inset);
    // The button has no parent yet; it gets `body` when addLayout() below puts this box into the
    // body's layout.
    buttonBox->addWidget(m_button, 0, Qt::AlignHCenter);
    layout->addLayout(buttonBox);
    // The stretch of 1 gives the list the height the button leaves, and the button stays put while
    // the list scrolls.
    layout->addWidget(SettingsPageFrame::scrolling(column), 1);

    m_frame = new SettingsPageFrame(QStringLiteral("Date Time"), body, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
}

} // namespace toolbox::date_time
