#include "support/process_state.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/events/select_section.h"

#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include "test_registry.h"

namespace {

void sectionEnter(SelectSection *section)
{
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(section, &enter);
}

void sectionLeave(SelectSection *section)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(section, &leave);
}

// A page of sections, as the meeting page stacks them.
struct SectionPage
{
    QWidget page;
    QList<SelectSection *> sections;
    int taps = 0;

    SectionPage()
    {
        auto *column = new QVBoxLayout(&page);
        for (const QString &name :
             {QStringLiteral("Summary"), QStringLiteral("Agenda"), QStringLiteral("Chat")}) {
            // The chat section takes no taps.
            SelectSection::Action tap;
            if (name != QLatin1String("Chat"))
                tap = [this] { ++taps; };
            auto *section = new SelectSection(new QLabel(name), tap, false);
            section->setObjectName(name);
            column->addWidget(section);
            sections << section;
        }
        page.resize(300, 300);
        page.show();
    }
};

// A view inside a section that, as it is torn down, has the pointer enter `neighbour`, as the
// toolkit does when the view under the pointer goes.
struct TornDownInside : QWidget
{
    TornDownInside(SelectSection *section, SelectSection *neighbour)
        : QWidget(section), neighbour(neighbour)
    {
        litWhenTornDown = section;
    }
    ~TornDownInside() override
    {
        litWhenTornDown = SelectSection::hovered();
        sectionEnter(neighbour);
    }

    SelectSection *neighbour;
    static inline SelectSection *litWhenTornDown = nullptr;
};

QColor sectionRole(const SelectSection *section, ColorRole role)
{
    return CorvaneTheme::of(section).color(role);
}

} // namespace

// The sections of the meeting page: the one hover highlight of all of them, and the selected
// section that takes no taps.
class TestSelectSection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ProcessState::reset(); }

    void highlightMovesAndStays()
    {
        SectionPage page;
        SelectSection *summary = page.sections[0];
        SelectSection *agenda = page.sections[1];
        sectionEnter(summary);
        QCOMPARE(SelectSection::hovered(), summary);
        QCOMPARE(summary->fillColor(), sectionRole(summary, ColorRole::sectionHover));
        sectionLeave(summary);
        sectionEnter(agenda);
        QCOMPARE(SelectSection::hovered(), agenda);
        QCOMPARE(agenda->fillColor(), sectionRole(agenda, ColorRole::sectionHover));
        QCOMPARE(summary->fillColor(), sectionRole(summary, ColorRole::sectionSurface));
        // Leaving every section leaves the last one lit.
        sectionLeave(agenda);
        QCOMPARE(SelectSection::hovered(), agenda);
        QVERIFY(agenda->isHighlighted());
    }

    void selectedSectionIsPlainAndTakesNoTaps()
    {
        SectionPage page;
        SelectSection *summary = page.sections[0];
        sectionEnter(summary);
        summary->setSelected(true);
        QVERIFY(!summary->isHighlighted());
        QCOMPARE(summary->fillColor(), sectionRole(summary, ColorRole::sectionSurface));
        QCOMPARE(summary->outlineColor(), sectionRole(summary, ColorRole::sectionSelectedOutline));
        QTest::mouseClick(summary, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(page.taps, 0);
        // Nor does the pointer move the highlight to it.
        sectionEnter(page.sections[1]);
        sectionEnter(summary);
        QCOMPARE(SelectSection::hovered(), page.sections[1]);
        summary->setSelected(false);
        QTest::mouseClick(summary, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(page.taps, 1);
    }

    void sectionWithoutTapStillLightsUp()
    {
        SectionPage page;
        SelectSection *chat = page.sections[2];
        sectionEnter(chat);
        QVERIFY(chat->isHighlighted());
        QTest::mouseClick(chat, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(page.taps, 0);
    }

    // The toolkit tells the pointer's enter and leave while a view is torn down (the view under
    // the pointer goes with its section, after the section's own part): a neighbour that hears
    // of the pointer then finds the lit section already forgotten, never half destroyed.
    void litSectionTornDownWhileThePointerMoves()
    {
        SectionPage page;
        SelectSection *summary = page.sections.takeFirst();
        SelectSection *agenda = page.sections[0];
        sectionEnter(summary);
        auto *underPointer = new TornDownInside(summary, agenda);
        Q_UNUSED(underPointer);
        delete summary;
        QCOMPARE(TornDownInside::litWhenTornDown, static_cast<SelectSection *>(nullptr));
        QCOMPARE(SelectSection::hovered(), agenda);
        QVERIFY(agenda->isHighlighted());
    }

    // The lit section may go with its page while the pointer is elsewhere.
    void hoverAfterTheLitSectionWent()
    {
        SectionPage page;
        sectionEnter(page.sections[0]);
        delete page.sections.takeFirst();
        QVERIFY(!SelectSection::hovered());
        sectionEnter(page.sections[0]);
        QCOMPARE(SelectSection::hovered(), page.sections[0]);
    }
};

CORVANE_TEST_MAIN(TestSelectSection)
#include "tst_select_section.moc"
