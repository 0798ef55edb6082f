#pragma once

#include "framework/log.h"

#include <QStringList>

// Everything `Log::note` writes while it lives (in every build), in order.
struct NoteRecorder
{
    QStringList notes;

    NoteRecorder()
    {
        Log::setNoteSink([this](const QString &message) { notes << message; });
    }
    ~NoteRecorder() { Log::setNoteSink({}); }
    NoteRecorder(const NoteRecorder &) = delete;
    NoteRecorder &operator=(const NoteRecorder &) = delete;

    // The notes that begin with `prefix`, in order.
    QStringList starting(const QString &prefix) const
    {
        QStringList found;
        for (const QString &note : notes) {
            if (note.startsWith(prefix))
                found << note;
        }
        return found;
    }
};
