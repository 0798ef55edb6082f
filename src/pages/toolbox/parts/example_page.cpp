/*
 * Draws a half-transparent blurring pane over large text on a page that paints its own background.
 * The text and the pane are direct children without a layout, since they must overlap: the
 * constructor fixes their stacking and `resizeEvent` their places. The page is registered without
 * a settings frame around it.
 */
#include "pages/toolbox/parts/example_page.h"

#include "pages/toolbox/registry/toolbox_data.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/painting/backdrop_blur.h"

#include <QPainter>
#include <QVBoxLayout>

namespace toolbox::parts {

void init()
{
    ToolboxData::create(QStringLiteral("Parts"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(context); }};
                        },
                        {.route = QStringLiteral("parts")});
}

namespace {

QColor paneFill()
{
    // Replaces the alpha of the fixed colour rather than scaling it, so the pane is half opaque
    // whatever alpha that colour carries.
    QColor fill = CorvaneColors::fixed(ColorRole::frostedPane);
    fill.setAlphaF(float(ExamplePage::paneOpacity));
    return fill;
}

} // namespace

ExamplePage::ExamplePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PartsExample"));
    // Black text behind a light grey pane reads only on a light page: the demonstration keeps
    // the light theme in both modes.
    CorvaneTheme::showIn(this, &CorvaneTheme::light());

    TextStyle big;
    big.color = CorvaneColors::fixed(ColorRole::frostedText);
    big.fontSize = textSize;
    // Made before the pane on purpose: sibling widgets stack in the order they are made, so the
    // pane lies above the text and has something to blur.
    m_text = new StyledText(QStringLiteral("This is a test"), big, this);
    m_text->setAlignment(Qt::AlignCenter);

    m_pane = new BackdropBlur(blurSigma, paneFill(), this);
    m_pane->setObjectName(QStringLiteral("Frosted pane"));
    m_pane->setFixedSize(paneSide, paneSide);
    auto *label = new StyledText(QStringLiteral("Frosted"));
    label->setRole(TextRole::headlineMedium);
    label->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(m_pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label, 0, Qt::AlignCenter);
}

void ExamplePage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colour is asked of the page itself, which the constructor set to the light theme.
    painter.fillRect(rect(), CorvaneTheme::of(this).color(ColorRole::canvas));
}

void ExamplePage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The text layer fills the page; the pane stands in its middle.
    m_text->setGeometry(rect());
    // A page of 500 by 400 puts the pane at 150, 100. On a page 150 wide, x becomes -25 and the
    // pane overhangs both sides equally.
    m_pane->move((width() - paneSide) / 2, (height() - paneSide) / 2);
}

} // namespace toolbox::parts
