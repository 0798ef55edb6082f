#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

// What `FitOne` chose: the variant, and its measured size (none when it was taken without
// measuring, being the last one).
struct FitOneReport
{
    std::optional<double> width;
    std::optional<double> height;
    QWidget *variant = nullptr;
};

// Shows the first of several alternative views that fits a width, chosen once.
//
// Before it is first shown (when it is polished, or first asked for its size) the variants are
// measured in order, unseen: the first whose preferred width is at most `width` is taken; the
// last one is taken without measuring. The choice then stands for the life of the view, even
// when `width` changes later. `onReport` hears of it on the next turn of the event loop.
//
// The variants become children of the view; those not chosen stay hidden.
class FitOne : public QWidget
{
    Q_OBJECT
public:
    using OnReport = std::function<void(const FitOneReport &report)>;

    // `variants` holds at least one view.
    FitOne(QList<QWidget *> variants, double width, OnReport onReport = {},
           QWidget *parent = nullptr);

    // The width a variant must not exceed; only heard before the choice.
    void setWidth(double width) { m_width = width; }
    double width() const { return m_width; }

    bool isMeasuring() const { return m_measuring; }
    // The index of the variant chosen (or being tried before the choice).
    int index() const { return m_idx; }
    // The chosen variant; null before the choice.
    QWidget *variant() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    void choose();
    void lock(std::optional<QSize> measured);

    QList<QWidget *> m_variants;
    double m_width;
    OnReport m_onReport;
    int m_idx = 0;
    bool m_measuring = true;
};
