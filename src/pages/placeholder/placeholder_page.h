#pragma once

#include "utils/settings/service_type.h"
#include "widgets/view/watching_widget.h"

class QLabel;
class SvgPictureView;

// The page of a section that has no screen in the client (its work is done on the service's
// web site): the section's picture and label, centred on a light grey page.
//
// The page looks the same in both modes: its background is a fixed light grey, so its label
// keeps the light theme's dark text.
class PlaceholderPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int iconSize = 150;
    static constexpr int iconGap = 12;
    static constexpr double labelFontSize = 20.4;

    explicit PlaceholderPage(ServiceType section, QWidget *parent = nullptr);

    ServiceType section() const { return m_section; }

protected:
    void refresh() override;
    void paintEvent(QPaintEvent *event) override;

private:
    ServiceType m_section;
    SvgPictureView *m_icon;
    QLabel *m_label;
};

// The twelve sections without a screen, each with its fixed page.
template <ServiceType Section> class SectionPlaceholderPage : public PlaceholderPage
{
public:
    explicit SectionPlaceholderPage(QWidget *parent = nullptr) : PlaceholderPage(Section, parent) {}
};

using DashboardPage = SectionPlaceholderPage<ServiceType::dashboard>;
using FilesPage = SectionPlaceholderPage<ServiceType::files>;
using ScratchpadPage = SectionPlaceholderPage<ServiceType::scratchpad>;
using SearchPage = SectionPlaceholderPage<ServiceType::search>;
using CompliancePage = SectionPlaceholderPage<ServiceType::compliance>;
using SharePage = SectionPlaceholderPage<ServiceType::share>;
using ContactsPage = SectionPlaceholderPage<ServiceType::contacts>;
using TasksPage = SectionPlaceholderPage<ServiceType::tasks>;
using PrivatePage = SectionPlaceholderPage<ServiceType::private_>;
using ReportsPage = SectionPlaceholderPage<ServiceType::reports>;
using WikiPage = SectionPlaceholderPage<ServiceType::wikis>;
using FormsPage = SectionPlaceholderPage<ServiceType::forms>;
