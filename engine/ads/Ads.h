#pragma once
// The mobile ads service: interstitial, rewarded and banner ads, the request
// configuration (the child-directed treatment tag) and the ads' events.
//
//   AdNetwork& net = AdNetwork::Get();
//   net.RaiseAdEventsOnMainThread(true);
//   net.Initialize([] { ... });                   // done: on the main thread
//   net.SetRequestConfiguration({ChildDirectedTreatment::True});
//   net.LoadInterstitial(unit, request, [](std::shared_ptr<FullScreenAd> ad, const AdError* error) { ... });
//   ad->OnAdFullScreenContentClosed.Subscribe(...);  if (ad->CanShowAd()) ad->Show();
//
// Every request is made with the request configuration in force when it is
// asked, and the network keeps each one (sentRequests) with that
// configuration: what a phone SDK would send, where a test can read it.
// Callbacks and events come on the main thread, from the frame loop, never
// from inside the call that asked (engine/service/Service.h).
//
// Backends:
//   HeadlessAdNetwork  fills at the next frame, or fails with the error a test
//                      gives; a shown ad opens at once and closes after
//                      showSeconds (unscaled), or when the test closes it.
//   StandInAdNetwork   the desktop's ad network: our own house ads. It fills
//                      after a short load, and a shown ad is a full-screen
//                      panel the app draws (SetPresenter) telling of one of
//                      the app's own sections, with its close button only
//                      after the delay an ad network imposes; a rewarded ad
//                      grants its reward when its time has run.
// A phone backend maps these calls onto the ads SDK one for one: initialise,
// request configuration, load, can-show, show, destroy, the same events.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/service/Service.h"

namespace lumo::ads {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* ToString(AdFormat format);

enum class ChildDirectedTreatment { Unspecified, True, False };

struct RequestConfiguration {
  ChildDirectedTreatment tagForChildDirectedTreatment = ChildDirectedTreatment::Unspecified;
};

struct AdRequest {
  std::vector<std::string> keywords;
};

struct AdError {
  int code = 0;
  std::string message;
  // "Code: 3, Message: No fill."
  std::string ToString() const;
};

struct AdValue {
  long long valueMicros = 0;
  std::string currencyCode;
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdPosition { Top, Bottom };
struct AdSize {
  int width = 320, height = 50;  // the standard banner
};

// One request as the network sent it.
struct SentRequest {
  AdFormat format;
  std::string unitId;
  AdRequest request;
  RequestConfiguration configuration;
};

// The events every ad has.
class AdEvents {
 public:
  Event<const AdValue&> OnAdPaid;
  Event<> OnAdImpressionRecorded;
  Event<> OnAdClicked;
  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<const AdError&> OnAdFullScreenContentFailed;
};

// A loaded interstitial or rewarded ad. Shown once.
class FullScreenAd : public AdEvents, public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(AdFormat format, std::string unitId, std::string responseInfo);
  AdFormat format() const { return format_; }
  const std::string& unitId() const { return unitId_; }
  const std::string& responseInfo() const { return responseInfo_; }
  bool CanShowAd() const { return !shown_ && !destroyed_; }
  // A rewarded ad calls `onReward` when the user has earned it. Showing an ad
  // that cannot be shown fails to open (the event says why).
  void Show(std::function<void(const Reward&)> onReward = {});
  void Destroy();
  bool destroyed() const { return destroyed_; }
  bool showing() const { return showing_; }

  // The backend's side: what happened on screen.
  void NoteOpened();
  void NoteImpression();
  void NotePaid(const AdValue& value);
  void NoteClicked();
  void NoteRewarded(const Reward& reward);
  void NoteClosed();
  void NoteFailedToOpen(const AdError& error);

 private:
  friend class AdNetwork;
  AdFormat format_;
  std::string unitId_, responseInfo_;
  bool shown_ = false, destroyed_ = false, showing_ = false;
  std::function<void(const Reward&)> onReward_;
};

// A banner view: created, then loaded with a request; shown while loaded.
class BannerView : public AdEvents, public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::string unitId, AdSize size, AdPosition position);
  Event<> OnBannerAdLoaded;
  Event<const AdError&> OnBannerAdLoadFailed;
  void LoadAd(const AdRequest& request);
  void Destroy();
  const std::string& unitId() const { return unitId_; }
  AdPosition position() const { return position_; }
  AdSize size() const { return size_; }
  bool loaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  const std::string& responseInfo() const { return responseInfo_; }

 private:
  friend class AdNetwork;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false, destroyed_ = false;
  std::string responseInfo_;
};

class AdNetwork {
 public:
  using FullScreenLoaded = std::function<void(std::shared_ptr<FullScreenAd> ad, const AdError* error)>;

  // The installed network; on first use the backend ChooseBackend() picks.
  static AdNetwork& Get();
  // Replaces the network (tests, a phone build). Null: back to the chosen one.
  static void Install(std::unique_ptr<AdNetwork> network);
  virtual ~AdNetwork();
  virtual service::Backend backend() const = 0;

