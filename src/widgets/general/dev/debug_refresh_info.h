#pragma once

#include <QColor>
#include <QRandomGenerator>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

// A badge that counts how often the view around it was rebuilt with new data ("R:3"). Its owner
// hands it a refresh number at each of its own builds, typically a running counter: a number
// it has not seen last flashes a random colour and counts; a second later, or at a build with
// the same number, the badge fades back to its resting colour over 2 seconds.
class DebugRefreshInfo : public QWidget
{
    Q_OBJECT
public:
    static constexpr int flashMs = 1000;
    static constexpr int fadeMs = 2000;
    static constexpr double textSize = 10.2;
    static constexpr double radius = 20;
    static constexpr int sidePadding = 6;

    DebugRefreshInfo(int refreshNumber, QColor restingColor, QWidget *parent = nullptr);

    // The owner's build: a new number flashes and counts, the same one lets the badge rest.
    void build(int refreshNumber);
    void setRestingColor(const QColor &color);

    int count() const { return m_count; }
    QColor background() const { return m_background; }
    bool isFlashing() const { return m_timer.isActive(); }
    QString text() const;

    // For tests: a generator of a known sequence.
    void setSeed(quint32 seed) { m_random.seed(seed); }
    // The flash colour that `random` gives next: red, green and blue each 64 to 191, opaque.
    static QColor flashColor(QRandomGenerator &random);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_resting;
    QColor m_background;
    int m_count = 0;
    int m_last = -1;
    QRandomGenerator m_random;
    QTimer m_timer;
    QVariantAnimation m_fade;
};
