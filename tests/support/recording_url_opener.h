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

    bool canOpen(const QUrl &url) override { return url.isValid(); }
    QCoro::Task<bool> open(QUrl url) override
    {
        opened.append(url);
        co_return true;
    }

    static std::shared_ptr<RecordingUrlOpener> install()
    {
        auto opener = std::make_shared<RecordingUrlOpener>();
        UrlOpener::setInstance(opener);
        return opener;
    }
};
