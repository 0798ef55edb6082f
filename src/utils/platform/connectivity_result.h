#pragma once

#include <QString>

// The kind of network link the platform reports.
enum class ConnectivityResult { bluetooth, wifi, ethernet, mobile, none, vpn, other };

// "ConnectivityResult." followed by the member's name, as the connection notes print it.
QString connectivityResultText(ConnectivityResult result);
