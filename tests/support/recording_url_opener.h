#pragma once

#include "utils/platform/url_opener.h"

#include <QList>
#include <QUrl>

#include <memory>

// A URL opener that records what it is asked to open instead of starting a browser.
//
//     auto opener = RecordingUrlOpener::install();   // ProcessState::reset() removes it
//     ...
//     QCOMPARE(opener->opened, QList<QUrl>{QUrl("https://example.com/")});
class RecordingUrlOpener : public UrlOpener
{
public:
    QList<QUrl> opened;
    // False: no browser takes what it is asked to open (none is installed); it is still
    // recorded.
    bool takes = true;

    bool canOpen(const QUrl &url) override { return url.isValid(); }
    QCoro::Task<bool> open(QUrl url) override
    {
        opened.append(url);
        co_return takes;
    }

    static std::shared_ptr<RecordingUrlOpener> install()
    {
        auto opener = std::make_shared<RecordingUrlOpener>();
        UrlOpener::setInstance(opener);
        return opener;
    }
};
