/*
 * Presents a head, a file and a tail as one seekable, read-only stream, and builds the boundary
 * and text fields for a multipart form. A read maps the device position to one of the three parts,
 * so the file is fetched piece by piece while the body is being sent.
 */
#include "utils/corvane/upload_body_device.h"

#include <QRandomGenerator>

#include <algorithm>

QByteArray UploadBodyDevice::newBoundary()
{
    // 24 random bytes become 32 Base64 characters without padding, so a boundary is 40 characters
    // long with its prefix.
    QByteArray random(24, Qt::Uninitialized);
    for (char &c : random)
        c = char(QRandomGenerator::global()->bounded(256));
    return "corvane-" +
           random.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray UploadBodyDevice::formField(const QByteArray &boundary, const QByteArray &name,
                                       const QByteArray &value)
{
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" +
           value + "\r\n";
}

UploadBodyDevice::UploadBodyDevice(QByteArray head, const QString &filePath, QByteArray tail,
                                   Progress progress, QObject *parent)
    : QIODevice(parent), m_head(std::move(head)), m_file(filePath), m_tail(std::move(tail)),
      m_progress(std::move(progress))
{}

bool UploadBodyDevice::open(OpenMode mode)
{
    if (mode != ReadOnly) {
        setErrorString(QStringLiteral("The upload body can only be read"));
        return false;
    }
    // The file is opened first, so the device itself never counts as open when the file cannot be
    // read.
    if (!m_file.open(QIODevice::ReadOnly)) {
        setErrorString(m_file.errorString());
        return false;
    }
    return QIODevice::open(mode);
}

void UploadBodyDevice::close()
{
    m_file.close();
    QIODevice::close();
}

qint64 UploadBodyDevice::size() const
{
    return m_head.size() + m_file.size() + m_tail.size();
}

qint64 UploadBodyDevice::readData(char *data, qint64 maxSize)
{
    qint64 at = pos();
    qint64 done = 0;
    const qint64 fileEnd = m_head.size() + m_file.size();
    // One call may cross parts. With a head of 100 bytes, a file of 1000 and a tail of 20, reading
    // 200 bytes at position 50 takes 50 from the head and 150 from the file, then reports 250 of
    // 1120.
    while (done < maxSize && at < size()) {
        qint64 n = 0;
        if (at < m_head.size()) {
            n = std::min(maxSize - done, m_head.size() - at);
            std::copy_n(m_head.constData() + at, n, data + done);
        } else if (at < fileEnd) {
            if (!m_file.seek(at - m_head.size()))
                return -1;
            n = m_file.read(data + done, std::min(maxSize - done, fileEnd - at));
            // A file that became shorter after the size was taken gives 0 bytes here. Without this
            // exit the loop would repeat the same read without moving on.
            if (n <= 0) {
                setErrorString(m_file.errorString());
                return -1;
            }
        } else {
            n = std::min(maxSize - done, size() - at);
            std::copy_n(m_tail.constData() + (at - fileEnd), n, data + done);
        }
        done += n;
        at += n;
    }
    if (done > 0 && m_progress)
        m_progress(at, size());
    return done;
}
