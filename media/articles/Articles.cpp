/*
 * Carries a reader from the article list to a page and on to its video, passing everything between
 * scenes through preferences. An article button stores its address and number, then loads
 * "WebArticl", where the page viewer reads the address and the video button uses the number for
 * its query. That query's answer is stored as title and video id before "VideoPlayer" loads. Each
 * step must write its keys before it changes the scene, because the next one reads them from
 * there.
 */
#include "media/articles/Articles.h"

#include <algorithm>
#include <cctype>

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "engine/web/WebView.h"

namespace lumo::media {

using content::Trim;

// Adds no separator, so the base must bring its own: "a/" with i = 0 gives "a/1.html".
std::string GetArticle::PageAddress(const std::string& base, int i) { return base + std::to_string(i + 1) + ".html"; }

void GetArticle::Dress(GameObject* button, int i) {
  Articlelink = Stroylink;
  auto* item = button->GetComponent<ArtcileScr>();
  if (!item) return;
  // The index stays in range because ButtonCount limits the buttons to the number of titles for
  // this list.
  item->Title = TextTitles[static_cast<std::size_t>(i)];
  item->Url = PageAddress(Articlelink, i);
  item->Number = i + 1;
  if (item->TilteTxt) item->TilteTxt->text = item->Title;
}

void ArtcileScr::Awake() { Expose("ShowArticle", [this] { ShowArticle(); }); }

void ArtcileScr::Start() {
  ThisBtn = GetComponent<Button>();
  if (TilteTxt) TilteTxt->text = Title;
}

void ArtcileScr::ShowArticle() {
  PlayerPrefs::SetString(keys::ArticleLink, Url);
  // The article's video button asks for the video of this article.
  PlayerPrefs::SetString(keys::Storisdar, content::D3(Number));
  SceneManager::LoadScene("WebArticl");
}

void GetDataJsonArticle::Awake() {
  Expose("GetDataStory", [this] { GetDataStory(); });
  Expose("LoadCarGame", [this] { LoadCarGame(); });
  ThisB = GetComponent<Button>();
}

void GetDataJsonArticle::Start() {
  if (ThisB) ThisB->interactable = true;
}

void GetDataJsonArticle::GetDataStory() {
  // Ignores further presses; the flag is not cleared again, so a component sends one query in its
  // life.
  if (querying_) return;
  querying_ = true;
  if (ThisB) ThisB->interactable = false;
  StartCoroutine(Query(jsonURL + PlayerPrefs::GetString(keys::Storisdar, "")));
}

Task GetDataJsonArticle::Query(std::string url) {
  content::FetchRecords fetch(url, content::Judging::Silent);
  content::FetchResult r = co_await fetch;
  if (!r.ok) co_return;  // the button stays disabled
  myDataList = r.list;
  // Guards the two dereferences below, which need records 1 and 3 to exist.
  if (!r.list.Has(3)) {
    Log::Warning("GetDataJsonArticle: the video answer has " + std::to_string(r.list.size()) + " record(s), 4 are needed");
    co_return;
  }
  _data1 = *r.list.At(1);
  _data3 = *r.list.At(3);
  PlayerPrefs::SetString(keys::VideoTitle, _data1);
  PlayerPrefs::SetString(keys::VideoID, Trim(_data3));
  PlayerPrefs::SetString(keys::SceneVideo, "WebArticl");
  // Finds the method by the name exposed in Awake and runs it one second after the keys are
  // stored.
  Invoke("LoadCarGame", 1);
}

void GetDataJsonArticle::LoadCarGame() { SceneManager::LoadScene("VideoPlayer"); }

std::string EmbedAddress(const std::string& videoId) {
  std::string host = Settings::Get("LUMO_EMBED_URL");
  if (host.empty()) host = Settings::contentUrl();
  while (!host.empty() && host.back() == '/') host.pop_back();
  // Accepts only letters, digits, '-' and '_', so an id cannot add a path or a parameter to the
  // address. An id such as "a/b" or an empty one gives "". The unsigned char matters because
  // isalnum is undefined for negative values.
  const bool safe = !videoId.empty() && std::all_of(videoId.begin(), videoId.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
  });
  return safe ? host + "/embed/" + videoId + "?rel=0" : "";
}

void WebPageViewer::Awake() {
  if (backHtml.empty())
    backHtml = "<a href=\"lumo://Back\"><img src=\"" + content::ContentUrl("/VideoPlayer/Back.png") + "\" alt=\"back\"></a>";
}

void WebPageViewer::Start() {
  if (mode == Mode::Video) {
    address = EmbedAddress(Trim(PlayerPrefs::GetString(keys::VideoID, "")));
    Log::Info(address);
  } else {
    address = PlayerPrefs::GetString(keys::ArticleLink, "");
  }
  if (!webView) return;
  // Set before the address is checked, so the way back is there even when no page can be opened.
  webView->overlayHtml = backHtml;
  if (address.empty()) {
    Log::Error("WebPageViewer: nothing to open");
    return;
  }
  webView->LoadUrl(address);
}

}  // namespace lumo::media
