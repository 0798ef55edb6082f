#pragma once

#include "widgets/dialogs/dialog_placement.h"
#include "widgets/view/watching_widget.h"

#include <QList>

#include <optional>

class StyledText;

// The standard alert: an optional title ("Delete", "Permalink") over a message or any content
// view, over a row of flat buttons at the end, on the dialog surface with slightly rounded
// corners. Placed as dialogs usually are (40 from the window's sides, at least 280 wide); a
// dialog whose content must not grow past a width gives the dialog that maximum width.
class AlertDialog : public WatchingWidget, public DialogPlacement
{
    Q_OBJECT
public:
    static constexpr double radius = 4;
    static constexpr QMargins contentPadding{24, 20, 24, 24};
    static constexpr int titleGap = 16;
    static constexpr int actionsPadding = 8;

    AlertDialog(const QString &message, const QList<QWidget *> &actions, QWidget *parent = nullptr);
    // With a title; `message` is the text under it.
    AlertDialog(const QString &title, const QString &message, const QList<QWidget *> &actions,
                QWidget *parent = nullptr);
    // With an optional title over a content view (the dialog takes it).
    AlertDialog(const std::optional<QString> &title, QWidget *content,
                const QList<QWidget *> &actions, QWidget *parent = nullptr);

    // None without a title.
    StyledText *title() const { return m_title; }
    // None when the content is a view of the caller's.
    StyledText *message() const { return m_message; }
    QWidget *content() const { return m_content; }
    const QList<QWidget *> &actions() const { return m_actions; }

    QRect placeIn(const QRect &area) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static StyledText *messageText(const QString &message);

    StyledText *m_title = nullptr;
    StyledText *m_message = nullptr;
    QWidget *m_content;
    QList<QWidget *> m_actions;
};
