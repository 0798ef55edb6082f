#pragma once

#include "utils/extensions/json.h"

// The built-in versions table, in the shape of the versions file the web host publishes.
// Download addresses are on the current web host (ServiceConfig::webUrl()).
Json versionsData();
