#pragma once

#include "widgets/view/view_watcher.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSharedPointer>

#include <functional>

class Persona;
class SelectionPersona;

// One person the picker lists, and whether the cell shows the long form of the name.
struct PersonaCandidate
{
    QSharedPointer<Persona> persona;
    bool full = false;
};

// The picker's two columns of people: with `rows` = (count + 1) / 2, the first column holds
// the first `rows` people and the second the rest. Only the cells in view exist as views (made
// the first time a person scrolls into view and kept for the picker's life), so filtering a list
// of thousands redraws as fast as a short one. As tall as its rows unless given less room, when
// it scrolls.
class PersonaGrid : public QAbstractScrollArea
{
    Q_OBJECT
public:
    using OnTap = std::function<void(const QSharedPointer<Persona> &)>;

    static constexpr int preferredCellWidth = 220;

    explicit PersonaGrid(OnTap onTap, QWidget *parent = nullptr);

    // A new list, shown from its top.
    void setCandidates(QList<PersonaCandidate> candidates, QSet<QString> selectedIds);
    // Other people selected; the list stays where it is.
    void setSelectedIds(QSet<QString> selectedIds);
    const QList<PersonaCandidate> &candidates() const { return m_candidates; }
    int rows() const { return int((m_candidates.size() + 1) / 2); }
    // The person of the cell in row `row` and column `column`; none past the last.
    QSharedPointer<Persona> personaAt(int row, int column) const;
    // The cell of a person when it is in view (made on demand), else null.
    SelectionPersona *cellOf(const QString &personaId) const;
    // The cells in view, row by row.
    QList<SelectionPersona *> visibleCells() const;
    int rowHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void layOutCells();
    void refresh();
    SelectionPersona *cellFor(const PersonaCandidate &candidate);

    OnTap m_onTap;
    QList<PersonaCandidate> m_candidates;
    QSet<QString> m_selected;
    QHash<QString, SelectionPersona *> m_cells;
    QList<SelectionPersona *> m_shown;
    int m_rowHeight = 0;
    ViewWatcher m_watcher;
};
