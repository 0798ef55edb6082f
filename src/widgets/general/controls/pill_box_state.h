#pragma once

#include "framework/enum_table.h"

// The three looks that pills and menu rows share. The state sets the look only: whether a pill
// reacts to taps depends on whether it has a tap action.
enum class PillBoxState { off, on, disabled };

// Text form "PillBoxState.<name>" is `enumQualified`.
const EnumTable<PillBoxState> &enumTableOf(PillBoxState);
