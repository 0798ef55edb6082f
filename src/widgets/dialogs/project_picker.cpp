/*
 * Lets the user pick a project from a list that follows the typed text. The widget has a top part,
 * built by `buildTop` for either a current project or a search field, and a list, built by
 * `buildList` from the recent projects and the search pattern. A change of text or the arrival of
 * the recent projects rebuilds the whole list, and `addRows` then fills it batch by batch. Every
 * choice ends in `answer`, which lets only the first one through and closes the dialog with it;
 * `showProjectPicker` waits for that value.
 */
#include "widgets/dialogs/project_picker.h"

#include "framework/detached.h"
#include "framework/lifeline.h"
#include "utils/corvane/project_match_info.h"
#include "utils/extensions/string_extension.h"
#include "utils/service_config.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/custom_dialog.h"
#include "widgets/dialogs/dialog_container.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/general/busy/busy_line.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/controls/title_bar_icon.h"
#include "widgets/general/layout/separator.h"
#include "widgets/general/links/corvane_url.h"
#include "widgets/general/projects/project_icon.h"
#include "widgets/general/text/highlight_match_text.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/icons_small.h"
#include "widgets/svg/svg_data.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/input_hint.h"
#include "widgets/view/media_query.h"
#include "widgets/view/retired_views.h"

#include <QCoroFuture>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A missing name and an empty one both read "unknown", so a row always has a text to show.
QString pickerProjectName(const Project &project)
{
    const QString name = project.name().value_or(QString());
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QWidget *pickerPicture(const SvgPicture &picture, int size)
{
    auto *view = new SvgPictureView(picture);
    view->setFixedSize(size, size);
    return view;
}

// Lines below the name and the row's own surface.
class ProjectPickerRowSurface : public InkWell
{
public:
    using InkWell::InkWell;
};

} // namespace

// The order matters: `buildList` needs `m_listBox` and its layout, and `loadRecent` comes last
// because it runs at once up to its first wait and may reach `buildList` through `setRecent`.
ProjectPicker::ProjectPicker(Project::Ptr project, QWidget *parent)
    : WatchingWidget(parent), m_current(std::move(project)), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_pattern = searchPattern(QString());
    buildTop();
    m_layout->addWidget(new Separator(QMarginsF(32, 0, 32, 0)));
    m_listBox = new QWidget;
    auto *listLayout = new QVBoxLayout(m_listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_listBox);
    buildList();
    detached(loadRecent(), QStringLiteral("Loading the recent projects"));
}

QRegularExpression ProjectPicker::searchPattern(const QString &text)
{
    // Only a text that starts with a word character can start at a word boundary: "+1" or "(a"
    // match wherever they stand.
    const bool wordStart =
        !text.isEmpty() && (text.front().isLetterOrNumber() || text.front() == QLatin1Char('_'));
    // The text "foo.b" becomes `\bfoo\.b`, which finds "my foo.bar" but neither "xfoo.b" nor
    // "fooxb". An empty text gives an empty pattern, which matches every string.
    const QString pattern =
        (wordStart ? QStringLiteral("\\b") : QString()) + QRegularExpression::escape(text);
    // With the Unicode option `\b` agrees with `isLetterOrNumber` on letters outside ASCII;
    // without it a search for "é" would not find a name that starts with that letter.
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::UseUnicodePropertiesOption);
}

QString ProjectPicker::settingsUrl(const Project &project)
{
    // Only the service's own web host: the hand-over that signs the user in goes nowhere else.
    return ServiceConfig::baseUrl().toString(QUrl::StripTrailingSlash) +
           QStringLiteral("/vaxel.fcgi#dashboard-prefs?project=") +
           StringExtension::encodeUriComponent(project.id());
}

QSize ProjectPicker::sizeHint() const
{
    // As wide as the dialog may be: the frame keeps it inside the window and at most 800.
    return QSize(DialogContainer::widthCap, WatchingWidget::sizeHint().height());
}

QList<QWidget *> ProjectPicker::rows() const
{
    return m_rows;
}

