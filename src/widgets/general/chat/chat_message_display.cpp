#include "widgets/general/chat/chat_message_display.h"

#include "framework/detached.h"
#include "framework/navigator.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/chat/hold_type.h"
#include "utils/corvane/persona.h"
#include "utils/extensions/color_ex.h"
#include "utils/extensions/date_time_ex.h"
#include "utils/extensions/html_text.h"
#include "utils/settings/settings.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/openers/chat_message_dialog_opener.h"
#include "widgets/dialogs/openers/persona_dialog_opener.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/people/avatar_surface.h"
#include "widgets/general/people/persona_name.h"
#include "widgets/general/pictures/network_picture.h"
#include "widgets/svg/icon_resolver.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_string_source.h"
#include "widgets/view/easing.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/view_clock.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QToolTip>

#include <climits>
#include <cmath>
#include <limits>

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

// A picture drawn as large as it states, at most `room`, centred in `box`.
void chatBubbleIcon(QPainter &painter, const SvgPicture &picture, const QRectF &box, QSizeF room)
{
    if (picture.isNull())
        return;
    QSizeF size = picture.sizeHint();
    if (size.isEmpty() || size.width() > room.width() || size.height() > room.height())
        size = (size.isEmpty() ? room : size).scaled(room, Qt::KeepAspectRatio);
    picture.paint(painter,
                  QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                         size.width(), size.height()));
}

QString chatBubbleMoreName()
{
    return QStringLiteral("More");
}

QString chatBubbleReadSpotName()
{
    return QStringLiteral("Mark as read or unread");
}

} // namespace

ChatMessageDisplay::ChatMessageDisplay(QSharedPointer<ChatMessage> message, bool joinsAbove,
                                       bool joinsBelow, bool showAsRead, QWidget *parent)
    : WatchingWidget(parent), m_message(std::move(message)), m_joinsAbove(joinsAbove),
      m_joinsBelow(joinsBelow), m_showAsRead(showAsRead), m_body(new CorvaneHtml(QString(), this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    m_measures.joins = joinsOf(joinsAbove, joinsBelow);

    m_read.setDuration(readAnimationMs);
    m_read.setEasingCurve(easeInOut());
    connect(&m_read, &QVariantAnimation::valueChanged, this, [this] { update(); });

    connect(m_body, &CorvaneHtml::changed, this, [this] {
        m_heights.clear();
        updateGeometry();
        update();
    });

    if (!joinsAbove) {
        m_author = m_message->persona();
        m_avatar = new NetworkPicture(this);
        connect(m_avatar, &NetworkPicture::changed, this, [this] {
            placeAvatarDots();
            update();
        });
        if (m_author)
            watcher().watch(m_author.data());
    }
    m_measures.showsAuthor = bool(m_author);

    // Names and times are shown as written, never read as markup; each is laid out once.
    m_nameLine.setTextFormat(Qt::PlainText);
    m_timeLine.setTextFormat(Qt::PlainText);
    m_timeTimer.setSingleShot(true);
    // A coarse timer may fire a little early, before the boundary, and show the old text again.
    m_timeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_timeTimer, &QTimer::timeout, this, [this] {
        readTime();
        update();
    });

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

bool ChatMessageDisplay::isBusy() const
{
    return m_busy && m_busy->busy();
}

// --- Reading the message ---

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

    bool resized = false;
    const QFont font =
        CorvaneTheme::of(this).textTheme.bodyMedium().font(MediaQuery::of(this).textScaleFactor());
    if (font != m_measures.font || m_measures.lineHeight == 0) {
        m_measures.font = font;
        const QFontMetrics metrics(font);
        m_measures.lineHeight = metrics.height();
        m_measures.nameWidth = metrics.horizontalAdvance(m_name);
        resized = true;
    }
    if (m_body->restyle())
        resized = true;
    const QString html = htmlOf(message.text());
    if (html != m_body->content()) {
        m_body->setContent(html);
        resized = true;
    }

    const auto *settings = Provider::of<Settings>(this);
    QString debug;
    if (settings && settings->showDebugStuff()) {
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
        debug = lines.join(QLatin1Char('\n'));
    }
    const QString failure = message.failed() ? message.error().value_or(QString()) : QString();
    if (debug != m_measures.debugText || failure != m_measures.failureText) {
        m_measures.debugText = debug;
        m_measures.failureText = failure;
        resized = true;
    }

    if (m_author) {
        const QString name = m_author->isLoading() ? QStringLiteral(" Loading...")
                                                   : PersonaName::nameOf(*m_author, false);
        if (name != m_name || resized) {
            m_name = name;
            m_nameLine.setText(name);
            m_measures.nameWidth = QFontMetrics(m_measures.font).horizontalAdvance(name);
        }
        m_avatar->setUrl(m_author->avatarUri());
    }
    readMarks();
    readTime();
    placeAvatarDots();

    if (message.isSaving() && !m_busy) {
        // Made on first use: most bubbles never run a request.
        m_busy = new LineSpinner(false, std::nullopt, this);
        m_busy->setAttribute(Qt::WA_TransparentForMouseEvents);
        const QSize dots = m_busy->sizeHint();
        m_busy->setGeometry(width() - 30 - dots.width(), height() - 12 - dots.height(),
                            dots.width(), dots.height());
        m_busy->show();
    }
    if (m_busy) {
        m_busy->setBusy(message.isSaving());
        m_busy->setLineColor(CorvaneTheme::of(this).color(ColorRole::chatBubbleBusy));
    }

    if (resized) {
        m_heights.clear();
        updateGeometry();
    }
    update();
}

