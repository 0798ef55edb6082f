#pragma once

#include <QSharedPointer>
#include <QWidget>

class ProjectIcon;

// The view of a `ProjectIcon`.
class ProjectIconView : public QWidget
{
    Q_OBJECT
public:
    ProjectIconView(QSharedPointer<ProjectIcon> icon, QWidget *parent = nullptr);

    const QSharedPointer<ProjectIcon> &icon() const { return m_icon; }
    QSize sizeHint() const override { return QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSharedPointer<ProjectIcon> m_icon;
};
