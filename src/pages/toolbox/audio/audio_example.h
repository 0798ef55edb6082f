#pragma once

#include "pages/toolbox/audio/vibration_data.h"

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#include <functional>

class QVBoxLayout;
class SettingsPageFrame;

namespace toolbox::audio {

// Registers the tool "Audio" (route "audio").
void init();

// The "Audio" tool: the application's sound files, each with a "Play" button, and the device's
// vibration patterns, each with a "Vibrate" button. The sounds are the asset manifest's keys
// that name an ".mp3" file, in the manifest's order, read once when the page opens; the
// patterns exist on the mobile builds only, so the desktop lists none.
class AudioExample : public QWidget
{
    Q_OBJECT
public:
    // Reads the asset manifest's text; the default reads the application's.
    using ManifestReader = std::function<QByteArray()>;

    explicit AudioExample(ManifestReader readManifest = {}, QWidget *parent = nullptr);

    // The keys of the manifest `text` that contain ".mp3", in order; none when the text is no
    // JSON object.
    static QStringList soundsIn(const QByteArray &text);

    const QStringList &sounds() const { return m_sounds; }
    // What `Audio::play` is told the sounds are.
    QString soundKind() const { return m_soundKind; }
    // The vibration patterns of this platform.
    static QList<VibrationData> vibrations();

    SettingsPageFrame *frame() const { return m_frame; }

private:
    void initPlatformState();
    void rebuild();

    ManifestReader m_readManifest;
    QStringList m_sounds;
    QString m_soundKind = QStringLiteral("alarm");
    QWidget *m_column;
    QVBoxLayout *m_rows;
    SettingsPageFrame *m_frame;
};

} // namespace toolbox::audio
