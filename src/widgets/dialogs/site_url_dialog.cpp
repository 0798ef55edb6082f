/*
 * Offers the web and the mobile address of an event, each as a row with a button that copies it
 * and a "Go" button that opens it. `showSiteUrlDialog` puts the widget into an `AlertDialog` with
 * a "Close" button. `addressRow` builds both rows and hands their buttons back through references,
 * and `refresh` uses these to recolour the addresses.
 */
#include "widgets/dialogs/site_url_dialog.h"

#include "framework/detached.h"
#include "framework/log.h"
#include "utils/platform/url_opener.h"
#include "widgets/color_role.h"
#include "widgets/corvane_theme.h"
#include "widgets/dialogs/alert_dialog.h"
#include "widgets/dialogs/dialog_host.h"
#include "widgets/dialogs/message_bar.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/text_button.h"
#include "widgets/general/text/overflow_text.h"
#include "widgets/general/text/styled_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The address is taken by value, so the coroutine has its own copy after `go` has returned.
QCoro::Task<> openSiteUrl(QString url)
{
    const QUrl parsed(url);
    const auto opener = UrlOpener::instance();
    // The checks run from left to right, so an address that is invalid or that the opener cannot
    // open is never passed to `open`. All three failures end in the same log entry and are not
    // shown to the user.
    if (!parsed.isValid() || !opener->canOpen(parsed) || !co_await opener->open(parsed))
        Log::error(QStringLiteral("Could not launch ") + url);
}

} // namespace

SiteUrlDialog::SiteUrlDialog(const QString &mobileUrl, const QString &webUrl, QWidget *parent)
    : WatchingWidget(parent), m_mobileUrl(mobileUrl), m_webUrl(webUrl)
{
    setObjectName(QStringLiteral("SiteUrlDialog"));
    setMaximumWidth(maxContentWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    auto *intro = new StyledText(QStringLiteral("Use one of the links below to access this event"));
    intro->setWordWrap(true);
    column->addWidget(intro);
    column->addWidget(addressRow(m_webUrl, QStringLiteral("Web"), true, m_webAddress, m_webGo));
    column->addWidget(
        addressRow(m_mobileUrl, QStringLiteral("Mobile"), false, m_mobileAddress, m_mobileGo));
}

// Makes one row and stores its two buttons in the members passed as `address` and `goButton`. The
// handlers capture `url` by value, because the reference need not outlive this call.
QWidget *SiteUrlDialog::addressRow(const QString &url, const QString &name, bool centred,
                                   TextButton *&address, RaisedButton *&goButton)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(goGap);
    auto *text = new OverflowText(url);
    text->setSoftWrap(false);
    text->setOverflow(TextOverflow::ellipsis);
    address = new TextButton(text, [this, url] { copy(url); });
    address->setObjectName(name + QStringLiteral("Address"));
    address->setAccessibleName(name + QStringLiteral(" address"));
    address->setAccessibleDescription(url);
    address->setToolTip(url);
    // The web address stands in the middle of its room, the text-only one at its start.
    if (!centred)
        address->layout()->setAlignment(text, Qt::AlignLeft | Qt::AlignVCenter);
    // The address gives way to the dialog's width; the whole of it is copied and opened.
    address->setMinimumWidth(TextButton::minimumSize.width());
    // `Ignored` keeps a long address from widening the row: its length no longer counts, the
    // stretch gives the button the room that is left, and the text ends in an ellipsis.
    address->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(address, 1);
    goButton = button(QStringLiteral("Go"), [this, url] { go(url); });
    goButton->setObjectName(name + QStringLiteral("Go"));
    goButton->setAccessibleName(QStringLiteral("Go to the ") + name.toLower() +
                                QStringLiteral(" address"));
    layout->addWidget(goButton);
    return row;
}

QSize SiteUrlDialog::sizeHint() const
{
    return QSize(maxContentWidth, WatchingWidget::sizeHint().height());
}

void SiteUrlDialog::copy(const QString &url)
{
    QGuiApplication::clipboard()->setText(url);
    MessageBar::show(this, QStringLiteral("Url Copied"), copiedTime);
}

void SiteUrlDialog::go(const QString &url)
{
    detached(openSiteUrl(url), QStringLiteral("Opening an event's address"));
}

void SiteUrlDialog::refresh()
{
    const QColor link = CorvaneTheme::of(this).color(ColorRole::textButton);
    for (TextButton *address : {m_webAddress, m_mobileAddress}) {
        // The cast relies on `addressRow` having given each address button an `OverflowText` as
        // its child; another kind of child there would make it invalid.
        auto *text = static_cast<OverflowText *>(address->child());
        text->setTextStyle(TextStyle().withColor(link));
    }
    WatchingWidget::refresh();
}

void showSiteUrlDialog(QWidget *context, const QString &mobileUrl, const QString &webUrl)
{
    // The button closes the dialog it is in.
    auto closeIn = std::make_shared<QPointer<QWidget>>();
    auto *close = TextButton::text(QStringLiteral("Close"), [closeIn] {
        if (*closeIn)
            DialogHost::close(*closeIn);
    });
    close->setAccessibleName(QStringLiteral("Close"));
    auto *dialog = new AlertDialog(QStringLiteral("Permalink"),
                                   new SiteUrlDialog(mobileUrl, webUrl), QList<QWidget *>{close});
    dialog->setObjectName(QStringLiteral("PermalinkDialog"));
    // The padding is added so that the content itself can still reach `maxContentWidth`.
    dialog->setMaximumWidth(SiteUrlDialog::maxContentWidth + AlertDialog::contentPadding.left() +
                            AlertDialog::contentPadding.right());
    *closeIn = dialog;
    // The result is not awaited, so this function returns while the dialog is still open.
    DialogHost::open(context, dialog);
}
