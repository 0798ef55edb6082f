/*
 * Builds the title block of a channel anew at every `refresh`. `build` drops the old body, resets
 * what was noted about it and lets `variant` choose one of the makers. The makers share helpers:
 * `makeProjectBox` for the box on top, `titleText` for the name and `makeTitleRow` for the row
 * that takes the tap. Along the way these note the views and the text that the accessors report,
 * so those hold for the latest build only. Sizes in the rows derive from the standard text height,
 * called `h`.
 */
#include "pages/parts/channel_header.h"

#include "framework/navigator.h"
#include "pages/parts/channel_title_row.h"
#include "utils/corvane/calendar_event.h"
#include "utils/corvane/persona.h"
#include "utils/corvane/project.h"
#include "utils/corvane/project_filter.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/theme_data_ex.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/chooser/custom_calendar_date_icon.h"
#include "widgets/general/people/avatar_with_name.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/std_text_height.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/icons_services.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// A null icon gives an empty picture of the same size, so what stands to its right keeps its
// place.
SvgPictureView *channelHeaderIcon(SvgStringSource *icon, double size)
{
    auto *view = new SvgPictureView(icon ? icon->svg() : SvgPicture());
    view->setFixedSize(int(std::round(size)), int(std::round(size)));
    return view;
}

// The chat and private-chat icons are drawn white for the services overlay's blue; on a light
// bar the header gives them that ground back, as a small tile, so they keep their contrast.
QWidget *overlayIcon(SvgStringSource *icon, double size, const ThemeData &theme)
{
    // For an icon 36 across the tile gets a corner radius of 7.92 and an inset of 3.6; a dark
    // theme gets no tile.
    SvgPictureView *view = channelHeaderIcon(icon, size);
    if (!ThemeDataEx::isDark(theme))
        view->setGround(SvgPictureView::Ground{theme.color(ColorRole::servicesOverlay),
                                               size * ChannelHeader::iconGroundRadius,
                                               size * ChannelHeader::iconGroundInset});
    return view;
}

QString channelHeaderName(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

} // namespace

ChannelHeader::ChannelHeader(Channel channel, bool linked, QWidget *parent)
    : WatchingWidget(parent), m_channel(std::move(channel)), m_linked(linked),
      m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Fixed in height, so the header takes its size hint and no spare room of the page.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

ChannelHeader::Variant ChannelHeader::variantOf(LinkType type)
{
    switch (type) {
    case LinkType::task:
    case LinkType::project:
        return Variant::standard;
    case LinkType::persona:
        return Variant::persona;
    case LinkType::planner:
        return Variant::planner;
    // A kind without a case of its own still gets a header, the plain label.
    default:
        return Variant::label;
    }
}

void ChannelHeader::refresh()
{
    // The header reads its channel afresh at every build and observes nothing of it, so an
    // event that has loaded meanwhile shows from this build on.
    build();
}

void ChannelHeader::build()
{
    RetiredViews::retire(m_body);
    // Cleared before the new body is made, because not every maker sets them all: a label has
    // neither row nor box, a private chat no box. Otherwise the accessors would go on handing out
    // views of the retired body.
    m_body = nullptr;
    m_titleRow = nullptr;
    m_projectBox = nullptr;
    m_showsEvent = false;
    m_titleText.clear();
    switch (variant()) {
    case Variant::standard:
        m_body = makeStandard();
        break;
    case Variant::persona:
        m_body = makePersona();
        break;
    case Variant::planner:
        m_body = makePlanner();
        break;
    case Variant::label: {
        m_titleText = LinkTypes::label(m_channel.linkType);
        m_body = new StyledText(m_titleText);
        break;
    }
    }
    m_layout->addWidget(m_body);
    m_body->show();
    // Built anew after the page below it: Tab still takes it where the header stands.
    TabOrder::follow(this, {m_body});
}

void ChannelHeader::openChannel()
{
    // Checked here as well as in `makeTitleRow`, since this method is public and can be called
    // without a tap.
    if (!m_linked)
        return;
    if (const auto navigator = Navigator::instance())
        navigator->navigate(m_channel.route);
}

QWidget *ChannelHeader::makeProjectBox(const QString &unnamedText)
{
    Project::Ptr project;
    // Without a project id the box is made with a null project, and a tap passes that null on to
    // the filter.
    if (!m_channel.projectId.isEmpty())
        project = Project::shared(Json(toStd(m_channel.projectId)));
    ProjectBox::Options options;
    options.color = Qt::transparent;
    options.minWidth = 0;
    options.fontSize = titleFontSize;
    options.unnamedText = unnamedText;
    // Guarded because the tap sets the filter first: should the header go away in response, the
    // roll-up step is skipped instead of reaching a deleted view.
    QPointer<ChannelHeader> header(this);
    options.onTap = [header, project] {
        ProjectFilter::instance().setProject(project);
        // Where the page has the roll-up bars, they open so that the filter shows.
        if (header)
            if (RollupController *rollup = RollupController::of(header, false))
                rollup->down(true);
    };
    auto *box = new ProjectBox(project, options);
    m_projectBox = box;
    return box;
}

QWidget *ChannelHeader::titleText(const QString &text)
{
    // Noted here so that the accessor of the same name, the one without an argument, reports the
    // text as shown.
    m_titleText = text;
    TextStyle style = TextStyle().withSize(titleFontSize);
    if (m_linked)
        style = style.withColor(CorvaneColors::fixed(ColorRole::brandBlue));
    auto *label = new OverflowText(text, style);
    // Kept to a single line that fades out at its end, because the row around it has a fixed
    // height.
    label->setSoftWrap(false);
    label->setOverflow(TextOverflow::fade);
    return label;
}

