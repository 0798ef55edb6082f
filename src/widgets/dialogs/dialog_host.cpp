#include "widgets/dialogs/dialog_host.h"

#include "framework/log.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/view/media_query.h"
#include "widgets/view/provider.h"

#include <QEvent>
#include <QPromise>

namespace {

const char *const dialogHostProperty = "corvaneDialogHost";

QFuture<QVariant> dialogHostDismissed()
{
    QPromise<QVariant> promise;
    promise.start();
    promise.addResult(QVariant());
    promise.finish();
    return promise.future();
}

} // namespace

DialogHost::DialogHost(QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("DialogHost"));
    window->setProperty(dialogHostProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    window->installEventFilter(this);
    hide();
}

DialogHost::~DialogHost()
{
    // The layers go after this part of the host, with the window; they must not call back.
    // Closing layers are no longer listed but still children.
    for (auto *layer : findChildren<ModalLayer *>(Qt::FindDirectChildrenOnly))
        layer->disconnect(this);
}

DialogHost *DialogHost::of(const QWidget *view)
{
    if (!view)
        return nullptr;
    const QWidget *window = view->window();
    return qobject_cast<DialogHost *>(window->property(dialogHostProperty).value<QObject *>());
}

QFuture<QVariant> DialogHost::open(QWidget *context, QWidget *dialog, Options options)
{
    if (!dialog)
        return dialogHostDismissed();
    if (!context || !context->window()) {
        Log::error(QStringLiteral("A dialog was opened without a window to show it in"));
        delete dialog;
        return dialogHostDismissed();
    }
    QWidget *window = context->window();
    DialogHost *host = of(window);
    if (!host)
        host = new DialogHost(window);
    auto *layer = new ModalLayer(dialog, options.dismissible, host);
    // The layer lies outside the page that opened the dialog: the dialog's text takes that
    // page's scale all the same.
    Provider::provide(layer, &MediaQuery::of(context, false));
    layer->setGeometry(host->rect());
    host->m_layers.append(layer);
    // Not `destroyed`: by then the layer is a bare QWidget and cannot be asked anything.
    connect(layer, &ModalLayer::closing, host, &DialogHost::layerClosed);
    host->fitWindow();
    host->show();
    host->raise();
    layer->show();
    layer->raise();
    layer->placeDialog();
    layer->takeFocus();
    // A message shown while the dialog opens stays readable over it.
    MessageBar::keepOnTop(window);
    return layer->answer();
}

bool DialogHost::close(const QWidget *inside, const QVariant &value)
{
    for (const QWidget *view = inside; view; view = view->parentWidget()) {
        if (auto *layer = qobject_cast<ModalLayer *>(const_cast<QWidget *>(view))) {
            if (layer->isClosing())
                return false;
            layer->close(value);
            return true;
        }
    }
    return false;
}

bool DialogHost::isOpen(const QWidget *inside)
{
    for (const QWidget *view = inside; view; view = view->parentWidget()) {
        if (const auto *layer = qobject_cast<const ModalLayer *>(view))
            return !layer->isClosing();
    }
    return false;
}

QList<QWidget *> DialogHost::dialogs() const
{
    QList<QWidget *> open;
    for (const auto &layer : m_layers) {
        if (layer && !layer->isClosing() && layer->dialog())
            open.append(layer->dialog());
    }
    return open;
}

QWidget *DialogHost::topDialog() const
{
    const QList<QWidget *> open = dialogs();
    return open.isEmpty() ? nullptr : open.last();
}

bool DialogHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitWindow();
    // Views added to the window later would otherwise lie over the open dialogs.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible())
        raise();
    return QWidget::eventFilter(watched, event);
}

void DialogHost::fitWindow()
{
    setGeometry(parentWidget()->rect());
    for (const auto &layer : m_layers) {
        if (layer)
            layer->setGeometry(rect());
    }
}

void DialogHost::layerClosed(ModalLayer *closed)
{
    // A closing layer is hidden and goes away later: only the open ones stay listed.
    m_layers.removeIf(
        [closed](const QPointer<ModalLayer> &layer) { return layer.isNull() || layer == closed; });
    // Hidden as soon as the last dialog starts closing, so the page takes input again at once.
    if (dialogs().isEmpty())
        hide();
}
