/*
 * Builds a bar from two pieces placed by hand: a project box that stretches with the width and a
 * row of buttons kept at the right edge. refresh() compares a snapshot of its sources with the
 * last one and, on a difference, takes both pieces down and builds them again; place() then sets
 * their geometry. The section's buttons are borrowed through LentViews and remembered in m_lent,
 * so they must be given back before the row holding them goes. Picking a project and opening the
 * search run as detached tasks.
 */
#include "pages/services/filter_bar.h"

#include "framework/detached.h"
#include "utils/corvane/corvane.h"
#include "utils/corvane/project_filter.h"
#include "utils/corvane/user_data.h"
#include "utils/service_config.h"
#include "widgets/controllers/menu_controller.h"
#include "widgets/controllers/rollup_controller.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/project_picker.h"
#include "widgets/general/controls/pill_box.h"
#include "widgets/general/links/corvane_url.h"
#include "widgets/general/people/avatar.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/svg/icons_large.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/view/lent_views.h"
#include "widgets/view/provider.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QHBoxLayout>

#include <algorithm>

namespace {

// Both parameters are taken by value because the coroutine can outlive the call: its frame keeps
// its own copy of the text, and the QPointer turns null if the widget is deleted.
QCoro::Task<> filterBarPickProject(QPointer<QWidget> context, QString search)
{
    if (!context)
        co_return;
    const ProjectPickerAnswer answer =
        co_await showProjectPicker(context, ProjectFilter::instance().project(), std::move(search));
    // The flag decides, not the project: an answer with picked set and a null project goes on and
    // clears the filter.
    if (!answer.picked)
        co_return;
    ProjectFilter::instance().setProject(answer.project);
    if (answer.project)
        co_await Project::setHead(answer.project);
}

} // namespace

