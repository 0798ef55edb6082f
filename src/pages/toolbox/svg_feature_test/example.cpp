/*
 * Builds a page of three test pictures that show how the renderer handles text, clipping and
 * shadows. The calendar text is drawn by two routes: through a registered icon, which supplies its
 * own shadow, and straight from the raw text with a shadow set up here. The plain picture comes
 * from its own text and has no shadow. All three go into one column, which the page frame wraps in
 * a scroll area.
 */
#include "pages/toolbox/svg_feature_test/example.h"

#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "widgets/corvane_theme.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/svg/svg_string_source.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace toolbox::svg_feature_test {

// The elements stand on lines of their own, indented by four tabs, as the design tool exports
// them.
const char calendarTestSvg[] = R"svg(<svg width="100" height="100" fill="none">
				<g clip-path="url(#clip0_237_1180)">
				<rect x="10" y="15" width="80" height="80" rx="10" fill="white"/>
				<path d="M15 26C15 23.2386 17.2386 21 20 21H80C82.7614 21 85 23.2386 85 26V56H15V26Z" fill="#FF0000"/>
				<text x="50" y="47" text-anchor="middle" fill="white" font-family="Segoe UI" font-size="16" font-weight="600" letter-spacing="0em">Foo</text>
				<text x="50" y="84" dominant-baseline="middle" text-anchor="middle" fill="#181412" font-family="Segoe UI" font-size="30" font-weight="600" letter-spacing="0em">XX</text>
				<path d="M38 26C38 28.7614 35.7614 31 33 31C30.2386 31 28 28.7614 28 26C28 23.2386 30.2386 21 33 21C35.7614 21 38 23.2386 38 26Z" fill="white"/>
				<path d="M75 26C75 28.7614 72.7614 31 70 31C67.2386 31 65 28.7614 65 26C65 23.2386 67.2386 21 70 21C72.7614 21 75 23.2386 75 26Z" fill="white"/>
				<rect x="31" y="6" width="4" height="22" rx="2" fill="#AAAAAA"/>
				<rect x="68" y="6" width="4" height="22" rx="2" fill="#AAAAAA"/>
				</g>
				<defs>
				<clipPath id="clip0_237_1180">
				<rect width="100" height="100" fill="white"/>
				</clipPath>
				</defs>
</svg>
)svg";

// The view box equals the width and height, so one unit is one pixel at the natural size. The text
// has no baseline attribute, so its baseline lies on y 50.
const char plainTestSvg[] =
    R"svg(<svg width="100" height="100" viewBox="0 0 100 100" fill="none" xmlns="http://www.w3.org/2000/svg">
<rect x="0" y="0" rx="3" ry="3" width="100" height="100" fill="#e7e7e7"/>
<text x="50" y="50" text-anchor="middle" stroke="black">Foo</text>
</svg>
)svg";

const SvgStringSource &calendarTest()
{
    // Registered under its name when made; made once, so the registry holds one.
    static const SvgStringSource *const icon =
        new SvgStringSource(QString::fromUtf8(calendarTestSvg), QStringLiteral("calendarTest"));
    return *icon;
}

void init()
{
    ToolboxData::create(QStringLiteral("SVG Feature Test"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new Example(context); }};
    });
}

Example::Example(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SvgFeatureTest"));
    const SvgStringSource &icon = calendarTest();
    const QSizeF calendarSize(calendarSide, calendarSide);

    // Asks the icon for a picture at 200 by 200, twice the 100 by 100 that the SVG text declares.
    auto *shadowed = new SvgPictureView(icon.shadowed(calendarSide, calendarSide));
    SvgPicture::Shadow grey{greyShadowSigma, greyShadowOpacity,
                            CorvaneColors::fixed(ColorRole::svgTestShadow)};
    // Made from the raw text instead of the icon, so the grey shadow is the one given here and not
    // the icon's.
    auto *greyShadowed =
        new SvgPictureView(SvgPicture(QByteArray(calendarTestSvg), calendarSize).withShadow(grey));
    // No size is given to the picture; the view's fixed size of 400 sets how large it appears.
    auto *plain = new SvgPictureView(SvgPicture(QByteArray(plainTestSvg)));
    plain->setFixedSize(plainSide, plainSide);
    m_pictures = {shadowed, greyShadowed, plain};
    // The plain view is left out: it has no shadow, and its size is already fixed.
    for (SvgPictureView *shadowedView : {shadowed, greyShadowed}) {
        // The picture keeps its 200 by 200; its shadow gets room around it.
        shadowedView->setRoomForShadow(true);
        // Read only after the room for the shadow is switched on, so that the fixed size can
        // include it.
        shadowedView->setFixedSize(shadowedView->sizeHint());
    }

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    // Together with the stretch at the end this centres the pictures vertically in a tall window;
    // when space runs short both shrink to nothing.
    layout->addStretch(1);
    // The views were made without a parent; adding them to this layout makes the column their
    // parent, and so their owner.
    for (SvgPictureView *view : std::as_const(m_pictures))
        layout->addWidget(view, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    m_frame =
        new SettingsPageFrame(QStringLiteral("SVGs"), SettingsPageFrame::scrolling(column), this);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_frame);
}

} // namespace toolbox::svg_feature_test
