/*
 * Hands a share to the current sheet and brings its answer back, and serves the clipboard and the
 * calls about other apps. ShareSheet::Share records the content, wraps the caller's function and
 * calls the backend's Open; the headless sheet answers through Deferred, the desktop one through
 * the app's presenter. A sheet cancels its queued answers when destroyed, so replacing it can
 * leave a share unanswered. The sheet, presenter, memory clipboard and started views are
 * process-wide.
 */
#include "engine/share/Share.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace lumo::share {

using service::Deferred;

const char* ToString(ShareResult result) {
  switch (result) {
    case ShareResult::Shared: return "Shared";
    case ShareResult::NotShared: return "NotShared";
    default: return "Unknown";
  }
}

namespace {
// Allocated once and not freed, like the three below, so they stay usable while other statics are
// destroyed at exit.
std::unique_ptr<ShareSheet>& Installed() {
  static auto* p = new std::unique_ptr<ShareSheet>();
  return *p;
}
StandInShareSheet::Presenter& Presenter() {
  static auto* p = new StandInShareSheet::Presenter();
  return *p;
}
std::string& MemoryClipboard() {
  static auto* s = new std::string();
  return *s;
}
std::vector<ViewIntent>& Started() {
  static auto* v = new std::vector<ViewIntent>();
  return *v;
}
}  // namespace

ShareSheet& ShareSheet::Get() {
  // Chosen on first use and then kept: a later change of LUMO_SERVICES does nothing here.
  // Installing null makes the next Get choose again.
  auto& s = Installed();
  if (!s) {
    if (service::ChooseBackend() == service::Backend::Desktop)
      s = std::make_unique<StandInShareSheet>();
    else
      s = std::make_unique<HeadlessShareSheet>();
  }
  return *s;
}

void ShareSheet::Install(std::unique_ptr<ShareSheet> sheet) { Installed() = std::move(sheet); }
ShareSheet::~ShareSheet() = default;

void ShareSheet::Share(const ShareContent& content, ShareDone done) {
  asked_.push_back(content);
  // Exactly one answer, whatever the backend does.
  auto once = std::make_shared<ShareDone>(std::move(done));
  Open(content, [once](ShareResult r, const std::string& target) {
    // Covers both a second answer and a caller that passed an empty function.
    if (!*once) return;
    // Taken out before the call, so an answer that arrives while d runs finds nothing left to
    // call.
    ShareDone d = std::move(*once);
    *once = nullptr;
    d(r, target);
  });
}

HeadlessShareSheet::~HeadlessShareSheet() { Deferred::Cancel(this); }

void HeadlessShareSheet::Open(const ShareContent& content, ShareDone done) {
  if (answer == ShareResult::Shared && target == "clipboard") Clipboard::SetText(ClipboardText(content));
  // Copied now, so a test can change answer and target before the frame that delivers this one.
  ShareResult r = answer;
  std::string t = r == ShareResult::Shared ? target : "";
  Deferred::After(0, [done, r, t] { done(r, t); }, this);
}

StandInShareSheet::~StandInShareSheet() { Deferred::Cancel(this); }

void StandInShareSheet::SetPresenter(Presenter presenter) { share::Presenter() = std::move(presenter); }

void StandInShareSheet::Open(const ShareContent& content, ShareDone done) {
  if (!share::Presenter()) {
    Log::Warning("No share sheet can be shown here.");
    Deferred::After(0, [done] { done(ShareResult::NotShared, ""); }, this);
    return;
  }
  // The presenter answers from a tap: already on the main thread, after the call.
  share::Presenter()(content, done);
}

std::string ClipboardText(const ShareContent& content) {
  if (content.url.empty()) return content.text;
  return content.text + content.url;
}

void Clipboard::SetText(const std::string& text) {
  // Kept under a window too: GetText falls back to it when the system clipboard has no text.
  MemoryClipboard() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
    Log::Warning(std::string("The clipboard could not be set: ") + SDL_GetError());
}

std::string Clipboard::GetText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_HasClipboardText()) {
    char* t = SDL_GetClipboardText();
    std::string s = t ? t : "";
    SDL_free(t);
    return s;
  }
  return MemoryClipboard();
}

std::vector<std::string> SystemApps::InstalledPackages() {
  std::vector<std::string> out;
  const std::string list = Settings::Get("LUMO_INSTALLED_APPS");
  std::size_t start = 0;
  // With <= the piece after a last comma is visited too: "a, b," gives "a", "b" and an empty
  // piece, which is dropped. An unset list gives one empty piece, so no names.
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    std::string name = list.substr(start, end - start);
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!name.empty()) out.push_back(name);
    start = end + 1;
  }
  return out;
}

void SystemApps::StartView(const std::string& address, const std::string& package) {
  // Only this record keeps the package; OpenURL gets the address alone.
  Started().push_back({address, package});
  Application::OpenURL(address);
}

const std::vector<ViewIntent>& SystemApps::started() { return Started(); }
void SystemApps::Clear() { Started().clear(); }

}  // namespace lumo::share
