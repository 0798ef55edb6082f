/*
 * Draws and lays out a chat's writing row and keeps it in step with its controller. refresh()
 * reads the controller's busy state and text, works out whether sending is possible, and starts
 * the two fades from that. boxRect() derives the box from the editor's wanted height; place() and
 * paintEvent() both use it, so the editor and the painted border agree. A new wanted height runs
 * place() and asks the parent layout for a new row height.
 */
#include "widgets/general/chat/chat_input_line.h"

#include "utils/extensions/color_ex.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/line_spinner.h"
#include "widgets/general/chat/chat_input.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/easing.h"
#include "widgets/view/media_query.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The margin fills what the scaled line leaves of the 35: (35 - 17) / 2 = 9 above and below at
// scale 1, 0.5 at scale 2 and 0 from about 2.06 on.
constexpr double chatInputMinLineHeight = 17;
constexpr double chatInputLineRoom = 35;

} // namespace

ChatInputLine::ChatInputLine(ChatInputController *controller, Action onService, Action onSend,
                             QWidget *parent)
    : WatchingWidget(parent), m_controller(controller ? controller : new ChatInputController()),
      m_ownController(controller == nullptr), m_onService(std::move(onService)),
      m_onSend(std::move(onSend))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Made in the order they stand (the attach button, the field, the send button), which Tab
    // follows.
    m_attach = PillBox::icon(
        new SvgPictureView(IconsLarge::create().svg()), buttonSize, groundColor(),
        [this] {
            if (m_onService)
                m_onService();
        },
        QMargins());
    m_attach->setParent(this);
    m_attach->setToolTip(QStringLiteral("Attach a file"));
    m_input = new ChatInput(m_controller, chatInputMinLineHeight, maxEditorHeight, this);
    m_send = PillBox::icon(new SvgPictureView(IconsLarge::send().svg()), buttonSize,
                           CorvaneColors::fixed(ColorRole::whiteSurface), {}, QMargins());
    m_send->setParent(this);
    m_send->setToolTip(QStringLiteral("Send"));
    // A button also while there is nothing to send: then shown as unavailable.
    m_send->setAccessibleRole(QAccessible::Button);
    m_sendFade = new QGraphicsOpacityEffect(m_send);
    m_send->setGraphicsEffect(m_sendFade);
    m_spinner = new LineSpinner(true, QColor(Qt::transparent), this);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->hide();

    // Both animations get start and end values now, because the code below reads endValue() as the
    // settled value whenever no fade is running, including on the first refresh.
    m_sendOpacity.setDuration(sendFadeMs);
    m_sendOpacity.setStartValue(0.5);
    m_sendOpacity.setEndValue(0.5);
    connect(&m_sendOpacity, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_sendFade->setOpacity(value.toDouble()); });
    m_busyMark.setDuration(busyFadeMs);
    m_busyMark.setEasingCurve(easeInOut());
    m_busyMark.setStartValue(0.0);
    m_busyMark.setEndValue(0.0);
    connect(&m_busyMark, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double mark = value.toDouble();
        m_spinner->setVisible(mark > 0);
        m_spinner->setColor(ColorEx::lerp(QColor(Qt::transparent),
                                          CorvaneColors::fixed(ColorRole::progress), mark));
    });

    // The row's height follows the editor's: place() fits the children to the present size, and
    // updateGeometry() makes the layout ask for the size hint again; a resize that follows places
    // them once more.
    connect(m_input, &ChatInput::wantedHeightChanged, this, [this] {
        place();
        updateGeometry();
        update();
    });
    watcher().watch(m_controller.data());
    refresh();
    place();
}

ChatInputLine::~ChatInputLine()
{
    // Only a controller made here is disposed; one passed in stays with its owner. The QPointer is
    // null if the controller was already destroyed.
    if (m_ownController && m_controller) {
        m_controller->dispose();
        delete m_controller.data();
    }
}

double ChatInputLine::minEditorHeight() const
{
    return chatInputMinLineHeight *
           MediaQuery::of(const_cast<ChatInputLine *>(this)).textScaleFactor();
}

double ChatInputLine::verticalMargin() const
{
    return std::max(0.0, (chatInputLineRoom - minEditorHeight()) / 2);
}

double ChatInputLine::sendOpacity() const
{
    return m_sendFade->opacity();
}

double ChatInputLine::busyMark() const
{
    return m_busyMark.state() == QAbstractAnimation::Running ? m_busyMark.currentValue().toDouble()
                                                             : m_busyMark.endValue().toDouble();
}

QColor ChatInputLine::groundColor() const
{
    return CorvaneTheme::of(this).color(ColorRole::chatInputBox);
}

