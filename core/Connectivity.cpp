/*
 * Forwards the internet check to the system's reachability query.
 */
#include "Connectivity.h"

#include "NetworkReachability.h"

bool Connectivity::isConnectedToInternet()
{
    return NetworkReachability::isReachable();
}
