#pragma once

#include <QList>
#include <QWidget>

class OverflowText;
class SvgPictureView;

namespace toolbox::svg_list {
class SvgItem;
}

namespace toolbox::svg {

class IconSwatch;

// One row of the icon list: the design tool's mark and the icon's name over five swatches
// (its own colours on light blue, pale grey and black; tinted black on pale grey and white on
// black). The name stays on one line and fades out where it is too long. A row reacts to no
// tap or click.
class SvgRow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int margin = 8;
    static constexpr int logoSide = 20;
    static constexpr int nameStart = 30;
    static constexpr int headerGap = 12;
    static constexpr int swatchMargin = 8;

    explicit SvgRow(const svg_list::SvgItem &item, QWidget *parent = nullptr);

    OverflowText *name() const { return m_name; }
    const QList<IconSwatch *> &swatches() const { return m_swatches; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    int headerHeight() const;
    void place();

    SvgPictureView *m_logo;
    OverflowText *m_name;
    QList<IconSwatch *> m_swatches;
};

} // namespace toolbox::svg
