/*
 * Rebuilds a fixed-size row of up to two icons on each refresh. It looks up the event and the
 * settings above the widget, retires the old icons, makes the new ones, and derives the bar's size
 * from how many it made and the tallest of them. The Tab order comes last, as it needs the
 * finished icons.
 */
#include "widgets/calendar/cards/event_icon_bar.h"

#include "framework/detached.h"
#include "utils/corvane/calendar_event.h"
#include "utils/settings/settings.h"
#include "widgets/calendar/cards/privacy_icon.h"
#include "widgets/general/links/link.h"
#include "widgets/general/links/location_icon.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QHBoxLayout>
#include <QPointer>

EventIconBar::EventIconBar(std::function<void()> onPrivacyTap, QWidget *parent)
    : WatchingWidget(parent), m_onPrivacyTap(std::move(onPrivacyTap)), m_row(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("eventIconBar"));
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    // Takes no room until a refresh has counted the icons.
    setFixedSize(0, 0);
}

void EventIconBar::refresh()
{
    CalendarEvent *event = Provider::of<CalendarEvent>(this);
    Settings *settings = Provider::of<Settings>(this);
    // A tap on the privacy icon changes the event, which builds the bar anew.
    RetiredViews::retire(m_location);
    RetiredViews::retire(m_privacy);
    // Cleared at once, so the accessors and the Tab loop below don't meet a retired icon when no
    // new one replaces it.
    m_location = nullptr;
    m_privacy = nullptr;
    m_count = 0;
    int height = 0;
    if (event) {
        // A location of blanks alone trims to empty and gets no slot.
        const QString place = event->location().trimmed();
        if (!place.isEmpty()) {
            QPointer<EventIconBar> self(this);
            m_location = LocationIcon::icon(place, [self](const QUrl &url) {
                if (self)
                    detached(Link::goto_(self, url), QStringLiteral("Opening a location"));
            });
            m_location->setAccessibleName(tr("Location: %1").arg(place));
            m_location->setFixedSize(locationSide, locationSide);
            // Centred in its slot, as the privacy pill fills its own.
            m_row->addWidget(m_location, 0, Qt::AlignCenter);
            ++m_count;
            height = std::max(height, locationSide);
        }
        if (settings && settings->showIconBar()) {
            // The callback is copied, not moved: the next refresh hands it to another icon.
            m_privacy = new PrivacyIcon(*event, slotWidth, m_onPrivacyTap);
            m_row->addWidget(m_privacy);
            ++m_count;
            height = std::max(height, slotWidth);
        }
    }
    // Both icons give 84 by 42, the location alone 42 by 36, none 0 by 0.
    setFixedSize(slotWidth * m_count, height);
    // Made anew after their neighbours: Tab takes them where they stand.
    QList<QWidget *> made;
    for (QWidget *icon : {static_cast<QWidget *>(m_location), static_cast<QWidget *>(m_privacy)}) {
        if (icon)
            made << icon;
    }
    TabOrder::follow(this, made);
}
