#include "widgets/general/chat/chat_message_display.h"

#include "framework/detached.h"
#include "framework/navigator.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/color_ex.h"
#include "utils/extensions/html_text.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/chat/chat_message_header.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/easing.h"
#include "widgets/view/provider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A box with each corner round (`radius`) or square.
QPainterPath chatBubblePath(const QRectF &box, bool topRounded, bool bottomRounded, double radius)
{
    const double top = topRounded ? radius : 0;
    const double bottom = bottomRounded ? radius : 0;
    QPainterPath path;
    path.moveTo(box.left() + top, box.top());
    path.lineTo(box.right() - top, box.top());
    if (top > 0)
        path.arcTo(QRectF(box.right() - 2 * top, box.top(), 2 * top, 2 * top), 90, -90);
    path.lineTo(box.right(), box.bottom() - bottom);
    if (bottom > 0)
        path.arcTo(
            QRectF(box.right() - 2 * bottom, box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 0,
            -90);
    path.lineTo(box.left() + bottom, box.bottom());
    if (bottom > 0)
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    path.lineTo(box.left(), box.top() + top);
    if (top > 0)
        path.arcTo(QRectF(box.left(), box.top(), 2 * top, 2 * top), 180, -90);
    path.closeSubpath();
    return path;
}

QMargins chatBubbleContentMargins(const ChatMessageDisplay::Joins &joins)
{
    QMargins margins = joins.margin + ChatMessageDisplay::padding;
    if (joins.seams != ChatMessageDisplay::Seams::none)
        margins += QMargins(ChatMessageDisplay::seamInset, ChatMessageDisplay::seamInset,
                            ChatMessageDisplay::seamInset, ChatMessageDisplay::seamInset);
    return margins;
}

} // namespace

ChatMessageDisplay::ChatMessageDisplay(QSharedPointer<ChatMessage> message, bool joinsAbove,
                                       bool joinsBelow, bool showAsRead, QWidget *parent)
    : WatchingWidget(parent), m_message(std::move(message)), m_joinsAbove(joinsAbove),
      m_joinsBelow(joinsBelow), m_showAsRead(showAsRead), m_joins(joinsOf(joinsAbove, joinsBelow))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    m_read.setDuration(readAnimationMs);
    m_read.setEasingCurve(easeInOut());
    connect(&m_read, &QVariantAnimation::valueChanged, this, [this] { applyColors(); });

    m_column = new QVBoxLayout(this);
    m_column->setSpacing(0);
    m_column->setContentsMargins(chatBubbleContentMargins(m_joins));
    m_header = new ChatMessageHeader(m_message, !joinsAbove, this);
    m_column->addWidget(m_header);
    m_body = new CorvaneHtml(QString(), this);
    m_column->addWidget(m_body);
    m_failure = new StyledText(
        QString(), TextStyle().withColor(CorvaneColors::fixed(ColorRole::chatBubbleFailed)), this);
    m_failure->setWordWrap(true);
    m_failure->hide();
    m_column->addWidget(m_failure);
    m_debug = new StyledText(
        QString(), TextStyle().withColor(CorvaneColors::fixed(ColorRole::chatBubbleDebugText)),
        this);
    m_debug->setWordWrap(true);
    m_debug->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_debug->hide();
    m_column->addWidget(m_debug);

    m_readSpot = new InkWell(this);
    m_readSpot->setInkShape(InkShape::circle(readSpotSize / 2.0));
    m_readSpot->setToolTip(QStringLiteral("Mark as read or unread"));
    m_readSpot->setOnTap([this] { toggleRead(); });
    m_busy = new LineSpinner(false, std::nullopt, this);
    m_busy->setAttribute(Qt::WA_TransparentForMouseEvents);

    watcher().watch(m_message.data());
    refresh();
}

ChatMessageDisplay::~ChatMessageDisplay() = default;

