#pragma once

#include "Error.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <variant>

class FullScreenAd;

// Told by the mobile-ads client how the showing of a full-screen ad ended. The ad holds its
// delegate weakly: a delegate that is gone is simply not told.
class FullScreenContentDelegate : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void adDidDismissFullScreenContent(FullScreenAd &ad) = 0;
    virtual void adDidFailToPresentFullScreenContent(FullScreenAd &ad, const Error &error) = 0;
};

// An ad that the client has loaded and could show over the whole screen.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    FullScreenContentDelegate *fullScreenContentDelegate() const { return m_delegate; }
    void setFullScreenContentDelegate(FullScreenContentDelegate *delegate)
    {
        m_delegate = delegate;
    }

private:
    QPointer<FullScreenContentDelegate> m_delegate;
};

class InterstitialAd final : public FullScreenAd {};
class RewardedAd final : public FullScreenAd {};

// What the app asks of an ad besides its unit: nothing so far, so every request is empty.
struct AdRequest {};

// A load ends with the ad or with the reason why there is none.
template <typename Ad> using AdLoadResult = std::variant<std::shared_ptr<Ad>, Error>;
template <typename Ad> using AdLoadCompletion = std::function<void(const AdLoadResult<Ad> &)>;

// The mobile-ads network as the app sees it. Every load ends in exactly one call of its
// completion, on the main queue, never within the call that started it.
class MobileAdsClient {
public:
    virtual ~MobileAdsClient() = default;

    // The client of this platform.
    static MobileAdsClient &shared();

    virtual void loadInterstitialAd(const QString &adUnitID, const AdRequest &request,
                                    AdLoadCompletion<InterstitialAd> completion) = 0;
    virtual void loadRewardedAd(const QString &adUnitID, const AdRequest &request,
                                AdLoadCompletion<RewardedAd> completion) = 0;
};

// The desktop has no mobile-ads network: every load fails, without touching the network, with
// unavailableError(). No ad is ever made, so nothing is shown.
class DesktopMobileAdsClient final : public MobileAdsClient {
public:
    static Error unavailableError();

    void loadInterstitialAd(const QString &adUnitID, const AdRequest &request,
                            AdLoadCompletion<InterstitialAd> completion) override;
    void loadRewardedAd(const QString &adUnitID, const AdRequest &request,
                        AdLoadCompletion<RewardedAd> completion) override;
};
