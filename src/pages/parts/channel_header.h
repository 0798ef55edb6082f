#pragma once

#include "framework/route.h"
#include "utils/corvane/link_type.h"
#include "widgets/view/watching_widget.h"

#include <QSharedPointer>
#include <QString>

#include <functional>
#include <optional>

class CalendarEvent;
class QVBoxLayout;

// The title block of a chat channel, chosen by the kind of object the channel belongs to:
// tasks and projects show the project box over a row of the kind's chat icon and the channel's
// name; private chats say with whom; calendar-event channels show the project box over the
// event's day and summary once the event has loaded; every other kind shows only the kind's
// label. When `linked` (the chat overview), the title is blue and a tap on its row opens the
// channel (or the event's page); the channel's own page shows it unlinked.
class ChannelHeader : public WatchingWidget
{
    Q_OBJECT
public:
    // What the header reads of its channel.
    struct Channel
    {
        LinkType linkType = LinkType::project;
        // The project of the channel; empty for none.
        QString projectId;
        // The other person of a private chat.
        std::optional<QString> otherPersonaId;
        // The channel's name; empty shows "Unknown".
        QString name;
        // The channel's calendar event (made and loading when new); only asked by event
        // channels.
        std::function<QSharedPointer<CalendarEvent>()> event;
        // Where a tap on the title goes: the event's page for event channels, else the chat page.
        Route route;
    };

    enum class Variant { standard, persona, planner, label };

    static constexpr double titleFontSize = 17;
    // The section icon's tile on a light bar, as fractions of the icon's size.
    static constexpr double iconGroundRadius = 0.22;
    static constexpr double iconGroundInset = 0.1;

    ChannelHeader(Channel channel, bool linked, QWidget *parent = nullptr);

    const Channel &channel() const { return m_channel; }
    bool linked() const { return m_linked; }

    // The header of a kind.
    static Variant variantOf(LinkType type);
    Variant variant() const { return variantOf(m_channel.linkType); }
    // The title row (none for the plain label).
    QWidget *titleRow() const { return m_titleRow; }
    // The project box (standard and event headers).
    QWidget *projectBox() const { return m_projectBox; }
    // The title text as shown.
    QString titleText() const { return m_titleText; }
    // Whether the event header shows the loaded event (its day and summary).
    bool showsEvent() const { return m_showsEvent; }

    // What a tap on the title row does (when linked).
    void openChannel();

protected:
    void refresh() override;

private:
    void build();
    QWidget *makeStandard();
    QWidget *makePersona();
    QWidget *makePlanner();
    QWidget *makeProjectBox(const QString &unnamedText);
    QWidget *makeTitleRow(QWidget *content);
    QWidget *titleText(const QString &text);

    Channel m_channel;
    bool m_linked;
    QVBoxLayout *m_layout;
    QWidget *m_body = nullptr;
    QWidget *m_titleRow = nullptr;
    QWidget *m_projectBox = nullptr;
    QString m_titleText;
    bool m_showsEvent = false;
    bool m_built = false;
};
