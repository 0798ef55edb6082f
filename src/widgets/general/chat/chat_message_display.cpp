/*
 * Shows one chat message as a bubble painted in a single widget, whose buttons are places in the
 * painting and not child widgets. refresh() copies what the message, author, theme and settings
 * say into m_measures and the read animation; layout() turns those measures into rectangles on
 * demand, for painting and accessibility alike. bubbleParts() is the shared list behind the Tab
 * stops and assistive technology, and pointer, keyboard and accessible presses of a button end in
 * press(). Marking as read runs as a coroutine that may outlive the widget.
 */
#include "widgets/general/chat/chat_message_display.h"

#include "framework/detached.h"
#include "framework/navigator.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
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
#include "widgets/general/busy/circular_busy.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/chat/chat_bubble_marks.h"
#include "widgets/general/chat/corvane_html.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/people/avatar_surface.h"
#include "widgets/general/people/persona_name.h"
#include "widgets/general/pictures/network_picture.h"
#include "widgets/view/easing.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/view_clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <climits>
#include <cmath>
#include <limits>

namespace {

QString chatBubbleMoreName()
{
    return QStringLiteral("More");
}

QString chatBubbleReadSpotName()
{
    return QStringLiteral("Mark as read or unread");
}

} // namespace

// The selection gets textRect() as a callback because the text's place moves with the bubble's
// size and header. showAuthor() runs before the first refresh(), which reads the author it sets to
// get the name and its width.
ChatMessageDisplay::ChatMessageDisplay(QSharedPointer<ChatMessage> message, bool joinsAbove,
                                       bool joinsBelow, bool showAsRead, QWidget *parent)
    : WatchingWidget(parent), m_message(std::move(message)), m_joinsAbove(joinsAbove),
      m_joinsBelow(joinsBelow), m_showAsRead(showAsRead), m_body(new CorvaneHtml(QString(), this)),
      m_selection(m_body, this, [this] { return textRect(); })
{
    // Layouts ask heightForWidth() only if the size policy says the height depends on the width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
    // Tab stops on its buttons (the author, "More", its links, the read spot) one by one.
    setFocusPolicy(Qt::TabFocus);
    m_measures.joins = joinsOf(joinsAbove, joinsBelow);

    m_read.setDuration(readAnimationMs);
    m_read.setEasingCurve(easeInOut());
    connect(&m_read, &QVariantAnimation::valueChanged, this, [this] {
        // The name's busy mark eases with the text beside it.
        if (m_nameBusy)
            m_nameBusy->setColor(PersonaName::busyColor(currentTextColor()));
        update();
    });

    // A change in the body can alter the height at any width, so the remembered heights go before
    // the parent layout asks again.
    connect(m_body, &CorvaneHtml::changed, this, [this] {
        m_heights.clear();
        updateGeometry();
        update();
    });

    showAuthor(!joinsAbove);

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

// Adds or drops the avatar and the author. m_avatar tells whether they are shown, so a repeated
// call does nothing; m_author can still be null beside it when the message has no persona.
void ChatMessageDisplay::showAuthor(bool shown)
{
    if (shown == bool(m_avatar))
        return;
    if (shown) {
        m_author = m_message->persona();
        m_avatar = new NetworkPicture(this);
        connect(m_avatar, &NetworkPicture::changed, this, [this] {
            placeLoadingMarks();
            update();
        });
        if (m_author)
            watcher().watch(m_author.data());
    } else {
        if (m_author)
            watcher().unwatch(m_author.data());
        m_author = nullptr;
        // Its loads may still answer on this turn: it goes after it, heard by nobody.
        m_avatar->disconnect(this);
        m_avatar->deleteLater();
        m_avatar = nullptr;
        m_name.clear();
        m_nameLine.setText(QString());
        // Zero lead makes the next placeLoadingMarks() retire the name's busy mark, and the
        // emptied name makes a later refresh() lay it out anew if the author returns.
        m_measures.nameLead = 0;
        m_measures.nameWidth = 0;
    }
    m_measures.showsAuthor = bool(m_author);
}

// Updates the bubble when its neighbours change. m_keyboardStop is a position among the current
// buttons, so it is translated: with the keyboard on "More" at stop 2, after avatar and name,
// hiding the author turns it into stop 0.
void ChatMessageDisplay::setJoins(bool joinsAbove, bool joinsBelow)
{
    if (joinsAbove == m_joinsAbove && joinsBelow == m_joinsBelow)
        return;
    // The button the keyboard is on, told by what it is: its place among the buttons moves
    // when the author's come or go.
    const QList<BubblePart> before = bubbleParts();
    const int was = keyboardStops(before).value(m_keyboardStop, -1);
    m_joinsAbove = joinsAbove;
    m_joinsBelow = joinsBelow;
    m_measures.joins = joinsOf(joinsAbove, joinsBelow);
    showAuthor(!joinsAbove);
    // The author's name is read and measured, and the busy marks placed, by the refresh.
    refresh();
    // Cleared here as well, because refresh() drops the heights only when fonts, texts or notes
    // changed, and the joins are part of the measures too.
    m_heights.clear();
    updateGeometry();
    if (was < 0)
        return;
    const QList<BubblePart> after = bubbleParts();
    const QList<int> stops = keyboardStops(after);
    int stop = 0;
    for (int i = 0; i < stops.size(); ++i) {
        if (after[stops[i]].spot == before[was].spot && after[stops[i]].href == before[was].href) {
            stop = i;
            break;
        }
    }
    // A different button needs the full setKeyboardStop(), which repaints and announces it; the
    // same button merely has a new number, so assistive technology is not told again.
    const bool moved = after.value(stops.value(stop, -1)).spot != before[was].spot;
    if (hasFocus() && moved)
        setKeyboardStop(stop);
    else
        m_keyboardStop = stop;
}

QString ChatMessageDisplay::accessibleText() const
{
    const QSharedPointer<Persona> author = m_message->persona();
    const QString from =
        author ? tr("Message from %1").arg(author->displayName(true)) : tr("Message");
    return m_message->read() ? from : tr("%1, unread").arg(from);
}

// Maps read to 0 and unread to 1, and moves a quarter of the way across while a request runs.
// Marking an unread message as read goes from 1 to 0.75, then to 0 on success or back to 1 if the
// flag stays unread.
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

// Colours stay at the read end when m_showAsRead is set, while m_read goes on following the real
// flag; paintEvent() still draws the seam from readValue().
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
        // The shown value is taken before stop(), so a change in mid-fade continues from there: a
        // request that ends at 0.9 on the way to 0.75 fades on from 0.9.
        const double now = readValue();
        m_read.stop();
        m_read.setStartValue(now);
        m_read.setEndValue(target);
        m_read.start();
    }

    bool resized = false;
    const QFont font =
        CorvaneTheme::of(this).textTheme.bodyMedium().font(MediaQuery::of(this).textScaleFactor());
    // A line height of 0 means nothing has been measured yet; without that test a first font equal
    // to the default one would leave the metrics empty.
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
    // Comparing first means that a refresh for the read flag alone neither sets the text again nor
    // drops the remembered heights.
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
    // A failed message without an error text gives an empty string, and then bubbleParts() lists
    // no failure part.
    const QString failure = message.failed() ? message.error().value_or(QString()) : QString();
    if (debug != m_measures.debugText || failure != m_measures.failureText) {
        m_measures.debugText = debug;
        m_measures.failureText = failure;
        resized = true;
    }

    if (m_author) {
        // While the author's details are on their way, a busy mark and " Loading..." stand in
        // for the name, as on every person's name.
        const bool loading = m_author->isLoading();
        const QString name =
            loading ? QStringLiteral(" Loading...") : PersonaName::nameOf(*m_author, false);
        m_measures.nameLead = loading ? PersonaName::busySide : 0;
        // resized is part of the test because the width has to be taken again when the font
        // changed under an unchanged name.
        if (name != m_name || resized) {
            m_name = name;
            m_nameLine.setText(name);
            m_measures.nameWidth = QFontMetrics(m_measures.font).horizontalAdvance(name);
        }
        m_avatar->setUrl(m_author->avatarUri());
    }
    m_marks = ChatBubbleMarks::of(message);
    m_measures.markCount = int(m_marks.size());
    // These two come after the font, name lead and mark count are settled: readTime() measures
    // with the new font, and placeLoadingMarks() reads nameLead and places by the layout.
    readTime();
    placeLoadingMarks();

    if (message.isSaving() && !m_busy) {
        // Made on first use: most bubbles never run a request.
        m_busy = new LineSpinner(false, std::nullopt, this);
        m_busy->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Placed by hand, 30 from the right and 12 from the bottom; event() repeats this sum on
        // each resize, so the two must change together.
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

// Writes the relative time and arms a single shot for the moment it next changes. Text and delay
// use the same now, so no boundary can slip between them. start() restarts a running timer, so
// calls from refresh() don't pile up.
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
    // A boundary already past gives 0. A delay over the int range, about 24.8 days, fires early;
    // readTime() then arms the timer again for the rest.
    m_timeTimer.start(int(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
}

// Brings the two loading marks in line with the present state: it makes a missing mark, moves an
// existing one or retires one no longer needed. refresh(), the avatar's change signal and each
// resize call it, so repeated calls must be harmless.
void ChatMessageDisplay::placeLoadingMarks()
{
    if (m_measures.nameLead == 0) {
        RetiredViews::retire(m_nameBusy);
        m_nameBusy = nullptr;
    } else {
        if (!m_nameBusy) {
            m_nameBusy = PersonaName::makeBusyMark(this, currentTextColor());
            m_nameBusy->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_nameBusy->show();
        }
        m_nameBusy->setColor(PersonaName::busyColor(currentTextColor()));
        const QRect name = nameRect();
        m_nameBusy->move(name.left(), name.top() + (name.height() - PersonaName::busySide) / 2);
    }

    const bool loading = m_avatar && m_avatar->state() == NetworkPicture::State::loading;
    if (!loading) {
        RetiredViews::retire(m_avatarDots);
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
    // QRect::center() rounds down for even sides: for a 40 pixel picture at 0 it gives 19, so 1 is
    // added to reach the true middle, and a mark of side 20 starts at 20 - 10 = 10.
    m_avatarDots->setGeometry(avatar.center().x() + 1 - side / 2,
                              avatar.center().y() + 1 - side / 2, side, side);
}

void ChatMessageDisplay::toggleRead()
{
    // One request at a time: taps during it are dropped, not queued.
    if (m_pendingRead)
        return;
    // Set before runRead(), because a QCoro task runs at once up to its first suspension: if
    // setRead() ended without suspending, runRead() would already clear the flag, and setting it
    // afterwards would leave it stuck.
    m_pendingRead = true;
    detached(runRead(!m_message->read()), QStringLiteral("Marking a chat message read"));
    refresh();
}

void ChatMessageDisplay::showReadStateNow()
{
    const double target = readTarget(m_message->read(), m_pendingRead);
    m_read.stop();
    m_read.setStartValue(target);
    m_read.setEndValue(target);
    update();
}

// Runs the request and settles the colours afterwards. The widget may be deleted while it waits,
// so the guard is taken first and the message is held by a shared pointer of the coroutine's own.
QCoro::Task<> ChatMessageDisplay::runRead(bool wanted)
{
    const auto alive = m_lifeline.guard();
    const QSharedPointer<ChatMessage> message = m_message;
    try {
        co_await message->setRead(wanted);
    } catch (const std::exception &) {
        // The message puts its flag back itself; the colours follow it.
    }
    // Checked before any member is touched, since a deleted bubble leaves the this pointer
    // dangling. Success and a caught failure both get here.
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

QString ChatMessageDisplay::timeTip() const
{
    const QDateTime posted = m_message->postDate();
    return DateTimeEx::fullDate(posted) + QLatin1Char(' ') + DateTimeEx::fullTime(posted);
}

// Remembers the width for sizeHint() and lays out at height 0, as the height is what is being
// asked for. Whatever changes m_measures in a way that alters the height has to clear m_heights.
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
    const ThemeData &theme = CorvaneTheme::of(this);
    const ChatBubbleLayout places = layout();
    ChatBubblePainter::Ink ink = m_ripple.ink(m_hovered.spot, m_pressed.spot);
    if (hasFocus() && m_keyboardStop >= 0) {
        const QList<BubblePart> parts = bubbleParts();
        // The stored stop can lie beyond the present buttons, for instance after the text lost a
        // link; -1 then draws no focus.
        const int at = keyboardStops(parts).value(m_keyboardStop, -1);
        if (at >= 0) {
            ink.focused = parts[at].spot;
            ink.focusedBox = parts[at].part.rect;
        }
    }
    ChatBubblePainter bubble(painter, theme, places, ink);
    const QColor fill = currentBubbleColor();
    const QColor text = currentTextColor();
    bubble.paintBox(fill, seamWidth(readValue()), m_message->failed());
    // Composing the header is skipped when the area to repaint lies outside it, for example when a
    // change touches just the text.
    if (event->rect().intersects(places.headerRect())) {
        QPixmap avatar;
        if (m_author) {
            const AvatarSurface::Look look{double(avatarSize), devicePixelRatioF(), 1,
                                           Avatar::onlineColor(m_author->isOn(), this),
                                           std::nullopt};
            avatar = AvatarSurface::pixmap(*m_avatar, look, theme, style());
        }
        bubble.paintHeader(avatar, m_nameLine, m_timeText, m_marks, fill, text);
    }
    bubble.paintText(*m_body, text, event->rect());
    bubble.paintNotes();
    bubble.paintInk(Spot::readSpot, places.readSpotRect(), readSpotSize / 2.0);
    bubble.paintLinkFocus();
}

// --- The pointer and the keyboard ---

bool ChatMessageDisplay::event(QEvent *event)
{
    // Tab moves among the bubble's buttons before it leaves the bubble for the next control.
    if (event->type() == QEvent::KeyPress) {
        // Caught here because QWidget::event() uses Tab to move the focus before keyPressEvent()
        // sees it. When moveKeyboardStop() returns false, at either end, the key goes on to the
        // base class and the focus can leave the bubble.
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool backtab = key->key() == Qt::Key_Backtab ||
                             (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (plain && (key->key() == Qt::Key_Tab || backtab) && moveKeyboardStop(!backtab)) {
            event->accept();
            return true;
        }
    }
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
        // An empty tip hides one still showing from the last spot; the bubble is one widget, so Qt
        // sees no change of widget when the pointer moves between its parts.
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    // The marks are child widgets outside a layout, so they are moved here; width() and height()
    // are already the new ones when this event arrives.
    if (event->type() == QEvent::Resize) {
        if (m_busy) {
            const QSize dots = m_busy->sizeHint();
            m_busy->setGeometry(width() - 30 - dots.width(), height() - 12 - dots.height(),
                                dots.width(), dots.height());
        }
        placeLoadingMarks();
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

// Does what a button does, whichever way it was pressed. Spots without an action, and an author
// button with no author or no opener, do nothing.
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

// Notes what was pressed but leaves the action to the release. Left presses take one of three
// ways: buttons and links are remembered, text starts a selection, and the rest goes to the base
// class.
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
            m_ripple.start(hit.spot, event->position());
        event->accept();
        update();
        return;
    }
    if (hit.spot != Spot::text) {
        WatchingWidget::mousePressEvent(event);
        return;
    }
    // The pointer selects text from here, as in any text view.
    m_selection.start(event->position());
    event->accept();
}

void ChatMessageDisplay::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    if (m_pressed.spot == Spot::link && (event->buttons() & Qt::LeftButton)) {
        // A drag that starts on a link selects its text rather than opening it.
        const QPoint from = m_pressPoint;
        // The selection starts at the press point, not here, so the characters passed before the
        // threshold are included; the block below extends it to the pointer in the same event.
        if ((point - from).manhattanLength() >= QApplication::startDragDistance()) {
            m_pressed = {};
            m_selection.start(from);
        }
    }
    if (m_selection.isSelecting() && (event->buttons() & Qt::LeftButton)) {
        m_selection.extendTo(event->position());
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
    if (m_selection.isSelecting()) {
        m_selection.finish();
        event->accept();
        return;
    }
    const Hit pressed = m_pressed;
    if (pressed.spot == Spot::none) {
        WatchingWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = {};
    m_ripple.end();
    update();
    event->accept();
    const Hit released = hitAt(event->position().toPoint());
    // A release away from the pressed button cancels it, and a link needs the same address as
    // well.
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

// Qt delivers the second press of a quick pair as this event in place of a press. Text selects a
// word, a button gets an ordinary press so that its release acts, and the time, the marks or empty
// ground open the message's channel if there is one.
void ChatMessageDisplay::mouseDoubleClickEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    if (hit.spot == Spot::text || hit.spot == Spot::link) {
        // A double click selects the word under it.
        m_pressed = {};
        m_selection.selectWordAt(event->position());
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

void ChatMessageDisplay::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_keyboardStop >= 0 && !event->isAutoRepeat() &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        // Looked up afresh, as the buttons may have changed since the stop was set. The list is
        // local, so the part handed on stays valid during the press.
        const QList<BubblePart> parts = bubbleParts();
        const int at = keyboardStops(parts).value(m_keyboardStop, -1);
        if (at >= 0) {
            event->accept();
            // The press may close the bubble's page: nothing of the bubble is touched after it.
            pressPart(parts[at]);
            return;
        }
    }
    if (!m_selection.keyPress(event))
        WatchingWidget::keyPressEvent(event);
}

void ChatMessageDisplay::focusInEvent(QFocusEvent *event)
{
    WatchingWidget::focusInEvent(event);
    // Tab comes in on the first button, Shift+Tab on the last, the focus given back by a dialog
    // the keyboard closed (the message's More) on the button it was on; a click (which selects
    // text) puts the keyboard on none of them.
    if (event->reason() == Qt::TabFocusReason)
        setKeyboardStop(0);
    else if (event->reason() == Qt::BacktabFocusReason)
        setKeyboardStop(int(keyboardStops(bubbleParts()).size()) - 1);
    else if (event->reason() == Qt::PopupFocusReason)
        setKeyboardStop(std::max(m_keyboardStop, 0));
    else
        setKeyboardStop(-1);
}

void ChatMessageDisplay::focusOutEvent(QFocusEvent *event)
{
    WatchingWidget::focusOutEvent(event);
    // The stop is kept for the focus coming back (`focusInEvent`); it shows only with the focus.
    update();
}

ChatMessageDisplay::Spot ChatMessageDisplay::keyboardSpot() const
{
    if (!hasFocus() || m_keyboardStop < 0)
        return Spot::none;
    const QList<BubblePart> parts = bubbleParts();
    const int at = keyboardStops(parts).value(m_keyboardStop, -1);
    return at >= 0 ? parts[at].spot : Spot::none;
}

// Gives indices into parts, not the parts themselves. A message with an author, no marks, no notes
// and one link has the parts avatar, name, time, more, text, link and read spot, which yields 0,
// 1, 3, 5, 6.
QList<int> ChatMessageDisplay::keyboardStops(const QList<BubblePart> &parts) const
{
    // In the order on screen: the header's left (the author), its right ("more"), the text's
    // links, the read spot at the bottom right.
    QList<int> stops;
    for (const Spot spot : {Spot::avatar, Spot::name, Spot::more, Spot::link, Spot::readSpot}) {
        for (int i = 0; i < parts.size(); ++i) {
            if (parts[i].spot == spot && parts[i].part.pressable)
                stops << i;
        }
    }
    return stops;
}

void ChatMessageDisplay::setKeyboardStop(int stop)
{
    const QList<BubblePart> parts = bubbleParts();
    const QList<int> stops = keyboardStops(parts);
    // A stop outside the list turns into -1, meaning no button, and nothing is announced then.
    m_keyboardStop = stop >= 0 && stop < stops.size() ? stop : -1;
    update();
    if (m_keyboardStop < 0)
        return;
    // The announcement takes the index among all parts, the same numbering accessibleParts() hands
    // out; m_keyboardStop itself counts only the pressable ones.
    notifyAccessiblePartFocused(this, stops[m_keyboardStop]);
    if (hasFocus())
        Q_EMIT keyboardMoved();
}

QVariant ChatMessageDisplay::inputMethodQuery(Qt::InputMethodQuery query) const
{
    // QScrollArea::ensureWidgetVisible() asks a widget for this rectangle, so giving the focused
    // button's box lets a bubble taller than the view scroll to that button.
    if (query == Qt::ImCursorRectangle && hasFocus() && m_keyboardStop >= 0) {
        const QList<BubblePart> parts = bubbleParts();
        const int at = keyboardStops(parts).value(m_keyboardStop, -1);
        if (at >= 0)
            return parts[at].part.rect;
    }
    return WatchingWidget::inputMethodQuery(query);
}

// Moves one stop on or back and returns whether it could. From no stop, -1, Tab goes to 0. With
// five stops, Tab from 4 asks for 5, which is refused, so the key is free to leave the bubble.
bool ChatMessageDisplay::moveKeyboardStop(bool next)
{
    if (!hasFocus())
        return false;
    const qsizetype count = keyboardStops(bubbleParts()).size();
    const int to = m_keyboardStop + (next ? 1 : -1);
    // Shift+Tab from the bubble itself (focused by a click) leaves it too.
    if ((m_keyboardStop < 0 && !next) || to < 0 || to >= count)
        return false;
    setKeyboardStop(to);
    return true;
}

// Keyboard and assistive presses meet here; links go to the body by address, since press() has no
// case for them.
void ChatMessageDisplay::pressPart(const BubblePart &part)
{
    if (part.spot == Spot::link)
        m_body->openLink(part.href);
    else
        press(part.spot);
}

void ChatMessageDisplay::contextMenuEvent(QContextMenuEvent *event)
{
    const Hit hit = hitAt(event->pos());
    if (hit.spot != Spot::text && hit.spot != Spot::link) {
        WatchingWidget::contextMenuEvent(event);
        return;
    }
    // The text's own menu: copy the selection or the link, select all.
    m_selection.showMenu(event->globalPos(), hit.spot == Spot::link ? hit.href : QString());
    event->accept();
}

// --- Assistive technology ---

QList<ChatMessageDisplay::BubblePart> ChatMessageDisplay::bubbleParts() const
{
    // The order fixes the indices used by keyboardStops(), the focus announcement and
    // pressAccessiblePart(), so a new part shifts those after it. "More" and the read spot are
    // added whatever the message holds, so there are at least two stops.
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
    add({QAccessible::StaticText, m_timeText, timeTip(), places.timeRect(), {}, false});
    for (int i = 0; i < m_marks.size(); ++i)
        add({QAccessible::Graphic, m_marks[i].name, {}, places.markRect(i), {}, false});
    add({QAccessible::Button, chatBubbleMoreName(), {}, places.moreRect(), {}, true}, Spot::more);
    const QRect text = places.textRect();
    const QString plain = m_body->accessibleText();
    add({QAccessible::StaticText, plain, {}, text, plain, false});
    // Each link of the text, where it is painted: it opens as a click on it does.
    for (const CorvaneHtml::Link &link : m_body->links()) {
        // Link boxes are relative to the text, so they are moved by its corner. toAlignedRect()
        // rounds outwards: a span of 10.3 to 20.6 covers 10 to 21, cutting nothing off.
        add({QAccessible::Link,
             link.text,
             link.href,
             link.box.translated(text.topLeft()).toAlignedRect(),
             {},
             true},
            Spot::link, link.href);
    }
    if (!m_measures.failureText.isEmpty())
        add({QAccessible::StaticText, m_measures.failureText, {}, places.failureRect(), {}, false});
    if (!m_measures.debugText.isEmpty())
        add({QAccessible::StaticText,
             m_measures.debugText,
             {},
             places.debugRect(),
             m_measures.debugText,
             false});
    add({QAccessible::Button, chatBubbleReadSpotName(), {}, places.readSpotRect(), {}, true},
        Spot::readSpot);
    return parts;
}

QList<AccessiblePart> ChatMessageDisplay::accessibleParts() const
{
    const QList<BubblePart> bubble = bubbleParts();
    const int focused =
        hasFocus() && m_keyboardStop >= 0 ? keyboardStops(bubble).value(m_keyboardStop, -1) : -1;
    QList<AccessiblePart> parts;
    for (int i = 0; i < bubble.size(); ++i) {
        parts << bubble[i].part;
        parts.last().focused = i == focused;
    }
    return parts;
}

void ChatMessageDisplay::pressAccessiblePart(int index)
{
    const QList<BubblePart> parts = bubbleParts();
    // The index refers to a list handed out earlier, and the bubble may have fewer parts by now.
    if (index < 0 || index >= parts.size())
        return;
    pressPart(parts[index]);
}
