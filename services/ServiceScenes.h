#pragma once
// The services in the app's scenes. RegisterScenes (after the shell's) puts
// them into the shell's screens:
//   "MainMenuAndro"  the ad controller (made once, kept for the run) and its
//                    frequency fetch "AdsNbr"; a section button is an ad
//                    occasion ("loadAdsGame"); the daily reminder and the push
//                    receiver; the review switch "GetReviewFromSrver" and the
//                    mascot "ReviewMascot" whose mood it shows (a tap opens the
//                    rating popup "RatePopup"); the share button "Share" and
//                    the chat button "Chat"; the address watcher.
//   "NewUpdate"      the version label and the two links (UpdateApp).
// It also gives the desktop's stand-in services their panels and the store
// its opener.
namespace lumo::services {

void RegisterScenes();

// What RegisterScenes adds to a scene (tests build them on their own).
void AddToMainMenu();
void AddToUpdateScreen();

// Scene data of the chat button.
inline constexpr const char* kChatPhone = "96170123456";
inline constexpr const char* kChatMessage = "مرحبًا، أودّ أن أعرف المزيد عن تطبيق عالم لومو.";

}  // namespace lumo::services
