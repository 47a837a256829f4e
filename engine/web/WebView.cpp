/*
 * Loads a web page and lays out a simplified form of it with the engine's own UI objects. LoadUrl
 * clears the old page and starts the Fetch coroutine, which parses the answer into a flat list of
 * blocks and calls Draw to turn them into a scrolling column of texts, pictures and video players.
 * generation_ ties each Fetch to the load that began it, so an outdated answer is ignored. The
 * overlay button is built separately from overlayHtml and stays in place from one page to the
 * next. The headless backend still fetches, parses and creates the overlay, but draws no page.
 */
#include "engine/web/WebView.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/media/Downloads.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UI.h"
#include "engine/video/VideoPlayer.h"

namespace lumo {

namespace {

WebBackend gBackend = WebBackend::Auto;
constexpr std::size_t kMaxPageBytes = 4u << 20;
constexpr const char* kActionScheme = "lumo://";

bool Headless() {
  if (gBackend != WebBackend::Auto) return gBackend == WebBackend::Headless;
  const std::string chosen = Settings::Get("LUMO_WEB_BACKEND");
  if (chosen == "desktop") return false;
  if (chosen == "headless") return true;
  PlatformBackend* p = PlatformBackend::current();
  return !p || p->headless();
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Works in a single pass, so decoded output isn't decoded again: "&amp;lt;" becomes "&lt;" and not
// "<". Entities missing from the table stay as written.
std::string DecodeEntities(const std::string& s) {
  static const std::pair<const char*, const char*> named[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"}, {"&nbsp;", " "}};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    bool matched = false;
    if (s[i] == '&') {
      for (const auto& [from, to] : named) {
        const std::size_t n = std::char_traits<char>::length(from);
        if (s.compare(i, n, from) == 0) {
          out += to;
          i += n;
          matched = true;
          break;
        }
      }
    }
    if (!matched) out += s[i++];
  }
  return out;
}

// Text with its tags removed and its white space folded.
std::string PlainText(const std::string& html) {
  // A space is only remembered when seen and written before the next visible character, which
  // drops it at both ends and folds runs, even across tags: " a <b> b</b> " gives "a b". Entities
  // are decoded last, so an escaped "<" isn't mistaken for the start of a tag.
  std::string out;
  bool inTag = false, space = false;
  for (char c : html) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) {
      if (std::isspace(static_cast<unsigned char>(c))) {
        space = !out.empty();
      } else {
        if (space) out += ' ';
        space = false;
        out += c;
      }
    }
  }
  return DecodeEntities(out);
}

// Returns the decoded value, or an empty string when the attribute is absent. `name` must be lower
// case, because it is sought in a lowered copy; the value is cut from the original at the same
// offsets and keeps its case.
std::string Attribute(const std::string& tag, const std::string& name) {
  const std::string lower = Lower(tag);
  std::size_t at = 0;
  while ((at = lower.find(name + "=", at)) != std::string::npos) {
    // White space must come before the name, so that looking for "src" passes over "data-src".
    if (at > 0 && !std::isspace(static_cast<unsigned char>(lower[at - 1]))) {
      ++at;
      continue;
    }
    std::size_t v = at + name.size() + 1;
    if (v >= tag.size()) return "";
    const char q = tag[v];
    if (q == '"' || q == '\'') {
      const std::size_t end = tag.find(q, v + 1);
      return DecodeEntities(tag.substr(v + 1, end == std::string::npos ? std::string::npos : end - v - 1));
    }
    std::size_t end = v;
    while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
    return DecodeEntities(tag.substr(v, end - v));
  }
  return "";
}

}  // namespace

std::string ResolveUrl(const std::string& base, const std::string& ref) {
  if (ref.empty()) return base;
  // A reference with a scheme of its own passes unchanged. DrawOverlay relies on this to recognise
  // action links after parsing.
  if (ref.find("://") != std::string::npos) return ref;
  const std::size_t scheme = base.find("://");
  if (scheme == std::string::npos) return ref;
  // The reference brings its own host and borrows only the scheme; the + 1 keeps the colon.
  if (ref.rfind("//", 0) == 0) return base.substr(0, scheme + 1) + ref;
  const std::size_t hostEnd = base.find('/', scheme + 3);
  const std::string origin = hostEnd == std::string::npos ? base : base.substr(0, hostEnd);
  if (ref[0] == '/') return origin + ref;
  // The query and fragment are cut before the last slash is sought, since they may hold slashes
  // too. From a base path of /a/b?p=x/y, the reference c.png gives /a/c.png.
  std::string dir = hostEnd == std::string::npos ? origin + "/" : base.substr(0, base.find_first_of("?#", hostEnd));
  dir = dir.substr(0, dir.rfind('/') + 1);
  return dir + ref;
}

