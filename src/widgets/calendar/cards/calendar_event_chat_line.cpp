/*
 * Builds the line once and refills it on each refresh. The constructor makes the parts that last,
 * the menu button and the column with the two texts, while refresh() replaces the picture, the
 * avatars and the debug text, whose content is fixed when they are made. Both refresh() and
 * resizeEvent() end in place(), which sets the geometry by hand from the constants of the class; a
 * layout is used just inside the text column.
 */
#include "widgets/calendar/cards/calendar_event_chat_line.h"

#include "utils/corvane/calendar_event.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/settings/settings.h"
#include "widgets/controllers/chat_page_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/chooser/custom_calendar_date_icon.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/people/attendees_avatars.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QVBoxLayout>

CalendarEventChatLine::CalendarEventChatLine(QSharedPointer<CalendarEvent> event,
                                             ChatPageController *controller, QWidget *parent)
    : WatchingWidget(parent), m_event(std::move(event)), m_controller(controller),
      m_texts(new QWidget(this)), m_title(new OverflowText), m_date(new OverflowText)
{
    setObjectName(QStringLiteral("eventLine"));
    // The button's handler runs later, on a tap, when the controller may be gone. It therefore
    // holds a guarded pointer and does nothing once that is null.
    QPointer<ChatPageController> menu = controller;
    m_menuButton = PillBox::icon(
        new SvgPictureView(IconsWidgets::moreVertical().svg()), pictureSide, std::nullopt,
        [menu] {
            if (menu)
                menu->setMenu(ChatPageMenu::top);
        },
        QMargins());
    m_menuButton->setParent(this);
    m_menuButton->setObjectName(QStringLiteral("eventLineMenu"));
    m_menuButton->setAccessibleName(tr("Chat menu"));
    auto *column = new QVBoxLayout(m_texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the one after the texts share the spare height, which keeps the two lines
    // centred beside the picture.
    column->addStretch(1);
    for (OverflowText *text : {m_title, m_date}) {
        text->setSoftWrap(false);
        text->setOverflow(TextOverflow::fade);
        column->addWidget(text);
    }
    column->addStretch(1);
    m_title->setObjectName(QStringLiteral("eventLineTitle"));
    m_date->setObjectName(QStringLiteral("eventLineDate"));
}

QString CalendarEventChatLine::dateLine(const CalendarEvent &event, const QDateTime &now)
{
    const QDateTime start = event.startTime();
    return DateTimeEx::shortDate(start, now) + QLatin1Char(' ') +
           (event.allDay() ? QStringLiteral("All Day") : DateTimeEx::shortTime(start));
}

QSize CalendarEventChatLine::sizeHint() const
{
    // The texts' widths are left out, as the texts fade when short of room, so the hint is 86 +
    // 110 = 196 wide. Texts of 24 and 20 give a height of 44 + 12 = 56; texts of 30 together give
    // 40 + 12 = 52, the picture being taller.
    const int texts = m_title->sizeHint().height() + m_date->sizeHint().height();
    return QSize(textLeft + textRight, std::max(pictureSide, texts) + 2 * textGap);
}

void CalendarEventChatLine::refresh()
{
    watcher().watch(m_event.data());
    Settings *settings = Provider::of<Settings>(this);
    const ThemeData &theme = CorvaneTheme::of(this);

    // The old view is retired before its pointer is overwritten, or it would stay behind the new
    // one as a child of this line.
    RetiredViews::retire(m_picture);
    m_picture = new CustomCalendarDateIcon(pictureSide, pictureSide, m_event->startTime(), this);
    m_picture->show();
    RetiredViews::retire(m_avatars);
    m_avatars = new AttendeesAvatars(m_event->priorityActorList(), pictureSide, avatarStep,
                                     std::nullopt, this);
    m_avatars->setObjectName(QStringLiteral("eventLineAvatars"));
    m_avatars->show();

    const TextStyle text = TextStyle().withColor(theme.color(ColorRole::chatTitle));
    m_title->setText(m_event->summary());
    m_title->setTextStyle(text.withSize(titleSize));
    m_date->setText(dateLine(*m_event, ViewClock::now()));
    m_date->setTextStyle(text.withSize(dateSize));
    setAccessibleName(m_event->summary());

    RetiredViews::retire(m_debug);
    // Null unless made again below, so place() skips the debug text when the setting is off or
    // there is no channel.
    m_debug = nullptr;
    const QSharedPointer<ChatChannel> channel =
        m_controller ? m_controller->channel() : QSharedPointer<ChatChannel>();
    if (settings && settings->showDebugStuff() && channel) {
        const LinkId &link = channel->linkId();
        auto *debug = new StyledText(
            QString::number(LinkTypes::value(link.channelType)) + QLatin1Char(',') +
                QString::number(link.id),
            TextStyle().withColor(theme.color(ColorRole::chatBubbleDebugText)).withSize(debugSize),
            this);
        debug->setObjectName(QStringLiteral("eventLineDebug"));
        debug->show();
        m_debug = debug;
    }
    // The views made above have no geometry yet, and a refresh need not change the line's size, so
    // no resize can be counted on to place them.
    place();
    updateGeometry();
}

void CalendarEventChatLine::resizeEvent(QResizeEvent *)
{
    place();
}

void CalendarEventChatLine::place()
{
    const int middle = height() / 2;
    if (m_picture)
        m_picture->setGeometry(pictureLeft, middle - pictureSide / 2, pictureSide, pictureSide);
    m_menuButton->setGeometry(width() - pictureSide, middle - pictureSide / 2, pictureSide,
                              pictureSide);
    if (m_avatars) {
        // The avatars take what they need, right-aligned before the menu button.
        const int wanted = m_avatars->sizeHint().width();
        // At a width of 300 the room is 300 - 40 - 86 = 174. Avatars wanting 72 start at 188;
        // those wanting 200 are cut to 174 and start at 86.
        const int room = std::max(0, width() - avatarsRight - textLeft);
        const int avatarsWidth = std::min(wanted, room);
        m_avatars->setGeometry(width() - avatarsRight - avatarsWidth, middle - pictureSide / 2,
                               avatarsWidth, pictureSide);
    }
    m_texts->setGeometry(textLeft, textGap, std::max(0, width() - textLeft - textRight),
                         std::max(0, height() - 2 * textGap));
    if (m_debug) {
        const QSize size = m_debug->sizeHint();
        m_debug->setGeometry(width() - debugRight - size.width(), height() - size.height(),
                             size.width(), size.height());
    }
    // The debug text ends 5 from the right edge and so reaches into the button's 40. Being made
    // later it would lie on top and take the button's taps there.
    m_menuButton->raise();
}