QString ChatMessageDisplay::accessibleText() const
{
    const QSharedPointer<Persona> author = m_message->persona();
    const QString from =
        author ? tr("Message from %1").arg(author->displayName(true)) : tr("Message");
    return m_message->read() ? from : tr("%1, unread").arg(from);
}

ChatMessageDisplay::Joins ChatMessageDisplay::joinsOf(bool joinsAbove, bool joinsBelow)
{
    Joins joins;
    joins.margin = QMargins(12, joinsAbove ? 0 : 6, 12, joinsBelow ? 0 : 6);
    joins.topRounded = !joinsAbove;
    joins.bottomRounded = !joinsBelow;
    if (joinsAbove && joinsBelow) {
        joins.seams = Seams::both;
        joins.bottomSeamStart = bottomSeamStartJoined;
    } else if (joinsAbove) {
        joins.seams = Seams::top;
    } else if (joinsBelow) {
        joins.seams = Seams::bottom;
    }
    return joins;
}

double ChatMessageDisplay::readTarget(bool read, bool pending)
{
    if (read)
        return pending ? 0.25 : 0;
    return pending ? 0.75 : 1;
}

QColor ChatMessageDisplay::bubbleColor(const ThemeData &theme, double a)
{
    return ColorEx::lerp(theme.color(ColorRole::chatBubble),
                         theme.color(ColorRole::chatBubbleUnread), a);
}

QColor ChatMessageDisplay::textColor(const ThemeData &theme, double a)
{
    return ColorEx::lerp(theme.color(ColorRole::chatBubbleText),
                         theme.color(ColorRole::chatBubbleUnreadText), a);
}

QString ChatMessageDisplay::htmlOf(const QString &text)
{
    // A message written on several lines shows on several lines.
    return HtmlText::withLineBreaks(text);
}

double ChatMessageDisplay::readValue() const
{
    return m_read.state() == QAbstractAnimation::Running ? m_read.currentValue().toDouble()
                                                         : m_read.endValue().toDouble();
}

double ChatMessageDisplay::shownA() const
{
    return m_showAsRead ? 0 : readValue();
}

QColor ChatMessageDisplay::currentBubbleColor() const
{
    return bubbleColor(CorvaneTheme::of(this), shownA());
}

QColor ChatMessageDisplay::currentTextColor() const
{
    return textColor(CorvaneTheme::of(this), shownA());
}

void ChatMessageDisplay::refresh()
{
    // The read state is part of the name.
    notifyAccessibleNameChanged(this);
    const ChatMessage &message = *m_message;
    const double target = readTarget(message.read(), m_pendingRead);
    if (!m_started) {
        // The first build shows the target at once.
        m_started = true;
        m_read.setStartValue(target);
        m_read.setEndValue(target);
    } else if (m_read.endValue().toDouble() != target) {
        const double now = readValue();
        m_read.stop();
        m_read.setStartValue(now);
        m_read.setEndValue(target);
        m_read.start();
    }

    const auto *settings = Provider::of<Settings>(this);
    const bool debug = settings && settings->showDebugStuff();
    m_debug->setVisible(debug);
    if (debug) {
        QStringList lines;
        const auto add = [&lines](const char *name, const QString &value) {
            if (!value.isEmpty())
                lines << QString::fromLatin1(name) + value;
        };
        add("peopleTags: ", message.peopleTags());
        add("publicTags: ", message.publicTags());
        add("privateTags: ", message.privateTags());
        add("systemTags: ", message.systemTags());
        lines << QStringLiteral("id: %1").arg(message.msgId());
        m_debug->setText(lines.join(QLatin1Char('\n')));
    }

    m_failure->setVisible(message.failed());
    if (message.failed())
        m_failure->setText(*message.error());

    m_busy->setBusy(message.isSaving());
    m_busy->setColor(CorvaneTheme::of(this).color(ColorRole::chatBubbleBusy));

    m_body->setContent(htmlOf(message.text()));
    applyColors();
    placeOverlays();
}

