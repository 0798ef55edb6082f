#pragma once

#include <QPointer>
#include <QStackedWidget>

class QVariantAnimation;

// Shows one of its pages and cross-fades to another: the page that goes fades out over the
// one that comes, which fades in.
class PhaseSwitcher : public QWidget
{
    Q_OBJECT
public:
    explicit PhaseSwitcher(int durationMs, QWidget *parent = nullptr);

    void addPage(QWidget *page);
    QWidget *currentPage() const;
    void showPage(QWidget *page);
    bool isAnimating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStackedWidget *m_stack;
    QVariantAnimation *m_fade;
    // The outgoing page as it looked, drawn over the incoming one while it fades.
    QPixmap m_outgoing;
    double m_progress = 1;
};
