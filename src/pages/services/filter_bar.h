#pragma once

#include "widgets/general/people/avatar.h"
#include "widgets/general/projects/project_box.h"
#include "widgets/view/watching_widget.h"

#include <QPointer>

class QHBoxLayout;

// The bar at the top of the services page: the project filter's box (a tap picks a project, its
// clear button shows all projects), and at the right the search pill, the buttons the section
// page adds, and the user's own picture, which opens the avatar menu. Empty while nobody is
// signed in (or the user has no person yet), but always `defaultHeight` high.
//
// Asked again whenever the filter, the menu controller, the bars or the session change, it
// builds anew only when what it shows changed: a menu opened from one of its buttons (the
// calendar's "add") leaves the button, and with it the keyboard focus, where it is.
class FilterBar : public WatchingWidget
{
    Q_OBJECT
public:
    // 12 above the contents, 40 of contents, 6 below.
    static constexpr int defaultHeight = 58;
    static constexpr int contentTop = 12;
    static constexpr int contentHeight = 40;
    static constexpr int projectBoxLeft = 12;
    static constexpr int projectBoxRight = 176;
    static constexpr int projectBoxMinWidth = 360;
    static constexpr double projectFontSize = 17;
    static constexpr int gap = 12;

    explicit FilterBar(QWidget *parent = nullptr);
    ~FilterBar() override;

    ProjectBox *projectBox() const { return m_projectBox; }
    QWidget *searchPill() const { return m_search; }
    Avatar *avatar() const { return m_avatar; }
    QWidget *buttonsRow() const { return m_row; }

    // What the pieces do.
    // Opens the project picker, with `search` (typed on the project box) in its search.
    void pickProject(const QString &search = QString());
    void openSearch();
    void openAvatarMenu();

    QSize sizeHint() const override;

protected:
    void refresh() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void place();
    void giveBackButtons();

    QPointer<ProjectBox> m_projectBox;
    QPointer<QWidget> m_search;
    QPointer<Avatar> m_avatar;
    QPointer<QWidget> m_row;
    // The section page's buttons shown here (lent).
    QList<QPointer<QWidget>> m_lent;
    // What the last build showed: the filter's project, the user, the section's list of
    // buttons and the box's border.
    struct Shown
    {
        const void *project = nullptr;
        const void *persona = nullptr;
        const void *buttons = nullptr;
        QRgb border = 0;
        bool operator==(const Shown &) const = default;
    };
    Shown m_shown;
};
