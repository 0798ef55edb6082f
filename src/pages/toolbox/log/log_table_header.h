#pragma once

#include <QHeaderView>

namespace toolbox::log {

// The log table's fixed header row: the column titles on the page's background in the theme's
// small title style at the text scale in force, inside the columns' padding, over a hairline.
class LogTableHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit LogTableHeader(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
};

} // namespace toolbox::log