  void RaiseAdEventsOnMainThread(bool on) { mainThreadEvents_ = on; }
  bool raisesAdEventsOnMainThread() const { return mainThreadEvents_; }
  void Initialize(std::function<void()> done);
  bool initialized() const { return initialized_; }
  void SetRequestConfiguration(const RequestConfiguration& configuration) { configuration_ = configuration; }
  const RequestConfiguration& requestConfiguration() const { return configuration_; }

  void LoadInterstitial(const std::string& unitId, const AdRequest& request, FullScreenLoaded done);
  void LoadRewarded(const std::string& unitId, const AdRequest& request, FullScreenLoaded done);
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position);

  const std::vector<SentRequest>& sentRequests() const { return sent_; }

  // What the backends do (called by the ads themselves).
  void Present(const std::shared_ptr<FullScreenAd>& ad);
  void LoadBanner(const std::shared_ptr<BannerView>& banner, const AdRequest& request);
  void RemoveBanner(BannerView* banner);

 protected:
  AdNetwork() = default;
  // Answers a request: nullopt fills it (with `responseInfo`), an error does not.
  using FillAnswer = std::function<void(std::optional<AdError> error, std::string responseInfo)>;
  virtual void Fill(const SentRequest& request, FillAnswer answer) = 0;
  virtual void Show(const std::shared_ptr<FullScreenAd>& ad) = 0;
  virtual void ShowBanner(const std::shared_ptr<BannerView>& banner) = 0;
  virtual void HideBanner(BannerView* banner) = 0;

 private:
  void LoadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request, FullScreenLoaded done);
  RequestConfiguration configuration_;
  std::vector<SentRequest> sent_;
  bool mainThreadEvents_ = false;
  bool initialized_ = false;
};

// --- headless: records, answers as told -------------------------------------------------

class HeadlessAdNetwork final : public AdNetwork {
 public:
  HeadlessAdNetwork();
  ~HeadlessAdNetwork() override;
  service::Backend backend() const override { return service::Backend::Headless; }
  // Loads of this format fail with `error` (nullopt: they fill again).
  void FailLoads(AdFormat format, std::optional<AdError> error);
  // The next ad shown fails to open with `error`.
  void FailNextShow(AdError error) { failShow_ = std::move(error); }
  // How long a shown ad stays before it closes by itself (unscaled seconds;
  // negative: until CloseShown).
  float showSeconds = 1.0f;
  AdValue paid{0, "USD"};
  Reward reward{"coins", 1};
  void CloseShown();
  // Formats shown, in order.
  const std::vector<AdFormat>& shown() const { return shown_; }
  const std::shared_ptr<FullScreenAd>& showingNow() const { return showing_; }

 protected:
  void Fill(const SentRequest& request, FillAnswer answer) override;
  void Show(const std::shared_ptr<FullScreenAd>& ad) override;
  void ShowBanner(const std::shared_ptr<BannerView>& banner) override;
  void HideBanner(BannerView* banner) override;

 private:
  std::optional<AdError> failures_[3];
  std::optional<AdError> failShow_;
  std::vector<AdFormat> shown_;
  std::shared_ptr<FullScreenAd> showing_;
};

// --- desktop: the stand-in network of house ads -------------------------------------------

// One house ad on screen, as the app's presenter gets it.
struct HouseAdShow {
  AdFormat format;
  float closeAfterSeconds = 0;   // the close button appears after this
  float rewardAfterSeconds = 0;  // rewarded: the reward is earned after this
  int creative = 0;              // which house ad (the presenter's choice of section)
  std::function<void()> clicked;  // the child tapped the ad
  std::function<void()> closed;   // the close button was tapped
};

class StandInAdNetwork final : public AdNetwork {
 public:
  StandInAdNetwork();
  ~StandInAdNetwork() override;
  service::Backend backend() const override { return service::Backend::Desktop; }

  static constexpr float kLoadSeconds = 0.4f;
  static constexpr float kInterstitialCloseSeconds = 5.0f;
  static constexpr float kRewardSeconds = 10.0f;

  // The app draws the house ads: `show` puts a full-screen panel up and calls
  // `closed` when it goes; `banner` puts a banner up (true) or takes it down.
  using Presenter = std::function<void(const HouseAdShow& show)>;
  using BannerPresenter = std::function<void(bool shown, int creative)>;
  static void SetPresenter(Presenter show, BannerPresenter banner);

 protected:
  void Fill(const SentRequest& request, FillAnswer answer) override;
  void Show(const std::shared_ptr<FullScreenAd>& ad) override;
  void ShowBanner(const std::shared_ptr<BannerView>& banner) override;
  void HideBanner(BannerView* banner) override;

 private:
  int nextCreative_ = 0;
};

}  // namespace lumo::ads
