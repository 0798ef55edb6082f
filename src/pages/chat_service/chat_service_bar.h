#pragma once

#include "utils/corvane/chat/chat_service_mode.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

#include "pages/chat_service/chat_service_controller.h"
#include "utils/corvane/chat/chat_service_mode_info.h"
class FadingCircle;
class PillBox;
class StyledText;
class SvgPictureView;

// The chat overview's bar among the roll-up bars: a blue pill with the mode's icon and label
// and, in brackets, the number of messages the mode lists with a quiet busy ring beside it while
// the list loads (empty brackets before the first load), then a down arrow. A tap opens the
// quick-view menu of modes.
class ChatServiceBar : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 52;
    static constexpr int barPadding = 6;
    static constexpr int pillLeft = 12;
    static constexpr int iconBoxWidth = 40;
    static constexpr int iconSize = 24;
    static constexpr double labelFontSize = 20.4;
    static constexpr int labelGap = 6;
    static constexpr int busySize = 20;
    static constexpr int busyCycleMs = 1200;

    explicit ChatServiceBar(ChatServiceController *controller, QWidget *parent = nullptr);
    ~ChatServiceBar() override;

    ChatServiceMode mode() const { return m_mode; }
    PillBox *pill() const { return m_pill; }
    StyledText *label() const { return m_label; }
    // The count, null before the first load.
    StyledText *count() const { return m_count; }
    FadingCircle *busy() const { return m_busy; }
    // The mode's icon.
    SvgPictureView *icon() const { return m_icon; }
    // The arrow after the count that says the pill opens a menu.
    SvgPictureView *arrow() const { return m_arrow; }
    // The text the pill reads, the count included ("Unread (3)"; "Unread ()" before the first
    // load).
    QString text() const;

    QSize sizeHint() const override;

protected:
    void refresh() override;

private:
    void controllerUpdate();
    void build();

    QPointer<ChatServiceController> m_controller;
    ChatServiceMode m_mode = ChatServiceMode::unknown;
    QPointer<ChatServiceModeInfo> m_info;
    QMetaObject::Connection m_busyListener;
    // The info's own notification: its list (and so its count) changed, say after a read.
    QMetaObject::Connection m_listListener;
    PillBox *m_pill = nullptr;
    QWidget *m_row = nullptr;
    SvgPictureView *m_icon = nullptr;
    SvgPictureView *m_arrow = nullptr;
    StyledText *m_label = nullptr;
    StyledText *m_count = nullptr;
    FadingCircle *m_busy = nullptr;
};
