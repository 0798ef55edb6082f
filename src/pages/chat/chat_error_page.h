#pragma once

#include "widgets/view/watching_widget.h"

class ChatPageBar;
class StyledText;

// What a chat page shows when it cannot show its channel: the page frame around a page whose
// top bar reads "Error" (with a back pill when there is a page to go back to) and the reason in
// its middle. It stays until the user leaves it.
class ChatErrorPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int textInset = 24;

    explicit ChatErrorPage(const QString &error, QWidget *parent = nullptr);

    QString error() const;
    ChatPageBar *bar() const { return m_bar; }

protected:
    void refresh() override;

private:
    ChatPageBar *m_bar;
    StyledText *m_title;
    StyledText *m_text;
};
