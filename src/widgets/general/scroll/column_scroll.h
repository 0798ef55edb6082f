#pragma once

#include <QScrollArea>

class ColumnFit;

// A column that scrolls only where its place is cut short (a pop-up menu in a low window): it
// asks for the whole size of its column, and for the room of its bar while the bar shows, so
// that the rows keep their width; given less height it scrolls the column up and down as a
// `ColumnFit` list. No frame, no sideways bar, the background behind it showing through.
class ColumnScroll : public QScrollArea
{
    Q_OBJECT
public:
    // `column` must have its layout.
    explicit ColumnScroll(QWidget *column, QWidget *parent = nullptr);

    // Sizes the column now (after its rows changed, before the offset is set).
    void fit();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ColumnFit *m_fit;
};
