#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <functional>

// A request body made of a head, the contents of a file and a tail, read in place (the file is
// not loaded into memory). Every read reports how far the network layer has taken the body and
// the body's full length, so that an upload can show its progress chunk by chunk.
class UploadBodyDevice : public QIODevice
{
    Q_OBJECT
public:
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    UploadBodyDevice(QByteArray head, const QString &filePath, QByteArray tail, Progress progress,
                     QObject *parent = nullptr);

    // A fresh random boundary for a multipart form.
    static QByteArray newBoundary();
    // One text field of a multipart form, with its trailing line break.
    static QByteArray formField(const QByteArray &boundary, const QByteArray &name,
                                const QByteArray &value);

    // Opens the file too; false (with errorString()) when it cannot be read.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    QFile m_file;
    QByteArray m_tail;
    Progress m_progress;
};
