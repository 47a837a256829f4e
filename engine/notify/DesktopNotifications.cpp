// The desktop's notification service through libnotify, opened when the first
// notification is shown (it brings GLib and D-Bus with it; most runs show none).
#include <dlfcn.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/notify/Notifications.h"

namespace lumo::notify {

namespace {

// The calls are looked up at run time, so the app starts without libnotify installed. Use the
// pointers only after Open() has returned true.
struct LibNotify {
  bool tried = false, ready = false;
  int (*init)(const char*) = nullptr;
  void* (*create)(const char*, const char*, const char*) = nullptr;
  int (*show)(void*, void**) = nullptr;
  void (*unref)(void*) = nullptr;
  std::string error;

  // Tries once per run and remembers the outcome: a later call returns `ready` without loading
  // again, and `error` keeps the reason for the log. The library handles are not closed, because
  // the pointers lead into them.
  bool Open() {
    if (tried) return ready;
    tried = true;
    void* lib = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
    void* gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib || !gobject) {
      error = dlerror() ? dlerror() : "libnotify is not installed";
      return false;
    }
    init = reinterpret_cast<int (*)(const char*)>(dlsym(lib, "notify_init"));
    create = reinterpret_cast<void* (*)(const char*, const char*, const char*)>(dlsym(lib, "notify_notification_new"));
    show = reinterpret_cast<int (*)(void*, void**)>(dlsym(lib, "notify_notification_show"));
    unref = reinterpret_cast<void (*)(void*)>(dlsym(gobject, "g_object_unref"));
    if (!init || !create || !show || !unref) {
      error = "libnotify lacks the calls the app needs";
      return false;
    }
    if (!init("عالم لومو")) {
      error = "the desktop's notification service did not start";
      return false;
    }
    ready = true;
    return true;
  }
};

LibNotify& Lib() {
  static LibNotify* l = new LibNotify();
  return *l;
}

}  // namespace

// Whatever fails on the way, the notification still reaches the log with its title and text; only
// a successful show returns early.
void DesktopNotifications::Show(const ScheduledNotification& s) {
  const Notification& n = s.notification;
  LibNotify& lib = Lib();
  if (lib.Open()) {
    // The large icon is the app's; a name without a file is the theme's.
    std::string icon = Settings::resourceDir() + "/icons/" + n.largeIcon + ".png";
    std::error_code ec;
    // A file that is missing or cannot be checked clears the path, and the notification is then
    // created with a null icon.
    if (!std::filesystem::exists(icon, ec)) icon.clear();
    void* note = lib.create(n.title.c_str(), n.text.c_str(), icon.empty() ? nullptr : icon.c_str());
    void* error = nullptr;
    const bool shown = note && lib.show(note, &error);
    // Gives up our reference whether or not the show succeeded; `note` is null when the creation
    // itself failed.
    if (note) lib.unref(note);
    if (shown) {
      Log::Info("Notification " + std::to_string(s.id) + " shown on the desktop: " + n.title);
      return;
    }
    Log::Warning("The desktop did not show notification " + std::to_string(s.id) + "; it is logged instead.");
  } else {
    Log::Warning("No desktop notification service (" + lib.error + "); notification " + std::to_string(s.id) +
                 " is logged instead.");
  }
  Log::Info("Notification " + std::to_string(s.id) + ": " + n.title + " - " + n.text);
}

}  // namespace lumo::notify