void ChatMessageDisplay::readMarks()
{
    const ChatMessage &message = *m_message;
    QList<Mark> marks;
    const ChatTracked tracked = message.tracked();
    if (tracked != ChatTracked::none) {
        const auto who = message.trackedPersona();
        marks << Mark{IconsLarge::colorQuestion().svg(),
                      tracked == ChatTracked::byMe
                          ? QStringLiteral("Your question")
                          : QStringLiteral("Question set by ") + (who ? who->name() : QString())};
    }
    const HoldType hold = message.hold();
    if (hold != HoldType::cold) {
        if (SvgStringSource *icon = IconResolver::resolve(HoldTypes::icon(hold)))
            marks << Mark{icon->svg(), HoldTypes::label(hold)};
    }
    const bool publicTags = !message.publicTags().isEmpty();
    const bool privateTags = !message.privateTags().isEmpty();
    if (publicTags && privateTags)
        marks << Mark{IconsLarge::purpleTag().svg(), QStringLiteral("Public and private tags")};
    else if (publicTags)
        marks << Mark{IconsLarge::blueTag().svg(), QStringLiteral("Public tags")};
    else if (privateTags)
        marks << Mark{IconsLarge::redTag().svg(), QStringLiteral("Private tags")};
    if (const auto source = message.sourceIcon()) {
        if (SvgStringSource *icon = IconResolver::resolve(*source))
            marks << Mark{icon->svg(), message.fromIconInfo().text};
    }
    m_marks = marks;
    m_measures.markCount = int(marks.size());
}

void ChatMessageDisplay::readTime()
{
    const QDateTime posted = m_message->postDate();
    const QDateTime now = ViewClock::now();
    m_timeText = DateTimeEx::shortRelative(posted, now);
    m_timeLine.setText(m_timeText);
    m_measures.timeWidth = QFontMetrics(m_measures.font).horizontalAdvance(m_timeText);
    // Rounded up, so that the redraw never lands before the boundary.
    const auto ms =
        std::chrono::ceil<std::chrono::milliseconds>(DateTimeEx::nextFromTime(posted, now)).count();
    m_timeTimer.start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
}