QCoro::Task<> ProjectPicker::loadRecent()
{
    // The picker may be closed and destroyed while the projects load, so after the wait it is
    // reached only through this guarded pointer.
    const QPointer<ProjectPicker> self(this);
    Project::List recent;
    try {
        recent = co_await Project::ownRecent();
    } catch (const std::exception &) {
        // The list keeps showing the busy line; typed text finds the other projects.
        co_return;
    }
    if (self)
        self->setRecent(std::move(recent));
}

void ProjectPicker::setRecent(Project::List recent)
{
    // The list is rebuilt even when a text is already typed, because `buildList` hands the recent
    // projects to the search as well. From here on `enter` can answer too.
    m_recent = std::move(recent);
    buildList();
}

void ProjectPicker::refresh()
{
    // The theme or the text scale changed: the field's colours, and its typed text at the
    // scale, as its hint is.
    colourSearchField();
    if (m_search) {
        const QFont typed =
            TextStyle().withSize(fontSize).font(MediaQuery::of(this).textScaleFactor());
        // Setting the font only when it differs spares the field a new layout on a refresh that
        // changed just the colours.
        if (m_search->font() != typed)
            m_search->setFont(typed);
    }
}

void ProjectPicker::colourSearchField()
{
    if (!m_search)
        return;
    // The palette is copied, changed in three roles and set back, so its other roles stay as they
    // were. `PlaceholderText` is the role that carries the hint's grey.
    const ThemeData &theme = CorvaneTheme::of(this);
    QPalette palette = m_search->palette();
    palette.setColor(QPalette::Text, theme.palette().color(QPalette::WindowText));
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, theme.color(ColorRole::pickerHint));
    m_search->setPalette(palette);
}

