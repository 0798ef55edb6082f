#pragma once

#include "widgets/view/watching_widget.h"

#include <QList>
#include <QRegularExpression>

class QVBoxLayout;
class SettingData;
class SettingsPageFrame;

// The settings list ("/settings"): one tile per registered settings page, in the registry's
// order, parted by dividers. Opening it fills the registry anew; a tap opens the entry's page
// ("/settings/<route>") or, for an entry whose route is a web address, that address in the
// browser through the signed-in hand-over.
class SettingsPage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int tileHeight = 56;
    static constexpr int tilePaddingX = 16;

    explicit SettingsPage(QWidget *parent = nullptr);

    // A route that is a web address: it begins with "https:" (or "http:", an address on a web
    // host the client reaches over plain http, such as a local stand-in).
    static const QRegularExpression &rxUrl();

    // What a tap on the tile of `entry` does.
    void open(const SettingData &entry);

    SettingsPageFrame *frame() const { return m_frame; }
    // The tiles shown, in order.
    const QList<QWidget *> &tiles() const { return m_tiles; }

protected:
    void refresh() override;

private:
    SettingsPageFrame *m_frame;
    // Tells assistive technology of the rows (and the lines between them) in view only.
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<QWidget *> m_tiles;
    QList<QWidget *> m_rows;
};