void ChatMessageDisplay::placeAvatarDots()
{
    const bool loading = m_avatar && m_avatar->state() == NetworkPicture::State::loading;
    if (!loading) {
        delete m_avatarDots;
        m_avatarDots = nullptr;
        return;
    }
    if (!m_avatarDots) {
        // While the picture loads, bouncing dots stand in for it, as on every avatar.
        m_avatarDots = new BouncingDots(CorvaneColors::fixed(ColorRole::avatarLoadingDots),
                                        avatarSize * 0.5, this);
        m_avatarDots->setCycleMs(BouncingDots::defaultCycleMs);
        m_avatarDots->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_avatarDots->show();
    }
    const int side = int(std::ceil(avatarSize * 0.5));
    const QRect avatar = avatarRect();
    m_avatarDots->setGeometry(avatar.center().x() + 1 - side / 2,
                              avatar.center().y() + 1 - side / 2, side, side);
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

// --- Where the parts lie ---

ChatBubbleLayout ChatMessageDisplay::layout() const
{
    return ChatBubbleLayout(m_measures, *m_body, size());
}

QMargins ChatMessageDisplay::contentMargins() const
{
    return layout().contentMargins();
}

QRectF ChatMessageDisplay::boxRect() const
{
    return layout().boxRect();
}

QString ChatMessageDisplay::timeTip() const
{
    const QDateTime posted = m_message->postDate();
    return DateTimeEx::fullDate(posted) + QLatin1Char(' ') + DateTimeEx::fullTime(posted);
}

int ChatMessageDisplay::headerHeight() const
{
    return layout().headerHeight();
}

QRect ChatMessageDisplay::avatarRect() const
{
    return layout().avatarRect();
}

QRect ChatMessageDisplay::nameRect() const
{
    return layout().nameRect();
}

QRect ChatMessageDisplay::timeRect() const
{
    return layout().timeRect();
}

QRect ChatMessageDisplay::markRect(int index) const
{
    return layout().markRect(index);
}

QRect ChatMessageDisplay::moreRect() const
{
    return layout().moreRect();
}

QRect ChatMessageDisplay::textRect() const
{
    return layout().textRect();
}

QRect ChatMessageDisplay::failureRect() const
{
    return layout().failureRect();
}

QRect ChatMessageDisplay::debugRect() const
{
    return layout().debugRect();
}

QRect ChatMessageDisplay::readSpotRect() const
{
    return layout().readSpotRect();
}

ChatMessageDisplay::Hit ChatMessageDisplay::hitAt(const QPoint &point) const
{
    return layout().hitAt(point);
}

int ChatMessageDisplay::heightForWidth(int width) const
{
    m_askedWidth = width;
    return m_heights.at(width, [this](int asked) {
        return ChatBubbleLayout(m_measures, *m_body, QSize(asked, 0)).height();
    });
}

QSize ChatMessageDisplay::sizeHint() const
{
    // The width last asked about (a list asks at the width it gives), so the hint lays no text
    // out at a width the bubble never gets; before any, 320.
    const int width = m_askedWidth > 0 ? m_askedWidth : std::max(320, minimumSizeHint().width());
    return QSize(width, heightForWidth(width));
}

QSize ChatMessageDisplay::minimumSizeHint() const
{
    return layout().minimumSize();
}

// --- Painting ---

void ChatMessageDisplay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeData &theme = CorvaneTheme::of(this);
    const ChatBubbleLayout places = layout();
    const Joins &joins = m_measures.joins;
    const QRectF box = places.boxRect();
    const QColor bubble = currentBubbleColor();
    const QColor text = currentTextColor();
    const QPainterPath shape =
        chatBubblePath(box, joins.topRounded, joins.bottomRounded, cornerRadius);
    painter.fillPath(shape, bubble);

    if (joins.seams != Seams::none) {
        const double width = seamWidth(readValue());
        QPen pen(theme.color(ColorRole::chatBubbleSeam), width);
        pen.setCapStyle(Qt::FlatCap);
        // Dash and gap lengths are counted in pen widths.
        pen.setDashPattern({seamDash / width, seamDash / width});
        painter.setPen(pen);
        painter.save();
        painter.translate(box.topLeft());
        // Each line lies just inside its edge, so the neighbouring bubble does not cover it.
        const double half = width / 2;
        if (joins.seams == Seams::top || joins.seams == Seams::both)
            painter.drawLine(QPointF(0, half), QPointF(box.width(), half));
        if (joins.seams == Seams::bottom || joins.seams == Seams::both)
            painter.drawLine(QPointF(joins.bottomSeamStart, box.height() - half),
                             QPointF(box.width(), box.height() - half));
        painter.restore();
    }

    if (m_message->failed()) {
        // A post the service refused must not pass for a sent message.
        const double line = 1.5;
        painter.setPen(QPen(theme.color(ColorRole::chatBubbleFailed), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chatBubblePath(box.adjusted(line / 2, line / 2, -line / 2, -line / 2),
                                        joins.topRounded, joins.bottomRounded,
                                        cornerRadius - line / 2));
    }

    if (event->rect().intersects(places.headerRect()))
        paintHeader(painter, theme, places, bubble, text);

    const QRect textBox = places.textRect();
    if (event->rect().intersects(textBox))
        m_body->paint(painter, textBox.topLeft(), textBox.width(), text, event->rect());

    painter.setFont(m_measures.font);
    if (!m_measures.failureText.isEmpty()) {
        painter.setPen(theme.color(ColorRole::chatBubbleFailed));
        painter.drawText(places.failureRect(), Qt::AlignLeft | Qt::TextWordWrap,
                         m_measures.failureText);
    }
    if (!m_measures.debugText.isEmpty()) {
        painter.setPen(theme.color(ColorRole::chatBubbleDebugText));
        painter.drawText(places.debugRect(), Qt::AlignLeft | Qt::TextWordWrap,
                         m_measures.debugText);
    }
    paintInk(painter, theme, Spot::readSpot, places.readSpotRect(), readSpotSize / 2.0);
}

void ChatMessageDisplay::paintHeader(QPainter &painter, const ThemeData &theme,
                                     const ChatBubbleLayout &places, const QColor &bubble,
                                     const QColor &text)
{
    painter.setFont(m_measures.font);
    if (m_author) {
        const QRect avatar = places.avatarRect();
        const bool online = m_author->isOn();
        const AvatarSurface::Look look{double(avatarSize), devicePixelRatioF(), 1,
                                       Avatar::onlineColor(online, this), std::nullopt};
        painter.drawPixmap(avatar.topLeft(),
                           AvatarSurface::pixmap(*m_avatar, look, theme, style()));
        paintInk(painter, theme, Spot::avatar, avatar, avatarSize / 2.0);
        const QRect name = places.nameRect();
        painter.save();
        painter.setClipRect(places.contentRect());
        painter.setPen(text);
        painter.drawStaticText(name.topLeft(), m_nameLine);
        paintInk(painter, theme, Spot::name, name, nameInkRadius);
        painter.restore();
    }

    // The strip of time and marks: a fade from the bubble's colour at nothing to the full
    // colour, then the full colour, so a long name fades out under it.
    const QRectF strip(places.stripRect());
    QLinearGradient ramp(strip.left(), 0, strip.left() + fadeWidth, 0);
    QColor clear = bubble;
    clear.setAlpha(0);
    ramp.setColorAt(0, clear);
    ramp.setColorAt(1, bubble);
    painter.fillRect(QRectF(strip.left(), strip.top(), fadeWidth, strip.height()), ramp);
    painter.fillRect(strip.adjusted(fadeWidth, 0, 0, 0), bubble);

    painter.setPen(text);
    painter.drawText(places.timeRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_timeText);
    for (int i = 0; i < m_marks.size(); ++i)
        chatBubbleIcon(painter, m_marks[i].picture, places.markRect(i), QSizeF(markSize, markSize));
    const QRect more = places.moreRect();
    chatBubbleIcon(painter, IconsWidgets::moreHorizontal().svg(), more,
                   QSizeF(moreIconRoom, moreIconRoom));
    paintInk(painter, theme, Spot::more, more, moreSize / 2.0);
}

void ChatMessageDisplay::paintInk(QPainter &painter, const ThemeData &theme, Spot spot,
                                  const QRectF &box, double radius)
{
    // The washes of a tap surface, as `InkWell` draws them: while the pointer rests on the
    // part, while it is pressed, and the ripple that spreads from the press and fades after.
    const bool hovered = m_hovered.spot == spot;
    const bool pressed = m_pressed.spot == spot;
    const bool splashing = m_splash && m_splashSpot == spot &&
                           (pressed || m_splash->state() == QAbstractAnimation::Running ||
                            m_splashFade->state() == QAbstractAnimation::Running);
    if (!hovered && !pressed && !splashing)
        return;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (hovered)
        painter.fillPath(shape, theme.color(ColorRole::hoverWash));
    if (pressed)
        painter.fillPath(shape, theme.color(ColorRole::highlightWash));
    if (splashing) {
        // The ripple grows until it covers the farthest corner of the part.
        double reach = 0;
        for (const QPointF corner :
             {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            reach = std::max(reach, std::hypot(corner.x() - m_splashCentre.x(),
                                               corner.y() - m_splashCentre.y()));
        const double progress = m_splash->state() == QAbstractAnimation::Running
                                    ? m_splash->currentValue().toDouble()
                                    : 1.0;
        const double opacity = m_splashFade->state() == QAbstractAnimation::Running
                                   ? m_splashFade->currentValue().toDouble()
                                   : 1.0;
        QColor splash = theme.color(ColorRole::splashWash);
        splash.setAlphaF(float(splash.alphaF() * opacity));
        painter.setClipPath(shape);
        painter.setBrush(splash);
        painter.drawEllipse(m_splashCentre, reach * progress, reach * progress);
    }
    painter.restore();
}

void ChatMessageDisplay::startSplash(Spot spot, QPointF centre)
{
    if (!m_splash) {
        // Made on the first press: most bubbles are never pressed.
        m_splash = new QVariantAnimation(this);
        m_splash->setStartValue(0.0);
        m_splash->setEndValue(1.0);
        m_splash->setDuration(InkWell::splashMs);
        m_splash->setEasingCurve(QEasingCurve::OutCubic);
        m_splashFade = new QVariantAnimation(this);
        m_splashFade->setStartValue(1.0);
        m_splashFade->setEndValue(0.0);
        m_splashFade->setDuration(InkWell::fadeMs);
        for (QVariantAnimation *animation : {m_splash, m_splashFade})
            connect(animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    }
    m_splashFade->stop();
    m_splashSpot = spot;
    m_splashCentre = centre;
    m_splash->start();
}

void ChatMessageDisplay::endSplash()
{
    if (m_splash)
        m_splashFade->start();
}

// --- The pointer and the keyboard ---

bool ChatMessageDisplay::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitAt(help->pos());
        QString tip;
        switch (hit.spot) {
        case Spot::time:
            tip = timeTip();
            break;
        case Spot::mark:
            tip = m_marks.value(hit.index).name;
            break;
        case Spot::more:
            tip = chatBubbleMoreName();
            break;
        case Spot::readSpot:
            tip = chatBubbleReadSpotName();
            break;
        default:
            break;
        }
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    if (event->type() == QEvent::Resize) {
        if (m_busy) {
            const QSize dots = m_busy->sizeHint();
            m_busy->setGeometry(width() - 30 - dots.width(), height() - 12 - dots.height(),
                                dots.width(), dots.height());
        }
        placeAvatarDots();
    }
    return WatchingWidget::event(event);
}

void ChatMessageDisplay::setHovered(const Hit &hit)
{
    if (hit.spot != m_hovered.spot || hit.href != m_hovered.href) {
        // Only the buttons show a wash where the pointer rests.
        const bool inked = isButton(hit.spot) || isButton(m_hovered.spot);
        m_hovered = hit;
        if (inked)
            update();
    }
    if (isButton(hit.spot) || hit.spot == Spot::link)
        setCursor(Qt::PointingHandCursor);
    else if (hit.spot == Spot::text)
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
}

void ChatMessageDisplay::press(Spot spot)
{
    switch (spot) {
    case Spot::avatar:
    case Spot::name:
        if (auto opener = PersonaDialogOpener::instance(); opener && m_author)
            opener->open(this, m_author);
        break;
    case Spot::more:
        if (auto opener = ChatMessageDialogOpener::instance())
            opener->open(this, m_message);
        break;
    case Spot::readSpot:
        toggleRead();
        break;
    default:
        break;
    }
}

void ChatMessageDisplay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        WatchingWidget::mousePressEvent(event);
        return;
    }
    const Hit hit = hitAt(event->position().toPoint());
    if (isButton(hit.spot) || hit.spot == Spot::link) {
        m_pressed = hit;
        m_pressPoint = event->position().toPoint();
        if (hit.spot != Spot::link)
            startSplash(hit.spot, event->position());
        event->accept();
        update();
        return;
    }
    if (hit.spot != Spot::text) {
        WatchingWidget::mousePressEvent(event);
        return;
    }
    // The pointer selects text from here, as in any text view.
    setFocus(Qt::MouseFocusReason);
    m_body->setTextCursor(cursorAt(event->position()));
    m_selecting = true;
    event->accept();
    update();
}

void ChatMessageDisplay::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_pressed.spot == Spot::link && (event->buttons() & Qt::LeftButton)) {
        // A drag that starts on a link selects its text rather than opening it.
        const QPoint from = m_pressPoint;
        if ((point - from).manhattanLength() >= QApplication::startDragDistance()) {
            m_body->setTextCursor(cursorAt(from));
            m_pressed = {};
            m_selecting = true;
            setFocus(Qt::MouseFocusReason);
        }
    }
    if (m_selecting && (event->buttons() & Qt::LeftButton)) {
        const QRect text = textRect();
        const QPointF inText(
            std::clamp(event->position().x() - text.left(), 0.0, double(text.width())),
            std::clamp(event->position().y() - text.top(), 0.0, double(text.height())));
        QTextCursor cursor = m_body->textCursor();
        const int position = m_body->positionAt(inText);
        if (!cursor.isNull() && position >= 0 && position != cursor.position()) {
            cursor.setPosition(position, QTextCursor::KeepAnchor);
            m_body->setTextCursor(cursor);
            update(text);
        }
        event->accept();
        return;
    }
    setHovered(hitAt(point));
    WatchingWidget::mouseMoveEvent(event);
}