// Builds the top part anew for the present `m_current`: the project with its clear button, or the
// search field. It runs in the constructor and once more after `clearCurrent`.
void ProjectPicker::buildTop()
{
    RetiredViews::retire(m_top);
    m_top = nullptr;
    // These point into the old top, and each branch below sets only its own, so they are emptied
    // first. A null `m_search` is how `refresh`, `colourSearchField` and `startSearch` know that a
    // project is on top. `m_done` is set by both branches.
    m_currentRow = nullptr;
    m_clearCurrent = nullptr;
    m_search = nullptr;
    m_searchClear = nullptr;
    m_top = new QWidget;
    auto *column = new QVBoxLayout(m_top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (m_current) {
        // The project on top, a clear button and "Done".
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *projectRow = new ProjectPickerRowSurface;
        projectRow->setInkShape(InkShape::rounded(8));
        projectRow->setOnTap([this] { clearCurrent(); });
        projectRow->setFixedHeight(40);
        auto *inside = new QHBoxLayout(projectRow);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->setSpacing(0);
        QWidget *icon = ProjectIcon::sized(m_current.data(), 40);
        inside->addWidget(icon);
        inside->addSpacing(10);
        auto *name =
            new OverflowText(pickerProjectName(*m_current), TextStyle().withSize(fontSize));
        name->setSoftWrap(false);
        name->setOverflow(TextOverflow::fade);
        inside->addWidget(name, 1);
        m_currentRow = projectRow;
        row->addWidget(projectRow, 1);

        auto *clear = new TitleBarIcon(
            pickerPicture(SvgData::clear().onGround(CorvaneTheme::of(this)), 24),
            [this] { clearCurrent(); }, 36);
        clear->setAccessibleName(QStringLiteral("Clear the project"));
        m_clearCurrent = clear;
        row->addWidget(clear);
        row->addSpacing(8);
        m_done = TextButton::text(QStringLiteral("Done"), [this] { done(); });
        row->addWidget(m_done);
        column->addLayout(row);
        column->addSpacing(12);
    } else {
        column->addSpacing(4);
        auto *fieldBox = new QWidget;
        auto *fieldRow = new QHBoxLayout(fieldBox);
        fieldRow->setContentsMargins(0, 0, 0, 0);
        fieldRow->setSpacing(0);
        m_search = new QLineEdit;
        m_search->setFrame(false);
        m_search->setAttribute(Qt::WA_MacShowFocusRect, false);
        m_search->setStyleSheet(
            QStringLiteral("QLineEdit { background: transparent; border: none; }"));
        // The text is set before `textChanged` is connected, so it does not reach
        // `onSearchChanged`. On the call from the constructor `m_listBox` does not exist yet, and
        // `buildList` would fail on it.
        m_search->setText(m_searchText);
        m_search->setAccessibleName(QStringLiteral("Search projects"));
        // Over the field while it is empty, in the hint grey of the field's palette (set with
        // the theme in `refresh`): a label inside the styled field would take the field's
        // style sheet and lose its colour.
        InputHint::install(m_search, QStringLiteral("Pick a project..."), fontSize);
        InputHint::of(m_search)->setItalic(true);
        colourSearchField();
        connect(m_search, &QLineEdit::textChanged, this,
                [this](const QString &text) { onSearchChanged(text); });
        connect(m_search, &QLineEdit::returnPressed, this, [this] { enter(); });
        fieldRow->addWidget(m_search, 1);
        auto *clearBox = new QWidget;
        clearBox->setFixedSize(30, 30);
        auto *clearLayout = new QHBoxLayout(clearBox);
        clearLayout->setContentsMargins(0, 0, 0, 0);
        auto *clear = new TitleBarIcon(
            pickerPicture(IconsSmall::roundClear().svg(), 18), [this] { m_search->clear(); }, 30);
        clear->setAccessibleName(QStringLiteral("Clear the search"));
        clear->setFixedSize(30, 30);
        clearLayout->addWidget(clear);
        // The first state is set by hand, since the connection below reports only later changes.
        clearBox->setVisible(!m_searchText.isEmpty());
        m_searchClear = clearBox;
        connect(m_search, &QLineEdit::textChanged, clearBox,
                [clearBox](const QString &text) { clearBox->setVisible(!text.isEmpty()); });
        fieldRow->addWidget(clearBox);
        fieldRow->addSpacing(6);
        m_done = TextButton::text(QStringLiteral("Done"), [this] { done(); });
        fieldRow->addWidget(m_done);
        column->addWidget(fieldBox);
        column->addSpacing(10);
        // Typing goes to the field at once.
        m_search->setFocus(Qt::OtherFocusReason);
        // `showProjectPicker` makes the picker before the dialog around it, so the focus is asked
        // for again once the event loop runs. The field may be gone by then, hence the guarded
        // pointer.
        QMetaObject::invokeMethod(
            m_search,
            [field = QPointer<QLineEdit>(m_search)] {
                if (field)
                    field->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
        // A new field has neither the theme's colours nor the scaled font; `refresh` gives it
        // both.
        refresh();
    }
    // Index 0 keeps the top above the separator and the list when it is replaced.
    m_layout->insertWidget(0, m_top);
}

void ProjectPicker::startSearch(const QString &text)
{
    // Setting the text emits `textChanged`, so the list follows through `onSearchChanged` just as
    // it does for typing.
    if (m_search && !text.isEmpty())
        m_search->setText(text);
}

void ProjectPicker::onSearchChanged(const QString &text)
{
    const bool hasText = !text.isEmpty();
    if (!hasText && !m_hasText && text == m_searchText)
        return;
    if (hasText == m_hasText && text == m_searchText)
        return;
    // The text and the pattern must both be new before `buildList` runs, as it and `makeRow` read
    // them to choose the projects and to highlight the names.
    m_hasText = hasText;
    m_searchText = text;
    m_pattern = searchPattern(text);
    buildList();
}

// Replaces the content of `m_listBox` with one of three things: the busy line, "No matches" or a
// scroll area with the first batch of rows. `m_status` is set for the first two and stays empty
// for the third.
void ProjectPicker::buildList()
{
    QLayout *listLayout = m_listBox->layout();
    // `takeAt` hands the layout item over to the caller, so it is deleted here; that does not
    // delete its widget, which is retired on its own.
    while (QLayoutItem *item = listLayout->takeAt(0)) {
        RetiredViews::retire(item->widget());
        delete item;
    }
    // All that describes the old list is emptied before the early returns below, so under the busy
    // line or "No matches" `addRows` finds no `m_rowsLayout` and does nothing.
    m_rows.clear();
    m_scroll = nullptr;
    m_rowsLayout = nullptr;
    m_shownRows = 0;
    m_status.clear();
    m_matches.clear();

    // Only an empty search has to wait for the recent projects. With a text the search runs
    // without them, and `findMatches` is given an empty optional.
    if (!m_recent && m_searchText.isEmpty()) {
        m_status = QStringLiteral("Loading all the projects");
        listLayout->addWidget(new BusyLine(m_status));
        return;
    }
    // With an empty text `m_recent` is set at this point, since the check above has returned
    // otherwise.
    m_matches = m_searchText.isEmpty() ? *m_recent : Project::findMatches(m_pattern, m_recent);
    if (m_matches.isEmpty()) {
        m_status = QStringLiteral("No matches");
        auto *none = new StyledText(m_status);
        none->setAlignment(Qt::AlignCenter);
        none->setContentsMargins(10, 10, 10, 10);
        listLayout->addWidget(none);
        return;
    }
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // No stop of Tab itself: the keyboard goes to what it holds, which scrolls into view.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("pickerRows"));
    // The rows lie on the dialog's own surface.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QWidget#qt_scrollarea_viewport, "
                                           "QWidget#pickerRows { background: transparent; }"));
    content->setAutoFillBackground(false);
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(0, 8, 0, 8);
    m_rowsLayout->setSpacing(0);
    // The stretch stays the last item: it holds the rows at the top, and `addRows` inserts before
    // it.
    m_rowsLayout->addStretch(1);
    m_scroll->setWidget(content);
    listLayout->addWidget(m_scroll);
    // The next batch is made when the bar comes within 200 of its end: with a maximum of 1000,
    // from 800 on.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (m_scroll && value >= m_scroll->verticalScrollBar()->maximum() - 200)
            addRows();
    });
    // The first batch is made directly, as the bar has not moved yet and has reported nothing.
    addRows();
}