FilterBar::FilterBar(QWidget *parent) : WatchingWidget(parent)
{
    setFixedHeight(defaultHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

FilterBar::~FilterBar()
{
    giveBackButtons();
}

// m_row tells LentViews which holder gives a button up, so this runs while m_row still points at
// the row, and in the destructor before QWidget deletes its children.
void FilterBar::giveBackButtons()
{
    // The section's buttons are lent: back to where they came from, never deleted with this bar.
    for (const QPointer<QWidget> &button : std::as_const(m_lent))
        LentViews::giveBack(button, m_row);
    m_lent.clear();
}

QSize FilterBar::sizeHint() const
{
    return QSize(projectBoxLeft + projectBoxMinWidth + projectBoxRight, defaultHeight);
}

void FilterBar::pickProject(const QString &search)
{
    detached(filterBarPickProject(this, search), QStringLiteral("Picking the filter's project"));
}

void FilterBar::openSearch()
{
    const QString base = ServiceConfig::baseUrl().toString(QUrl::StripTrailingSlash);
    CorvaneUrlOptions options;
    options.mobileUrl = base + QStringLiteral("/m/search.cgi");
    detached(corvaneUrl(this, base + QStringLiteral("/vaxel.fcgi#search"), std::move(options)),
             QStringLiteral("Opening the search page"));
}

void FilterBar::openAvatarMenu()
{
    if (MMenuController *menu = MMenuController::of(this, false))
        menu->setValue(MenuType::avatar);
}

void FilterBar::refresh()
{
    // Rebuilt when the filter, the menu controller, the bars or the session change.
    ProjectFilter *filter = Provider::of<ProjectFilter>(this);
    if (!filter) {
        filter = &ProjectFilter::instance();
        watcher().watch(filter);
    }
    MMenuController::of(this);
    RollupController *rollup = RollupController::of(this);
    Corvane *client = Provider::of<Corvane>(this);
    if (!client) {
        client = &Corvane::instance();
        watcher().watch(client);
    }

    const std::shared_ptr<UserData> signedIn = client ? client->user() : nullptr;
    // The project, persona and button list are compared by address, so a change inside the same
    // object does not count as a difference. The border colour is included so that a theme with
    // another colour rebuilds the box.
    const Shown shown{filter->project().data(), signedIn ? signedIn->persona.data() : nullptr,
                      rollup ? rollup->filterBarButtons().get() : nullptr,
                      CorvaneTheme::of(this).color(ColorRole::filterProjectBorder).rgba()};
    // Nothing it shows changed (a menu opened or closed), and it holds every button it was
    // lent: the controls stay, a focused one keeps the keyboard.
    const bool holdsAll = std::all_of(m_lent.cbegin(), m_lent.cend(), [this](const auto &button) {
        // A deleted button leaves a null pointer here, and one borrowed by another holder is no
        // longer in the row; either forces a rebuild.
        return button && LentViews::holds(m_row, button);
    });
    if (m_row && shown == m_shown && holdsAll)
        return;
    m_shown = shown;

    // The order matters: giving back needs m_row, and a button still inside the row would be
    // retired along with it.
    giveBackButtons();
    RetiredViews::retire(m_projectBox.data());
    RetiredViews::retire(m_row.data());
    m_projectBox = nullptr;
    m_row = nullptr;

    const std::shared_ptr<UserData> user = client ? client->user() : nullptr;
    if (!user || !user->persona)
        return;

    ProjectBox::Options options;
    options.color = Qt::transparent;
    options.border = BorderSide{CorvaneTheme::of(this).color(ColorRole::filterProjectBorder), 1};

    options.height = contentHeight;
    options.minWidth = projectBoxMinWidth;
    options.fontSize = projectFontSize;
    options.unnamedText = QStringLiteral("unknown");
    options.onTap = [this] { pickProject(); };
    options.onTyped = [this](const QString &text) { pickProject(text); };
    options.onClear = [] { ProjectFilter::instance().setProject(nullptr); };
    m_projectBox = new ProjectBox(filter->project(), options, this);
    m_projectBox->show();

    m_row = new QWidget(this);
    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(0, 0, gap, 0);
    row->setSpacing(0);
    auto *searchPicture = new SvgPictureView(IconsLarge::search().svg());
    m_search = PillBox::icon(
        searchPicture, contentHeight, std::nullopt, [this] { openSearch(); }, QMargins());
    m_search->setAccessibleName(tr("Search"));
    row->addWidget(m_search);
    if (rollup && rollup->filterBarButtons()) {
        row->addSpacing(gap);
        for (const QPointer<QWidget> &button : *rollup->filterBarButtons()) {
            // A refused button stays out of m_lent too, so it is neither given back later nor
            // counted by the holdsAll check.
            if (!LentViews::borrow(button, m_row, this))
                continue;
            m_lent.append(button);
            row->addWidget(button);
            // A hidden widget takes no room in a Qt layout, so a button that arrives hidden would
            // be missing from the width place() measures.
            button->show();
        }
    }
    row->addSpacing(gap);
    m_avatar = new Avatar(user->persona, contentHeight,
                          Avatar::Options{[this] { openAvatarMenu(); }, 0, {}, {}});
    // The user's own picture opens the user's menu, and is known by what it does.
    m_avatar->setAccessibleName(tr("Account menu"));
    row->addWidget(m_avatar);
    // Made anew after the bars below it (a section's bar lent to the page), the controls keep
    // the bar's place in the Tab order: above them on screen, before them by the keyboard.
    TabOrder::follow(this, {m_projectBox, m_row});
    m_row->show();
    place();
}

void FilterBar::resizeEvent(QResizeEvent *event)
{
    WatchingWidget::resizeEvent(event);
    place();
}

void FilterBar::showEvent(QShowEvent *event)
{
    WatchingWidget::showEvent(event);
    // Back from a services page shown over this one, whose bar showed the section's buttons:
    // they come back into this row.
    const RollupController *rollup = RollupController::of(this, false);
    if (!rollup || !rollup->filterBarButtons() || !m_row)
        return;
    for (const QPointer<QWidget> &button : *rollup->filterBarButtons()) {
        if (button && !LentViews::holds(m_row, button)) {
            // A button that is in m_lent but no longer in the row fails the holdsAll check, so
            // refresh() rebuilds the row and borrows the whole list again. One refresh is enough,
            // hence the return at the first missing button.
            watcher().refreshNow();
            return;
        }
    }
}

void FilterBar::place()
{
    if (m_projectBox) {
        // At a width of 800 the box gets 800 - 12 - 176 = 612; at 500 the remaining 312 is raised
        // to the minimum of 360, and the box runs on under the row.
        const int boxWidth =
            std::max(projectBoxMinWidth, width() - projectBoxLeft - projectBoxRight);
        m_projectBox->setGeometry(projectBoxLeft, contentTop, boxWidth, contentHeight);
    }
    if (m_row) {
        // The row is as wide as its contents ask, while the 176 kept free beside the box is fixed.
        // With many section buttons the row can overlap the box, so it is raised to stay on top.
        const QSize hint = m_row->sizeHint();
        m_row->setGeometry(width() - hint.width(), contentTop, hint.width(), contentHeight);
        m_row->raise();
    }
}
