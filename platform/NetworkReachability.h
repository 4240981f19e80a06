#pragma once

#include <QNetworkInformation>

namespace NetworkReachability {

// Whether a network path is up now, as the system's network-information backend reports it;
// false when no backend can be loaded or it cannot tell. Call on the GUI thread.
bool isReachable();

// The decision for one report of the backend.
bool isReachable(QNetworkInformation::Reachability reachability);

} // namespace NetworkReachability
