#pragma once

#include "pages/toolbox/figma/figma_data.h"
#include "widgets/view/watching_widget.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BouncingDots;
class QScrollArea;
class QVBoxLayout;
class StyledText;

namespace toolbox::figma {

class FigmaField;
class FigmaProjectRow;

// The design-file viewer's list of projects. Its first row takes new projects: the error
// line (in red) when there is one, then the file-address field, or, while a project is being
// added, "Loading <key>" with bouncing dots. Each further row is one project; a one-pixel line
// stands between rows. Up and Down go from row to row; Tab stops on each row and its button.
class FigmaProjectList : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr QMargins inputMargins{16, 5, 16, 5};
    static constexpr double dotsSize = 50;
    static constexpr QSize dotsBox{80, 40};

    struct Actions
    {
        std::function<void()> submit;
        // The field's text changed, or its clear button emptied it.
        std::function<void()> edited;
        std::function<void(const QString &id)> open;
        std::function<void(const QString &id)> remove;
    };

    FigmaProjectList(Actions actions, QWidget *parent = nullptr);

    FigmaField *urlField() const { return m_urlField; }
    StyledText *errorText() const { return m_error; }
    QWidget *loadingRow() const { return m_loadingRow; }
    QList<FigmaProjectRow *> rows() const { return m_rows; }
    // The row of the project `id`, or null.
    FigmaProjectRow *rowOf(const QString &id) const;

    // Builds the rows anew from the record's projects, at `now`.
    void build(const std::optional<QString> &error, const std::optional<QString> &loadingKey,
               const QList<std::pair<QString, FigmaData::Record>> &projects, const QDateTime &now);

protected:
    void refresh() override;

private:
    Actions m_actions;
    QScrollArea *m_scroll;
    QVBoxLayout *m_column;
    StyledText *m_error;
    FigmaField *m_urlField;
    QWidget *m_loadingRow;
    StyledText *m_loadingText;
    BouncingDots *m_dots;
    QWidget *m_input;
    QList<QWidget *> m_built;
    QList<FigmaProjectRow *> m_rows;
    // The projects of the rows, in order.
    QStringList m_ids;
};

} // namespace toolbox::figma
