/*
 * Plays house ads through functions the app supplies: a load is answered after kLoadSeconds, and a
 * shown ad is handed to the presenter with its timings and two callbacks that lead back to the ad.
 * The presenters are static, so they outlive a replaced network. nextCreative_ counts up over
 * loads, shows and banners alike.
 */
#include "engine/ads/Ads.h"

#include "engine/core/Log.h"

namespace lumo::ads {

using service::Deferred;

namespace {
struct Presenters {
  StandInAdNetwork::Presenter show;
  StandInAdNetwork::BannerPresenter banner;
};
Presenters& P() {
  static Presenters* p = new Presenters();
  return *p;
}
}  // namespace

StandInAdNetwork::StandInAdNetwork() = default;
StandInAdNetwork::~StandInAdNetwork() { Deferred::Cancel(this); }

void StandInAdNetwork::SetPresenter(Presenter show, BannerPresenter banner) {
  P().show = std::move(show);
  P().banner = std::move(banner);
}

void StandInAdNetwork::Fill(const SentRequest& request, FillAnswer answer) {
  // House ads always fill, after the time a network takes to answer; without
  // anything to draw them with they do not.
  const int creative = nextCreative_++;
  Deferred::After(kLoadSeconds, [request, answer, creative] {
    // Looked up after the wait, so a presenter set during the load still counts.
    if (!P().show) {
      answer(AdError{3, "No fill."}, "");
      return;
    }
    answer(std::nullopt, "house ad " + std::to_string(creative) + " (" + ToString(request.format) + ", " + request.unitId +
                             ")");
  }, this);
}

void StandInAdNetwork::Show(const std::shared_ptr<FullScreenAd>& ad) {
  if (!P().show) {
    Deferred::After(0, [ad] { ad->NoteFailedToOpen(AdError{0, "Nothing can show the house ad."}); }, this);
    return;
  }
  HouseAdShow show;
  show.format = ad->format();
  show.creative = nextCreative_++;
  if (ad->format() == AdFormat::Rewarded) {
    show.closeAfterSeconds = kRewardSeconds;
    show.rewardAfterSeconds = kRewardSeconds;
    Deferred::After(kRewardSeconds, [ad] {
      // An ad closed before the ten seconds are up is no longer showing and earns nothing.
      if (ad->showing()) ad->NoteRewarded(Reward{"coins", 1});
    }, this);
  } else {
    show.closeAfterSeconds = kInterstitialCloseSeconds;
  }
  // The callbacks do not keep the ad alive, so someone else must hold it for the click and close
  // events to come.
  std::weak_ptr<FullScreenAd> weak = ad;
  show.clicked = [weak] {
    if (auto a = weak.lock()) a->NoteClicked();
  };
  show.closed = [weak] {
    if (auto a = weak.lock()) a->NoteClosed();
  };
  P().show(show);
  // showing() turns true only here, so the presenter must not call closed from inside show: that
  // close would be ignored.
  ad->NoteOpened();
  ad->NoteImpression();
}

void StandInAdNetwork::ShowBanner(const std::shared_ptr<BannerView>& banner) {
  if (P().banner) P().banner(true, nextCreative_++);
  banner->OnAdImpressionRecorded.Emit();
}

void StandInAdNetwork::HideBanner(BannerView*) {
  if (P().banner) P().banner(false, 0);
}

}  // namespace lumo::ads
