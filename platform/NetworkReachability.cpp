/*
 * Answers whether the network is up by loading the reachability backend on first need and mapping
 * its report to a yes or no.
 */
#include "NetworkReachability.h"

bool NetworkReachability::isReachable()
{
    if (QNetworkInformation::instance() == nullptr &&
        !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        return false;
    }
    return isReachable(QNetworkInformation::instance()->reachability());
}

bool NetworkReachability::isReachable(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    // Local-only and site-only reachability count as up, not just full Internet access.
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return true;
    case QNetworkInformation::Reachability::Unknown:
    case QNetworkInformation::Reachability::Disconnected:
        return false;
    }
    return false;
}
