#pragma once

#include "framework/text_style.h"
#include "widgets/general/controls/ink_well.h"
#include "widgets/painting/border_side.h"

#include <QColor>
#include <QSharedPointer>

#include <functional>
#include <optional>

class InkWell;
class OverflowText;
class Project;
class QWidget;

// The pill that shows a project's picture and name (the filter bar's project chooser, chat and
// event headers): fully rounded, `height` tall (the standard line height by default), the
// picture 6 from the left, the name from `textLeft` on one line fading at its end. Without a
// project it shows `emptyText` in grey italics; a project without a name shows `unnamedText`.
// With a project, `onTap` and `onClear` a clear button stands at the right, and a tap on it
// calls only `onClear`. While its project is still loading the pill follows it. Without a
// project, text typed on it goes to `onTyped` (Space and Return still tap it).
class ProjectBox : public InkWell
{
    Q_OBJECT
public:
    struct Options
    {
        std::optional<TextStyle> style;
        QColor color = Qt::transparent;
        std::optional<BorderSide> border;
        std::function<void()> onTap;
        std::function<void()> onClear;
        // Text typed on the box while it shows no project, where it looks like a search field:
        // the caller opens the project picker with it in the search.
        std::function<void(const QString &text)> onTyped;
        std::optional<double> height;
        double minWidth = 0;
        std::optional<double> textLeft;
        double fontSize = 17;
        std::optional<QString> emptyText;
        QString unnamedText = QStringLiteral("unknown");
    };

    static constexpr int iconInset = 6;
    static constexpr int textRightGap = 12;

    ProjectBox(QSharedPointer<Project> project, Options options, QWidget *parent = nullptr);

    const QSharedPointer<Project> &project() const { return m_project; }
    QString text() const;
    // "Project: <name>", or the text shown while there is none ("Pick a project...").
    QString accessibleText() const override;
    OverflowText *label() const { return m_label; }
    // The clear button, null when it is not shown.
    InkWell *clearButton() const { return m_clear; }
    double boxHeight() const;

    QSize sizeHint() const override;

protected:
    void refresh() override;
    void paintSurface(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void create();

    QSharedPointer<Project> m_project;
    Options m_options;
    QWidget *m_icon = nullptr;
    OverflowText *m_label = nullptr;
    InkWell *m_clear = nullptr;
};