// Scans the tags from left to right without building a tree. Tags are found in a lowered copy and
// the text is cut from the original, which works because lowering changes no byte count.
WebPage ParseHtml(const std::string& html, const std::string& url) {
  WebPage page;
  const std::string lower = Lower(html);
  if (auto t = lower.find("<title"); t != std::string::npos) {
    const std::size_t open = lower.find('>', t);
    const std::size_t close = lower.find("</title", open);
    if (open != std::string::npos && close != std::string::npos) page.title = PlainText(html.substr(open + 1, close - open - 1));
  }
  std::size_t i = lower.find("<body");
  if (i == std::string::npos) i = 0;
  while ((i = lower.find('<', i)) != std::string::npos) {
    const std::size_t tagEnd = lower.find('>', i);
    if (tagEnd == std::string::npos) break;
    const std::string tag = html.substr(i, tagEnd - i + 1);
    std::string name;
    // The name stays empty for closing tags and comments, as "/" and "!" aren't alphanumeric. They
    // match no case below and are stepped over.
    for (std::size_t k = i + 1; k < tagEnd && std::isalnum(static_cast<unsigned char>(lower[k])); ++k) name += lower[k];
    auto closing = [&](const std::string& n) {
      const std::size_t close = lower.find("</" + n, tagEnd);
      // An element that is never closed runs to the end of the document.
      return close == std::string::npos ? lower.size() : close;
    };
    if (name == "h1" || name == "h2" || name == "h3" || name == "p" || name == "a") {
      const std::size_t close = closing(name);
      const std::string inner = html.substr(tagEnd + 1, close - tagEnd - 1);
      WebBlock b{name == "p" ? WebBlock::Kind::Paragraph : name == "a" ? WebBlock::Kind::Link : WebBlock::Kind::Heading,
                 PlainText(inner), ""};
      if (name == "a") b.src = ResolveUrl(url, Attribute(tag, "href"));
      // Headings and paragraphs without text are dropped. A link is kept even when empty, because
      // its address matters and its text may still come from a picture.
      if (!b.text.empty() || name == "a") page.blocks.push_back(b);
      // Pictures inside a link belong to it.
      if (name == "a" && b.text.empty()) {
        const std::size_t img = lower.find("<img", tagEnd);
        if (img != std::string::npos && img < close) {
          const std::size_t imgEnd = lower.find('>', img);
          page.blocks.back().text = Attribute(html.substr(img, imgEnd - img + 1), "alt");
        }
      }
      // The scan resumes at the closing tag, so what lies inside a heading, paragraph or link adds
      // no blocks of its own.
      i = close;
      continue;
    }
    if (name == "img" || name == "video" || name == "source") {
      // A video element without its own src adds nothing here; the source tags inside it are
      // reached by the same scan and add the video blocks.
      std::string src = Attribute(tag, "src");
      if (!src.empty()) {
        const auto kind = name == "img" ? WebBlock::Kind::Picture : WebBlock::Kind::Video;
        page.blocks.push_back({kind, Attribute(tag, "alt"), ResolveUrl(url, src)});
      }
    }
    // Script and style bodies are jumped over, since a "<" in them would be read as a tag.
    if (name == "script" || name == "style") {
      i = closing(name);
      continue;
    }
    i = tagEnd + 1;
  }
  return page;
}

void WebView::SetBackend(WebBackend backend) { gBackend = backend; }
WebBackend WebView::backend() { return Headless() ? WebBackend::Headless : WebBackend::Desktop; }

void WebView::LoadUrl(const std::string& url) {
  // Loading the current address again adds no history entry.
  if (!url_.empty() && url_ != url) history_.push_back(url_);
  url_ = url;
  status_ = 0;
  loading_ = true;
  failed_ = false;
  error_.clear();
  page_ = {};
  Clear();
  Log::Info("WebView: " + url);
  // Raising the number makes every earlier Fetch outdated, whichever answer arrives first.
  StartCoroutine(Fetch(url, ++generation_));
}

