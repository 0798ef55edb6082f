#include "widgets/dialogs/modal_layer.h"

#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_placement.h"
#include "widgets/view/accessible_control.h"
#include "widgets/view/focus_trap.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ModalLayer::ModalLayer(QWidget *dialog, bool dismissible, QWidget *host)
    : QWidget(host), m_dialog(dialog), m_dismissible(dismissible), m_trap(new FocusTrap(this))
{
    // It holds the keyboard while its dialog has no controls yet, but is no Tab stop of its
    // own: the window's Tab chain never rests on the unnamed barrier, nor does a screen reader.
    setFocusPolicy(Qt::ClickFocus);
    setAccessiblePane(this);
    setAttribute(Qt::WA_NoMousePropagation);
    // A screen reader says that a dialog opened, and reads its name.
    setAccessibleWidgetRole(dialog, QAccessible::Dialog);
    dialog->setParent(this);
    // A dialog whose preferred size changes (content loaded later) is placed again.
    dialog->installEventFilter(this);
    dialog->show();
}

ModalLayer::~ModalLayer()
{
    if (m_answer.isCompleted())
        return;
    // A layer that goes without an answer (its window closed) answers as dismissed, so that
    // nobody waits for ever, and tells its host now, while it can still be read.
    m_answer.complete(QVariant());
    Q_EMIT closing(this);
}

void ModalLayer::close(const QVariant &value)
{
    if (m_answer.isCompleted())
        return;
    // Back to the opener before the layer hides, which would send the focus along the chain.
    m_trap->leave();
    hide();
    deleteLater();
    Q_EMIT closing(this);
    // Last: whoever awaits the answer resumes from the event loop, never inside this call.
    m_answer.complete(value);
}

void ModalLayer::placeDialog()
{
    if (!m_dialog)
        return;
    const QRect area = rect();
    QRect placed;
    if (const auto *placement = dynamic_cast<const DialogPlacement *>(m_dialog.data()))
        placed = placement->placeIn(area);
    else
        placed = ::placeDialog(m_dialog, area);
    // In the same window, a dialog whose content changed keeps its top unless its placement
    // moves it up: a list that narrows as a filter is typed leaves the field above it (and the
    // caret in it) where it was, rather than centring the smaller dialog anew at each key.
    if (area.size() == m_placedIn)
        placed.moveTop(std::min(placed.top(), m_dialog->y()));
    m_placedIn = area.size();
    m_dialog->setGeometry(placed);
}

void ModalLayer::takeFocus()
{
    m_trap->enter(this);
    // A dialog comes whole: its default button takes the keyboard at once. With nothing to
    // focus yet, the layer holds the keyboard (Esc), so nothing typed reaches the page below,
    // until the dialog's controls come.
    if (QWidget *start = FocusTrap::startIn(this))
        FocusTrap::focus(start, FocusTrap::reasonNow());
    else
        setFocus(Qt::PopupFocusReason);
}

void ModalLayer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::dialogBarrier));
}

void ModalLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeDialog();
}

void ModalLayer::mousePressEvent(QMouseEvent *event)
{
    // Presses inside the dialog that nothing there took stop here too.
    event->accept();
    m_pressedOutside = m_dialog && !m_dialog->geometry().contains(event->position().toPoint());
}

void ModalLayer::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool outside = m_dialog && !m_dialog->geometry().contains(event->position().toPoint());
    const bool dismiss = m_pressedOutside && outside && m_dismissible;
    m_pressedOutside = false;
    if (dismiss)
        close(QVariant());
}

void ModalLayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        if (m_dismissible)
            close(QVariant());
        return;
    }
    // Nothing the dialog did not take reaches the page below.
    event->accept();
}

bool ModalLayer::focusNextPrevChild(bool next)
{
    // Tab runs round the dialog's controls and never leaves it for the page below (the trap
    // takes Tab first; this covers a move the toolkit asks for itself).
    const QList<QWidget *> chain = FocusTrap::chain(this);
    if (chain.isEmpty()) {
        setFocus(Qt::TabFocusReason);
        return true;
    }
    const qsizetype at = chain.indexOf(QApplication::focusWidget());
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : chain.size() - 1;
    else
        to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    FocusTrap::focus(chain[to], next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ModalLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog && event->type() == QEvent::LayoutRequest) {
        placeDialog();
        // The controls came after the dialog opened (the check it waited for ended): the
        // keyboard goes to its default button, as it would have at once, once it is shown (a
        // control added to a shown view shows on a later turn).
        if (QApplication::focusWidget() == this && !isClosing())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (QApplication::focusWidget() == this && !isClosing())
                        FocusTrap::focus(FocusTrap::startIn(this), FocusTrap::reasonNow());
                },
                Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}
