#pragma once

#include "widgets/view/view_watcher.h"

#include <QPointer>
#include <QTextEdit>

class ChatInputController;
class FileEmbedBuilder;

// The text editor of the chat input: it edits its controller's document, drawing file blocks
// with `FileEmbedBuilder`, and grows with its text from `minHeight` to `maxHeight`, scrolling
// inside beyond that. Enter starts a new line (nothing sends on Enter); whatever is pasted or
// dropped arrives as plain text. It takes the focus when shown unless something else in its
// window holds it; a file block's tooltip is its upload's status. An editor that fills the room
// its layout gives it instead of growing with its text (`setFillsSpace`) may also be told not to
// take the focus when shown.
class ChatInput : public QTextEdit
{
    Q_OBJECT
public:
    ChatInput(ChatInputController *controller, double minHeight, double maxHeight,
              QWidget *parent = nullptr);
    ~ChatInput() override;

    ChatInputController *controller() const { return m_controller; }
    double minHeight() const { return m_minHeight; }
    double maxHeight() const { return m_maxHeight; }
    void setHeights(double minHeight, double maxHeight);

    // The height the text asks for, within the bounds.
    int wantedHeight() const;

    // Whether the editor takes the room its layout gives it (scrolling inside when the text is
    // longer) instead of the height its text asks for.
    void setFillsSpace(bool fills);
    bool fillsSpace() const { return m_fillsSpace; }
    // Whether the editor takes the focus when shown and nothing else in its window holds it (on
    // by default).
    void setTakesFocusWhenShown(bool takes) { m_takesFocusWhenShown = takes; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The height the text asks for changed.
    void wantedHeightChanged(int height);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyTheme();
    void follow();

    QPointer<ChatInputController> m_controller;
    FileEmbedBuilder *m_fileBuilder;
    double m_minHeight;
    double m_maxHeight;
    int m_lastWanted = -1;
    bool m_fillsSpace = false;
    bool m_takesFocusWhenShown = true;
    ViewWatcher m_watcher;
};
