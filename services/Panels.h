#pragma once
// What the desktop's stand-in services look like: the app draws them in its
// own style, on canvases of their own above every scene, kept across scene
// loads while they are up.
//   HouseAd       a full-screen house ad telling of one of the app's sections
//                 (objects "HouseAd/Panel/..."), its close button "Close" only
//                 after the network's delay, a countdown until then; a tap on
//                 the ad ("Ad") goes to that section.
//   HouseBanner   a strip across the top of the screen.
//   ShareSheet    the share sheet ("ShareSheet/Panel/Copy", ".../Close"); a copy
//                 puts the invitation on the clipboard and shows the notice
//                 "Copied" for two seconds.
// InstallPanels gives them to the stand-in backends; once is enough.
namespace lumo::services {

void InstallPanels();

// The sections the house ads tell of, in turn: scene, icon, title, line.
struct HouseAdCreative {
  const char* scene;
  const char* icon;
  const char* title;
  const char* line;
  unsigned colour;
};
const HouseAdCreative& CreativeOf(int creative);

}  // namespace lumo::services