bool WebView::GoBack() {
  if (history_.empty()) return false;
  std::string previous = history_.back();
  history_.pop_back();
  // With url_ empty, LoadUrl doesn't push the page being left. Otherwise a second GoBack would
  // return to that page instead of going further back.
  url_.clear();
  LoadUrl(previous);
  return true;
}

void WebView::RunAction(const std::string& action) {
  if (onAction) onAction(action);
}

// The address is taken by value, because the coroutine still uses it after the caller's string may
// be gone.
Task WebView::Fetch(std::string url, int generation) {
  auto req = WebRequest::Get(url);
  req->SetMaxBodyBytes(kMaxPageBytes);
  req->SetTimeoutSeconds(30);
  req->Send();
  co_await WaitDone(req);
  // This test comes before any member is changed, so an outdated answer can't overwrite the state
  // of a newer load.
  if (generation != generation_) co_return;
  loading_ = false;
  status_ = req->responseCode();
  if (req->result() != WebResult::Success) {
    failed_ = true;
    error_ = req->error().empty() ? "no answer" : req->error();
    Log::Error("WebView: " + url + " did not load: " + error_);
  } else {
    page_ = ParseHtml(req->text(), url);
    Log::Info("WebView: " + url + " " + std::to_string(status_));
  }
  Draw();
}

void WebView::Clear() {
  if (content_) Destroy(content_.get());
  content_ = nullptr;
}

// A Fetch that resumes after this finds its number outdated and ends without drawing.
void WebView::OnDestroy() { generation_++; }

void WebView::Draw() {
  // Comes before the early returns, so the overlay exists for failed pages and under the headless
  // backend too.
  DrawOverlay();
  if (Headless()) return;
  RectTransform* frame = GetComponent<RectTransform>();
  if (!frame) return;
  const float width = frame->rect().width;
  // A scrolling column, right-aligned text, from the top down.
  GameObject* view = GameObject::Create("Page", transform());
  auto* vr = view->AddComponent<RectTransform>();
  vr->anchorMin = {0, 0};
  vr->anchorMax = {1, 1};
  vr->sizeDelta = {0, 0};
  view->AddComponent<RectMask2D>();
  view->AddComponent<Image>()->color = Color::Hex(0xFFFAF0);
  // Placed first among its siblings so that the page lies beneath the overlay button, which may
  // have been created earlier.
  view->transform()->SetAsFirstSibling();
  content_ = view;
  GameObject* column = GameObject::Create("Content", view->transform());
  auto* cr = column->AddComponent<RectTransform>();
  cr->anchorMin = {0.5f, 1};
  cr->anchorMax = {0.5f, 1};
  cr->pivot = {0.5f, 1};
  const float inner = width - 120;
  float y = -50;
  // y is the top of the next block, measured downwards as a negative number, with a gap of 28
  // after each block. The first block starts at -50; if it is 100 high, the next starts at -178.
  auto place = [&](GameObject* go, float h) {
    auto* rt = go->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {inner, h};
    rt->anchoredPosition = {0, y};
    y -= h + 28;
  };
  const std::string body = font.empty() ? "NotoNaskhArabic-Bold" : font;
  const std::string heading = titleFont.empty() ? body : titleFont;
  int n = 0;
  // LoadUrl emptied page_ and a failed load doesn't parse, so these two blocks are the whole page.
  // They go through the same layout as any other.
  if (failed_) {
    page_.blocks.push_back({WebBlock::Kind::Heading, "تعذّر فتح الصفحة", ""});
    page_.blocks.push_back({WebBlock::Kind::Paragraph, "تأكّد من الاتصال بالإنترنت، ثم عُد وحاول مرة أخرى.", ""});
  }
  for (const WebBlock& b : page_.blocks) {
    GameObject* go = GameObject::Create("Block" + std::to_string(++n), column->transform());
    go->AddComponent<RectTransform>();
    switch (b.kind) {
      case WebBlock::Kind::Heading:
      case WebBlock::Kind::Paragraph:
      case WebBlock::Kind::Link: {
        auto* t = go->AddComponent<Text>();
        t->text = b.text;
        t->font = b.kind == WebBlock::Kind::Heading ? heading : body;
        t->fontSize = b.kind == WebBlock::Kind::Heading ? textSize + 20 : textSize;
        t->color = b.kind == WebBlock::Kind::Heading ? Color::Hex(0x7A5CFF) : Color::Hex(0x3D2C5E);
        t->alignment = TextAnchor::UpperRight;
        t->raycastTarget = false;
        // The width has to be in place before preferredHeight() is read. The height of 100 is
        // provisional, and place() replaces it with the measured one, at least 60.
        go->GetComponent<RectTransform>()->sizeDelta = {inner, 100};
        place(go, std::max(60.0f, t->preferredHeight() + 10));
        break;
      }
      case WebBlock::Kind::Picture: {
        auto* img = go->AddComponent<RawImage>();
        img->color = Color::clear();
        img->raycastTarget = false;
        // Placing with height 0 sets the position and the gap; the real size is then set and taken
        // off y by hand, which moves the next block down by 288 in all.
        place(go, 0);
        auto* rt = go->GetComponent<RectTransform>();
        rt->sizeDelta = {260, 260};
        y -= 260;
        Ref<RawImage> target(img);
        // The lambda captures nothing and gets its values as parameters, which live in the
        // coroutine's frame; captures would vanish with the temporary lambda. The page may be
        // cleared during the wait, hence the test of `target` before it is written.
        StartCoroutine([](Ref<RawImage> target, std::string src) -> Task {
          auto req = WebRequestTexture::GetTexture(src);
          req->Send();
          co_await WaitDone(req);
          if (auto tex = DownloadHandlerTexture::GetContent(*req); tex && target) {
            target->texture = tex;
            target->color = Color::white();
          }
        }(target, b.src));
        break;
      }
      case WebBlock::Kind::Video: {
        place(go, 0);
        auto* rt = go->GetComponent<RectTransform>();
        // Reserves a 16:9 area before the video's real size is known: a width of 960 gives a
        // height of 540.
        const float h = inner * 9 / 16;
        rt->sizeDelta = {inner, h};
        y -= h;
        auto* surface = go->AddComponent<RawImage>();
        surface->color = Color::Hex(0x000000);
        auto* sound = go->AddComponent<AudioSource>();
        sound->playOnAwake = false;
        auto* player = go->AddComponent<VideoPlayer>();
        player->targetImage = surface;
        player->audioSource = sound;
        player->url = b.src;
        // playOnAwake is left at its default, so each video on the page starts as soon as it is
        // prepared. The player starts the source itself, which is why the source's own playOnAwake
        // is off.
        player->Prepare();
        break;
      }
    }
  }
  // The column hangs from its top edge, so the distance used becomes its height, plus 60 at the
  // bottom: y at -178 gives 238.
  cr->sizeDelta = {inner, -y + 60};
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = cr;
  scroll->horizontal = false;
}

