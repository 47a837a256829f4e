/*
 * Registers one handler for Application::OpenURL that records each address and then, if the
 * backend chosen at that moment is the desktop one, maps store pages and passes the result to SDL.
 */
#include "engine/store/Store.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/service/Service.h"

namespace lumo::store {

namespace {
std::vector<std::string>& Opened() {
  static auto* v = new std::vector<std::string>();
  return *v;
}
bool installed = false;
}  // namespace

std::string DesktopAddressFor(const std::string& address) {
  // Searching backwards from position 0 can match only at the very start, so the scheme further
  // inside an address does not count.
  if (address.rfind(kStoreScheme, 0) != 0) return address;
  std::string page = Settings::Get("LUMO_STORE_URL");
  return page.empty() ? Settings::contentUrl() + "/lumoapp" : page;
}

void InstallOpener() {
  if (installed) return;
  installed = true;
  Application::SetOpenUrlHandler([](const std::string& address) {
    Opened().push_back(address);
    Log::Info("Opening " + address);
    if (service::ChooseBackend() != service::Backend::Desktop) return;
    const std::string target = DesktopAddressFor(address);
    if (SDL_OpenURL(target.c_str()) != 0)
      Log::Error("The address " + target + " could not be opened: " + SDL_GetError());
  });
}

const std::vector<std::string>& opened() { return Opened(); }
void Clear() { Opened().clear(); }

}  // namespace lumo::store
