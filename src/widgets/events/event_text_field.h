#pragma once

#include "framework/text_style.h"
#include "widgets/view/view_watcher.h"

#include <QPlainTextEdit>

// The text field of an event page's open section or of a memo: plain text in a `TextStyle`
// over the theme's body text (following the text scale), without a border, as tall as its
// text (it wraps; the page scrolls). A one-line field completes on Enter (`completed`) and takes
// no line break; a multi-line field starts a new line on Enter. It takes the focus when first
// shown. The caret takes the text's colour.
class EventTextField : public QPlainTextEdit
{
    Q_OBJECT
public:
    EventTextField(const QString &text, bool multiLine, TextStyle style, QWidget *parent = nullptr);

    QString text() const { return toPlainText(); }
    bool isMultiLine() const { return m_multiLine; }
    void setHint(const QString &hint);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Enter in a one-line field.
    void completed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void refresh();
    int wantedHeight() const;

    bool m_multiLine;
    bool m_focusedOnce = false;
    TextStyle m_style;
    ViewWatcher m_watcher;
};
