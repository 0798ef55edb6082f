#pragma once

#include "utils/corvane/project.h"

#include <QMetaType>

// What the project picker answers: the project chosen (none for "no project") and whether the
// user chose at all (false when the picker was dismissed). Callers act only when `picked`.
struct ProjectPickerAnswer
{
    Project::Ptr project;
    bool picked = false;
};

Q_DECLARE_METATYPE(ProjectPickerAnswer)
