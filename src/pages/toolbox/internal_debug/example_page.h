#pragma once

#include "framework/lifeline.h"
#include "pages/toolbox/internal_debug/debug_results.h"
#include "widgets/view/watching_widget.h"

#include <QList>
#include <QString>

#include <optional>

class QScrollArea;
class QVBoxLayout;
class SettingsPageFrame;
class StyledText;

namespace toolbox::internal_debug {

// Registers the tool "Internal Debug" (route "internal_debug").
void init();

// One stored answer among the application's assets.
struct DebugFile
{
    // The asset's key in the manifest ("assets/temporary_debug/gateway.xml").
    QString file;
    // What follows "assets/temporary_debug/".
    QString name;

    friend bool operator==(const DebugFile &, const DebugFile &) = default;
};

// The internal debug page: replays server answers kept as application assets under
// "assets/temporary_debug/" through the gateway's reading steps. It lists the stored files;
// a chosen file shows its name, path, size and type ("Thrumlet" for a gateway answer, else
// "Json") with "Done" (back to the list) and "Process", whose result lines stay until the next
// "Process", also over another file.
class ExamplePage : public WatchingWidget
{
    Q_OBJECT
public:
    // The debug files among manifest keys, in their order.
    static QList<DebugFile> debugFiles(const QStringList &manifestKeys);

    explicit ExamplePage(QWidget *parent = nullptr);
    ~ExamplePage() override;

    bool isLoaded() const { return m_loaded; }
    const QList<DebugFile> &files() const { return m_files; }
    const std::optional<DebugFile> &selected() const { return m_selected; }
    const QString &content() const { return m_content; }
    bool isGatewayAnswer() const { return m_gatewayAnswer; }
    const DebugResults &results() const { return m_results; }

    // Reads the file list from the asset manifest (the page does so when it opens).
    void loadFiles(const QStringList &manifestKeys);
    void choose(const DebugFile &file);
    // Back to the list; the results stay.
    void done();
    // Replaces the results with those of the chosen content.
    void processContent();

    SettingsPageFrame *frame() const { return m_frame; }

protected:
    void refresh() override;

private:
    void buildResults();

    QList<DebugFile> m_files;
    bool m_loaded = false;
    std::optional<DebugFile> m_selected;
    QString m_content;
    bool m_gatewayAnswer = false;
    DebugResults m_results;
    bool m_resultsShown = false;

    SettingsPageFrame *m_frame;
    QWidget *m_loading;
    QWidget *m_list;
    QVBoxLayout *m_listRows;
    QWidget *m_detail;
    QScrollArea *m_detailScroll;
    StyledText *m_textLine;
    StyledText *m_fileLine;
    StyledText *m_sizeLine;
    StyledText *m_typeLine;
    QVBoxLayout *m_resultRows;
    StyledText *m_noFiles;
    Lifeline m_lifeline; // last
};

} // namespace toolbox::internal_debug
