#pragma once

#include "figma/src/models/node.h"
#include "framework/lifeline.h"
#include "widgets/view/watching_widget.h"

#include <QImage>
#include <QString>

#include <optional>

class BouncingDots;
class StyledText;

namespace toolbox::figma {

// One picture cell of the design-file viewer's grid: a top-level layer of the open page and the
// address of its exported SVG. Made, it takes the picture from `SvgGridCache` or joins its
// request; until the picture is drawn it shows the busy dots, afterwards the picture filling
// the box on blue. A picture that could not be had leaves the dots in place (the cell's tooltip
// says so). The layer's name (or "Unknown") stands on a half-white label 5 above the bottom
// edge.
//
// Reading and drawing an exported picture takes milliseconds, more for a large frame: the
// cell draws it at its size on a worker (`SvgGridCache::workers`) and shows the image that
// comes back, drawing it again when its size changes. A result that comes back after the cell
// is gone, or for a size it no longer has, is dropped.
//
// The keyboard goes from cell to cell (the grid is one stop of Tab, the arrows move in it); the
// cell it is on shows the focus ring.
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
    static constexpr int preferredSide = 240;

    SvgGridSquare(::figma::NodePtr node, QString url, QWidget *parent = nullptr);

    const ::figma::NodePtr &node() const { return m_node; }
    const QString &url() const { return m_url; }
    // The picture's text once it has arrived.
    const std::optional<QString> &svg() const { return m_svg; }
    bool failed() const { return m_failed; }
    // Whether the picture has been drawn and shows.
    bool pictureShown() const { return !m_image.isNull(); }
    // The drawn picture, in device pixels.
    const QImage &image() const { return m_image; }
    // The layer's name, or "Unknown".
    QString label() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width; }
    QSize sizeHint() const override;

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QCoro::Task<> awaitPicture();
    void startDrawing();
    QCoro::Task<> drawPicture();
    QRectF box() const;
    QRectF pictureBox() const;
    // The pixels of the picture at the cell's size.
    QSize picturePixels() const;
    void layOutChildren();

    ::figma::NodePtr m_node;
    QString m_url;
    std::optional<QString> m_svg;
    QImage m_image;
    bool m_drawing = false;
    bool m_failed = false;
    BouncingDots *m_dots;
    QWidget *m_label;
    StyledText *m_labelText;
    // Whether the focus came by the keyboard (its ring shows).
    bool m_focusVisible = false;
    Lifeline m_lifeline;
};

} // namespace toolbox::figma
