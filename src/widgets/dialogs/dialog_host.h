#pragma once

#include "widgets/dialogs/modal_layer.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>
#include <QVariant>
#include <QWidget>

#include <optional>

// The one place where dialogs open: an overlay over a window that holds that window's open
// dialogs, the newest on top. Opening never blocks and runs no event loop of its own; the
// opener gets a future of the answer, which completes when the dialog closes: with the value
// the dialog closed with, or empty when it was dismissed (a click outside it, Esc) or its window
// went away.
//
//     QWidget *dialog = ...;                       // buttons inside call DialogHost::close
//     const QVariant answer = co_await DialogHost::open(this, dialog);
//
// The host makes itself the first time a window shows a dialog, and keeps covering the window
// as it is resized; with no dialog open it is hidden and takes no input.
class DialogHost : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        // A click outside the dialog or Esc closes it without an answer.
        bool dismissible = true;
    };

    // Shows `dialog` (the host takes it) over the window of `context`. Without a window to show
    // it in, the dialog is deleted and the answer is empty at once.
    static QFuture<QVariant> open(QWidget *context, QWidget *dialog, Options options);
    static QFuture<QVariant> open(QWidget *context, QWidget *dialog)
    {
        return open(context, dialog, Options());
    }

    // Closes the open dialog that holds `inside` with `value`; false when `inside` is in none.
    static bool close(const QWidget *inside, const QVariant &value = {});
    // Whether `inside` is in an open dialog (not closing, not closed).
    static bool isOpen(const QWidget *inside);

    // The host of `window` (the window of any widget inside it); null when it never showed a
    // dialog.
    static DialogHost *of(const QWidget *view);

    ~DialogHost() override;

    // The open dialogs, the oldest first (dialogs that are closing are left out).
    QList<QWidget *> dialogs() const;
    QWidget *topDialog() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit DialogHost(QWidget *window);
    void fitWindow();
    void layerClosed(ModalLayer *layer);

    QList<QPointer<ModalLayer>> m_layers;
};

// Shows `dialog` and answers its value as a `T`, or nothing when it closed without one.
template <typename T>
QCoro::Task<std::optional<T>> showDialog(QWidget *context, QWidget *dialog,
                                         DialogHost::Options options = {})
{
    const QVariant answer = co_await DialogHost::open(context, dialog, options);
    if (!answer.isValid() || !answer.canConvert<T>())
        co_return std::nullopt;
    co_return answer.value<T>();
}
