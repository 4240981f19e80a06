#pragma once

#include "Bundle.h"
#include "MobileAds.h"

#include <memory>

// Keeps one interstitial and one rewarded ad loaded, ready to be shown over the whole screen, and
// asks for a replacement once one has been shown or could not be. Creating it starts both loads.
// Every write of a published property first emits objectWillChange() and then the property's
// own signal. It lives on the GUI thread, where the client delivers loads and callbacks.
class GoogleAdsHandler : public FullScreenContentDelegate {
    Q_OBJECT

public:
    explicit GoogleAdsHandler(const Bundle &bundle = Bundle::main(),
                              MobileAdsClient &client = MobileAdsClient::shared(),
                              QObject *parent = nullptr);

    std::shared_ptr<InterstitialAd> interstitialAd() const { return m_interstitialAd; }
    std::shared_ptr<RewardedAd> rewardedAd() const { return m_rewardedAd; }
    bool rewardEarned() const { return m_rewardEarned; }
    void setRewardEarned(bool earned);

    // Start a load unless an ad of that kind is held or the build has no unit for it.
    void loadInterstitialAd();
    void loadRewardedAd();

    void adDidDismissFullScreenContent(FullScreenAd &ad) override;
    void adDidFailToPresentFullScreenContent(FullScreenAd &ad, const Error &error) override;

signals:
    void objectWillChange();
    void interstitialAdChanged();
    void rewardedAdChanged();
    void rewardEarnedChanged();

private:
    // What differs between the two kinds of ad; specialised for each in the source file.
    template <typename Ad> struct AdKind;

    template <typename Ad> void loadAd();
    template <typename Ad> void replaceShownAd(const FullScreenAd &ad);
    void reloadAfterShowing(const FullScreenAd &ad);

    template <typename T>
    void publish(T GoogleAdsHandler::*field, const T &value, void (GoogleAdsHandler::*changed)())
    {
        emit objectWillChange();
        this->*field = value;
        emit(this->*changed)();
    }

    Bundle m_bundle;
    MobileAdsClient &m_client;
    std::shared_ptr<InterstitialAd> m_interstitialAd;
    std::shared_ptr<RewardedAd> m_rewardedAd;
    bool m_rewardEarned = false;
};
