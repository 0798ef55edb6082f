#include "pages/chat/chat_scaffold.h"

#include "framework/detached.h"
#include "pages/chat/chat_menus.h"
#include "pages/chat/chat_message_list.h"
#include "pages/chat/chat_options_menu.h"
#include "pages/chat/chat_page_bar.h"
#include "utils/corvane/chat/chat_channel.h"
#include "utils/corvane/chat/chat_message.h"
#include "utils/corvane/project.h"
#include "utils/extensions/color_ex.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/controllers/chat_page_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/app_container/app_container.h"
#include "widgets/general/menu/chat_drawer_host.h"

#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/file_picker.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/chat/chat_input_line.h"
#include "widgets/general/layout/measure_size.h"
#include "widgets/general/layout/variable_container_controller.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/back_event.h"
#include "widgets/view/focus_trap.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"
#include <QTextEdit>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A plain box filled with one colour (the header strip, the input strip).
class ChatScaffoldFill : public QWidget
{
public:
    explicit ChatScaffoldFill(QWidget *parent = nullptr) : QWidget(parent) {}
    std::optional<QColor> fill;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!fill)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), *fill);
    }
};

// The body under the top bar: it paints the page's ground.
class ChatScaffoldBody : public QWidget
{
public:
    explicit ChatScaffoldBody(QWidget *parent = nullptr) : QWidget(parent) {}
    QColor ground;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ground);
    }
};

} // namespace

ChatScaffold::ChatScaffold(ChatPageController *controller, ChatInputController *input,
                           Options options, QWidget *parent)
    : WatchingWidget(parent), m_controller(controller), m_input(input),
      m_options(std::move(options)), m_bottomPadding(new VariableContainerController(
                                         QMargins(0, 0, 0, initialBottomPadding), this))
{
    setObjectName(QStringLiteral("ChatScaffold"));
    m_titleColor = CorvaneTheme::of(this).color(ColorRole::chatTitle);
    m_projectBox = makeTitle(m_titleColor);

    m_page = new QWidget;
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_bar = new ChatPageBar(m_projectBox, m_options.color, 0, m_page);
    column->addWidget(m_bar);
    m_body = new ChatScaffoldBody(m_page);
    m_body->setObjectName(QStringLiteral("chatBody"));
    column->addWidget(m_body, 1);

    m_headerStrip = new ChatScaffoldFill(m_body);
    m_headerStrip->setObjectName(QStringLiteral("headerStrip"));
    auto *strip = new QVBoxLayout(m_headerStrip);
    strip->setContentsMargins(0, headerPadding, 0, headerPadding);
    m_header = m_options.header;
    if (m_header) {
        m_header->setParent(m_headerStrip);
        strip->addWidget(m_header);
    }

    QPointer<ChatScaffold> self(this);
    m_menus = new ChatMenus(
        controller,
        [self] {
            if (self)
                detached(self->upload(), QStringLiteral("Uploading files to a chat"));
        },
        m_body);
    m_drawer = new ChatDrawerHost(m_body, new ChatOptionsMenu);
    m_body->installEventFilter(this);
    // Esc and the other ways back close an open menu before they leave the page.
    qApp->installEventFilter(this);

    AppContainer::Options frame;
    frame.onTap = [self] {
        if (self && self->m_controller)
            self->m_controller->setMenu(ChatPageMenu::none);
    };
    m_frame = new AppContainer(m_page, frame, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    if (controller) {
        controller->setChatInputController(input);
        watcher().watch(controller);
    }
}

ChatScaffold::~ChatScaffold()
{
    qApp->removeEventFilter(this);
    m_lifeline.end();
}

ProjectBox *ChatScaffold::makeTitle(const QColor &color) const
{
    ProjectBox::Options title;
    title.style = TextStyle{}.withColor(color).withSize(titleFontSize);
    title.height = titleHeight;
    title.fontSize = titleFontSize;
    title.color = Qt::transparent;
    title.textLeft = titleTextLeft;
    title.minWidth = 0;
    title.emptyText = QStringLiteral("General Chat");
    title.unnamedText = QStringLiteral("unknown");
    auto *box = new ProjectBox(m_options.project, title);
    box->setObjectName(QStringLiteral("title"));
    return box;
}

QColor ChatScaffold::pageColor() const
{
    if (m_options.color)
        return *m_options.color;
    return CorvaneTheme::of(this).color(ColorRole::chatPageBackground);
}

QColor ChatScaffold::barColor() const
{
    return m_bar->barColor();
}

std::optional<QColor> ChatScaffold::headerColor() const
{
    if (!m_options.color)
        return std::nullopt;
    return ColorEx::lighten(*m_options.color);
}

void ChatScaffold::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    static_cast<ChatScaffoldBody *>(m_body)->ground = pageColor();
    static_cast<ChatScaffoldFill *>(m_headerStrip)->fill = headerColor();
    if (const QColor title = theme.color(ColorRole::chatTitle); title != m_titleColor) {
        // The title's colour is part of the pill's make.
        m_titleColor = title;
        m_projectBox = makeTitle(title);
        m_bar->setTitle(m_projectBox);
    }
    buildChannelViews();
    if (m_inputStrip) {
        static_cast<ChatScaffoldFill *>(m_inputStrip.data())->fill =
            theme.color(ColorRole::chatInputStrip);
        m_inputStrip->update();
    }
    layOutBody();
    m_body->update();
    m_headerStrip->update();
}

