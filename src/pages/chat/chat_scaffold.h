#pragma once

#include "framework/lifeline.h"
#include "pages/chat/chat_message_list.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/controllers/chat_page_controller.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/chat/chat_input_line.h"
#include "widgets/general/layout/measure_size.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/watching_widget.h"

#include <QTextEdit>

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QSharedPointer>

#include <optional>

class AppContainer;
class ChatDrawerHost;
class ChatInputController;
class ChatInputLine;
class ChatMenus;
class ChatMessageList;
class ChatPageBar;
class ChatPageController;
class LoadingPageSpinner;
class MeasureSize;
class Project;
class ProjectBox;
class StyledText;
class VariableContainerController;

// The frame of both chat pages, in the page frame: a flat top bar with the back pill and the
// channel's project ("General Chat" without one), the header strip (the channel's header or the
// event's line), then the busy spinner until the channel arrives, and after that the message
// list. The input line floats at the bottom from the start: what is typed before the channel
// arrives stays in it, and a send meanwhile waits for the channel. The pop-up menus lie over
// the whole body;
// the options drawer is pulled in from the trailing edge. A tap beside the page column closes
// the open menu.
//
// The frame borrows the page's controller and input controller (it hands the input controller
// to the page controller when it starts) and rebuilds whenever the controller notifies.
class ChatScaffold : public WatchingWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QSharedPointer<Project> project;
        // Shown in the header strip; the frame takes it.
        QWidget *header = nullptr;
        // The event's colour on the event chat page; none: the chat pages' own colours.
        std::optional<QColor> color;
    };

    static constexpr int headerPadding = 12;
    static constexpr int spinnerSize = 48;
    static constexpr QMargins inputStripPadding{12, 6, 12, 6};
    // Room kept under the newest message until the input line has been measured.
    static constexpr int initialBottomPadding = 52;
    static constexpr double titleFontSize = 20.4;
    static constexpr int titleHeight = 40;
    static constexpr int titleTextLeft = 46;
    // How long the note of a refused upload stays.
    static constexpr int noteMs = 4000;

    ChatScaffold(ChatPageController *controller, ChatInputController *input, Options options,
                 QWidget *parent = nullptr);
    ~ChatScaffold() override;

    ChatPageController *controller() const { return m_controller; }
    AppContainer *frame() const { return m_frame; }
    ChatPageBar *bar() const { return m_bar; }
    ProjectBox *projectBox() const { return m_projectBox; }
    QWidget *headerStrip() const { return m_headerStrip; }
    QWidget *header() const { return m_header; }
    // The busy spinner while the channel loads, else null.
    LoadingPageSpinner *spinner() const { return m_spinner; }
    ChatMessageList *messageList() const { return m_list; }
    ChatInputLine *inputLine() const { return m_inputLine; }
    QWidget *inputStrip() const { return m_inputStrip; }
    ChatMenus *menus() const { return m_menus; }
    ChatDrawerHost *drawerHost() const { return m_drawer; }
    VariableContainerController *bottomPadding() const { return m_bottomPadding; }
    // The short note on the page (why an upload cannot start); null when none shows.
    StyledText *note() const { return m_note; }

    // The page's ground, the bar's and the header strip's fill (none: not filled).
    QColor pageColor() const;
    QColor barColor() const;
    std::optional<QColor> headerColor() const;

    // The input line's send: the written text goes out as the page's new message.
    void send();
    // The "Upload File" row: the file dialog, then each chosen file into the input.
    QCoro::Task<> upload();

protected:
    void refresh() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProjectBox *makeTitle(const QColor &color) const;
    void layOutBody();
    // Closes the open menu for a way back that reaches `watched` in this page's window.
    bool closesMenu(QObject *watched);
    void showNote(const QString &text);
    void buildChannelViews();
    // The input line at the bottom, made once.
    void buildInput();

    QPointer<ChatPageController> m_controller;
    QPointer<ChatInputController> m_input;
    Options m_options;
    VariableContainerController *m_bottomPadding;
    AppContainer *m_frame = nullptr;
    QWidget *m_page = nullptr;
    ChatPageBar *m_bar = nullptr;
    ProjectBox *m_projectBox = nullptr;
    QColor m_titleColor;

    QWidget *m_body = nullptr;
    QWidget *m_headerStrip = nullptr;
    QWidget *m_header = nullptr;
    QPointer<LoadingPageSpinner> m_spinner;
    QPointer<ChatMessageList> m_list;
    QPointer<ChatInputLine> m_inputLine;
    QPointer<QWidget> m_inputStrip;
    QPointer<MeasureSize> m_inputMeasure;
    ChatMenus *m_menus = nullptr;
    ChatDrawerHost *m_drawer = nullptr;
    QPointer<StyledText> m_note;
    Lifeline m_lifeline;
};
