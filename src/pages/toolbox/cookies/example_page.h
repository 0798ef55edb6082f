#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

class SettingsPageFrame;

namespace toolbox::cookies {

// Registers the tool "Cookies" (route "cookie_test").
void init();

// The cookie list, titled "WORK": one line "<name>: <value>" per cookie the platform shares
// with the web views it embeds (`PlatformVersionBase::getCookies`), centred. This desktop build
// shares none, so the page shows no line; the service's sign-in cookie, which holds the token,
// is not among them and never reaches the page.
class ExamplePage : public QWidget
{
    Q_OBJECT
public:
    explicit ExamplePage(QWidget *parent = nullptr);

    // The lines shown, in order.
    static QStringList linesOf(const QMap<QString, QString> &cookies);
    const QStringList &lines() const { return m_lines; }
    SettingsPageFrame *frame() const { return m_frame; }

private:
    QStringList m_lines;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::cookies
