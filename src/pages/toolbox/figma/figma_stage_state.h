#pragma once

#include "framework/enum_table.h"

// The stages of the design-file viewer, each with a view of its own. `error` is only a mark
// that forces the next evaluation to apply what it finds; its view normally never shows.
enum class FigmaStageState { error, loading, login, verify, projectList, loadingFile, active };

const EnumTable<FigmaStageState> &enumTableOf(FigmaStageState);
