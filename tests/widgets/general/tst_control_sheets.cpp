#include "framework/watching_widget.h"
#include "support/screen_capture.h"
#include "support/theme_fixture.h"
#include "widgets/corvane_colors.h"
#include "widgets/corvane_theme.h"
#include "widgets/general/busy_line.h"
#include "widgets/general/button.h"
#include "widgets/general/button_box.h"
#include "widgets/general/label_item.h"
#include "widgets/general/line_spinner.h"
#include "widgets/general/loading_page_spinner.h"
#include "widgets/general/page_loading.h"
#include "widgets/general/styled_text.h"
#include "widgets/general/title_bar_icon.h"
#include "widgets/general/title_spinner.h"
#include "widgets/svg/icons_widgets.h"
#include "widgets/svg/svg_picture_view.h"
#include "widgets/theme_manager.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

// Not checks but pictures for a person to look at: every variant of the shared controls, in
// the light and the dark theme, built once and switched live as the application switches.

namespace {

// A sheet: the theme's page background under rows of captioned controls.
class ControlSheet : public WatchingWidget
{
    Q_OBJECT
public:
    explicit ControlSheet(const QString &title, QWidget *parent = nullptr)
        : WatchingWidget(parent), m_column(new QVBoxLayout(this))
    {
        m_column->setContentsMargins(24, 20, 24, 24);
        m_column->setSpacing(10);
        auto *heading = new StyledText(title);
        heading->setRole(TextRole::headlineSmall);
        m_column->addWidget(heading);
    }

    // A caption over a row of controls.
    void addRow(const QString &caption, const QList<QWidget *> &controls)
    {
        auto *label = new StyledText(caption);
        label->setRole(TextRole::labelMedium);
        m_column->addSpacing(4);
        m_column->addWidget(label);
        auto *row = new QHBoxLayout;
        row->setSpacing(16);
        for (QWidget *control : controls)
            row->addWidget(control, 0, Qt::AlignVCenter);
        row->addStretch(1);
        m_column->addLayout(row);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), CorvaneTheme::of(this).canvasColor);
    }

private:
    QVBoxLayout *m_column;
};

SvgPictureView *sheetIcon(FigmaSvgData &icon, int side)
{
    auto *view = new SvgPictureView(icon.svgSized(side, side));
    view->setFixedSize(side, side);
    return view;
}

QWidget *framed(QWidget *inner, QSize size)
{
    // A fixed box, outlined, so that the room a view takes shows.
    auto *box = new QWidget;
    box->setFixedSize(size);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
    return box;
}

ControlSheet *buttonsSheet()
{
    auto *sheet = new ControlSheet(QStringLiteral("Buttons, labels and busy indicators"));
    sheet->addRow(QStringLiteral("button · buttonIcon · tinyButton, then each disabled"),
                  {button(QStringLiteral("OK"), [] {}), buttonIcon(QStringLiteral("Add"), [] {}),
                   tinyButton(QStringLiteral("Show more"), [] {}), button(QStringLiteral("OK")),
                   buttonIcon(QStringLiteral("Add")), tinyButton(QStringLiteral("Show more"))});
    sheet->addRow(QStringLiteral("ButtonBox.text · ButtonBox with an accent fill"),
                  {ButtonBox::text(QStringLiteral("Join meeting"), [] {}),
                   new ButtonBox(
                       new StyledText(QStringLiteral("Custom child")), [] {},
                       QColor::fromRgba(CorvaneColors::accent))});
    auto *offBox = new QCheckBox;
    offBox->setEnabled(false);
    auto *radio = new QRadioButton;
    radio->setChecked(true);
    auto *onBox = new QCheckBox;
    onBox->setChecked(true);
    sheet->addRow(QStringLiteral("LabelItem: check box, radio button, disabled check box"),
                  {new LabelItem(onBox, QStringLiteral("Show seconds")),
                   new LabelItem(radio, QStringLiteral("Week starts Monday")),
                   new LabelItem(offBox, QStringLiteral("Not available"))});
    sheet->addRow(QStringLiteral("LoadingPageSpinner 48 · given colour 32 · TitleSpinner · "
                                 "LineSpinner · LineSpinner blue"),
                  {new LoadingPageSpinner,
                   new LoadingPageSpinner(QColor::fromRgba(CorvaneColors::brandBlue), 32),
                   new TitleSpinner(true), new LineSpinner(true),
                   new LineSpinner(true, QColor::fromRgba(CorvaneColors::brandBlue))});
    sheet->addRow(QStringLiteral("BusyLine"),
                  {new BusyLine(QStringLiteral("Loading all the projects"))});
    sheet->addRow(QStringLiteral("TitleBarIcon 40 · TitleBarIcon 36"),
                  {new TitleBarIcon(sheetIcon(IconsWidgets::search(), 24), [] {}),
                   new TitleBarIcon(
                       sheetIcon(IconsWidgets::close(), 24), [] {}, 36)});
    return sheet;
}

} // namespace

class TestControlSheets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sheets_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("buttons") << QStringLiteral("controls_buttons");
        QTest::newRow("page loading") << QStringLiteral("controls_page_loading");
    }

    void sheets()
    {
        QFETCH(QString, screen);
        ThemeFixture themes;
        themes.setDark(false);
        std::unique_ptr<QWidget> sheet;
        if (screen == QStringLiteral("controls_buttons")) {
            sheet.reset(buttonsSheet());
            sheet->resize(860, sheet->sizeHint().height());
        } else {
            auto *page = new ControlSheet(QStringLiteral("PageLoading"));
            page->addRow(
                QStringLiteral("PageLoading in a 480 × 320 page"),
                {framed(new PageLoading(QStringLiteral("Loading icons")), QSize(480, 320))});
            sheet.reset(page);
            sheet->resize(560, sheet->sizeHint().height());
        }
        ThemeManager::instance().addWindow(sheet.get());
        for (const bool dark : {false, true}) {
            themes.setDark(dark);
            QVERIFY(!ScreenCapture::save(*sheet, screen, dark).isEmpty());
        }
    }
};

CORVANE_TEST_MAIN(TestControlSheets)

#include "tst_control_sheets.moc"
