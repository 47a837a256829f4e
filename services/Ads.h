#pragma once
// Advertising for a child audience.
//
// AdsM is the one ad controller of the run: made in the first scene that has
// one, kept across scene loads; a second one destroys itself. It initialises
// the ad network (engine/ads/Ads.h), tags every request as child-directed
// before the first is made, keeps an interstitial loaded (a new one after each
// close or failed show) and a rewarded ad, and counts ad occasions:
// ShowInterstitial shows the loaded interstitial on every N-th call, N being
// the preference "Adsnbrf" read at every call (100: never, the counter stands
// still; 0 or absent: never, the counter runs on). The counter lives as long as
// the run and is reset only when an ad is due.
//
// AdsNbr fetches N from the content server ("AppData-038", record 0) when its
// object starts and keeps it in "Adsnbrf". loadAdsGame is the hook a scene's
// buttons call (services/AdOccasion.h for code outside the scenes).
//
// Everything that goes wrong is logged with the texts below; nothing is shown
// to the child and nothing stops the app.
#include <memory>
#include <string>

#include "engine/ads/Ads.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace lumo::services {

class AdsM : public Component {
 public:
  static inline AdsM* instance = nullptr;

  // The operator's ad account (settings of the account; these are the house
  // network's units).
  std::string appId = "lumo-house-app";
  std::string bannerId = "lumo-house-banner";
  std::string interId = "lumo-house-interstitial";
  std::string rewardedId = "lumo-house-rewarded";
  std::string nativeId = "lumo-house-native";
  // The one keyword of a banner request.
  std::string bannerKeyword = "kids-education";

  std::shared_ptr<ads::BannerView> bannerView;
  std::shared_ptr<ads::FullScreenAd> interstitialAd;
  std::shared_ptr<ads::FullScreenAd> rewardedAd;
  int indx = 0;
  int Adsf = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void ShowInterstitial();
  void ShowInterstitialAd();
  void LoadInterstitialAd();
  void LoadRewardedAd();
  void ShowRewardedAd();
  void CreateBannerView();
  void LoadBannerAd();
  void DestroyBannerAd();

 private:
  void ListenToInterstitial();
  void ListenToRewarded();
  void ListenToBanner();
  Subscription inter_[7], rewarded_[6], banner_[8];
};

// The interstitial frequency from the content server.
class AdsNbr : public Component {
 public:
  std::string dataUrl;  // default: the query "AppData-038", no player parameter
  int adsF = 0;
  void Awake() override;
  void Start() override;
  Task GetData();
};

// The scene hook of the ad controller.
class loadAdsGame : public Component {
 public:
  Ref<AdsM> ads;
  void Start() override;
  void ShowInter();
};

}  // namespace lumo::services
