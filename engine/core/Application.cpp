/*
 * Keeps the app-wide flags, strings and callbacks in one function-local struct that the static
 * Application and Screen methods read and write. Quitting is only a flag here, which stays set
 * until ClearQuit. Focus and pause reports go on to World, while URLs and screen changes go to a
 * single replaceable handler each, skipped when none is set.
 */
#include "engine/core/Application.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/World.h"

#ifndef LUMO_VERSION
#define LUMO_VERSION "0.0"
#endif

namespace lumo {
namespace {

struct AppState {
  bool quit = false;
  bool focused = true;
  std::string os;
  bool osSet = false;
  std::function<void(const std::string&)> openUrl;
  std::string lastUrl;
  int sleepTimeout = Screen::SystemSetting;
  bool fullScreen = false;
  std::function<void()> screenListener;
};

// Built on the first call, so it can be used even during static initialisation.
AppState& State() {
  static AppState s;
  return s;
}

// "Debian GNU/Linux 12 (bookworm)" from /etc/os-release, else the kernel name.
std::string DescribeSystem() {
  std::string pretty;
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      // 12 is the length of PRETTY_NAME=; the quotes around the value are then cut off.
      pretty = line.substr(12);
      if (pretty.size() >= 2 && pretty.front() == '"') pretty = pretty.substr(1, pretty.size() - 2);
    }
  }
  utsname u{};
  std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "Linux";
  if (pretty.empty()) pretty = "Linux";
  // Same shape as a phone's description ("<device> OS <version> / API-<level>").
  return pretty + " OS " + kernel + " / API-0";
}

}  // namespace

std::string Application::version() { return LUMO_VERSION; }

const std::string& Application::operatingSystem() {
  AppState& s = State();
  // A separate flag, so a description set to an empty string still counts and is not detected
  // again.
  if (!s.osSet) {
    const char* env = std::getenv("LUMO_OS_DESCRIPTION");
    s.os = env ? env : DescribeSystem();
    s.osSet = true;
  }
  return s.os;
}

void Application::SetOperatingSystem(std::string description) {
  State().os = std::move(description);
  State().osSet = true;
}

void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }
void Application::ClearQuit() { State().quit = false; }

bool Application::isFocused() { return State().focused; }
void Application::ReportFocus(bool hasFocus) {
  // Repeated reports stop here. Focus starts as true, so a first report of true never reaches
  // World.
  if (State().focused == hasFocus) return;
  State().focused = hasFocus;
  World::Get().ReportFocus(hasFocus);
}
void Application::ReportPause(bool paused) { World::Get().ReportPause(paused); }

void Application::OpenURL(const std::string& url) {
  // Stored before the handler runs, so the address is kept even without one.
  State().lastUrl = url;
  if (State().openUrl) State().openUrl(url);
}
void Application::SetOpenUrlHandler(std::function<void(const std::string&)> handler) {
  State().openUrl = std::move(handler);
}
const std::string& Application::lastOpenedUrl() { return State().lastUrl; }

void Screen::SetSleepTimeout(int value) {
  State().sleepTimeout = value;
  // The listener gets no arguments and must read the getters, so the value is stored first. It
  // runs even when the value is unchanged.
  if (State().screenListener) State().screenListener();
}
int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetFullScreen(bool on) {
  State().fullScreen = on;
  if (State().screenListener) State().screenListener();
}
bool Screen::fullScreen() { return State().fullScreen; }
void Screen::SetListener(std::function<void()> changed) { State().screenListener = std::move(changed); }

}  // namespace lumo
