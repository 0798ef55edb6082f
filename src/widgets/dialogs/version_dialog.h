#pragma once

#include "framework/lifeline.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>

#include <functional>

class QVBoxLayout;
class Version;

// The content of the version dialog: the product logo over a centred column that tells where
// the version check stands: still fetching; a newer version to install; the running version
// current; or that the check failed (it is never shown as current). It follows the check and
// the theme while it is open.
class VersionDialog : public WatchingWidget
{
    Q_OBJECT
public:
    explicit VersionDialog(Version &version, QWidget *parent = nullptr);

    Version *version() const { return m_version; }
    // The texts shown now, top to bottom (for tests and accessibility).
    QStringList texts() const;
    // The caption of the button shown now; empty without one.
    QString buttonText() const;

    // The install page of this platform on the web host, for the moment `nowMs`.
    static QUrl installUrl(qint64 nowMs);

    // What the "Install now" button does: opens the install page in the browser; throws
    // std::runtime_error("Could not launch <address>") when the browser cannot take it.
    static QCoro::Task<> install(QUrl url);

protected:
    void refresh() override;

private:
    void clearColumn();
    void addText(const QString &text, int weight = 400, bool italic = false);

    QPointer<Version> m_version;
    QVBoxLayout *m_column;
    QList<QWidget *> m_parts;
    QStringList m_texts;
    QString m_buttonText;
};

// Opens the new-version dialog over the window of `context` when one is due: the check found
// an update (or a forced one), the online version is known, no version dialog is open, and this
// online version was not offered yet in this process (or the check asked to show it again).
// Safe to call at every build of a page.
void showNewVersionDialog(Version &version, QWidget *context);

// Marks the online version as offered and, unless a version dialog is open, opens one over the
// window of `context` on the next turn of the event loop, if `context` is still shown then.
// Failures are noted, never thrown.
void showVersionDialog(Version &version, QWidget *context);
