#pragma once

#include "pages/toolbox/registry/toolbox_data.h"

#include <QWidget>

class SettingsPageFrame;

// The page of a tool that is registered but not built yet: the tool's name as the title of a
// framed page whose body says "Not built yet". Every tool of the fill list is registered from
// the start, so each route of the toolbox leads somewhere; a tool that gets built registers its
// own page in place of this one.
class NotBuiltPage : public QWidget
{
    Q_OBJECT
public:
    explicit NotBuiltPage(const QString &name, QWidget *parent = nullptr);

    static QString text() { return QStringLiteral("Not built yet"); }

    // Registers the tool `name` with this page.
    static void init(const QString &name, ToolboxData::Options options = {});

    SettingsPageFrame *frame() const { return m_frame; }

private:
    SettingsPageFrame *m_frame;
};
