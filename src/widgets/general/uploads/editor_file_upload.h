#pragma once

#include "widgets/view/watching_widget.h"

#include <QColor>
#include <QPointer>
#include <QVariantAnimation>

#include <optional>

class FileUpload;

// One upload embedded in an editor's text: a capsule holding the file's icon and name, with
// the transfer's progress as a blue bar under them and the upload's status as its tooltip.
// It follows its upload: a change of state or progress eases the bar, its colour and corners
// and the opacity of icon and name to their new values over 200 ms; while the service
// processes the file, busy dots run across the block. A failed or cancelled upload shows on
// the block: a red ground, the warning icon and "Upload failed" in the tooltip.
//
// Without an upload it is the text "Unknown File".
//
// The view paints itself entirely, so an editor can draw it in its text without showing it
// (`RichTextEmbeds`); `repaintNeeded` then says when to draw it again.
class EditorFileUpload : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int animationMs = 200;
    static constexpr double iconInset = 6;
    static constexpr double nameEndInset = 6;

    struct Options
    {
        QColor color;
        double minWidth = 20;
        // None: the standard line height.
        std::optional<double> height;
    };

    // What the block shows at one moment.
    struct Look
    {
        double ratio = 0;
        QColor barColor = Qt::transparent;
        double opacity = 0.5;
        bool failed = false;
        friend bool operator==(const Look &, const Look &) = default;
    };

    EditorFileUpload(FileUpload *upload, Options options, QWidget *parent = nullptr);

    FileUpload *upload() const { return m_upload; }
    const Options &options() const { return m_options; }
    // The block's height and its corner radius (half the height).
    double blockHeight() const;
    // The width measured at the last layout (0 before it).
    double measuredWidth() const { return m_measured; }

    // What the upload's state asks for, and what is drawn now (between the last two during an
    // animation).
    static Look lookOf(const FileUpload *upload);
    const Look &target() const { return m_to; }
    Look shown() const;
    bool isAnimating() const { return m_ease.state() == QAbstractAnimation::Running; }

    // The progress bar's width and its right corners' radius for `ratio` of a block `width`
    // wide with corners of `radius`: square while at least the radius is left to fill, round
    // when nothing is, in between as the end comes near.
    static double barWidth(double width, double ratio) { return width * ratio; }
    static double barEndRadius(double width, double ratio, double radius);

    // The text of the tooltip: the upload's status, or that it failed.
    QString statusText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Drawn anew (progress, animation, busy dots): an editor drawing the view repaints.
    void repaintNeeded();

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintBlock(QPainter &painter);
    void paintUnknown(QPainter &painter);
    QFont nameFont() const;
    void redraw();

    QPointer<FileUpload> m_upload;
    bool m_hadUpload;
    Options m_options;
    double m_measured = 0;
    Look m_from;
    Look m_to;
    bool m_started = false;
    QVariantAnimation m_ease;
    QVariantAnimation m_dots;
};
