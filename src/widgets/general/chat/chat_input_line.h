#pragma once

#include "widgets/view/watching_widget.h"

#include <QPointer>
#include <QVariantAnimation>

#include <functional>

class ChatInput;
class ChatInputController;
class LineSpinner;
class PillBox;
class QGraphicsOpacityEffect;

// The input line at the bottom of the chat pages: the editor in a rounded box with a blue
// border, the attach button at its left and the send button at its right.
//
// Send is enabled only while no embedded upload is still running and the message is not blank;
// it fades to half opacity over 400 ms when disabled. While an upload runs, busy dots fade in
// over the send button (200 ms). The line follows every change of its controller's document and
// uploads. Without a controller it makes and disposes one of its own.
class ChatInputLine : public WatchingWidget
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    static constexpr int buttonSize = 40;
    static constexpr int buttonRoom = 52;
    static constexpr double borderWidth = 3;
    static constexpr double boxRadius = 26;
    static constexpr double editorInset = 12;
    static constexpr double maxEditorHeight = 300;
    static constexpr int sendFadeMs = 400;
    static constexpr int busyFadeMs = 200;

    ChatInputLine(ChatInputController *controller, Action onService, Action onSend,
                  QWidget *parent = nullptr);
    ~ChatInputLine() override;

    ChatInputController *controller() const { return m_controller; }
    ChatInput *input() const { return m_input; }
    PillBox *attachButton() const { return m_attach; }
    PillBox *sendButton() const { return m_send; }
    LineSpinner *busySpinner() const { return m_spinner; }

    bool isBusy() const { return m_busy; }
    bool isSendEnabled() const { return m_sendEnabled; }
    // The send button's opacity and the busy mark's strength now (between two while fading).
    double sendOpacity() const;
    double busyMark() const;

    // The smallest editor height at the text scale in force, and the room above and below it.
    double minEditorHeight() const;
    double verticalMargin() const;
    // Where the editor's box lies.
    QRectF boxRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    QColor groundColor() const;

    QPointer<ChatInputController> m_controller;
    bool m_ownController;
    Action m_onService;
    Action m_onSend;
    ChatInput *m_input;
    PillBox *m_attach;
    PillBox *m_send;
    QGraphicsOpacityEffect *m_sendFade;
    LineSpinner *m_spinner;
    QVariantAnimation m_sendOpacity;
    QVariantAnimation m_busyMark;
    bool m_busy = false;
    bool m_sendEnabled = false;
    bool m_started = false;
};
