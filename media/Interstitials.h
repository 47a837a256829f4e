#pragma once
// The interstitial the story and video buttons ask for on their way to a
// player. The ad service is built elsewhere; until it is, asking shows
// nothing and costs nothing, so the buttons already make the call they will
// make then.
namespace lumo::media {

struct Interstitials {
  // Shows an interstitial when the ad service decides it is due (today: never).
  static void Show() {}
};

}  // namespace lumo::media
