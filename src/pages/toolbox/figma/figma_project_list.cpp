/*
 * Builds a scrolling column once in the constructor and afterwards replaces just the project rows
 * under its first row. `build` sets the error line, switches between the address field and the
 * busy row, retires the previous separators and rows and makes new ones from the records. `m_rows`
 * and `m_ids` are filled in step, so an index into one is valid in the other. What the user does
 * leaves through the callbacks in `m_actions`; a change becomes visible here at the next `build`.
 */
#include "pages/toolbox/figma/figma_project_list.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/figma/figma_field.h"
#include "pages/toolbox/figma/figma_project_row.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy/bouncing_dots.h"
#include "widgets/general/layout/separator.h"
#include "widgets/general/scroll/column_fit.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/arrow_group.h"
#include "widgets/view/media_query.h"
#include "widgets/view/retired_views.h"
#include "widgets/view/tab_order.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace toolbox::figma {

// The callbacks are called without a check, so all four have to be set: calling an empty
// std::function throws std::bad_function_call.
FigmaProjectList::FigmaProjectList(Actions actions, QWidget *parent)
    : WatchingWidget(parent), m_actions(std::move(actions)), m_error(new StyledText),
      m_urlField(new FigmaField(FigmaField::Kind::fileUrl,
                                QStringLiteral("Paste figma file url to add new project"))),
      m_loadingRow(new QWidget), m_loadingText(new StyledText),
      m_dots(new BouncingDots(CorvaneTheme::of(this).color(ColorRole::figmaAddingDots), dotsSize))
{
    setObjectName(QStringLiteral("figmaProjectList"));
    auto *column = new QWidget;
    column->setAutoFillBackground(false);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    // The error line, the field and the busy row share one widget, so together they are a single
    // row of the column. `build` also starts the tab order of the project rows from it.
    auto *input = new QWidget;
    auto *inputColumn = new QVBoxLayout(input);
    inputColumn->setContentsMargins(inputMargins);
    inputColumn->setSpacing(6);
    m_error->setObjectName(QStringLiteral("figmaError"));
    m_error->setRole(TextRole::bodyLarge);
    m_error->setWordWrap(true);
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    inputColumn->addWidget(m_error);
    inputColumn->addWidget(m_urlField);
    auto *loading = new QHBoxLayout(m_loadingRow);
    loading->setContentsMargins(0, 0, 0, 0);
    m_loadingText->setRole(TextRole::bodyLarge);
    m_dots->setFixedSize(dotsBox);
    m_dots->setAccessibleName(QStringLiteral("Busy"));
    loading->addWidget(m_loadingText);
    loading->addWidget(m_dots);
    loading->addStretch(1);
    inputColumn->addWidget(m_loadingRow);
    m_column->addWidget(input);
    m_input = input;
    // Up and Down go from row to row, the input row first.
    ArrowGroup::markRows(column);

    connect(m_urlField, &QLineEdit::returnPressed, this, [this] { m_actions.submit(); });
    // QLineEdit emits textEdited for the user's own editing and not for setText(), so filling the
    // field from code does not report an edit. The clear button therefore has a connection of its
    // own.
    connect(m_urlField, &QLineEdit::textEdited, this, [this] { m_actions.edited(); });
    connect(m_urlField, &FigmaField::cleared, this, [this] { m_actions.edited(); });

    m_scroll = SettingsPageFrame::scrolling(column);
    m_scroll->setObjectName(QStringLiteral("figmaProjectScroll"));
    ColumnFit::install(m_scroll);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    // Gives the page a definite first state: no error, the field shown, no projects. The null time
    // is not read, as there is no row to compare it with.
    build(std::nullopt, std::nullopt, {}, QDateTime());
}

void FigmaProjectList::build(const std::optional<QString> &error,
                             const std::optional<QString> &loadingKey,
                             const QList<std::pair<QString, FigmaData::Record>> &projects,
                             const QDateTime &now)
{
    m_error->setVisible(error.has_value());
    m_error->setText(error.value_or(QString()));
    // The field comes back where the busy row stood, with the focus it lost when it went.
    const bool fieldReturns = m_urlField->isHidden() && !loadingKey;
    // isHidden() tells the field's own state, not whether an ancestor is out of view.
    // `fieldReturns` is worked out before this line because setVisible() changes the answer.
    m_urlField->setVisible(!loadingKey);
    if (fieldReturns)
        m_urlField->setFocus();
    m_loadingRow->setVisible(loadingKey.has_value());
    m_loadingText->setText(QStringLiteral("Loading ") + loadingKey.value_or(QString()));

    // If a row's open or remove action leads back here, that row is still handling its event, so
    // the old widgets are handed over and not deleted on the spot.
    for (QWidget *built : std::as_const(m_built))
        RetiredViews::retire(built);
    // The three lists are emptied together: a leftover entry in one would shift the indexes
    // `rowOf` relies on. Projects A and B then give `m_ids` [A, B], `m_rows` [row A, row B] and
    // `m_built` [line, row A, line, row B].
    m_built.clear();
    m_rows.clear();
    m_ids.clear();
    for (const auto &[id, record] : projects) {
        m_ids.append(id);
        auto *line = new Separator;
        m_column->addWidget(line);
        m_built.append(line);
        const QString title = record.value(QStringLiteral("file.name")).toString() +
                              QStringLiteral(" -> ") +
                              record.value(QStringLiteral("canvas.name")).toString();
        // A record whose "ts" is not a date and time gives the row no time, and the row then
        // counts as new.
        const DataValue added = record.value(QStringLiteral("ts"));
        const std::optional<QDateTime> when =
            added.isDateTime() ? std::optional(added.toDateTime()) : std::nullopt;
        // A copy for the two lambdas: `id` refers into `projects`, which need not outlive this
        // call, while the row keeps its actions.
        const QString projectId = id;
        auto *row = new FigmaProjectRow(
            title, when, now, [this, projectId] { m_actions.open(projectId); },
            [this, projectId] { m_actions.remove(projectId); });
        m_column->addWidget(row);
        m_built.append(row);
        m_rows.append(row);
    }
    // Made after the rest of the page: Tab takes the rows and their buttons where they stand.
    TabOrder::follow(TabOrder::lastOf(m_input), m_built);
    refresh();
}

// An unknown id gives indexOf() -1 and so null; of equal ids the first one wins. The pointer is
// good until the next `build`, which retires the rows.
FigmaProjectRow *FigmaProjectList::rowOf(const QString &id) const
{
    const qsizetype at = m_ids.indexOf(id);
    return at < 0 ? nullptr : m_rows.value(at);
}

void FigmaProjectList::refresh()
{
    const ThemeData &theme = CorvaneTheme::of(this);
    m_error->setTextStyle(TextStyle().withColor(theme.color(ColorRole::figmaErrorText)));
    m_dots->setColor(theme.color(ColorRole::figmaAddingDots));
    // Listens to the text scale too: the field is dressed in it.
    MediaQuery::of(this);
    m_urlField->dress();
}

} // namespace toolbox::figma
