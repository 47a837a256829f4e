#pragma once
// Opening an address in the store or the browser.
//
// The app opens addresses through Application::OpenURL. InstallOpener puts the
// platform's opener behind it:
//   Desktop   the system's URL opener (SDL_OpenURL: xdg-open). A store page
//             ("market://details?id=...") has no store on a desktop: it opens
//             the address of the setting LUMO_STORE_URL instead (default: the
//             content server's download page "/lumoapp").
//   Headless  nothing opens; every address is recorded (opened()), and
//             Application::lastOpenedUrl() has the last one.
// Which one is decided at each call (engine/service/Service.h).
// Phone backend: a view intent for market:// and http(s) addresses.
#include <string>
#include <vector>

namespace lumo::store {

inline constexpr const char* kStoreScheme = "market://";
// The app's own page in the store.
inline constexpr const char* kAppStorePage = "market://details?id=com.Korvane.LumoWorld";

// Installs the opener; once is enough, a second call changes nothing.
void InstallOpener();
// Where a desktop opens `address` (store pages mapped, other addresses as they are).
std::string DesktopAddressFor(const std::string& address);
// Every address asked for since the start (or Clear), in order.
const std::vector<std::string>& opened();
void Clear();

}  // namespace lumo::store
