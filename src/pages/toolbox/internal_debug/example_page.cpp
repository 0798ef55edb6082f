/*
 * Keeps the page's state in a few fields and derives what is visible from them in one place.
 * `loadFiles`, `choose`, `done` and `processContent` change the fields and mark the watcher dirty;
 * `refresh` then switches the sections and fills in their texts. The constructor builds the
 * sections once, and only the file buttons and the result rows are made later. The result rows are
 * rebuilt just when `m_resultsShown` is false, which `processContent` sees to.
 */
#include "pages/toolbox/internal_debug/example_page.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/app_assets.h"
#include "widgets/general/busy/loading_page_spinner.h"
#include "widgets/general/controls/button_box.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/retired_views.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace toolbox::internal_debug {

namespace {

constexpr int bodyInset = 6;
constexpr int rowInset = 6;
constexpr int resultGap = 12;

StyledText *lineText(const QString &text = {}, TextRole role = TextRole::bodyLarge)
{
    auto *line = new StyledText(text);
    line->setRole(role);
    line->setWordWrap(true);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return line;
}

ButtonBox *textButton(const QString &text, ButtonBox::Action onTap)
{
    ButtonBox *button = ButtonBox::text(text, std::move(onTap));
    button->setObjectName(text);
    button->setAccessibleName(text);
    return button;
}

void clearLayout(QVBoxLayout *layout)
{
    // `takeAt` passes the layout item to the caller, so it is deleted here. Deleting an item does
    // not delete its widget, which is why that is retired separately. For the spacings that
    // `buildResults` adds, `widget()` is null.
    while (QLayoutItem *item = layout->takeAt(0)) {
        RetiredViews::retire(item->widget());
        delete item;
    }
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Internal Debug"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(context); }};
                        },
                        {.route = QStringLiteral("internal_debug")});
}

QList<DebugFile> ExamplePage::debugFiles(const QStringList &manifestKeys)
{
    // Anchoring makes the whole key match, so a folder of that name deeper in the tree is not
    // taken. The captured rest may hold further folders: "assets/temporary_debug/a/b.json" gets
    // the name "a/b.json". Being static, the pattern is compiled once.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("assets\\/temporary_debug\\/(.*)")));
    QList<DebugFile> files;
    for (const QString &key : manifestKeys) {
        const QRegularExpressionMatch match = pattern.match(key);
        if (match.hasMatch())
            files.append(DebugFile{key, match.captured(1)});
    }
    return files;
}

ExamplePage::ExamplePage(QWidget *parent) : WatchingWidget(parent)
{
    // All sections are stacked in this one column. A hidden widget takes no room in a Qt layout,
    // so `refresh` can switch between them by visibility alone.
    auto *body = new QWidget;
    auto *stack = new QVBoxLayout(body);
    stack->setContentsMargins(bodyInset, bodyInset, bodyInset, bodyInset);
    stack->setSpacing(0);

    m_loading = new QWidget;
    auto *loading = new QVBoxLayout(m_loading);
    loading->setContentsMargins(0, 0, 0, 0);
    loading->addWidget(new LoadingPageSpinner(std::nullopt, 48));
    loading->addWidget(lineText(QStringLiteral("Loading Files")));
    stack->addWidget(m_loading);

    m_noFiles = lineText(QStringLiteral("There are no temporary_debug files"));
    stack->addWidget(m_noFiles);

    m_list = new QWidget;
    auto *list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(rowInset);
    list->addWidget(lineText(QStringLiteral("Choose file to select")));
    auto *rows = new QWidget;
    m_listRows = new QVBoxLayout(rows);
    m_listRows->setContentsMargins(rowInset, rowInset, rowInset, rowInset);
    m_listRows->setSpacing(2 * rowInset);
    m_listRows->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    list->addWidget(SettingsPageFrame::scrolling(rows), 1);
    stack->addWidget(m_list, 1);

    m_detail = new QWidget;
    auto *detail = new QVBoxLayout(m_detail);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    detail->setAlignment(Qt::AlignTop);
    m_textLine = lineText();
    m_fileLine = lineText();
    m_sizeLine = lineText();
    m_typeLine = lineText();
    for (StyledText *line : {m_textLine, m_fileLine, m_sizeLine, m_typeLine})
        detail->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, rowInset, 0, 0);
    buttons->setSpacing(rowInset);
    buttons->addWidget(textButton(QStringLiteral("Done"), [this] { done(); }));
    buttons->addWidget(textButton(QStringLiteral("Process"), [this] { processContent(); }));
    buttons->addStretch(1);
    detail->addLayout(buttons);
    auto *results = new QWidget;
    m_resultRows = new QVBoxLayout(results);
    m_resultRows->setContentsMargins(0, 0, 0, 0);
    m_resultRows->setSpacing(0);
    detail->addWidget(results);
    m_detailScroll = SettingsPageFrame::scrolling(m_detail);
    stack->addWidget(m_detailScroll, 1);
    stack->addStretch(0);

    m_frame = new SettingsPageFrame(QStringLiteral("Internal Debug"), body, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    // The list is read once the page stands, so it shows its loading state first.
    QTimer::singleShot(0, this, [this, alive = m_lifeline.guard()] {
        if (alive)
            loadFiles(AppAssets::manifestKeys());
    });
}

