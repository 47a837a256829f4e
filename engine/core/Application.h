#pragma once
// The running app: version, platform description, focus, quitting, the screen.
#include <functional>
#include <string>

namespace lumo {

struct Application {
  static std::string version();  // the project version, e.g. "1.0"
  // Operating-system description in the form the platform reports it.
  static const std::string& operatingSystem();
  static void SetOperatingSystem(std::string description);

  static void Quit();
  static bool quitRequested();
  static void ClearQuit();

  static bool isFocused();
  // Backends and the driver report focus and pause changes; components hear
  // them through OnApplicationFocus / OnApplicationPause at the next frame.
  static void ReportFocus(bool hasFocus);
  static void ReportPause(bool paused);

  // Opening an address in the store or browser goes to the platform (desktop:
  // the system browser). The last address opened is kept for tests.
  static void OpenURL(const std::string& url);
  static void SetOpenUrlHandler(std::function<void(const std::string&)> handler);
  static const std::string& lastOpenedUrl();
};

struct Screen {
  static constexpr int kReferenceWidth = 1920;
  static constexpr int kReferenceHeight = 1080;
  static inline int width = kReferenceWidth;  // the app always lays out at the reference size
  static inline int height = kReferenceHeight;
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static void SetSleepTimeout(int value);
  static int sleepTimeout();
  static void SetFullScreen(bool on);
  static bool fullScreen();
  // Backends listen for changes (keep the screen awake, full screen).
  static void SetListener(std::function<void()> changed);
};

}  // namespace lumo
