/*
 * Serves one plain coloured square for all progress embeds. view() ignores the data, makes the
 * square on first use as a child of the host and hands out the same one afterwards, or a new one
 * if it has been deleted.
 */
#include "widgets/general/uploads/progress_embed_builder.h"

#include "widgets/corvane_theme.h"

#include <QPainter>
#include <QWidget>

namespace {

class ProgressEmbedSquare : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override
    {
        return {ProgressEmbedBuilder::side, ProgressEmbedBuilder::side};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::progressEmbed));
    }
};

} // namespace

ProgressEmbedBuilder::ProgressEmbedBuilder(QWidget *host, QObject *parent)
    : RichTextEmbedBuilder(parent), m_host(host)
{}

ProgressEmbedBuilder::~ProgressEmbedBuilder()
{
    // Null if the host has already deleted its child, and then this does nothing.
    delete m_view.data();
}

QWidget *ProgressEmbedBuilder::build(QWidget *parent)
{
    auto *square = new ProgressEmbedSquare(parent);
    square->setFixedSize(side, side);
    return square;
}

QWidget *ProgressEmbedBuilder::view(const QString &)
{
    if (!m_view) {
        m_view = build(m_host);
        // A child hidden explicitly stays hidden when its parent is shown, so showing the host
        // doesn't bring up the square.
        m_view->hide();
        m_view->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return m_view;
}
