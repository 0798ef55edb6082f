#pragma once

#include "widgets/view/watching_widget.h"

class OverflowText;
class RaisedButton;
class TextButton;

// The content of the "Permalink" dialog: the event's two permanent addresses, the web
// application's first and the text-only page's second, each on one line cut with an ellipsis
// and followed by "Go". A tap on an address copies the whole of it and says "Url Copied" for a
// second; "Go" opens it in the browser. The dialog stays open either way.
class SiteUrlDialog : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 600;
    static constexpr int gap = 10;
    static constexpr int goGap = 16;
    static constexpr std::chrono::milliseconds copiedTime{1000};

    SiteUrlDialog(const QString &mobileUrl, const QString &webUrl, QWidget *parent = nullptr);

    const QString &mobileUrl() const { return m_mobileUrl; }
    const QString &webUrl() const { return m_webUrl; }

    TextButton *webAddress() const { return m_webAddress; }
    TextButton *mobileAddress() const { return m_mobileAddress; }
    RaisedButton *webGo() const { return m_webGo; }
    RaisedButton *mobileGo() const { return m_mobileGo; }

    // As wide as it may be: the addresses give way only when the window is narrower.
    QSize sizeHint() const override;

    // Puts `url` on the clipboard and says so.
    void copy(const QString &url);
    // Opens `url` in the browser; an address the platform cannot open is only logged.
    void go(const QString &url);

protected:
    void refresh() override;

private:
    QWidget *addressRow(const QString &url, const QString &name, bool centred, TextButton *&address,
                        RaisedButton *&goButton);

    QString m_mobileUrl;
    QString m_webUrl;
    TextButton *m_webAddress = nullptr;
    TextButton *m_mobileAddress = nullptr;
    RaisedButton *m_webGo = nullptr;
    RaisedButton *m_mobileGo = nullptr;
};

// Shows the "Permalink" dialog over the window of `context`; returns once it is shown, not when
// it closes.
void showSiteUrlDialog(QWidget *context, const QString &mobileUrl, const QString &webUrl);