void ChatScaffold::buildChannelViews()
{
    buildInput();
    const QSharedPointer<ChatChannel> channel =
        m_controller ? m_controller->channel() : QSharedPointer<ChatChannel>();
    if (!channel) {
        RetiredViews::retire(m_list.data());
        m_list = nullptr;
        if (!m_spinner) {
            m_spinner = new LoadingPageSpinner(std::nullopt, spinnerSize, m_body);
            m_spinner->setObjectName(QStringLiteral("busy"));
            m_spinner->show();
        }
        m_menus->raise();
        return;
    }
    RetiredViews::retire(m_spinner.data());
    m_spinner = nullptr;
    if (m_list && m_list->channel() == channel)
        return;
    RetiredViews::retire(m_list.data());
    m_list = new ChatMessageList(channel, m_bottomPadding, m_body);
    m_menus->setScrollTarget(m_list->scrollArea());
    // Made after the input line, which stood while the channel came: Tab still goes from the
    // header through the messages to the line.
    TabOrder::follow(TabOrder::lastOf(m_headerStrip), {m_list});
    m_list->show();
    m_menus->raise();
}

void ChatScaffold::buildInput()
{
    // The message field stands from the start, while the channel is still on its way: a person
    // who opens a discussion types at once, and nothing typed is lost (the channel of a meeting
    // may take a while to be found). A send meanwhile waits for the channel.
    if (!m_inputMeasure) {
        auto *strip = new ChatScaffoldFill;
        strip->setObjectName(QStringLiteral("inputStrip"));
        auto *box = new QVBoxLayout(strip);
        box->setContentsMargins(inputStripPadding);
        QPointer<ChatScaffold> self(this);
        m_inputLine = new ChatInputLine(
            m_input,
            [self] {
                if (self && self->m_controller)
                    self->m_controller->setMenu(ChatPageMenu::service);
            },
            [self] {
                if (self)
                    self->send();
            });
        box->addWidget(m_inputLine);
        m_inputStrip = strip;
        m_inputMeasure = new MeasureSize(
            [self](const QSize &) {
                // The line grew or shrank (more lines typed): the strip is placed anew, and
                // the room under the newest message follows its height.
                if (self)
                    self->layOutBody();
            },
            strip, m_body);
        m_inputMeasure->setObjectName(QStringLiteral("inputMeasure"));
        m_inputMeasure->show();
        // A discussion opens with the keyboard in its message field.
        if (QWidget *field = m_input ? m_input->editor() : nullptr)
            FocusTrap::markStart(field);
    }
}

