/*
 * Puts a chat input, its controller and a view of the text to post on one page. The constructor
 * builds the widgets and watches the controller, so that its changes, like those of
 * `m_showToolbar` and `m_picking`, end in `refresh`, which copies the state into the widgets.
 * Buttons change the document or that state rather than the widgets that show it. The document,
 * the controller, the editor and the toolbar depend on one another and are made in this order.
 */
#include "pages/toolbox/text_editor/example_page.h"

#include "framework/detached.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "pages/toolbox/text_editor/editor_toolbar.h"
#include "utils/corvane/project.h"
#include "widgets/controllers/chat_input_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/file_picker.h"
#include "widgets/general/busy/busy_box.h"
#include "widgets/general/chat/chat_input.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/toggle_switch.h"
#include "widgets/general/layout/flow_layout.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/uploads/progress_embed_builder.h"
#include "widgets/view/rich_text_document.h"
#include "widgets/view/rich_text_embeds.h"

#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>

namespace toolbox::text_editor {

namespace {

constexpr QMargins editorMargin{12, 6, 12, 6};
constexpr int editorInset = 6;
constexpr int borderWidth = 1;

// The box round the editor: a thin border, the editor inset inside it.
class EditorBox : public QWidget
{
public:
    explicit EditorBox(QWidget *editor)
    {
        auto *layout = new QVBoxLayout(this);
        // 6 for the inset and 1 for the border: the editor starts 7 from each edge and leaves the
        // painted line uncovered.
        const int inset = editorInset + borderWidth;
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->addWidget(editor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(
            QPen(CorvaneTheme::of(this).color(ColorRole::editorTestBorder), borderWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen of width 1 is centred on its path, so the path lies half a pixel inside: in a box
        // 100 wide it runs from 0.5 to 99.5 and the line fills the outermost pixels exactly.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// The switch with its label laid over its right, the label `switchLabelLeft` from the switch's
// left edge.
QWidget *labelledSwitch(ToggleSwitch *toggle)
{
    auto *box = new QWidget;
    toggle->setParent(box);
    auto *label = new StyledText(QStringLiteral("Toolbar"), {}, box);
    const QSize switchSize = toggle->sizeHint();
    const QSize labelSize = label->sizeHint();
    // The taller of the two sets the height and the other is centred in it: a switch 40 high
    // beside a label 20 high puts the label at y = 10.
    const int height = std::max(switchSize.height(), labelSize.height());
    toggle->setGeometry(0, (height - switchSize.height()) / 2, switchSize.width(),
                        switchSize.height());
    label->setGeometry(ExamplePage::switchLabelLeft, (height - labelSize.height()) / 2,
                       labelSize.width(), labelSize.height());
    box->setFixedSize(ExamplePage::switchLabelLeft + labelSize.width(), height);
    return box;
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Text Editor Test"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(context); }};
                        },
                        {.route = QStringLiteral("texteditor")});
}

ExamplePage::ExamplePage(QWidget *parent)
    : WatchingWidget(parent), m_document(new QTextDocument(this)),
      m_controller(new ChatInputController(m_document, this))
{
    setObjectName(QStringLiteral("TextEditorExample"));
    m_editor = new ChatInput(m_controller, 0, 0);
    m_editor->setFillsSpace(true);
    m_editor->setTakesFocusWhenShown(false);
    m_editor->setAccessibleName(QStringLiteral("editor"));
    m_editor->viewport()->setCursor(Qt::IBeamCursor);
    m_progressBuilder = new ProgressEmbedBuilder(m_editor->viewport(), this);
    RichTextEmbeds::of(m_document)->addBuilder(m_progressBuilder);

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *buttons = new QWidget;
    auto *flow = new FlowLayout(buttons);
    flow->addWidget(TextButton::text(
        QStringLiteral("+Link"), [this] { m_controller->insertLink(QLatin1String(linkText)); }));
    flow->addWidget(TextButton::text(QStringLiteral("+Upload"), [this] {
        detached(uploadFile(), QStringLiteral("Uploading from the editor test"));
    }));
    flow->addWidget(TextButton::text(QStringLiteral("+Progress"), [this] { addProgress(); }));
    m_switch = new ToggleSwitch(false, [this](bool on) { setShowToolbar(on); });
    m_switch->setAccessibleName(QStringLiteral("Toolbar"));
    flow->addWidget(labelledSwitch(m_switch));
    layout->addWidget(buttons, 0, Qt::AlignHCenter);

    m_sendText = new StyledText;
    m_sendText->setWordWrap(true);
    m_sendText->setAlignment(Qt::AlignHCenter);
    // Plain, so that markup in the text to post shows as its characters and is not rendered.
    m_sendText->setTextFormat(Qt::PlainText);
    m_sendText->setObjectName(QStringLiteral("sendText"));
    layout->addWidget(m_sendText);

    // Made after the editor, because the toolbar's constructor connects to the editor that the
    // controller knows at that time.
    m_toolbar = new EditorToolbar(m_controller);
    m_toolbar->hide();
    layout->addWidget(m_toolbar, 0, Qt::AlignHCenter);

    auto *box = new EditorBox(m_editor);
    auto *boxMargin = new QVBoxLayout;
    boxMargin->setContentsMargins(editorMargin);
    boxMargin->addWidget(box);
    layout->addLayout(boxMargin, 1);

    m_frame = new SettingsPageFrame(QStringLiteral("Text Editor Test"), column, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    // Stands outside the layout and is made after the frame, so it lies over the page instead of
    // taking room in it.
    m_busy = new BusyBox(QStringLiteral("Opening file picker..."), this);
    watcher().watch(m_controller);
}

ExamplePage::~ExamplePage()
{
    // Ended before the controller is disposed, so that a file choice still pending cannot resume
    // on a page that is half torn down.
    m_lifeline.end();
    // Leaving the page ends the controller: its uploads are cancelled and released.
    m_controller->dispose();
}

void ExamplePage::refresh()
{
    // The text to post without the line break that ends every document; an empty document
    // keeps its one line, so the editor does not jump at the first letter.
    QString text = m_controller->sendText();
    // Takes off one break at most: "a\n\n" becomes "a\n", so an empty last line that was typed
    // still shows.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_sendText->setText(text);
    m_sendText->setMinimumHeight(m_sendText->fontMetrics().height());
    m_switch->setValue(m_showToolbar);
    m_toolbar->setVisible(m_showToolbar);
    m_busy->showCentred(m_picking);
}

void ExamplePage::setShowToolbar(bool show)
{
    m_showToolbar = show;
    watcher().markDirty();
}

QCoro::Task<> ExamplePage::uploadFile()
{
    // One picker at a time: the flag is set before the wait, so a second call returns here.
    if (m_picking)
        co_return;
    const auto alive = m_lifeline.guard();
    m_picking = true;
    watcher().markDirty();
    // The shared pointer lives in the coroutine's frame and keeps the picker in being through the
    // wait.
    const std::shared_ptr<FilePicker> picker = FilePicker::instance();
    const QStringList files = co_await picker->pickFiles(this, QLatin1String(pickTitle), false);
    if (!alive)
        co_return;
    m_picking = false;
    watcher().markDirty();
    for (const QString &path : files)
        m_controller->uploadFile(FileUpload::PickedFile::fromPath(path), Project::shared(Json(1)));
}

void ExamplePage::addProgress()
{
    const int start = m_controller->selectionStart();
    const int end = m_controller->selectionEnd();
    if (start != end)
        RichTextDocument::remove(*m_document, start, end);
    RichTextDocument::insertCustom(*m_document, start, QLatin1String(progressBlock));
    // The inserted object takes one position: with 2 to 5 selected, the text there goes, the block
    // stands at 2 and the cursor at 3.
    m_controller->setSelection(start + 1, start + 1);
    m_editor->setFocus(Qt::OtherFocusReason);
}

} // namespace toolbox::text_editor
