#pragma once

#include "widgets/view/accessible_control.h"

#include <QSharedPointer>
#include <QWidget>

class ProjectIcon;

// The view of a `ProjectIcon`: to assistive technology an image, named by whoever shows it (the
// project's name, see `ProjectIcon::sized`).
class ProjectIconView : public QWidget, public AccessibleControl
{
    Q_OBJECT
public:
    ProjectIconView(QSharedPointer<ProjectIcon> icon, QWidget *parent = nullptr);

    const QSharedPointer<ProjectIcon> &icon() const { return m_icon; }
    QSize sizeHint() const override { return QSize(24, 24); }
    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSharedPointer<ProjectIcon> m_icon;
};
