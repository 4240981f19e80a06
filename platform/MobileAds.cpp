/*
 * Gives the desktop a mobile-ads client whose loads all fail. Each load queues its completion on
 * the main queue with unavailableError, ignoring the ad unit and the request.
 */
#include "MobileAds.h"

#include "Queues.h"

namespace {

template <typename Ad> void failOnMainQueue(AdLoadCompletion<Ad> completion)
{
    // A network client answers later, on the main queue; callers may rely on that order.
    MainQueue::async([completion = std::move(completion)] {
        completion(DesktopMobileAdsClient::unavailableError());
    });
}

} // namespace

MobileAdsClient &MobileAdsClient::shared()
{
    // Built on first use and kept for the rest of the process.
    static DesktopMobileAdsClient client;
    return client;
}

Error DesktopMobileAdsClient::unavailableError()
{
    return {QStringLiteral("MobileAds"), 1,
            QStringLiteral("No ad network is available on this platform.")};
}

void DesktopMobileAdsClient::loadInterstitialAd(const QString &, const AdRequest &,
                                                AdLoadCompletion<InterstitialAd> completion)
{
    failOnMainQueue(std::move(completion));
}

void DesktopMobileAdsClient::loadRewardedAd(const QString &, const AdRequest &,
                                            AdLoadCompletion<RewardedAd> completion)
{
    failOnMainQueue(std::move(completion));
}
