/*
 * Lists an event's raw JSON members as rows of key and value. The constructor only prepares an
 * empty layout; refresh() fills it once an event is provided above the page. Each refresh() makes
 * the rows anew from the event's data, but keeps the frame around them while the title stays the
 * same. valueText() turns each member into the text of its row.
 */
#include "pages/calendar_event/event_general_page.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/settings/settings_top_bar.h"
#include "utils/corvane/calendar_event.h"
#include "utils/extensions/json_kept_text.h"
#include "utils/extensions/string_extension.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/events/event_gone_line.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

bool isTimeKey(const std::string &key)
{
    return key == "starttime" || key == "endtime" || key == "lastmodified";
}

// A line between two rows, in the theme's divider colour.
class RowDivider : public QWidget
{
public:
    RowDivider()
    {
        setFixedHeight(1);
        setAutoFillBackground(true);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        // The theme is looked up from this widget, so a new parent can mean a new colour.
        // setPalette() raises PaletteChange again; the nested call sets an equal palette, which Qt
        // ignores, so the recursion ends.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) {
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, CorvaneTheme::of(this).color(ColorRole::divider));
            setPalette(palette);
        }
    }
};

} // namespace

EventGeneralPage::EventGeneralPage(QWidget *parent) : WatchingWidget(parent)
{
    setObjectName(QStringLiteral("EventGeneralPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QString EventGeneralPage::valueText(const std::string &key, const Json &value)
{
    // The number is milliseconds since the epoch: 1500 reads 1970-01-01 00:00:01.500 where local
    // time is UTC. A time key holding something else falls through to the branches below.
    if (isTimeKey(key) && value.is_number()) {
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(value.get<qint64>());
        return time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    // Must come before dump(), which would put the string in quotes and escape it.
    if (value.is_string())
        return fromStd(value.get<std::string>());
    // A member the client does not read came as its text: it shows as the JSON it is.
    if (JsonKeptText::textOf(value))
        return fromStd(JsonKeptText::read(value).dump());
    return fromStd(value.dump());
}

void EventGeneralPage::refresh()
{
    // Without an event, what was shown before stays.
    CalendarEvent *event = Provider::of<CalendarEvent>(this);
    if (!event)
        return;
    const QString title = StringExtension::capitalize(event->eventType());
    // m_rows sits inside the frame, so both are replaced together.
    if (!m_frame || m_frame->topBar()->title() != title) {
        RetiredViews::retire(m_frame);
        m_rows = new QWidget;
        m_frame = new SettingsPageFrame(title, SettingsPageFrame::scrolling(m_rows));
        layout()->addWidget(m_frame);
    }
    RetiredViews::retireChildren(m_rows);
    // Qt refuses a second layout on a widget, so the old one goes first; on a new m_rows this
    // deletes null, which does nothing.
    delete m_rows->layout();
    auto *column = new QVBoxLayout(m_rows);
    column->setContentsMargins(listPadding);
    column->setSpacing(0);
    // An event the service answered it does not have, or one deleted meanwhile.
    if (event->isDeleted()) {
        column->addWidget(new EventGoneLine(QStringLiteral("event")));
        column->addSpacing(listPadding.top());
    }
    const Json &data = event->data();
    bool first = true;
    for (auto it = data.begin(); it != data.end(); ++it) {
        // Dividers stand only between rows: three members get two, and empty data none.
        if (!first)
            column->addWidget(new RowDivider);
        first = false;
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("generalRow"));
        row->setMinimumHeight(rowHeight);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        const QString keyText = fromStd(it.key());
        auto *key = new OverflowText(keyText);
        key->setObjectName(QStringLiteral("generalKey"));
        key->setSoftWrap(false);
        key->setOverflow(TextOverflow::ellipsis);
        key->setFixedWidth(keyWidth);
        auto *value = new OverflowText(valueText(it.key(), it.value()));
        value->setObjectName(QStringLiteral("generalValue"));
        value->setSoftWrap(false);
        value->setOverflow(TextOverflow::ellipsis);
        // Ignored keeps a long value's size hint from widening the row; the value gets the width
        // left beside the key.
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        line->addWidget(key);
        line->addWidget(value, 1);
        column->addWidget(row);
    }
    // Takes the spare height, so a few rows stay at the top.
    column->addStretch(1);
}