namespace {

// Eases `animation` from where it stands to `target`; the first value shows at once.
void chatInputLineAnimateTo(QVariantAnimation &animation, double target, bool immediately)
{
    // Read before stop() and the new values, so a fade reversed partway, say at 0.8 on its way to
    // 1, turns back from 0.8 without a jump.
    const double now = animation.state() == QAbstractAnimation::Running
                           ? animation.currentValue().toDouble()
                           : animation.endValue().toDouble();
    // Each controller change gets here, and a fade already heading for this target must not start
    // over.
    if (animation.endValue().toDouble() == target && !immediately)
        return;
    animation.stop();
    animation.setStartValue(immediately ? target : now);
    animation.setEndValue(target);
    animation.setCurrentTime(0);
    // With no distance to cover, the animation is put at its end unstarted. valueChanged is
    // emitted by hand because Qt emits it only when the current value differs from the last one.
    if (immediately || now == target) {
        animation.setCurrentTime(animation.duration());
        Q_EMIT animation.valueChanged(target);
        return;
    }
    animation.start();
}

} // namespace

void ChatInputLine::refresh()
{
    if (!m_controller)
        return;
    m_busy = m_controller->needToFinish();
    // Trimming makes a message of spaces and line breaks count as empty, so Send stays disabled
    // for it.
    const QString text = m_busy ? QString() : m_controller->sendText().trimmed();
    m_sendEnabled = !m_busy && !text.isEmpty();
    m_send->setPillTap(m_sendEnabled ? Action([this] {
        if (m_onSend)
            m_onSend();
    })
                                     : Action());
    // The first refresh shows its state without fading, which also replaces the opacity effect's
    // default of 0.7.
    const bool first = !m_started;
    m_started = true;
    chatInputLineAnimateTo(m_sendOpacity, m_sendEnabled ? 1.0 : 0.5, first);
    chatInputLineAnimateTo(m_busyMark, m_busy ? 1.0 : 0.0, first);

    m_attach->setBackgroundColor(groundColor());
    m_input->setHeights(minEditorHeight(), maxEditorHeight);
    place();
    updateGeometry();
    update();
}

QRectF ChatInputLine::boxRect() const
{
    // With an editor 17 high at scale 1 this is 6 + 18 + 17 = 41. The box hangs from the row's
    // bottom edge, so added lines push its top upwards.
    const double boxHeight = 2 * borderWidth + 2 * verticalMargin() + m_input->wantedHeight();
    return QRectF(buttonRoom, height() - boxHeight, std::max(0.0, width() - 2.0 * buttonRoom),
                  boxHeight);
}

QSize ChatInputLine::sizeHint() const
{
    const double boxHeight = 2 * borderWidth + 2 * verticalMargin() + m_input->wantedHeight();
    return QSize(2 * buttonRoom + 200, int(std::ceil(std::max<double>(boxHeight, buttonSize))));
}

QSize ChatInputLine::minimumSizeHint() const
{
    return QSize(2 * buttonRoom + 40, sizeHint().height());
}

void ChatInputLine::place()
{
    const QRectF box = boxRect();
    const double inset = borderWidth + editorInset;
    const double margin = borderWidth + verticalMargin();
    // In a box 296 by 41 the editor gets 296 - 2 * 15 = 266 by 41 - 2 * 12 = 17. The clamps keep a
    // row too narrow for its buttons from giving a negative size.
    m_input->setGeometry(QRectF(box.left() + inset, box.top() + margin,
                                std::max(0.0, box.width() - 2 * inset),
                                std::max(0.0, box.height() - 2 * margin))
                             .toRect());
    m_attach->setGeometry(0, height() - buttonSize, buttonSize, buttonSize);
    m_send->setGeometry(width() - buttonSize, height() - buttonSize, buttonSize, buttonSize);
    m_spinner->setGeometry(width() - buttonSize, height() - buttonSize, buttonSize, buttonSize);
    m_spinner->raise();
}

void ChatInputLine::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    place();
}

void ChatInputLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = boxRect();
    // A pen is centred on its path, so the path moves in by 1.5 to keep the 3 pixel border inside
    // the box; the corner radius shrinks by the same amount. A box 41 high gets min(26, 20.5) -
    // 1.5 = 19.
    const double half = borderWidth / 2;
    const QRectF line = box.adjusted(half, half, -half, -half);
    const double radius = std::min(boxRadius, std::min(box.width(), box.height()) / 2);
    painter.setBrush(groundColor());
    painter.setPen(QPen(CorvaneTheme::of(this).color(ColorRole::brandBlue), borderWidth));
    painter.drawRoundedRect(line, radius - half, radius - half);
}