void ChatMessageDisplay::applyColors()
{
    // Only the colour changes: the text keeps its layout through the read animation.
    const QColor text = currentTextColor();
    m_body->setTextColor(text);
    m_header->setColors(currentBubbleColor(), text);
    update();
}

void ChatMessageDisplay::toggleRead()
{
    if (m_pendingRead)
        return;
    m_pendingRead = true;
    detached(runRead(!m_message->read()), QStringLiteral("Marking a chat message read"));
    refresh();
}

QCoro::Task<> ChatMessageDisplay::runRead(bool wanted)
{
    const auto alive = m_lifeline.guard();
    const QSharedPointer<ChatMessage> message = m_message;
    try {
        co_await message->setRead(wanted);
    } catch (const std::exception &) {
        // The message puts its flag back itself; the colours follow it.
    }
    if (!alive)
        co_return;
    m_pendingRead = false;
    refresh();
}

QRectF ChatMessageDisplay::boxRect() const
{
    return QRectF(rect()).marginsRemoved(m_joins.margin.toMarginsF());
}

int ChatMessageDisplay::heightForWidth(int width) const
{
    m_askedWidth = width;
    return m_column->totalHeightForWidth(width);
}

QSize ChatMessageDisplay::sizeHint() const
{
    // The width last asked about (a list asks at the width it gives), so the hint lays no text
    // out at a width the bubble never gets; before any, 320.
    const int width =
        m_askedWidth > 0 ? m_askedWidth : std::max(320, m_column->totalMinimumSize().width());
    return QSize(width, heightForWidth(width));
}

void ChatMessageDisplay::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    placeOverlays();
}

void ChatMessageDisplay::placeOverlays()
{
    const int bottom = height() - m_joins.margin.bottom();
    m_readSpot->setGeometry(width() - m_joins.margin.right() - readSpotSize, bottom - readSpotSize,
                            readSpotSize, readSpotSize);
    m_readSpot->raise();
    const QSize dots = m_busy->sizeHint();
    m_busy->setGeometry(width() - 30 - dots.width(), height() - 12 - dots.height(), dots.width(),
                        dots.height());
    m_busy->raise();
}

void ChatMessageDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    const QPainterPath shape =
        chatBubblePath(box, m_joins.topRounded, m_joins.bottomRounded, cornerRadius);
    painter.fillPath(shape, currentBubbleColor());

    if (m_joins.seams != Seams::none) {
        const double width = seamWidth(readValue());
        QPen pen(CorvaneTheme::of(this).color(ColorRole::chatBubbleSeam), width);
        pen.setCapStyle(Qt::FlatCap);
        // Dash and gap lengths are counted in pen widths.
        pen.setDashPattern({seamDash / width, seamDash / width});
        painter.setPen(pen);
        painter.save();
        painter.translate(box.topLeft());
        // Each line lies just inside its edge, so the neighbouring bubble does not cover it.
        const double half = width / 2;
        if (m_joins.seams == Seams::top || m_joins.seams == Seams::both)
            painter.drawLine(QPointF(0, half), QPointF(box.width(), half));
        if (m_joins.seams == Seams::bottom || m_joins.seams == Seams::both)
            painter.drawLine(QPointF(m_joins.bottomSeamStart, box.height() - half),
                             QPointF(box.width(), box.height() - half));
        painter.restore();
    }

    if (m_message->failed()) {
        // A post the service refused must not pass for a sent message.
        const double line = 1.5;
        painter.setPen(QPen(CorvaneTheme::of(this).color(ColorRole::chatBubbleFailed), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chatBubblePath(box.adjusted(line / 2, line / 2, -line / 2, -line / 2),
                                        m_joins.topRounded, m_joins.bottomRounded,
                                        cornerRadius - line / 2));
    }
}

void ChatMessageDisplay::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    const QSharedPointer<ChatChannel> channel = m_message->channel();
    const auto navigator = Navigator::instance();
    if (channel && navigator)
        navigator->navigate(channel->channelRoute());
}
