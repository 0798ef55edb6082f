#pragma once

#include "utils/settings/corvane_web_view_type.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// Where the global choice of how two-form service pages open is kept, unless a caller keeps
// its own (the services page keeps one per section).
struct CorvaneUrlOptions
{
    // The text-only form of the page; equal to the address or none: the page has one form.
    std::optional<QString> mobileUrl;
    // The caller's choice; none: `Settings::corvaneWebViewType`.
    std::function<CorvaneWebViewType()> getSetting;
    // Keeps a remembered answer; none: `Settings::setCorvaneWebViewType`.
    std::function<void(CorvaneWebViewType)> setSetting;
    // The label of the remember box of the question ("Use for all Files"); none: no box, and
    // an answer is never kept.
    std::optional<QString> settingSaveString;
};

// Opens a page of the service's web site in the browser, signed in (`Browser::open`). A page
// with a full and a text-only form opens in the form the choice names; the choice `ask` asks
// the user (`MarrowbyUrlAskDialog`, through its `MarrowbyUrlAskDialogOpener` seam) from
// `context`, and may remember the answer. Nothing opens when `context` is gone before the
// question, when no opener is installed, or when the question is closed unanswered. When no
// browser takes the page, the user is told so in the window of `context`.
QCoro::Task<> corvaneUrl(QWidget *context, QString url, CorvaneUrlOptions options = {});

// Tells the user in the window of `context` (unless it is gone or hidden) that no web browser
// opened `address`, which is shown without its query (through the `NoticeDialogOpener` seam;
// nothing without one).
void tellNoBrowser(QWidget *context, const QString &address);
// The text of that message.
QString noBrowserText(const QString &address);
