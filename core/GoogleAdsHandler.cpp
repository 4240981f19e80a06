#include "GoogleAdsHandler.h"

#include "BrisvaleConfig.h"
#include "Console.h"

#include <QPointer>

namespace {
// The ad units belong to this bundle identifier alone; any other build loads nothing.
constexpr QStringView adsBundleIdentifier = u"app.quellmark.main";
} // namespace

template <> struct GoogleAdsHandler::AdKind<InterstitialAd> {
    static constexpr auto held = &GoogleAdsHandler::m_interstitialAd;
    static constexpr auto changed = &GoogleAdsHandler::interstitialAdChanged;
    static constexpr auto load = &MobileAdsClient::loadInterstitialAd;
    static constexpr const char *adUnitID = BrisvaleConfig::interstitialAdUnitID;
    static QString loadFailure()
    {
        return QStringLiteral("Failed to load interstitial ad with error: ");
    }
};

template <> struct GoogleAdsHandler::AdKind<RewardedAd> {
    static constexpr auto held = &GoogleAdsHandler::m_rewardedAd;
    static constexpr auto changed = &GoogleAdsHandler::rewardedAdChanged;
    static constexpr auto load = &MobileAdsClient::loadRewardedAd;
    static constexpr const char *adUnitID = BrisvaleConfig::rewardedAdUnitID;
    static QString loadFailure()
    {
        return QStringLiteral("Failed to load rewarded ad with error: ");
    }
};

GoogleAdsHandler::GoogleAdsHandler(const Bundle &bundle, MobileAdsClient &client, QObject *parent)
    : FullScreenContentDelegate(parent), m_bundle(bundle), m_client(client)
{
    loadInterstitialAd();
    loadRewardedAd();
}

void GoogleAdsHandler::setRewardEarned(bool earned)
{
    publish(&GoogleAdsHandler::m_rewardEarned, earned, &GoogleAdsHandler::rewardEarnedChanged);
}

void GoogleAdsHandler::loadInterstitialAd()
{
    loadAd<InterstitialAd>();
}

void GoogleAdsHandler::loadRewardedAd()
{
    loadAd<RewardedAd>();
}

template <typename Ad> void GoogleAdsHandler::loadAd()
{
    using Kind = AdKind<Ad>;
    if (this->*Kind::held || m_bundle.identifier() != adsBundleIdentifier)
        return;
    // A load may end after the handler is gone; its failure is still worth a line.
    const QPointer<GoogleAdsHandler> handler(this);
    (m_client.*Kind::load)(
        QString::fromUtf8(Kind::adUnitID), AdRequest{}, [handler](const AdLoadResult<Ad> &result) {
            if (const auto *error = std::get_if<Error>(&result)) {
                Console::print(Kind::loadFailure() + error->localizedDescription);
                return;
            }
            if (handler.isNull())
                return;
            handler->publish(Kind::held, std::get<std::shared_ptr<Ad>>(result), Kind::changed);
            // An observer told of the change may already have replaced the ad.
            if (const std::shared_ptr<Ad> &held = handler->*Kind::held)
                held->setFullScreenContentDelegate(handler);
        });
}

void GoogleAdsHandler::adDidDismissFullScreenContent(FullScreenAd &ad)
{
    Console::print(QStringLiteral("Ad did dismiss full screen content."));
    reloadAfterShowing(ad);
}

void GoogleAdsHandler::adDidFailToPresentFullScreenContent(FullScreenAd &ad, const Error &error)
{
    Console::print(QStringLiteral("Ad failed to present full screen content with error: ") +
                   error.localizedDescription);
    reloadAfterShowing(ad);
}

void GoogleAdsHandler::reloadAfterShowing(const FullScreenAd &ad)
{
    if (dynamic_cast<const InterstitialAd *>(&ad) != nullptr)
        replaceShownAd<InterstitialAd>(ad);
    else if (dynamic_cast<const RewardedAd *>(&ad) != nullptr)
        replaceShownAd<RewardedAd>(ad);
}

template <typename Ad> void GoogleAdsHandler::replaceShownAd(const FullScreenAd &ad)
{
    using Kind = AdKind<Ad>;
    // An ad is shown at most once, so one that has been shown or refused to show is of no further
    // use; held on to, it would also stop the reload below from starting. An ad that is no longer
    // held (a later load replaced it) leaves the held one alone. The copy keeps the caller's ad
    // alive until the callback returns, even when the handler held the last reference.
    const std::shared_ptr<Ad> held = this->*Kind::held;
    if (held.get() == &ad)
        publish(Kind::held, std::shared_ptr<Ad>(), Kind::changed);
    loadAd<Ad>();
}