void ChatMessageDisplay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        WatchingWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_selecting) {
        m_selecting = false;
        // As text views do, the selection also goes to the window system's selection.
        if (QClipboard *clipboard = QGuiApplication::clipboard();
            clipboard && clipboard->supportsSelection() && m_body->textCursor().hasSelection())
            clipboard->setText(m_body->selectedText().replace(QChar::ParagraphSeparator, '\n'),
                               QClipboard::Selection);
        event->accept();
        return;
    }
    const Hit pressed = m_pressed;
    if (pressed.spot == Spot::none) {
        WatchingWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = {};
    endSplash();
    update();
    event->accept();
    const Hit released = hitAt(event->position().toPoint());
    if (released.spot != pressed.spot)
        return;
    if (pressed.spot == Spot::link) {
        if (released.href == pressed.href)
            m_body->openLink(pressed.href);
        return;
    }
    // The press may close the bubble's page: nothing of the bubble is touched after it.
    press(pressed.spot);
}

void ChatMessageDisplay::mouseDoubleClickEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    if (hit.spot == Spot::text || hit.spot == Spot::link) {
        // A double click selects the word under it.
        const QRect text = textRect();
        QTextCursor cursor = cursorAt(event->position());
        cursor.select(QTextCursor::WordUnderCursor);
        m_body->setTextCursor(cursor);
        m_pressed = {};
        update(text);
        event->accept();
        return;
    }
    if (hit.spot != Spot::none && hit.spot != Spot::time && hit.spot != Spot::mark) {
        // A quick second tap on a button is a tap.
        mousePressEvent(event);
        return;
    }
    event->accept();
    const QSharedPointer<ChatChannel> channel = m_message->channel();
    const auto navigator = Navigator::instance();
    if (channel && navigator)
        navigator->navigate(channel->channelRoute());
}

