#pragma once

#include "framework/lifeline.h"
#include "widgets/view/watching_widget.h"

#include <QCoroTask>

class BusyBox;
class ChatInput;
class ChatInputController;
class ProgressEmbedBuilder;
class QTextDocument;
class SettingsPageFrame;
class StyledText;
class TextButton;
class ToggleSwitch;

namespace toolbox::text_editor {

class EditorToolbar;

// Registers the tool "Text Editor Test" (route "texteditor").
void init();

// The "Text Editor Test" tool: a workbench for the chat input's controller outside the chat.
// A developer types into the editor, inserts a test link ("+Link"), a file upload ("+Upload",
// into project 1) or a test block ("+Progress", a "progress" object holding "A"), shows the
// formatting toolbar with the "Toolbar" switch, and reads above the editor, live, the text the
// chat would post. Leaving the page disposes the controller, which cancels its uploads.
class ExamplePage : public WatchingWidget
{
    Q_OBJECT
public:
    static constexpr const char *pickTitle = "Pick a file to upload";
    static constexpr const char *linkText = "Testing";
    // The custom object "+Progress" inserts.
    static constexpr const char *progressBlock = R"({"progress":"A"})";
    // Where the switch's label stands, from the switch's left edge.
    static constexpr int switchLabelLeft = 60;

    explicit ExamplePage(QWidget *parent = nullptr);
    ~ExamplePage() override;

    // "+Upload": picks one file and uploads it through the controller into project 1.
    QCoro::Task<> uploadFile();
    // "+Progress": the test block in place of the selection, the cursor after it.
    void addProgress();
    void setShowToolbar(bool show);

    bool showToolbar() const { return m_showToolbar; }
    bool isPicking() const { return m_picking; }
    ChatInputController *chatInputController() const { return m_controller; }
    ChatInput *editor() const { return m_editor; }
    EditorToolbar *toolbar() const { return m_toolbar; }
    StyledText *sendTextView() const { return m_sendText; }
    ToggleSwitch *toolbarSwitch() const { return m_switch; }
    BusyBox *busyBox() const { return m_busy; }
    SettingsPageFrame *frame() const { return m_frame; }

protected:
    void refresh() override;

private:
    QTextDocument *m_document;
    ChatInputController *m_controller;
    ChatInput *m_editor;
    ProgressEmbedBuilder *m_progressBuilder;
    EditorToolbar *m_toolbar;
    StyledText *m_sendText;
    ToggleSwitch *m_switch;
    BusyBox *m_busy;
    SettingsPageFrame *m_frame;
    bool m_showToolbar = false;
    bool m_picking = false;
    Lifeline m_lifeline;
};

} // namespace toolbox::text_editor
