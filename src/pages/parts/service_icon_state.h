#pragma once

#include "framework/enum_table.h"

// How a section's icon in the grid is shown: `active` for the current section, `off` for the
// others.
enum class ServiceIconState { active, off };

const EnumTable<ServiceIconState> &enumTableOf(ServiceIconState);
