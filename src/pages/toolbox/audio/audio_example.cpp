/*
 * Lists the sound files named in the application's asset manifest, each with a button that plays
 * it. The constructor calls `rebuild` once with no sounds, then a zero timer runs
 * `initPlatformState`, which reads the manifest, picks the names with `soundsIn` and rebuilds.
 * `rebuild` makes the rows anew from `m_sounds` and `vibrations`, so it can be called again after
 * either changes.
 */
#include "pages/toolbox/audio/audio_example.h"

#include "framework/detached.h"
#include "pages/settings/settings_page_frame.h"
#include "pages/toolbox/registry/toolbox_data.h"
#include "utils/app_assets.h"
#include "utils/extensions/json_reader.h"
#include "utils/platform/audio.h"
#include "widgets/general/controls/button.h"
#include "widgets/general/controls/raised_button.h"
#include "widgets/general/layout/separator.h"
#include "widgets/general/text/styled_text.h"
#include "widgets/view/retired_views.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace toolbox::audio {

namespace {

// One row of the list: its title, and at its end the button that acts on it.
QWidget *audioRow(const QString &title, RaisedButton *action)
{
    // The row and its children are made without a parent; the layouts they are added to take them
    // over.
    auto *row = new QWidget;
    row->setMinimumHeight(56);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(16, 4, 16, 4);
    line->setSpacing(16);
    auto *text = new StyledText(title);
    text->setRole(TextRole::bodyLarge);
    text->setWordWrap(true);
    line->addWidget(text, 1);
    line->addWidget(action);
    return row;
}

} // namespace

void init()
{
    ToolboxData::create(QStringLiteral("Audio"), [](QWidget *) {
        return ToolPageRoute{[](QWidget *context) { return new AudioExample({}, context); }};
    });
}

AudioExample::AudioExample(ManifestReader readManifest, QWidget *parent)
    : QWidget(parent), m_readManifest(std::move(readManifest)), m_column(new QWidget),
      m_rows(new QVBoxLayout(m_column))
{
    setObjectName(QStringLiteral("AudioExample"));
    // An empty reader, which is what `init` passes, means the bundled manifest; a caller can hand
    // in another source of the same text.
    if (!m_readManifest)
        m_readManifest = [] { return AppAssets::read(QLatin1String(AppAssets::manifestPath)); };
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    // This stretch has to stay the last item: `rebuild` inserts ahead of it and stops clearing
    // when it alone is left.
    m_rows->addStretch(1);
    m_frame = new SettingsPageFrame(QStringLiteral("Audio"), SettingsPageFrame::scrolling(m_column),
                                    this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    rebuild();
    // Read on the next turn, as a platform read would answer: the page is drawn first.
    QTimer::singleShot(0, this, [this] { initPlatformState(); });
}

QStringList AudioExample::soundsIn(const QByteArray &text)
{
    QStringList sounds;
    try {
        const Json manifest = readJson(text);
        // Valid JSON that is not an object, such as a list, gives no sounds, just as unreadable
        // text does.
        if (!manifest.is_object())
            return sounds;
        for (const auto &[key, value] : manifest.items()) {
            const QString name = fromStd(key);
            // Only the keys count, and the test is case-sensitive: `sounds/ring.mp3` is taken,
            // `sounds/ring.MP3` is not.
            if (name.contains(QLatin1String(".mp3")))
                sounds.append(name);
        }
    } catch (const JsonReadError &) {
        // An unreadable manifest lists no sound.
    }
    return sounds;
}

QList<VibrationData> AudioExample::vibrations()
{
    // The patterns belong to the mobile builds' native side; the desktop has none.
    return {};
}

void AudioExample::initPlatformState()
{
    m_sounds = soundsIn(m_readManifest());
    rebuild();
}

void AudioExample::rebuild()
{
    // Two sounds make four items: row, separator, row and stretch. The loop then runs three times
    // and leaves the stretch. `takeAt` hands over the layout item, which is deleted here; deleting
    // it does not delete its widget, which goes to `RetiredViews` instead.
    while (m_rows->count() > 1) {
        QLayoutItem *item = m_rows->takeAt(0);
        RetiredViews::retire(item->widget());
        delete item;
    }
    QList<QWidget *> rows;
    for (const QString &sound : std::as_const(m_sounds)) {
        // The button captures copies of the name and the kind, so it stays valid when `m_sounds`
        // is replaced and plays with the kind that was set at this build.
        const QString kind = m_soundKind;
        RaisedButton *play = button(QStringLiteral("Play"), [sound, kind] {
            detached(Audio::play(sound, kind), QStringLiteral("Playing a sound"));
        });
        // The buttons all read "Play"; the description tells assistive technology which sound each
        // one belongs to.
        play->setAccessibleDescription(sound);
        rows.append(audioRow(sound, play));
    }
    // `vibrations` returns an empty list, so this loop adds no rows.
    for (const VibrationData &vibration : vibrations()) {
        const QList<qint64> pattern = vibration.pattern();
        RaisedButton *vibrate = button(QStringLiteral("Vibrate"), [pattern] {
            detached(Audio::vibrate(pattern), QStringLiteral("Vibrating"));
        });
        vibrate->setAccessibleDescription(vibration.name);
        rows.append(audioRow(vibration.name, vibrate));
    }
    if (rows.isEmpty()) {
        // Said, so that an empty page does not look unfinished.
        auto *none = new StyledText(QStringLiteral("No sound files in this application"));
        none->setObjectName(QStringLiteral("noSounds"));
        none->setRole(TextRole::bodyMedium);
        none->setContentsMargins(16, 16, 16, 16);
        rows.append(none);
    }
    // The rows are collected first so that separators fall between them whichever loop made them.
    // Three rows land at 0, 2 and 4 with separators at 1 and 3; a single row, such as the note
    // above, gets none.
    int at = 0;
    for (QWidget *row : std::as_const(rows)) {
        if (at > 0)
            m_rows->insertWidget(at++, new Separator);
        m_rows->insertWidget(at++, row);
    }
}

} // namespace toolbox::audio
