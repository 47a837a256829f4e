#pragma once
// The share sheet, the clipboard, and the platform's other apps (which are
// installed; opening an address in one of them).
//
//   ShareSheet::Get().Share({subject, text, url}, [](ShareResult r, const std::string& target) { ... });
//
// The result comes once, on the main thread, after the sheet closes: Shared
// with the target the user picked, or NotShared with an empty target when the
// sheet was dismissed.
//   Desktop   a sheet of our own that the app draws (SetPresenter): its one
//             target puts the text and the address on the clipboard
//             ("clipboard"); without a presenter nothing is shared.
//   Headless  records what was asked (asked()) and answers with `answer`.
// Phone backend: the system share sheet (subject, text, address, picture).
//
// SystemApps: the installed packages, and starting a view of an address in a
// given app. On a desktop the installed packages are those the setting
// LUMO_INSTALLED_APPS lists (package names separated by ","; unset: none),
// and a view is opened with the system's URL opener (Application::OpenURL),
// since the messenger's click-to-chat address works in a browser too.
// Phone backend: the package manager and a view intent with a target package.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/service/Service.h"

namespace lumo::share {

struct ShareContent {
  std::string subject, text, url, imagePath;
};

enum class ShareResult { Unknown, Shared, NotShared };
const char* ToString(ShareResult result);

using ShareDone = std::function<void(ShareResult result, const std::string& target)>;

class ShareSheet {
 public:
  static ShareSheet& Get();
  static void Install(std::unique_ptr<ShareSheet> sheet);
  virtual ~ShareSheet();
  virtual service::Backend backend() const = 0;
  void Share(const ShareContent& content, ShareDone done);
  const std::vector<ShareContent>& asked() const { return asked_; }

 protected:
  ShareSheet() = default;
  // Shows the sheet; calls `done` once it closes (any thread of events: main).
  virtual void Open(const ShareContent& content, ShareDone done) = 0;

 private:
  std::vector<ShareContent> asked_;
};

class HeadlessShareSheet final : public ShareSheet {
 public:
  ~HeadlessShareSheet() override;
  service::Backend backend() const override { return service::Backend::Headless; }
  ShareResult answer = ShareResult::Shared;
  std::string target = "clipboard";

 protected:
  void Open(const ShareContent& content, ShareDone done) override;
};

class StandInShareSheet final : public ShareSheet {
 public:
  ~StandInShareSheet() override;
  service::Backend backend() const override { return service::Backend::Desktop; }
  // The app's sheet: shows `content`, calls `done` with the user's choice.
  using Presenter = std::function<void(const ShareContent& content, ShareDone done)>;
  static void SetPresenter(Presenter presenter);

 protected:
  void Open(const ShareContent& content, ShareDone done) override;
};

// The text a share puts on the clipboard: the text, then the address.
std::string ClipboardText(const ShareContent& content);

struct Clipboard {
  // The system clipboard under a window (SDL); kept in memory without one.
  static void SetText(const std::string& text);
  static std::string GetText();
};

struct ViewIntent {
  std::string address, package;
};

struct SystemApps {
  static std::vector<std::string> InstalledPackages();
  static void StartView(const std::string& address, const std::string& package);
  static const std::vector<ViewIntent>& started();
  static void Clear();
};

}  // namespace lumo::share
