/*
 * Builds a test page whose slider scales the sample texts below it. Slider moves and outside calls
 * meet in WorkBody::setScale(), which brings slider, number and scale into line and then calls
 * refresh(). That multiplies the scale by the one found above the body and stores the product in
 * the body's own MediaQuery. ExamplePage frames the body and, separately, runs one parsing check
 * after opening.
 */
#include "pages/toolbox/work/example_page.h"

#include "framework/log.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/app_assets.h"
#include "utils/corvane/corvane_transport.h"
#include "utils/extensions/num_ex.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/provider.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace toolbox::work {

namespace {

// The slider's steps per unit of scale: fine enough to move as if continuous.
constexpr int workSliderSteps = 100;

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Work - Quick tests"),
                        [](QWidget *) {
                            return ToolPageRoute{
                                [](QWidget *context) { return new ExamplePage(context); }};
                        },
                        {.route = QStringLiteral("work")});
}

WorkBody::WorkBody(QWidget *parent) : WatchingWidget(parent)
{
    setObjectName(QStringLiteral("WorkBody"));
    Provider::provide(this, &m_media);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(16, 8, 16, 0);
    line->setSpacing(8);
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setObjectName(QStringLiteral("scaleSlider"));
    m_slider->setAccessibleName(QStringLiteral("Text scale"));
    // Gives 50 to 200. The range and the value are set before the connection: a new slider stands
    // at 0, so setRange() moves it to 50, which would otherwise call setScale(0.5) before m_value
    // exists.
    m_slider->setRange(int(minScale * workSliderSteps), int(maxScale * workSliderSteps));
    m_slider->setValue(int(std::lround(m_scale * workSliderSteps)));
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int value) { setScale(double(value) / workSliderSteps); });
    line->addWidget(m_slider, 1);
    m_value = new StyledText(NumEx::d(m_scale));
    m_value->setObjectName(QStringLiteral("scaleValue"));
    line->addWidget(m_value);
    column->addLayout(line);

    auto *list = new QWidget;
    auto *texts = new QVBoxLayout(list);
    texts->setContentsMargins(16, 8, 16, 8);
    texts->setSpacing(0);
    texts->addWidget(new StyledText(QStringLiteral("Base None Modified")));
    for (int size : sizes)
        texts->addWidget(fontSize(size));
    texts->addStretch(1);
    // The list takes all the height left over, and the slider's line stays outside the scrolling
    // part.
    column->addWidget(SettingsPageFrame::scrolling(list), 1);
}

void WorkBody::setScale(double scale)
{
    scale = std::clamp(scale, minScale, maxScale);
    // Also ends the call when a value beyond a limit is clamped to the scale already set.
    if (scale == m_scale)
        return;
    m_scale = scale;
    const int position = int(std::lround(scale * workSliderSteps));
    if (m_slider->value() != position) {
        // The slider holds whole steps only. For setScale(1.234) it goes to 123, and its signal
        // would call back with 1.23 and overwrite the exact scale. When the slider itself was
        // moved, its position already matches and this is skipped.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(position);
    }
    m_value->setText(NumEx::d(scale));
    refresh();
}

QWidget *WorkBody::fontSize(int size)
{
    auto *text =
        new OverflowText(NumEx::i(size) + QStringLiteral("pt Text"), TextStyle().withSize(size));
    text->setObjectName(QStringLiteral("sample%1").arg(size));
    // Large samples stay on one line and fade at the edge instead of wrapping.
    text->setSoftWrap(false);
    text->setOverflow(TextOverflow::fade);
    return text;
}

void WorkBody::refresh()
{
    // The scale the page is shown with is the one provided above this body (its own is below).
    double received = 1;
    // The search starts at the parent because from the body itself it would find m_media, and each
    // refresh would multiply the previous product again. A scale of 1.5 under an outer 1.2 gives
    // 1.8; without a parent the outer factor is 1.
    if (QWidget *above = parentWidget()) {
        MediaQuery &outer = MediaQuery::of(above, false);
        watcher().watch(&outer);
        received = outer.textScaleFactor();
    }
    m_media.setTextScaleFactor(m_scale * received);
}

ExamplePage::ExamplePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WorkExample"));
    m_body = new WorkBody;
    m_frame = new SettingsPageFrame(QStringLiteral("WORK"), m_body, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // A quick check of the answer reader over a text that once gave it trouble; it shows
    // nothing, and a missing text ends it quietly.
    QTimer::singleShot(0, this, [] {
        const QByteArray text = AppAssets::read(QStringLiteral("assets/test/problem.txt"));
        if (text.isEmpty())
            return;
        Log::note(fromStd(CorvaneTransport::toMap(QString::fromUtf8(text)).dump()));
    });
}

} // namespace toolbox::work
