#pragma once

#include "pages/parts/service_icon_state.h"
#include "pages/parts/service_sheet_calc.h"
#include "utils/corvane/services/service_base.h"
#include "utils/settings/service_type.h"
#include "widgets/general/controls/ink_well.h"

#include <QPointer>
#include <QVariantAnimation>

// One section in the grid of the services overlay: its picture (greyed while the section
// opens only on the web), its orange and red count badges at the picture's top right, and its
// label, bold and underlined for the current section. Whatever changes (picture, badges,
// label, the current section's larger picture) fades over 400 ms.
//
// A tap opens the section: inside the client (bars open, overlay hidden, the route replaced
// with the section's), or for a greyed section its page on the service's web site, the overlay
// staying open. A double tap refreshes the section's service; a single tap waits until no second
// tap can follow.
class ServiceIcon : public InkWell
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 400;
    static constexpr double cornerRadius = 16;
    static constexpr double activePadding = 6;
    static constexpr double offPadding = 12;
    // Room under the label: the current section's underline, else plain space.
    static constexpr double underline = 2;
    static constexpr double offSpace = 4;
    static constexpr double offLabelOpacity = 0.5;

    ServiceIcon(const ServiceSheetCalc &calc, ServiceIconState iconState, ServiceType section,
                QWidget *parent = nullptr);

    // The grid reuses the icon of a position for whatever section stands there now; the icon
    // then listens to that section's service instead.
    void setIcon(const ServiceSheetCalc &calc, ServiceIconState iconState, ServiceType section);

    ServiceType section() const { return m_section; }
    ServiceIconState iconState() const { return m_iconState; }
    ServiceBase *serviceBase() const { return m_serviceBase; }
    // The section opens only on the web ("cEnableAllServices" off), read at the last build.
    bool switchedOff() const { return m_look.greyed; }
    QString orangeText() const { return m_look.orange; }
    QString redText() const { return m_look.red; }
    // A cross-fade is under way.
    bool isFading() const;

    // What a tap and a double tap do.
    void open();
    void refreshService();

    QSize sizeHint() const override;

    // Named by its label; the description tells the counts and whether it opens on the web.
    QString accessibleText() const override { return m_look.label; }
    QString accessibleDescription() const override;

protected:
    void refresh() override;
    void paintSurface(QPainter &painter) override;

private:
    struct Look
    {
        bool greyed = false;
        bool active = false;
        QString orange;
        QString red;
        QString label;

        friend bool operator==(const Look &, const Look &) = default;
    };

    void setLook(Look look);
    void paintLook(QPainter &painter, const Look &look, const Look *other, double opacity,
                   double padding);
    QRectF pictureBox() const;

    ServiceSheetCalc m_calc;
    ServiceIconState m_iconState;
    ServiceType m_section;
    QPointer<ServiceBase> m_serviceBase;
    Look m_look;
    std::optional<Look> m_fromLook;
    double m_fromPadding = offPadding;
    QVariantAnimation m_fade;
};