bool ChatScaffold::eventFilter(QObject *watched, QEvent *event)
{
    if (BackEvent::is(event) && closesMenu(watched)) {
        event->accept();
        return true;
    }
    // The body lays its parts out by hand. A part whose preferred size changed (the input
    // line grows with each line typed) asks its parent for a new layout: the body hears it
    // as a layout request and places the parts anew.
    if (watched == m_body &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        layOutBody();
    return WatchingWidget::eventFilter(watched, event);
}

bool ChatScaffold::closesMenu(QObject *watched)
{
    if (!m_controller || m_controller->menu() == ChatPageMenu::none || !isVisible() ||
        !watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != window())
        return false;
    // Esc in a dialog is the dialog's.
    if (const DialogHost *host = DialogHost::of(this); host && host->topDialog())
        return false;
    m_controller->setMenu(ChatPageMenu::none);
    return true;
}

void ChatScaffold::layOutBody()
{
    const int w = m_body->width();
    const int h = m_body->height();
    int top = 0;
    if (m_headerStrip) {
        const int stripHeight =
            m_header ? (m_header->hasHeightForWidth() ? m_header->heightForWidth(w)
                                                      : m_header->sizeHint().height()) +
                           2 * headerPadding
                     : 0;
        m_headerStrip->setGeometry(0, 0, w, stripHeight);
        m_headerStrip->setVisible(m_header != nullptr);
        top = m_header ? stripHeight : 0;
    }
    const QRect rest(0, top, w, std::max(0, h - top));
    if (m_spinner) {
        const QSize size = m_spinner->sizeHint();
        m_spinner->setGeometry(QRect(
            QPoint(rest.center().x() - size.width() / 2, rest.center().y() - size.height() / 2),
            size));
    }
    if (m_list)
        m_list->setGeometry(rest);
    if (m_inputMeasure) {
        QWidget *strip = m_inputStrip;
        const int stripHeight =
            strip->hasHeightForWidth() ? strip->heightForWidth(w) : strip->sizeHint().height();
        m_inputMeasure->setGeometry(0, h - stripHeight, w, stripHeight);
        m_inputMeasure->raise();
        m_bottomPadding->setPadding(QMargins(0, 0, 0, stripHeight));
    }
    m_menus->setGeometry(0, top, w, rest.height());
    m_menus->raise();
    if (m_note) {
        const QSize size = m_note->sizeHint().boundedTo(QSize(w - 24, h));
        const int bottom = m_inputMeasure ? m_inputMeasure->height() : 0;
        m_note->setGeometry((w - size.width()) / 2, h - bottom - size.height() - 12, size.width(),
                            size.height());
        m_note->raise();
    }
}

void ChatScaffold::send()
{
    if (!m_controller || !m_input)
        return;
    const QSharedPointer<ChatMessage> message = m_controller->newMessage();
    if (!message)
        return;
    message->setText(m_input->sendText());
    // Before the channel has arrived, the post waits for it.
    m_controller->post(message, m_input->draftText());
    m_controller->setNewMessage();
    m_input->clear();
    // The next message is written where the last one was: the send button, pressed from the
    // keyboard, has nothing more to send.
    m_input->focusEditor();
    // The person sees what was sent, even when reading older messages further up.
    if (m_list)
        m_list->showNewest();
}

QCoro::Task<> ChatScaffold::upload()
{
    const auto alive = m_lifeline.guard();
    const QPointer<ChatPageController> controller = m_controller;
    if (!controller)
        co_return;
    const QSharedPointer<ChatChannel> channel = controller->channel();
    if (!channel || !controller->chatInputController()) {
        // The channel is still on its way: there is no project to put files in yet.
        controller->setMenu(ChatPageMenu::none);
        co_return;
    }
    if (!channel->projectId()) {
        // Files are kept in projects: a channel outside any has nowhere to put them.
        controller->setMenu(ChatPageMenu::none);
        showNote(QStringLiteral("Files can only be uploaded in a project's chat."));
        co_return;
    }
    const Project::Ptr project = Project::shared(Json(*channel->projectId()));
    controller->setMenu(ChatPageMenu::loading);
    const std::shared_ptr<FilePicker> picker = FilePicker::instance();
    const QStringList files = co_await picker->pickFiles(this, QStringLiteral("Upload file"), true);
    if (!alive || !controller)
        co_return;
    controller->setMenu(ChatPageMenu::none);
    for (const QString &path : files) {
        // The page may close while the files are handed over.
        if (!alive || !controller || !controller->chatInputController())
            co_return;
        controller->chatInputController()->uploadFile(FileUpload::PickedFile::fromPath(path),
                                                      project);
    }
}

void ChatScaffold::showNote(const QString &text)
{
    RetiredViews::retire(m_note.data());
    const ThemeData &theme = CorvaneTheme::of(this);
    m_note =
        new StyledText(text, TextStyle{}.withColor(theme.color(ColorRole::chatNoteText)), m_body);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->setMargin(10);
    m_note->setAutoFillBackground(true);
    QPalette palette = m_note->palette();
    palette.setColor(QPalette::Window, theme.color(ColorRole::chatNoteBackground));

    m_note->setPalette(palette);
    m_note->show();
    layOutBody();
    QPointer<StyledText> note = m_note;
    QTimer::singleShot(noteMs, m_note, [note] { RetiredViews::retire(note.data()); });
}
