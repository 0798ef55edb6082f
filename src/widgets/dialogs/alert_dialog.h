#pragma once

#include "widgets/dialogs/dialog_placement.h"
#include "widgets/view/watching_widget.h"

#include <QList>

class QVBoxLayout;
class StyledText;

// The standard alert: a message over a row of flat buttons at the end, on the dialog surface
// with slightly rounded corners. Placed as dialogs usually are (40 from the window's sides,
// at least 280 wide).
class AlertDialog : public WatchingWidget, public DialogPlacement
{
    Q_OBJECT
public:
    static constexpr double radius = 4;
    static constexpr QMargins contentPadding{24, 20, 24, 24};
    static constexpr int actionsPadding = 8;
    static constexpr int titleGap = 16;

    AlertDialog(const QString &message, const QList<QWidget *> &actions, QWidget *parent = nullptr);

    StyledText *message() const { return m_message; }
    // A title over the message (none by default); the message then takes the body text.
    void setTitle(const QString &title);
    StyledText *title() const { return m_title; }
    const QList<QWidget *> &actions() const { return m_actions; }

    QRect placeIn(const QRect &area) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StyledText *m_message;
    StyledText *m_title = nullptr;
    QVBoxLayout *m_body;
    QList<QWidget *> m_actions;
};