void WebView::DrawOverlay() {
  // Built once. Later loads find overlay_ set and keep the existing button, whatever overlayHtml
  // has become.
  if (overlay_ || overlayHtml.empty()) return;
  const WebPage fragment = ParseHtml(overlayHtml, url_);
  for (const WebBlock& b : fragment.blocks) {
    // Only the first link that uses the action scheme becomes a button; the break at the end of
    // the loop ignores the rest. What follows the scheme is the action, so a link to the scheme
    // plus "home" runs "home".
    if (b.kind != WebBlock::Kind::Link || b.src.rfind(kActionScheme, 0) != 0) continue;
    const std::string action = b.src.substr(std::char_traits<char>::length(kActionScheme));
    GameObject* go = GameObject::Create("BackLink", transform());
    overlay_ = go;
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->sizeDelta = {150, 150};
    rt->anchoredPosition = {-30, -30};
    auto* img = go->AddComponent<RawImage>();
    img->color = Color::clear();
    auto* button = go->AddComponent<Button>();
    // The action is captured by value, because the local string is gone by the time of a click.
    button->onClick.AddListener([this, action] { RunAction(action); });
    // The picture of the link: the fragment's image.
    const std::size_t at = Lower(overlayHtml).find("<img");
    const std::string picture =
        at == std::string::npos ? "" : Attribute(overlayHtml.substr(at, overlayHtml.find('>', at) - at + 1), "src");
    // Under the headless backend the button exists and can run its action, but no picture is
    // fetched for it.
    if (!picture.empty() && !Headless()) {
      Ref<RawImage> target(img);
      StartCoroutine([](Ref<RawImage> target, std::string address) -> Task {
        auto req = WebRequestTexture::GetTexture(address);
        req->Send();
        co_await WaitDone(req);
        if (auto tex = DownloadHandlerTexture::GetContent(*req); tex && target) {
          target->texture = tex;
          target->color = Color::white();
        }
      }(target, ResolveUrl(url_, picture)));
    }
    break;
  }
}

}  // namespace lumo
