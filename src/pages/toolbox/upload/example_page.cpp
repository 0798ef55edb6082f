/*
 * Uploads picked files into a project, with one upload object and one row per file. pickAndUpload
 * creates the uploads and listens to them, uploadChanged drops those that are disposed, and
 * refresh rebuilds the rows once `m_uploadsShown` is false. Changes reach the screen by marking
 * the watcher dirty. Both coroutines take a guard from the lifeline and check it after their wait,
 * because the page may be gone by then.
 */
#include "pages/toolbox/upload/example_page.h"

#include "framework/detached.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/corvane/uploads/file_upload.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/file_picker.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/general/busy/busy_box.h"
#include "widgets/general/controls/button_box.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/general/uploads/editor_file_upload.h"
#include "widgets/view/retired_views.h"

#include <QVBoxLayout>

namespace toolbox::upload {

namespace {

constexpr int gap = 20;
constexpr int uploadInset = 6;
constexpr int boxHeight = 40;
constexpr int boxWidth = 360;
constexpr double uploadSize = 20;

} // namespace

void init()
{
    // The route is given explicitly, so the path "/toolbox/upload" does not depend on the title.
    ToolboxData::create(QStringLiteral("Upload Test"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(context); }};
                        },
                        {.route = QStringLiteral("upload")});
}

