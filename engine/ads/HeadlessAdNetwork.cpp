/*
 * Answers loads at once from a per-format failure table and plays a shown ad through on timers,
 * drawing nothing. showing_ holds the ad from Show until CloseShown, which the timer or a test
 * calls.
 */
#include "engine/ads/Ads.h"

namespace lumo::ads {

using service::Deferred;

HeadlessAdNetwork::HeadlessAdNetwork() = default;
HeadlessAdNetwork::~HeadlessAdNetwork() { Deferred::Cancel(this); }

void HeadlessAdNetwork::FailLoads(AdFormat format, std::optional<AdError> error) {
  failures_[static_cast<int>(format)] = std::move(error);
}

void HeadlessAdNetwork::Fill(const SentRequest& request, FillAnswer answer) {
  const auto& failure = failures_[static_cast<int>(request.format)];
  if (failure)
    answer(*failure, "");
  else
    answer(std::nullopt, std::string("headless ") + ToString(request.format) + " fill for " + request.unitId);
}

void HeadlessAdNetwork::Show(const std::shared_ptr<FullScreenAd>& ad) {
  if (failShow_) {
    // Used up by one show: the failed ad is not added to shown_, and the next one opens normally.
    AdError error = *failShow_;
    failShow_.reset();
    Deferred::After(0, [ad, error] { ad->NoteFailedToOpen(error); }, this);
    return;
  }
  shown_.push_back(ad->format());
  showing_ = ad;
  Deferred::After(0, [this, ad] {
    ad->NoteOpened();
    ad->NoteImpression();
    ad->NotePaid(paid);
    if (showSeconds >= 0) Deferred::After(showSeconds, [this, ad] {
      // An ad already closed by hand no longer matches, so its timer cannot close a newer one.
      if (showing_ == ad) CloseShown();
    }, this);
  }, this);
}

void HeadlessAdNetwork::CloseShown() {
  // Taken out before the events, so an ad that a handler shows next keeps its place in showing_.
  std::shared_ptr<FullScreenAd> ad = std::move(showing_);
  showing_.reset();
  if (!ad) return;
  if (ad->format() == AdFormat::Rewarded) ad->NoteRewarded(reward);
  ad->NoteClosed();
}

void HeadlessAdNetwork::ShowBanner(const std::shared_ptr<BannerView>&) {}
void HeadlessAdNetwork::HideBanner(BannerView*) {}

}  // namespace lumo::ads
