#pragma once
// An ad occasion, for any button of the app that leads from one activity to
// the next (a story or a video picked from its list, a section of the menu).
//
//   #include "services/AdOccasion.h"
//   lumo::services::ShowInter();
//
// Forwards to the ad controller (AdsM::ShowInterstitial), which shows an
// interstitial on every N-th occasion, N being "Adsnbrf" from the content
// server (none on a fresh install, none when N is 100). Without a controller
// (a scene started on its own, a test) it does nothing. Never blocks, never
// fails: what happens is logged by the controller.
namespace lumo::services {

void ShowInter();

}  // namespace lumo::services
