#include "widgets/dialogs/message_bar.h"

#include "widgets/corvane_colors.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/media_query.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const char *const messageBarProperty = "corvaneMessageBar";

// The bar floats above the window's bottom edge, no wider than a comfortable line.
constexpr int messageBarMargin = 12;
constexpr int messageBarMaxWidth = 560;
constexpr QMargins messageBarPadding(16, 12, 16, 12);
constexpr double messageBarRadius = 6;
constexpr double messageBarTextSize = 15.3;

} // namespace

MessageBar::MessageBar(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("MessageBar"));
    setAccessibleName(QStringLiteral("Message"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    window->setProperty(messageBarProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    window->installEventFilter(this);
    m_label = new StyledText(QString(),
                             TextStyle()
                                 .withColor(QColor::fromRgba(CorvaneColors::messageBarText))
                                 .withSize(messageBarTextSize),
                             this);
    m_label->setWordWrap(true);
    // Scaled by the message's own scale, not by the window's (see `Message::textScale`).
    m_label->setScaled(false);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBar::showNext);
    // A field of this window that takes the keyboard while a message shows (the person typing
    // on after the page that told it) gets the same room as one that had it before.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (isVisible() && now && now->window() == parentWidget())
            place();
    });
    hide();
}

MessageBar *MessageBar::of(const QWidget *view)
{
    if (!view)
        return nullptr;
    return qobject_cast<MessageBar *>(
        view->window()->property(messageBarProperty).value<QObject *>());
}

void MessageBar::show(QWidget *context, const QString &text, std::chrono::milliseconds duration)
{
    if (!context)
        return;
    QWidget *window = context->window();
    MessageBar *bar = of(window);
    if (!bar)
        bar = new MessageBar(window);
    // Told for the whole window (a change that did not stay, its page maybe gone): the page
    // with the keyboard is the one the person looks at; with the keyboard nowhere for the
    // moment (the field that held it rebuilt by the answer), the one in the window's middle.
    QWidget *page = context;
    if (context == window) {
        QWidget *focused = window->focusWidget();
        QWidget *middle = window->childAt(window->rect().center());
        page = focused && focused->isVisible() ? focused : middle ? middle : window;
    }
    bar->enqueue(Message{text, duration, MediaQuery::of(page, false).textScaleFactor()});
}

void MessageBar::keepOnTop(QWidget *window)
{
    if (MessageBar *bar = of(window); bar && bar->isVisible())
        bar->raise();
}

QString MessageBar::text() const
{
    return isVisible() ? m_label->text() : QString();
}

void MessageBar::enqueue(Message message)
{
    m_queue.enqueue(std::move(message));
    if (!m_timer.isActive())
        showNext();
}

void MessageBar::showNext()
{
    if (m_queue.isEmpty()) {
        hide();
        m_label->clear();
        return;
    }
    const Message message = m_queue.dequeue();
    m_label->setTextStyle(m_label->textStyle().withSize(messageBarTextSize * message.textScale));
    m_label->setText(message.text);
    setAccessibleDescription(message.text);
    place();
    QWidget::show();
    raise();
    m_timer.start(message.duration);
}

void MessageBar::place()
{
    const QWidget *window = parentWidget();
    const int width =
        std::min(messageBarMaxWidth, std::max(0, window->width() - 2 * messageBarMargin));
    const int textWidth = width - messageBarPadding.left() - messageBarPadding.right();
    const int textHeight = m_label->heightForWidth(textWidth);
    const int height = std::max(textHeight, m_label->sizeHint().height()) +
                       messageBarPadding.top() + messageBarPadding.bottom();
    int top = window->height() - messageBarMargin - height;
    // Over the field the person types in, the notice would hide what it tells of (a message
    // that was not sent, back in its field): it stands above that field while there is room.
    if (const QWidget *field = window->focusWidget();
        field && field->isVisible() && field->testAttribute(Qt::WA_InputMethodEnabled)) {
        const QRect fieldAt(field->mapTo(window, QPoint(0, 0)), field->size());
        const int above = fieldAt.top() - messageBarMargin - height;
        if (fieldAt.bottom() >= top && above >= 0)
            top = std::min(top, above);
    }
    setGeometry((window->width() - width) / 2, top, width, height);
    m_label->setGeometry(rect() - messageBarPadding);
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize && isVisible())
            place();
        // Views added to the window later (a dialog host, a page) would lie over the message.
        if (event->type() == QEvent::ChildAdded && isVisible())
            QTimer::singleShot(0, this, [this] { keepOnTop(parentWidget()); });
    }
    return QWidget::eventFilter(watched, event);
}

void MessageBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), messageBarRadius, messageBarRadius);
    painter.fillPath(shape, QColor::fromRgba(CorvaneColors::messageBar));
}
