#pragma once

#include "widgets/general/controls/ink_well.h"

#include <QUrl>

#include <functional>
#include <optional>

// The tappable icon of an event's location: the picture of the address the location names
// (`LinkInfo`), or of a map search for a location that names none, 24 x 24 in a round 36 x 36
// tap area.
class LocationIcon : public InkWell
{
    Q_OBJECT
public:
    static constexpr int iconSize = 24;
    static constexpr int tapSize = 36;

    using OnTap = std::function<void(const QUrl &)>;

    // The address a location text stands for: the first address found in it (given "https://"
    // unless it names http or ftp), else a map search of the trimmed text; none for a blank
    // text.
    static std::optional<QUrl> urlOf(const QString &text);

    // The icon of a location, or null for a blank text. Without `onTap` it does not react to
    // taps.
    static LocationIcon *icon(const QString &text, OnTap onTap = {}, QWidget *parent = nullptr);

    const QUrl &url() const { return m_url; }
    QSize sizeHint() const override { return QSize(tapSize, tapSize); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    LocationIcon(const QUrl &url, OnTap onTap, QWidget *parent);

    QUrl m_url;
    QWidget *m_picture;
};
