#pragma once

#include "figma/src/models/node.h"
#include "framework/lifeline.h"
#include "widgets/svg/svg_picture.h"
#include "widgets/view/watching_widget.h"

#include <QString>

#include <optional>

class BouncingDots;
class StyledText;
class SvgPictureView;

namespace toolbox::figma {

// One picture cell of the design-file viewer's grid: a top-level layer of the open page and the
// address of its exported SVG. Made, it takes the picture from `SvgGridCache` or joins its
// request; until the text arrives it shows the busy dots, afterwards the picture filling the
// box on blue, and a mark when the picture could not be had. The layer's name (or "Unknown")
// stands on a half-white label 5 above the bottom edge.
class SvgGridSquare : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int outerMargin = 8;
    static constexpr int innerMargin = 8;
    static constexpr double radius = 10;
    static constexpr double spinnerSize = 48;
    static constexpr int labelBottom = 5;
    static constexpr QMargins labelPadding{10, 3, 10, 3};

    SvgGridSquare(::figma::NodePtr node, QString url, QWidget *parent = nullptr);

    const ::figma::NodePtr &node() const { return m_node; }
    const QString &url() const { return m_url; }
    // The picture's text once it has arrived.
    const std::optional<QString> &svg() const { return m_svg; }
    bool failed() const { return m_failed; }
    // The layer's name, or "Unknown".
    QString label() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> awaitPicture();
    QRectF box() const;
    void layOutChildren();

    ::figma::NodePtr m_node;
    QString m_url;
    std::optional<QString> m_svg;
    SvgPicture m_picture;
    bool m_failed = false;
    BouncingDots *m_dots;
    SvgPictureView *m_failureMark;
    QWidget *m_label;
    StyledText *m_labelText;
    Lifeline m_lifeline;
};

} // namespace toolbox::figma
