#pragma once

#include "framework/lifeline.h"
#include "utils/platform/in_app_update.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QVBoxLayout;
class SettingsPageFrame;

namespace toolbox::test_store_update {

// Registers the tool "Test Store Update" (route "test_store_update").
void init();

// The "Test Store Update" tool, titled "WORK": checks the store's in-app update service and
// shows its answer, with buttons for an immediate and a flexible update where the answer
// allows one. While a check runs only the busy dots show; a failure is shown in red in place
// of the answer (the desktop, installed from no store, always shows one) and goes to the
// handler of uncaught errors.
class ExamplePage : public WatchingWidget
{
    Q_OBJECT
public:
    // The stages of a flexible update.
    enum FlexibleStage {
        notStarted = 0,
        starting = 1,
        downloaded = 2,
        completing = 3,
        finished = 4
    };

    explicit ExamplePage(QWidget *parent = nullptr);
    ~ExamplePage() override;

    bool fromStore() const { return m_fromStore; }
    bool isBusy() const { return m_busy; }
    const std::optional<AppUpdateInfo> &updateInfo() const { return m_updateInfo; }
    const std::optional<QString> &error() const { return m_error; }
    int flexibleStage() const { return m_flexibleStage; }

    // One check: whether the application came from the store, and the store's answer.
    QCoro::Task<> check();
    QCoro::Task<> performImmediateUpdate();
    QCoro::Task<> startFlexibleUpdate();
    QCoro::Task<> completeFlexibleUpdate();

    // The answer as the page writes it: "AppUpdateInfo", an empty line, then one line per
    // field ("availableVersionCode: 12" ...), ending with a line break.
    static QString infoText(const AppUpdateInfo &info);

    SettingsPageFrame *frame() const { return m_frame; }

protected:
    void refresh() override;

private:
    void setError(std::exception_ptr failure, const QString &what);

    bool m_fromStore = false;
    bool m_busy = false;
    std::optional<AppUpdateInfo> m_updateInfo;
    std::optional<QString> m_error;
    int m_flexibleStage = notStarted;
    SettingsPageFrame *m_frame;
    QWidget *m_column;
    QVBoxLayout *m_rows;
    // Last: ends first, before the views the continuations would touch.
    Lifeline m_lifeline;
};

} // namespace toolbox::test_store_update
