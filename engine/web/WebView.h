#pragma once
// The web view: opens a page by its address inside a frame of the screen,
// keeps a history for "back", and reports the address and HTTP status of
// what it shows. Actions of the page (a link to "lumo://Back") go to the app.
//
//   auto* web = go->AddComponent<WebView>();   // go: a RectTransform, the frame
//   web->onAction = [](const std::string& action) { if (action == "Back") ... };
//   web->LoadUrl(url);
//
// Both backends fetch the page over HTTP and read it into blocks (title,
// headings, paragraphs, pictures, videos, links):
//   Desktop   draws the blocks in the frame with the app's fonts, right to
//             left, scrolling; pictures are downloaded, videos play in the
//             engine's video player.
//   Headless  draws nothing; the address, the status and the blocks are there
//             for tests and scripts to check.
// The page's own back fragment (an image link to the action "Back") is
// drawn on top, at the frame's top right.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace lumo {

enum class WebBackend { Auto, Desktop, Headless };

struct WebBlock {
  enum class Kind { Heading, Paragraph, Picture, Video, Link } kind;
  std::string text;  // headings, paragraphs, link captions
  std::string src;   // pictures, videos, link targets: absolute addresses
};

struct WebPage {
  std::string title;
  std::vector<WebBlock> blocks;
};

// Reads the body of an HTML page; addresses are made absolute against `url`.
WebPage ParseHtml(const std::string& html, const std::string& url);
// `ref` against the page address `base` ("img.png", "/x", "//h/x", "http://...").
std::string ResolveUrl(const std::string& base, const std::string& ref);

class WebView : public Component {
 public:
  std::string font;       // the font of the page's text (the app's body font)
  std::string titleFont;  // headings
  int textSize = 44;
  std::function<void(const std::string& action)> onAction;
  // An HTML fragment drawn over the page (the back button).
  std::string overlayHtml;

  void LoadUrl(const std::string& url);
  // Back in the page history; false when there is nothing before this page.
  bool GoBack();
  // Runs the page action `action` ("Back": back in history, else the app's back).
  void RunAction(const std::string& action);

  const std::string& url() const { return url_; }
  long status() const { return status_; }  // 0 until answered, or without an answer
  bool loading() const { return loading_; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  const WebPage& page() const { return page_; }
  int historySize() const { return static_cast<int>(history_.size()); }

  static void SetBackend(WebBackend backend);
  static WebBackend backend();

  void OnDestroy() override;
  std::string typeName() const override { return "WebView"; }

 private:
  Task Fetch(std::string url, int generation);
  void Draw();
  void DrawOverlay();
  void Clear();
  std::string url_, error_;
  long status_ = 0;
  bool loading_ = false, failed_ = false;
  WebPage page_;
  std::vector<std::string> history_;
  int generation_ = 0;
  Ref<GameObject> content_, overlay_;
};

}  // namespace lumo