ExamplePage::~ExamplePage()
{
    // Ended in the destructor's body, while the members still exist, so guarded callbacks are cut
    // off before any field goes away.
    m_lifeline.end();
}

void ExamplePage::loadFiles(const QStringList &manifestKeys)
{
    m_files = debugFiles(manifestKeys);
    m_loaded = true;
    // The old buttons have to go first, since a second call would otherwise add its files below
    // them. A selected file and its content are left alone by a reload.
    clearLayout(m_listRows);
    // Each button holds its own copy of the file. A reference into `m_files` would dangle after
    // the next load replaces the list.
    for (const DebugFile &file : std::as_const(m_files))
        m_listRows->addWidget(textButton(file.name, [this, file] { choose(file); }));
    watcher().markDirty();
}

void ExamplePage::choose(const DebugFile &file)
{
    m_selected = file;
    // An asset that cannot be read leaves the content empty.
    m_content = QString::fromUtf8(AppAssets::read(file.file));
    // The qualification is needed: inside the class, the plain name finds the member
    // `isGatewayAnswer()`, which takes no argument and hides the free function.
    m_gatewayAnswer = internal_debug::isGatewayAnswer(m_content);
    watcher().markDirty();
}

void ExamplePage::done()
{
    m_content.clear();
    // Clearing the selection is what brings the list back. `m_gatewayAnswer` keeps its last value,
    // which `refresh` reads only while a file is selected.
    m_selected.reset();
    watcher().markDirty();
}

void ExamplePage::processContent()
{
    // For content that is no gateway answer `process` returns no lines, so pressing "Process" on
    // such a file empties the results of an earlier one.
    m_results = process(m_content);
    // Without this reset `refresh` would keep the rows of the previous run.
    m_resultsShown = false;
    watcher().markDirty();
}

void ExamplePage::buildResults()
{
    // Every result line adds three layout items: a spacing, the key and the value. All of them are
    // taken out here before the new ones go in.
    clearLayout(m_resultRows);
    for (const DebugResults::Line &line : m_results.lines()) {
        m_resultRows->addSpacing(resultGap);
        StyledText *key = lineText(line.first, TextRole::titleSmall);
        m_resultRows->addWidget(key);
        StyledText *value = lineText(line.second, TextRole::bodyMedium);
        value->setContentsMargins(rowInset, rowInset, rowInset, rowInset);
        m_resultRows->addWidget(value);
    }
    m_resultsShown = true;
}

void ExamplePage::refresh()
{
    m_loading->setVisible(!m_loaded);
    m_noFiles->setVisible(m_files.isEmpty());
    m_list->setVisible(m_loaded && !m_selected && !m_files.isEmpty());
    // The scroll area is switched rather than `m_detail`, because it is the item in the column;
    // hiding just its content would leave an empty area taking up room.
    m_detailScroll->setVisible(m_selected.has_value());
    if (m_selected) {
        m_textLine->setText(QStringLiteral("Text: ") + m_selected->name);
        m_fileLine->setText(QStringLiteral("File: ") + m_selected->file);
        // The size counts UTF-16 units of the decoded text, not bytes of the asset: an "é" takes
        // two bytes in UTF-8 but adds 1 here.
        m_sizeLine->setText(QStringLiteral("Size: %1").arg(m_content.size()));
        m_typeLine->setText(QStringLiteral("Type: ") + (m_gatewayAnswer ? QStringLiteral("Thrumlet")
                                                                        : QStringLiteral("Json")));
    }
    // The flag starts out false, so the first refresh builds an empty result list. Later
    // refreshes, such as after choosing a file, leave the existing rows untouched.
    if (!m_resultsShown)
        buildResults();
}

} // namespace toolbox::internal_debug