void ProjectPicker::addRows()
{
    if (!m_rowsLayout)
        return;
    // With 100 matches and batches of 40 the calls stop at 40, 80 and 100 rows; a further call
    // makes none. `m_shownRows` is both the count of rows made and the index of the next match.
    const qsizetype until = std::min(m_matches.size(), m_shownRows + rowBatch);
    for (; m_shownRows < until; ++m_shownRows) {
        QWidget *row = makeRow(m_matches[m_shownRows]);
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        m_rows.append(row);
    }
    // The list is as high as its rows, up to what the window leaves for it.
    const int height = m_rowsLayout->sizeHint().height();
    // A window 600 high leaves 340 for the list, and one 300 high gives the minimum of 120. While
    // the picker is its own window, not yet placed in a dialog, 420 is used. A list shorter than
    // its room is only as high as its rows.
    const int room = window() && window() != this ? std::max(120, window()->height() - 260) : 420;
    m_scroll->setFixedHeight(std::min(height, room));
}

QWidget *ProjectPicker::makeRow(const Project::Ptr &project)
{
    auto *row = new ProjectPickerRowSurface;
    row->setInkShape(InkShape::rounded(8));
    // The handler holds its own copy of the project pointer, so it does not depend on `m_matches`,
    // which the next search replaces.
    row->setOnTap([this, project] { choose(project); });
    row->setMinimumHeight(50);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ProjectIcon::sized(project.data(), 32), 0, Qt::AlignVCenter);

    auto *texts = new QWidget;
    auto *column = new QVBoxLayout(texts);
    column->setContentsMargins(14, 10, 0, 10);
    column->setSpacing(3);
    const QString name = pickerProjectName(*project);
    // The empty pattern of an empty search has nothing to highlight, so a plain label does.
    if (m_searchText.isEmpty()) {
        auto *label = new OverflowText(name, TextStyle());
        label->setSoftWrap(false);
        label->setOverflow(TextOverflow::fade);
        column->addWidget(label);
    } else {
        auto *label = new HighlightMatchText(name, TextStyle(), m_pattern);
        label->setSoftWrap(false);
        column->addWidget(label);
        // A project can be listed for a field other than its name. If "blue" finds a project named
        // "Alpha", the first matched field stands below the name, led by its kind and a colon;
        // when no field is reported the name stands alone.
        if (!m_pattern.match(name).hasMatch()) {
            const QList<ProjectMatchInfo> fields = project->matchedFields(m_pattern);
            if (!fields.isEmpty()) {
                auto *field = new HighlightMatchText(
                    fields.first().text, CorvaneTheme::of(this).textTheme.bodyMedium(), m_pattern,
                    TextOverflow::clip, fields.first().kindText() + QStringLiteral(": "));
                field->setContentsMargins(12, 0, 0, 0);
                auto *indent = new QHBoxLayout;
                indent->setContentsMargins(12, 0, 0, 0);
                indent->addWidget(field);
                column->addLayout(indent);
            }
        }
    }
    layout->addWidget(texts, 1, Qt::AlignVCenter);

    QPointer<ProjectPicker> self(this);
    // The cog opens the settings page without answering the picker.
    auto *cog = PillBox::icon(
        pickerPicture(IconsLarge::cog().svg(), 18), 40, std::nullopt,
        [self, project] {
            if (self && project)
                detached(corvaneUrl(self, settingsUrl(*project)),
                         QStringLiteral("Opening the project settings"));
        },
        QMargins(11, 11, 11, 11));
    cog->setAccessibleName(QStringLiteral("Project settings"));
    layout->addWidget(cog, 0, Qt::AlignVCenter);
    return row;
}

