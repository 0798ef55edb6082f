#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class SettingsPageFrame;

namespace toolbox::info {

// Registers the tool "Info" (route "info").
void init();

// A folder the platform was asked for: its label and path ("NONE" where the platform has no
// such folder but answers).
struct FolderRow
{
    QString label;
    QString path;

    friend bool operator==(const FolderRow &, const FolderRow &) = default;
};

// The folder information page: the folders the platform gives the application (documents,
// application support, downloads, external storage, library, temporary) as a table of label
// and selectable path. A folder the platform cannot give (external storage and library do not
// exist on this desktop) is missing from the table.
class Example : public QWidget
{
    Q_OBJECT
public:
    // One folder request: its path, "NONE" where the platform answers no folder, or none when
    // the request fails.
    using FolderRequest = std::function<std::optional<QString>()>;
    struct Folder
    {
        QString label;
        FolderRequest request;
    };

    // The six requests in order, from the platform's standard folders.
    static QList<Folder> platformFolders();
    // The rows of the requests that answered, in order.
    static QList<FolderRow> rowsOf(const QList<Folder> &folders);

    explicit Example(QList<Folder> folders = platformFolders(), QWidget *parent = nullptr);

    const QList<FolderRow> &rows() const { return m_rows; }
    SettingsPageFrame *frame() const { return m_frame; }

private:
    QList<FolderRow> m_rows;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::info