void ChatMessageDisplay::leaveEvent(QEvent *event)
{
    setHovered({});
    WatchingWidget::leaveEvent(event);
}

QTextCursor ChatMessageDisplay::cursorAt(const QPointF &point) const
{
    QTextCursor cursor(m_body->document());
    cursor.setPosition(std::max(0, m_body->positionAt(point - textRect().topLeft())));
    return cursor;
}

void ChatMessageDisplay::selectAll()
{
    QTextCursor cursor(m_body->document());
    cursor.select(QTextCursor::Document);
    m_body->setTextCursor(cursor);
    update(textRect());
}

void ChatMessageDisplay::copySelection() const
{
    if (!m_body->textCursor().hasSelection())
        return;
    // The selection as plain text with its line breaks.
    QString text = m_body->selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    QGuiApplication::clipboard()->setText(text);
}

void ChatMessageDisplay::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    WatchingWidget::keyPressEvent(event);
}

void ChatMessageDisplay::contextMenuEvent(QContextMenuEvent *event)
{
    const Hit hit = hitAt(event->pos());
    if (hit.spot != Spot::text && hit.spot != Spot::link) {
        WatchingWidget::contextMenuEvent(event);
        return;
    }
    // The text's own menu: copy the selection or the link, select all.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy = menu->addAction(tr("&Copy"), this, [this] { copySelection(); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(m_body->textCursor().hasSelection());
    if (hit.spot == Spot::link) {
        const QString href = hit.href;
        menu->addAction(tr("Copy &Link Location"), this,
                        [href] { QGuiApplication::clipboard()->setText(href); });
    }
    menu->addSeparator();
    QAction *all = menu->addAction(tr("Select All"), this, [this] { selectAll(); });
    all->setShortcut(QKeySequence::SelectAll);
    menu->popup(event->globalPos());
    event->accept();
}

