#pragma once

#include "widgets/dialogs/openers/corvane_url_ask_answer.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

// Asks whether a page of the service opens as the full web site or the text-only one: "This
// feature is supported on our website.", then "Web" beside "Launch Website" and "Mobile" beside
// "Use text only website", and, when given a label, a box to remember the answer (unticked at
// every opening).
class MarrowbyUrlAskDialog : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int dialogWidth = 320;
    static constexpr int padding = 16;
    static constexpr int tableWidth = 250;
    static constexpr int firstColumn = 75;

    explicit MarrowbyUrlAskDialog(std::optional<QString> settingSaveString,
                                  QWidget *parent = nullptr);

    // Shows the question over the window of `context`; none when it was closed unanswered.
    static QCoro::Task<std::optional<CorvaneUrlAskAnswer>>
    ask(QWidget *context, std::optional<QString> settingSaveString);

    bool remember() const { return m_remember; }
    void setRemember(bool remember);
    // Closes the dialog with the answer of that choice.
    void choose(CorvaneWebViewType type);

    QWidget *webButton() const { return m_web; }
    QWidget *mobileButton() const { return m_mobile; }
    // The remember box, null without a label.
    QWidget *rememberBox() const { return m_box; }

private:
    std::optional<QString> m_settingSaveString;
    bool m_remember = false;
    QWidget *m_web = nullptr;
    QWidget *m_mobile = nullptr;
    QWidget *m_box = nullptr;
};
