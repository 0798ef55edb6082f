#pragma once

#include "framework/completer.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

// One open dialog inside a window's `DialogHost`: a barrier over the whole window with the
// dialog standing on it. The barrier keeps pointer input from the page below; a click on it
// (outside the dialog) or Esc dismisses the dialog when that is allowed. The keyboard is the
// dialog's while it is open (`FocusTrap`): it starts on the dialog's default button (marked
// with `FocusTrap::markStart`) or else its first control, also when the controls come later
// (a dialog that shows a busy mark first), Tab and the arrows move among its controls only, and
// once it closes the focus goes back to the control that opened it.
// Assistive technology sees the dialog as a dialog.
//
// The layer answers once: with the value given to `close`, or with an empty value when it is
// dismissed or destroyed first (its window closed, say).
class FocusTrap;

class ModalLayer : public QWidget
{
    Q_OBJECT
public:
    ModalLayer(QWidget *dialog, bool dismissible, QWidget *host);
    ~ModalLayer() override;

    QWidget *dialog() const { return m_dialog; }
    QFuture<QVariant> answer() const { return m_answer.future(); }
    bool isClosing() const { return m_answer.isCompleted(); }

    // Closes the layer with `value` (an empty one: dismissed); the layer goes away later.
    void close(const QVariant &value);
    // The dialog's geometry for the layer's present size: as the dialog places itself, but a
    // dialog whose size changed while the layer's did not keeps its top unless its placement
    // moves it up.
    void placeDialog();
    // Moves the focus into the dialog (its first control, else the layer).
    void takeFocus();

Q_SIGNALS:
    // `close` was called (the layer is hidden and goes away later), or the layer is being
    // destroyed without it. Sent while the layer is still whole, so a receiver may read it;
    // `destroyed` comes too late for that (~QWidget sends it after this class is gone).
    void closing(ModalLayer *layer);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_dialog;
    bool m_dismissible;
    bool m_pressedOutside = false;
    FocusTrap *m_trap;
    // The layer's size when the dialog was last placed; none before.
    QSize m_placedIn;
    Completer<QVariant> m_answer;
};
