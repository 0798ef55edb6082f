#pragma once

#include "widgets/general/controls/pill_box.h"

#include <QSharedPointer>

#include <optional>

class EventTheme;
class OverflowText;
class Project;

// The round project pill of the person picker and the memo page: the project's picture (16, 5
// from the left) and name on one line fading at its end; without a project `text` ("No
// project" unless given) at half strength. `highlighted` lays the event theme's pill colour
// under it. A tap calls `onTap`.
class ProjectBoxOld : public PillBox
{
    Q_OBJECT
public:
    static constexpr int iconSize = 16;
    static constexpr int iconLeft = 5;

    ProjectBoxOld(QSharedPointer<Project> project, const EventTheme &theme, bool highlighted,
                  Action onTap = {}, std::optional<QString> text = std::nullopt,
                  QWidget *parent = nullptr);

    // The text shown: the project's name ("unknown" without one), else the given or the
    // standard text for no project.
    static QString textFor(const Project *project, const std::optional<QString> &text);

    OverflowText *label() const { return m_label; }
    QWidget *icon() const { return m_icon; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QSharedPointer<Project> m_project;
    OverflowText *m_label;
    QWidget *m_icon = nullptr;
};