ExamplePage::ExamplePage(QWidget *parent)
    : WatchingWidget(parent), m_project(Project::shared(Json(1)))
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setSpacing(0);
    layout->addStretch(1);

    TextStyle label;
    label.color = CorvaneColors::fixed(ColorRole::onBrand);
    label.fontSize = 20.4;
    label.fontWeight = 400;
    m_uploadButton = new ButtonBox(
        new StyledText(QStringLiteral("Upload File"), label),
        [this] { detached(pickAndUpload(), QStringLiteral("Uploading test files")); },
        CorvaneColors::fixed(ColorRole::brandBlue), ButtonBox::defaultInset);
    m_uploadButton->setAccessibleName(QStringLiteral("Upload File"));
    layout->addWidget(m_uploadButton, 0, Qt::AlignHCenter);
    layout->addSpacing(gap);

    // A layout of its own, so that buildProjectBox can put in a new box without disturbing the
    // button above or the rows below.
    m_projectSlot = new QVBoxLayout;
    m_projectSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_projectSlot);

    auto *rows = new QWidget;
    m_uploadRows = new QVBoxLayout(rows);
    m_uploadRows->setContentsMargins(0, 0, 0, 0);
    m_uploadRows->setSpacing(0);
    layout->addWidget(rows, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    m_frame = new SettingsPageFrame(QStringLiteral("Upload Test"),
                                    SettingsPageFrame::scrolling(column), this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    m_busy = new BusyBox(QStringLiteral("Upload file..."), this);
    // Has to be set before buildProjectBox, which draws the border with it. Later, refresh
    // compares the theme's colour with this one and builds a new box only when they differ.
    m_borderColor = CorvaneTheme::of(this).color(ColorRole::filterProjectBorder);
    buildProjectBox();
}

ExamplePage::~ExamplePage()
{
    // Ended first, so that a coroutine still waiting for a picker finds its guard ended and leaves
    // the members alone.
    m_lifeline.end();
    // Leaving the page ends its uploads: a running transfer is cancelled.
    for (const QPointer<FileUpload> &upload : std::as_const(m_uploads)) {
        // The QPointer is null when the upload has already been deleted.
        if (!upload)
            continue;
        // Disconnected before dispose: a `changed` signal sent from there would run uploadChanged,
        // which removes entries from the list this loop is walking.
        disconnect(upload, nullptr, this, nullptr);
        if (upload->state() != FileUploadState::disposed)
            upload->dispose();
        upload->deleteLater();
    }
}

// Returns a new list without the uploads that are already deleted, so its pointers are non-null at
// the time of the call.
QList<FileUpload *> ExamplePage::uploads() const
{
    QList<FileUpload *> list;
    for (const QPointer<FileUpload> &upload : m_uploads) {
        if (upload)
            list.append(upload);
    }
    return list;
}

// The box takes its project and options at construction, so a new project or border colour means a
// new box in the same slot.
void ExamplePage::buildProjectBox()
{
    RetiredViews::retire(m_projectBox);
    ProjectBox::Options options;
    options.color = Qt::transparent;
    options.border = BorderSide{m_borderColor, 1};
    options.height = boxHeight;
    options.minWidth = boxWidth;
    options.fontSize = 17;
    options.unnamedText = QStringLiteral("unknown");
    // A tap opens the picker with an empty search, while typing on the box opens it with the typed
    // text.
    options.onTap = [this] { detached(pickProject(), QStringLiteral("Choosing the project")); };
    options.onTyped = [this](const QString &text) {
        detached(pickProject(text), QStringLiteral("Choosing the project"));
    };
    m_projectBox = new ProjectBox(m_project, options);
    m_projectBox->setFixedWidth(boxWidth);
    m_projectSlot->addWidget(m_projectBox, 0, Qt::AlignHCenter);
}

// A null project is accepted; pickAndUpload then starts no upload.
void ExamplePage::setProject(Project::Ptr project)
{
    m_project = std::move(project);
    buildProjectBox();
}

QCoro::Task<> ExamplePage::pickProject(QString search)
{
    // Taken before the wait, while the page surely exists. Afterwards `alive` must be checked
    // before a member is touched.
    const auto alive = m_lifeline.guard();
    const ProjectPickerAnswer answer = co_await showProjectPicker(this, m_project, search);
    // `picked` is tested apart from the project: an answer that was not picked keeps the current
    // project, while a picked one replaces it even if its project is null.
    if (!alive || !answer.picked)
        co_return;
    setProject(answer.project);
}

QCoro::Task<> ExamplePage::pickAndUpload()
{
    // One picker at a time. The flag is set before the wait, so a second press while the picker is
    // open returns here.
    if (m_picking)
        co_return;
    const auto alive = m_lifeline.guard();
    m_picking = true;
    watcher().markDirty();
    // The local shared pointer lives in the coroutine's frame and keeps the picker alive during
    // the wait.
    const std::shared_ptr<FilePicker> picker = FilePicker::instance();
    const QStringList files = co_await picker->pickFiles(this, QLatin1String(pickTitle), true);
    if (!alive)
        co_return;
    // Cleared before the files are looked at, so the busy box goes away even if the list is empty.
    m_picking = false;
    watcher().markDirty();
    for (const QString &path : files) {
        // Nothing is uploaded without a project to take it.
        if (!m_project)
            break;
        auto *upload = new FileUpload(FileUpload::PickedFile::fromPath(path), m_project,
                                      QLatin1String(uploadComment), this);
        // Runs before listen connects, so a `changed` sent from within start does not reach this
        // page. The new row does not depend on that signal: clearing `m_uploadsShown` below asks
        // for it.
        upload->start();
        m_uploads.append(upload);
        listen(upload);
        m_uploadsShown = false;
    }
}

void ExamplePage::listen(FileUpload *upload)
{
    connect(upload, &FileUpload::changed, this, &ExamplePage::uploadChanged);
}

void ExamplePage::uploadChanged()
{
    // Goes backwards, so that removeAt shifts only entries already checked. With three uploads and
    // the middle one disposed, `i` runs 2, 1 (removed), 0 and skips none.
    for (qsizetype i = m_uploads.size() - 1; i >= 0; --i) {
        FileUpload *upload = m_uploads[i];
        if (upload && upload->state() != FileUploadState::disposed)
            continue;
        if (upload)
            disconnect(upload, nullptr, this, nullptr);
        m_uploads.removeAt(i);
        // Cleared only when an entry leaves; other changes, such as a change of state, keep the
        // rows as they are.
        m_uploadsShown = false;
    }
    watcher().markDirty();
}

void ExamplePage::refresh()
{
    m_busy->showCentred(m_picking);
    // The box's border follows the theme.
    const QColor border = CorvaneTheme::of(this).color(ColorRole::filterProjectBorder);
    if (border != m_borderColor) {
        m_borderColor = border;
        buildProjectBox();
    }
    if (m_uploadsShown)
        return;
    // takeAt hands over the layout item but not its widget, so the row is retired and the item
    // deleted separately.
    while (QLayoutItem *item = m_uploadRows->takeAt(0)) {
        RetiredViews::retire(item->widget());
        delete item;
    }
    // Rows are made anew for all remaining uploads, in the order in which they were started.
    for (FileUpload *upload : uploads()) {
        auto *row = new QWidget;
        auto *rowLayout = new QVBoxLayout(row);
        rowLayout->setContentsMargins(0, uploadInset, 0, uploadInset);
        auto *view = new EditorFileUpload(
            upload, EditorFileUpload::Options{CorvaneColors::fixed(ColorRole::fileBlock),
                                              uploadSize, std::nullopt});
        // The block is painted: screen readers hear the file's name (its tooltip, the state).
        view->setAccessibleName(upload->file().name);
        rowLayout->addWidget(view);
        m_uploadRows->addWidget(row);
    }
    m_uploadsShown = true;
}

} // namespace toolbox::upload