QWidget *ChannelHeader::makeTitleRow(QWidget *content)
{
    // Left empty when unlinked, which gives the row no tap at all.
    InkWell::Action tap;
    if (m_linked)
        tap = [this] { openChannel(); };
    auto *row = new ChannelTitleRow(content, tap);
    m_titleRow = row;
    return row;
}

QWidget *ChannelHeader::makeStandard()
{
    const double h = stdTextHeight(this);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeProjectBox(QStringLiteral("unknown")), 0, Qt::AlignLeft);

    auto *content = new QWidget;
    content->setFixedHeight(int(std::round(h)));
    auto *row = new QHBoxLayout(content);
    // With h = 48 the margin of 6, the icon of 36 and a gap of 6 put the name at 48. The gap comes
    // to 6 whatever `h` is, since the icon grows along with it.
    row->setContentsMargins(6, 0, 12, 0);
    row->setSpacing(0);
    row->addWidget(overlayIcon(IconResolver::resolve(LinkTypes::chatIcon(m_channel.linkType)),
                               h - 12, CorvaneTheme::of(this)),
                   0, Qt::AlignVCenter);
    // The name starts `h` from the left.
    row->addSpacing(int(std::round(h - 6 - (h - 12))));
    // The stretch of 1 gives the name all the width left over, so it fades only when the row is
    // really full.
    row->addWidget(titleText(channelHeaderName(m_channel.name)), 1, Qt::AlignVCenter);
    layout->addWidget(makeTitleRow(content));
    return column;
}

QWidget *ChannelHeader::makePersona()
{
    const double h = stdTextHeight(this);
    auto *content = new QWidget;
    content->setFixedHeight(int(std::round(h)));
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(6, 0, 12, 0);
    row->setSpacing(0);
    row->addWidget(overlayIcon(&IconsServices::private_(), h - 12, CorvaneTheme::of(this)), 0,
                   Qt::AlignVCenter);
    // The words start a little further right than a standard header's name: with h = 48, at 6 + 36
    // + 12 = 54.
    row->addSpacing(12);
    auto *with =
        new StyledText(QStringLiteral("Private chat with"),
                       m_linked ? TextStyle()
                                      .withSize(titleFontSize)
                                      .withColor(CorvaneColors::fixed(ColorRole::brandBlue))
                                : TextStyle().withSize(titleFontSize));
    // Only the leading words are noted; the person's name is not part of the reported title.
    m_titleText = with->text();
    row->addWidget(with, 0, Qt::AlignVCenter);
    // A missing id and an empty one are treated alike: the words then stand without a person.
    if (m_channel.otherPersonaId && !m_channel.otherPersonaId->isEmpty()) {
        row->addSpacing(6);
        AvatarWithName::Options options;
        options.avatarSize = 24;
        options.gap = 5;
        options.possessive = false;
        options.style = TextStyle().withSize(titleFontSize);
        if (m_linked)
            options.style = options.style.withColor(CorvaneColors::fixed(ColorRole::brandBlue));
        auto *person =
            new AvatarWithName(Persona::shared(Json(toStd(*m_channel.otherPersonaId))), options);
        // The person has no tap of its own here: the row's tap goes through.
        person->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(person, 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, so that icon, words and person stay together on the left.
    row->addStretch(1);
    return makeTitleRow(content);
}

QWidget *ChannelHeader::makePlanner()
{
    const double h = stdTextHeight(this);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeProjectBox(QStringLiteral("Undisclosed")), 0, Qt::AlignLeft);

    QSharedPointer<CalendarEvent> event;
    // Calling an empty function would throw, so a channel without one is handled like an event
    // that has not loaded.
    if (m_channel.event)
        event = m_channel.event();
    auto *content = new QWidget;
    content->setFixedHeight(int(std::round(h)));
    auto *row = new QHBoxLayout(content);
    row->setSpacing(0);
    // Decides between two layouts with different left margins, which is why each branch sets its
    // own.
    if (event && event->isReady()) {
        // Set in this branch alone; `build` has put it back to false beforehand.
        m_showsEvent = true;
        // The event's start day as a calendar sheet, (h - 10) square, 6 from the left and 5
        // from the top; the summary from `h` on.
        row->setContentsMargins(6, 0, 12, 0);
        const QDateTime start =
            event->startTime().isValid() ? event->startTime() : DateTimeEx::invalidDate();
        auto *sheetBox = new QWidget;
        auto *sheetLayout = new QVBoxLayout(sheetBox);
        // The 5 above and below leave h - 10 of the row's height, exactly the side of the sheet.
        sheetLayout->setContentsMargins(0, 5, 0, 5);
        auto *sheet = new CustomCalendarDateIcon(h - 10, h - 10, start);
        sheet->setFixedSize(int(std::round(h - 10)), int(std::round(h - 10)));
        sheetLayout->addWidget(sheet);
        row->addWidget(sheetBox);
        // With h = 48 the margin of 6, the sheet of 38 and this gap of 4 put the summary at 48.
        row->addSpacing(int(std::round(h - 6 - (h - 10))));
        row->addWidget(titleText(event->summary()), 1, Qt::AlignVCenter);
    } else {
        // Not loaded yet: the calendar section's icon, h square, 11 from the left, and the
        // channel's name from h + 18 on.
        row->setContentsMargins(11, 0, 12, 0);
        row->addWidget(channelHeaderIcon(&IconsServices::calendar(), h), 0, Qt::AlignVCenter);
        // Comes to 7 for any `h`: with h = 48, 11 + 48 + 7 = 66, which is h + 18.
        row->addSpacing(int(std::round(h + 18 - 11 - h)));
        row->addWidget(titleText(channelHeaderName(m_channel.name)), 1, Qt::AlignVCenter);
    }
    layout->addWidget(makeTitleRow(content));
    return column;
}