void ProjectPicker::clearCurrent()
{
    // `m_current` is emptied at once but the top is rebuilt later, so a second tap in between
    // stops here and asks for no second rebuild.
    if (!m_current)
        return;
    m_current.reset();
    // Later: the tap that asked for this runs inside the row being replaced.
    QMetaObject::invokeMethod(
        this, [this] { buildTop(); }, Qt::QueuedConnection);
}

void ProjectPicker::choose(const Project::Ptr &project)
{
    answer({project, true});
}

void ProjectPicker::done()
{
    // In search mode `m_current` is null, which answers "no project" with `picked` true; that is
    // what sets it apart from a dismissed picker.
    answer({m_current, true});
}

void ProjectPicker::enter()
{
    if (!m_recent)
        return;
    // Goes through the recent projects in their own order, not through `m_matches`, so a project
    // that the list shows from outside the recent ones is not taken by Enter.
    for (const Project::Ptr &project : std::as_const(*m_recent)) {
        if (project && project->matches(m_pattern)) {
            answer({project, true});
            return;
        }
    }
}

void ProjectPicker::answer(ProjectPickerAnswer value)
{
    // Two taps, or a tap and Enter, may arrive before the dialog is gone; only the first one
    // counts.
    if (m_answered)
        return;
    m_answered = true;
    // The signal goes out before the close, so its receivers run while the picker is still open.
    Q_EMIT answered(value);
    DialogHost::close(this, QVariant::fromValue(value));
}

QCoro::Task<ProjectPickerAnswer> showProjectPicker(QWidget *context, Project::Ptr project,
                                                   QString search)
{
    CustomDialog::Options options;
    options.insetPadding = QMargins(12, 24, 12, 24);
    auto *picker = new ProjectPicker(std::move(project));
    // This comes before the dialog is shown, so the picker opens with the list already searched.
    // It does nothing when `project` is set, as there is no field then.
    picker->startSearch(search);
    auto *dialog = new CustomDialog(picker, options);
    const auto answer = co_await showDialog<ProjectPickerAnswer>(context, dialog);
    // A dialog closed without a value gives the default answer: a null project and `picked` false.
    co_return answer.value_or(ProjectPickerAnswer{});
}