// --- Assistive technology ---

QList<ChatMessageDisplay::BubblePart> ChatMessageDisplay::bubbleParts() const
{
    const ChatBubbleLayout places = layout();
    QList<BubblePart> parts;
    const auto add = [&parts](AccessiblePart part, Spot spot = Spot::none, QString href = {}) {
        parts << BubblePart{std::move(part), spot, std::move(href)};
    };
    if (m_author) {
        const bool online = const_cast<Persona &>(*m_author).isOn();
        add({QAccessible::Button,
             m_author->displayName(true),
             online ? Avatar::tr("online") : QString(),
             places.avatarRect(),
             {},
             true},
            Spot::avatar);
        add({QAccessible::Button, m_name, {}, places.nameRect(), {}, true}, Spot::name);
    }
    add({QAccessible::StaticText, m_timeText, timeTip(), places.timeRect()});
    for (int i = 0; i < m_marks.size(); ++i)
        add({QAccessible::Graphic, m_marks[i].name, {}, places.markRect(i)});
    add({QAccessible::Button, chatBubbleMoreName(), {}, places.moreRect(), {}, true}, Spot::more);
    const QRect text = places.textRect();
    const QString plain = m_body->document()->toPlainText();
    add({QAccessible::StaticText, plain, {}, text, plain});
    // Each link of the text, where it is painted: it opens as a click on it does.
    for (const CorvaneHtml::Link &link : m_body->links()) {
        add({QAccessible::Link,
             link.text,
             link.href,
             link.box.translated(text.topLeft()).toAlignedRect(),
             {},
             true},
            Spot::link, link.href);
    }
    if (!m_measures.failureText.isEmpty())
        add({QAccessible::StaticText, m_measures.failureText, {}, places.failureRect()});
    if (!m_measures.debugText.isEmpty())
        add({QAccessible::StaticText,
             m_measures.debugText,
             {},
             places.debugRect(),
             m_measures.debugText});
    add({QAccessible::Button, chatBubbleReadSpotName(), {}, places.readSpotRect(), {}, true},
        Spot::readSpot);
    return parts;
}

QList<AccessiblePart> ChatMessageDisplay::accessibleParts() const
{
    QList<AccessiblePart> parts;
    for (const BubblePart &part : bubbleParts())
        parts << part.part;
    return parts;
}

void ChatMessageDisplay::pressAccessiblePart(int index)
{
    const QList<BubblePart> parts = bubbleParts();
    if (index < 0 || index >= parts.size())
        return;
    if (parts[index].spot == Spot::link)
        m_body->openLink(parts[index].href);
    else
        press(parts[index].spot);
}
