#include "widgets/dialogs/modal_layer.h"

#include "widgets/corvane_theme.h"
#include "widgets/dialogs/dialog_placement.h"
#include "widgets/view/accessible_control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ModalLayer::ModalLayer(QWidget *dialog, bool dismissible, QWidget *host)
    : QWidget(host), m_dialog(dialog), m_dismissible(dismissible),
      m_focusBefore(QApplication::focusWidget())
{
    setFocusPolicy(Qt::StrongFocus);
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
    hide();
    if (m_focusBefore && m_focusBefore->isVisible())
        m_focusBefore->setFocus(Qt::OtherFocusReason);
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
    QWidget *first = nullptr;
    if (m_dialog) {
        for (QWidget *candidate = m_dialog->nextInFocusChain(); candidate && candidate != m_dialog;
             candidate = candidate->nextInFocusChain()) {
            if (m_dialog->isAncestorOf(candidate) && candidate->isVisibleTo(this) &&
                candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
                first = candidate;
                break;
            }
        }
    }
    (first ? first : this)->setFocus(Qt::PopupFocusReason);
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
    // Tab runs round the dialog's controls and never leaves it for the page below.
    QWidget *current = QApplication::focusWidget();
    if (!m_dialog)
        return true;
    QList<QWidget *> chain;
    for (QWidget *candidate = m_dialog->nextInFocusChain(); candidate && candidate != m_dialog;
         candidate = candidate->nextInFocusChain()) {
        if (m_dialog->isAncestorOf(candidate) && candidate->isVisibleTo(this) &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus))
            chain.append(candidate);
    }
    if (chain.isEmpty()) {
        setFocus(Qt::TabFocusReason);
        return true;
    }
    const qsizetype at = chain.indexOf(current);
    qsizetype to = 0;
    if (at < 0)
        to = next ? 0 : chain.size() - 1;
    else
        to = (at + (next ? 1 : chain.size() - 1)) % chain.size();
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool ModalLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dialog && event->type() == QEvent::LayoutRequest)
        placeDialog();
    return QWidget::eventFilter(watched, event);
}
