#pragma once

#include <QTableView>

class ViewWatcher;

namespace toolbox::log {

class LogTableModel;

// The log table: a header row that stays while the rows scroll under it, one row per shown log
// row, no selection and no check boxes. The columns share the width by their size classes
// (`LogTableGeometry`); below 620 wide the table keeps that width and scrolls sideways. A click
// on a row, or Enter on the current one, taps it. It follows the theme and the text scale.
class LogTableView : public QTableView
{
    Q_OBJECT
public:
    explicit LogTableView(LogTableModel *model, QWidget *parent = nullptr);

    LogTableModel *logModel() const { return m_model; }
    // The row under the pointer, or -1.
    int hoveredRow() const { return m_hoveredRow; }
    // The current row while the table has the focus and shows it (`FocusRing::shownAfter`, or a
    // key typed on it); -1 otherwise.
    int focusedRow() const;
    // Whether the table has the focus and shows it.
    bool showsFocus() const;

Q_SIGNALS:
    void rowTapped(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void refresh();
    void layOutColumns();
    void setHoveredRow(int row);

    LogTableModel *m_model;
    ViewWatcher *m_watcher;
    int m_hoveredRow = -1;
    bool m_byKeyboard = false;
};

} // namespace toolbox::log
