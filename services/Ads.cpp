/*
 * Loads and shows the app's ads and fetches how often an interstitial is due. The two halves meet
 * only in PlayerPrefs: AdsNbr saves the fetched number under keys::Adsnbrf, and AdsM reads it
 * again on each occasion. A new number therefore counts from the next occasion, without a restart.
 * Buttons reach the single AdsM through ShowInter() or a loadAdsGame object.
 */
#include "services/Ads.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PrefStore.h"
#include "services/AdOccasion.h"

namespace lumo::services {

using ads::AdError;
using ads::AdNetwork;
using ads::AdValue;

namespace {
// The amount is printed in micros, undivided: 2500 with USD gives "Interstitial ad paid 2500 USD."
std::string Paid(const char* who, const AdValue& v) {
  return std::string(who) + " paid " + std::to_string(v.valueMicros) + " " + v.currencyCode + ".";
}
}  // namespace

void ShowInter() {
  if (AdsM::instance) AdsM::instance->ShowInterstitial();
}

// --- the controller ---------------------------------------------------------------------------

void AdsM::Awake() {
  // A second controller removes itself and leaves the first in place, along with its loaded ads
  // and its count.
  if (instance && instance != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
}

void AdsM::OnDestroy() {
  // A duplicate being destroyed must not clear the pointer to the real controller.
  if (instance == this) instance = nullptr;
}

void AdsM::Start() {
  // Keeps a duplicate that is on its way out from initialising the network a second time.
  if (instance != this) return;
  indx = 0;
  Log::Info(std::to_string(PlayerPrefs::GetInt(keys::Adsnbrf, 0)));
  Adsf = PlayerPrefs::GetInt(keys::Adsnbrf, 0);
  AdNetwork& net = AdNetwork::Get();
  // Requested before the first load, because the callbacks below change members without a lock.
  net.RaiseAdEventsOnMainThread(true);
  // The callbacks may run after this controller is gone, so they hold a Ref and test it before
  // touching any member.
  Ref<AdsM> self(this);
  net.Initialize([self] {
    if (!self) return;
    ads::RequestConfiguration config;
    // Set before the two loads below, so that the first ad requests already carry the
    // child-directed setting.
    config.tagForChildDirectedTreatment = ads::ChildDirectedTreatment::True;
    AdNetwork::Get().SetRequestConfiguration(config);
    Log::Info("Ads Initialised !!");
    self->LoadInterstitialAd();
    self->LoadRewardedAd();
  });
}

// Drops the old ad before asking for a new one. Until the answer comes, and after a failed load,
// interstitialAd is empty and ShowInterstitialAd() only logs.
void AdsM::LoadInterstitialAd() {
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  Ref<AdsM> self(this);
  AdNetwork::Get().LoadInterstitial(interId, ads::AdRequest{}, [self](std::shared_ptr<ads::FullScreenAd> ad, const AdError* error) {
    if (!self) return;
    if (error || !ad) {
      Log::Info("Interstitial ad failed to load " + (error ? error->ToString() : std::string()));
      return;
    }
    Log::Info("Interstitial ad loaded !! " + ad->responseInfo());
    self->interstitialAd = ad;
    self->ListenToInterstitial();
  });
}

// Needs interstitialAd to be set. Storing the subscriptions in inter_ replaces those of the
// previous ad.
void AdsM::ListenToInterstitial() {
  ads::FullScreenAd& ad = *interstitialAd;
  Ref<AdsM> self(this);
  inter_[0] = ad.OnAdPaid.Subscribe([](const AdValue& v) { Log::Info(Paid("Interstitial ad", v)); });
  inter_[1] = ad.OnAdImpressionRecorded.Subscribe([] { Log::Info("Interstitial ad recorded an impression."); });
  inter_[2] = ad.OnAdClicked.Subscribe([] { Log::Info("Interstitial ad was clicked."); });
  inter_[3] = ad.OnAdFullScreenContentOpened.Subscribe([] { Log::Info("Interstitial ad full screen content opened."); });
  // Closing an ad, or failing to open it, loads the next one, so that one can be ready by the next
  // due occasion.
  inter_[4] = ad.OnAdFullScreenContentClosed.Subscribe([self] {
    Log::Info("Interstitial ad full screen content closed.");
    if (self) self->LoadInterstitialAd();
  });
  inter_[5] = ad.OnAdFullScreenContentFailed.Subscribe([self](const AdError& e) {
    Log::Error("Interstitial ad failed to open full screen content with error : " + e.ToString());
    if (self) self->LoadInterstitialAd();
  });
}

void AdsM::ShowInterstitialAd() {
  if (interstitialAd && interstitialAd->CanShowAd()) {
    interstitialAd->Show();
  } else {
    Log::Info("Intersititial ad not ready!!");
  }
}

// With Adsf at 3, indx goes 1, 2, 3; the third call shows the ad and sets it back to 0. With 0
// there is no match, since indx is already 1 or more when compared. At 100 the call returns before
// counting.
void AdsM::ShowInterstitial() {
  Adsf = PlayerPrefs::GetInt(keys::Adsnbrf, 0);
  Log::Info(std::to_string(Adsf));
  if (Adsf == 100) {
    Log::Info("Don't Show Ads");
    return;
  }
  ++indx;
  if (indx == Adsf) {
    ShowInterstitialAd();
    // Reset even when no ad was ready: the occasion is used up and a full round starts again.
    indx = 0;
  }
}

// Called once, when the network is ready; unlike the interstitial, no event handler here calls it
// again.
void AdsM::LoadRewardedAd() {
  Log::Info("Attempting to load Rewarded Ad");
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  Ref<AdsM> self(this);
  AdNetwork::Get().LoadRewarded(rewardedId, ads::AdRequest{}, [self](std::shared_ptr<ads::FullScreenAd> ad, const AdError* error) {
    if (!self) return;
    if (error || !ad) {
      Log::Error("Rewarded Ad failed to load with error: " + (error ? error->ToString() : std::string()));
      return;
    }
    Log::Info("Rewarded Ad loaded successfully");
    self->rewardedAd = ad;
    self->ListenToRewarded();
  });
}

void AdsM::ListenToRewarded() {
  ads::FullScreenAd& ad = *rewardedAd;
  rewarded_[0] = ad.OnAdPaid.Subscribe([](const AdValue& v) { Log::Info(Paid("Rewarded ad", v)); });
  rewarded_[1] = ad.OnAdImpressionRecorded.Subscribe([] { Log::Info("Rewarded ad recorded an impression."); });
  rewarded_[2] = ad.OnAdClicked.Subscribe([] { Log::Info("Rewarded ad was clicked."); });
  rewarded_[3] = ad.OnAdFullScreenContentOpened.Subscribe([] { Log::Info("Rewarded ad full screen content opened."); });
  // A closed rewarded ad is not loaded again.
  rewarded_[4] = ad.OnAdFullScreenContentClosed.Subscribe([] { Log::Info("Rewarded ad full screen content closed."); });
  rewarded_[5] = ad.OnAdFullScreenContentFailed.Subscribe([](const AdError& e) {
    Log::Error("Rewarded ad failed to open full screen content with error : " + e.ToString());
  });
}

void AdsM::ShowRewardedAd() {
  if (!rewardedAd || !rewardedAd->CanShowAd()) {
    Log::Warning("Attempted to show Rewarded Ad, but it was not ready");
    return;
  }
  Log::Info("Showing Rewarded Ad");
  // No reward is granted in the app: the earning is only told.
  rewardedAd->Show([](const ads::Reward&) { Log::Info("Rewarded Ad shown - give reward to player"); });
}

// Removes an existing banner first, so the controller holds one at a time.
void AdsM::CreateBannerView() {
  if (bannerView) {
    Log::Info("Destroying banner Ad");
    DestroyBannerAd();
  }
  bannerView = AdNetwork::Get().CreateBannerView(bannerId, ads::AdSize{}, ads::AdPosition::Top);
}

void AdsM::DestroyBannerAd() {
  if (!bannerView) return;
  bannerView->Destroy();
  bannerView.reset();
  for (auto& s : banner_) s.Reset();
}

void AdsM::ListenToBanner() {
  ads::BannerView& b = *bannerView;
  // The view keeps this handler, so a shared_ptr in it would keep the view alive through itself.
  std::weak_ptr<ads::BannerView> weak = bannerView;
  banner_[0] = b.OnBannerAdLoaded.Subscribe([weak] {
    auto v = weak.lock();
    Log::Info("Banner view loaded an ad with response : " + (v ? v->responseInfo() : std::string()));
  });
  banner_[1] = b.OnBannerAdLoadFailed.Subscribe(
      [](const AdError& e) { Log::Error("Banner view failed to load an ad with error : " + e.ToString()); });
  banner_[2] = b.OnAdPaid.Subscribe([](const AdValue& v) { Log::Info(Paid("Banner view", v)); });
  banner_[3] = b.OnAdImpressionRecorded.Subscribe([] { Log::Info("Banner view recorded an impression."); });
  banner_[4] = b.OnAdClicked.Subscribe([] { Log::Info("Banner view was clicked."); });
  banner_[5] = b.OnAdFullScreenContentOpened.Subscribe([] { Log::Info("Banner view full screen content opened."); });
  banner_[6] = b.OnAdFullScreenContentClosed.Subscribe([] { Log::Info("Banner view full screen content closed."); });
}

void AdsM::LoadBannerAd() {
  CreateBannerView();
  // The handlers are attached before LoadAd(), so that they catch its loaded or failed event.
  ListenToBanner();
  if (!bannerView) CreateBannerView();
  Log::Info("Loading banner Ad !!");
  ads::AdRequest request;
  request.keywords.push_back(bannerKeyword);
  bannerView->LoadAd(request);
}

// --- the frequency fetch -----------------------------------------------------------------------

void AdsNbr::Awake() {
  // An address that is already set wins; the default fills in only an empty one.
  if (dataUrl.empty()) dataUrl = content::GameQuery("AppData-038");
}

void AdsNbr::Start() { StartCoroutine(GetData()); }

// Each failure leaves before SetInt, so the number saved by an earlier run stays in force when the
// server can't be reached or its answer is no use.
Task AdsNbr::GetData() {
  std::shared_ptr<WebRequest> request = content::RecordRequest(dataUrl);
  request->Send();
  co_await WaitDone(request);
  if (request->result() != WebResult::Success) {
    Log::Error("Error fetching data: " + request->error());
    co_return;
  }
  const std::string& body = request->text();
  Log::Info("Response: " + body);
  std::string why;
  std::optional<content::DataList> list = content::ParseDataList(body, &why);
  // Stays empty unless every step of the chain below succeeds. The order matters: the list is
  // checked before record 0 is looked for, and the record before it is read.
  std::optional<int> n;
  if (!list) {
    Log::Error("Error parsing JSON: " + why);
  } else if (!list->Has(0)) {
    Log::Error("Error parsing JSON: Index was out of range. The answer has no record 0.");
  } else if (!(n = content::ParseWholeNumber(*list->At(0)))) {
    Log::Error("Error parsing JSON: Input string was not in a correct format: \"" + *list->At(0) + "\".");
  }
  if (!n) co_return;
  // If record 0 is "4", 4 is stored and AdsM then shows an interstitial on every fourth occasion.
  PlayerPrefs::SetInt(keys::Adsnbrf, *n);
  PlayerPrefs::Save();
  Log::Info("Saved data_string to PlayerPrefs as integer: " + std::to_string(*n));
  adsF = PlayerPrefs::GetInt(keys::Adsnbrf, 0);
  Log::Info(std::to_string(adsF));
}

// --- the scene hook -----------------------------------------------------------------------------

void loadAdsGame::Start() {
  if (!ads) ads = AdsM::instance;
}

void loadAdsGame::ShowInter() {
  // Looked up again because the controller may not have existed yet when Start() ran.
  if (!ads) ads = AdsM::instance;
  if (ads) ads->ShowInterstitial();
}

}  // namespace lumo::services
