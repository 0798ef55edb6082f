#pragma once

#include "widgets/view/watching_widget.h"

namespace toolbox::upload_database {

// A flat bar that fills from the left with the part of the upload sent, in the theme's
// progress colour over its separator colour.
class UploadProgressBar : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int barHeight = 20;

    explicit UploadProgressBar(QWidget *parent = nullptr);

    // `sent` of `total` bytes (a total of 0 counts as 1).
    void setProgress(qint64 sent, qint64 total);
    double ratio() const { return m_ratio; }

    QSize sizeHint() const override { return {200, barHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_ratio = 0;
};

} // namespace toolbox::upload_database
