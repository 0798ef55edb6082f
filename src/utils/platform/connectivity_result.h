#pragma once

#include "framework/enum_table.h"

// The kind of network link the platform reports.
enum class ConnectivityResult { bluetooth, wifi, ethernet, mobile, none, vpn, other };

const EnumTable<ConnectivityResult> &enumTableOf(ConnectivityResult);
