/*
 * Turns ad calls into backend calls and brings the answers back as callbacks and events. A load is
 * logged in sent_ with the configuration of that moment and goes to the backend's Fill; its answer
 * is put off through Deferred before the caller hears it. A shown ad goes through Present, which
 * checks it and passes it to the backend's Show, and the backend then reports through the ad's
 * Note methods.
 */
#include "engine/ads/Ads.h"

#include "engine/core/Log.h"

namespace lumo::ads {

using service::Deferred;

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

std::string AdError::ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }

// --- ads ---------------------------------------------------------------------------------

FullScreenAd::FullScreenAd(AdFormat format, std::string unitId, std::string responseInfo)
    : format_(format), unitId_(std::move(unitId)), responseInfo_(std::move(responseInfo)) {}

// Needs an ad owned by a shared_ptr: shared_from_this throws otherwise.
void FullScreenAd::Show(std::function<void(const Reward&)> onReward) {
  onReward_ = std::move(onReward);
  AdNetwork::Get().Present(shared_from_this());
}

void FullScreenAd::Destroy() { destroyed_ = true; }

void FullScreenAd::NoteOpened() {
  showing_ = true;
  OnAdFullScreenContentOpened.Emit();
}
void FullScreenAd::NoteImpression() { OnAdImpressionRecorded.Emit(); }
void FullScreenAd::NotePaid(const AdValue& value) { OnAdPaid.Emit(value); }
void FullScreenAd::NoteClicked() { OnAdClicked.Emit(); }
void FullScreenAd::NoteRewarded(const Reward& reward) {
  if (onReward_) onReward_(reward);
}
// A close counts only after NoteOpened, so a second one, or one for an ad that never opened, emits
// nothing.
void FullScreenAd::NoteClosed() {
  if (!showing_) return;
  showing_ = false;
  OnAdFullScreenContentClosed.Emit();
}
void FullScreenAd::NoteFailedToOpen(const AdError& error) { OnAdFullScreenContentFailed.Emit(error); }

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position)
    : unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_) return;
  AdNetwork::Get().LoadBanner(shared_from_this(), request);
}

void BannerView::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Only a loaded banner has been put up by ShowBanner. One still loading is dropped in
  // LoadBanner's answer, which tests destroyed_.
  if (loaded_) AdNetwork::Get().RemoveBanner(this);
  loaded_ = false;
}

// --- the network -----------------------------------------------------------------------------

namespace {
// The holder is never deleted, so the network is not torn down during static destruction at exit.
std::unique_ptr<AdNetwork>& Installed() {
  static std::unique_ptr<AdNetwork>* n = new std::unique_ptr<AdNetwork>();
  return *n;
}
}  // namespace

AdNetwork& AdNetwork::Get() {
  auto& n = Installed();
  if (!n) {
    if (service::ChooseBackend() == service::Backend::Desktop)
      n = std::make_unique<StandInAdNetwork>();
    else
      n = std::make_unique<HeadlessAdNetwork>();
  }
  return *n;
}

// The old network is destroyed here, so references taken from Get before this call dangle.
void AdNetwork::Install(std::unique_ptr<AdNetwork> network) { Installed() = std::move(network); }

AdNetwork::~AdNetwork() { Deferred::Cancel(this); }

void AdNetwork::Initialize(std::function<void()> done) {
  Deferred::After(0, [this, done = std::move(done)] {
    initialized_ = true;
    if (done) done();
  }, this);
}

void AdNetwork::LoadInterstitial(const std::string& unitId, const AdRequest& request, FullScreenLoaded done) {
  LoadFullScreen(AdFormat::Interstitial, unitId, request, std::move(done));
}

void AdNetwork::LoadRewarded(const std::string& unitId, const AdRequest& request, FullScreenLoaded done) {
  LoadFullScreen(AdFormat::Rewarded, unitId, request, std::move(done));
}

void AdNetwork::LoadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                               FullScreenLoaded done) {
  sent_.push_back({format, unitId, request, configuration_});
  // Fill gets a reference into sent_, which the next request may move; a backend that answers
  // later has to copy what it needs.
  Fill(sent_.back(), [this, format, unitId, done = std::move(done)](std::optional<AdError> error, std::string info) {
    // The backend may answer at once; the caller hears at the next frame.
    Deferred::After(0, [format, unitId, done, error, info] {
      if (error) {
        // The error lives in this closure, so the pointer is good only during the callback.
        if (done) done(nullptr, &*error);
        return;
      }
      if (done) done(std::make_shared<FullScreenAd>(format, unitId, info), nullptr);
    }, this);
  });
}

std::shared_ptr<BannerView> AdNetwork::CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) {
  return std::make_shared<BannerView>(unitId, size, position);
}

void AdNetwork::LoadBanner(const std::shared_ptr<BannerView>& banner, const AdRequest& request) {
  sent_.push_back({AdFormat::Banner, banner->unitId(), request, configuration_});
  // Held weakly, so a pending load does not keep alive a banner its owner let go.
  std::weak_ptr<BannerView> weak = banner;
  Fill(sent_.back(), [this, weak](std::optional<AdError> error, std::string info) {
    Deferred::After(0, [this, weak, error, info] {
      auto b = weak.lock();
      if (!b || b->destroyed()) return;
      if (error) {
        b->OnBannerAdLoadFailed.Emit(*error);
        return;
      }
      // Set before the event, so a handler that calls Destroy also takes the banner down.
      b->loaded_ = true;
      b->responseInfo_ = info;
      ShowBanner(b);
      b->OnBannerAdLoaded.Emit();
    }, this);
  });
}

void AdNetwork::RemoveBanner(BannerView* banner) { HideBanner(banner); }

void AdNetwork::Present(const std::shared_ptr<FullScreenAd>& ad) {
  if (!ad->CanShowAd()) {
    AdError error{ad->destroyed() ? 1 : 2, ad->destroyed() ? "The ad was destroyed." : "The ad has already been shown."};
    Deferred::After(0, [ad, error] { ad->NoteFailedToOpen(error); }, this);
    return;
  }
  // Marked shown at once: a second Show in the same frame fails.
  ad->shown_ = true;
  // shown_ stays set even if the backend then fails to open the ad, so another try needs a new
  // load.
  Show(ad);
}

}  // namespace lumo::ads
