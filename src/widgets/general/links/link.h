#pragma once

#include "framework/text_style.h"
#include "widgets/general/controls/ink_well.h"

#include <QCoroTask>
#include <QUrl>

#include <optional>

class OverflowText;

// An address shown as a small picture and a short word (`LinkInfo`): the section picture and
// word of a service address, the picture and "map" or "conference" of a known site, else the
// site's own icon beside the given text or the address. The picture stands in a 16 x 16 box
// at the left, the label starts 20 from the left on one line, cut with an ellipsis. A tap
// opens the address (`goto_`).
class Link : public InkWell
{
    Q_OBJECT
public:
    static constexpr int iconBox = 16;
    static constexpr int labelLeft = 20;

    Link(const QUrl &uri, const std::optional<QString> &text = std::nullopt, TextStyle style = {},
         QWidget *parent = nullptr);

    // The label a link shows: the site's or section's word, else `text`, else the address.
    static QString labelOf(const QUrl &uri, const std::optional<QString> &text);

    // Opens an address: one on the service's site through `corvaneUrl` (signed in, on the
    // service's own hosts only), any other http or https address in the browser; other
    // schemes open nothing. Completes once the opening has been handed on.
    static QCoro::Task<> goto_(QWidget *context, QUrl uri);

    const QUrl &uri() const { return m_uri; }
    QString label() const;
    QWidget *icon() const { return m_icon; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QUrl m_uri;
    QWidget *m_icon;
    OverflowText *m_label;
};
