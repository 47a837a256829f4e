#pragma once
// What the app's platform services (ads, notifications and push, sharing, the
// store) have in common.
//
// Each is an abstract interface with two backends:
//   Desktop   a stand-in of our own for what a phone SDK does (a house ad, a
//             share sheet, a scheduler that fires while the app runs), so that
//             every step the app takes runs and can be seen on a desktop;
//   Headless  records what it was asked and answers as a test tells it to.
// A phone build adds a third backend that calls the SDK.
//
// Which backend a service starts with: the setting LUMO_SERVICES ("desktop"
// or "headless") when it is set, else the desktop stand-ins under a window and
// the headless backends without one. The driver can so show the stand-ins'
// panels in its screenshots (LUMO_SERVICES=desktop).
//
// Calls a service hands back to app code (loaded, closed, a share result) are
// made on the main thread, from the frame loop, through Deferred: never from
// inside the call that asked, never from another thread.
#include <functional>
#include <string>

namespace lumo::service {

enum class Backend { Headless, Desktop };
Backend ChooseBackend();
const char* ToString(Backend backend);

// Main-thread calls after a number of unscaled seconds (0: the next frame).
// Unscaled, because an ad or a sheet must close while the game is paused.
class Deferred {
 public:
  // `owner` lets a backend cancel what it has pending when it goes away.
  static void After(float seconds, std::function<void()> fn, const void* owner = nullptr);
  static void Cancel(const void* owner);
  static std::size_t pending();
  // Runs what is due (the frame loop calls it; tests may too).
  static void Run();
  // Drops everything pending (a fresh launch in tests).
  static void Clear();
};

}  // namespace lumo::service
