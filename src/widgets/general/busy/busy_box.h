#pragma once

#include <QWidget>

class BusyLine;

// A white box with a busy line ("Opening file picker...") that stands in the middle of its
// parent, over everything else there, while the page waits for something it cannot show (the
// platform's file dialog). White in both modes: its line reads as on a light page.
class BusyBox : public QWidget
{
    Q_OBJECT
public:
    explicit BusyBox(const QString &text, QWidget *parent = nullptr);

    BusyLine *line() const { return m_line; }

    // Shows the box in the middle of its parent, on top, or hides it.
    void showCentred(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centre();

    BusyLine *m_line;
};
