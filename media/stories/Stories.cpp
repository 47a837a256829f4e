/*
 * Takes a tapped story from its query to a finished reading. GetDataJsonStory fetches four
 * records, turns them into comma-separated picture and narration lists and leaves them in
 * PlayerPrefs, which carries them into the "Story" scene. There SpawnManagerStory creates the
 * pages a second apart under the node that holds CarSelection, and that pager decides which page
 * is active. A page loads its own picture and, once it is current, its narration.
 * ArabicCharacterStory keeps the time and swaps the next and finish buttons, while startStroy and
 * titlemanager poll the progress.
 */
#include "media/stories/Stories.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/Downloads.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/pictures/gallery/ThumbnailCache.h"
#include "services/AdOccasion.h"
#include "shell/common/Sound.h"
#include "shell/music/Music.h"

namespace lumo::media {

using content::Trim;

// --- the story item --------------------------------------------------------------------

std::string GetDataJsonStory::PageList(const std::string& prefix, int pages, const char* extension) {
  // Pages count from 1 and every item ends in a comma: prefix "p/" with 2 pages and ".jpg" gives
  // "p/1.jpg,p/2.jpg,". ArabicCharacterStory::Awake allows for that last comma when it counts the
  // pages.
  std::string list;
  for (int k = 1; k <= pages; ++k) list += prefix + std::to_string(k) + extension + ",";
  return list;
}

void GetDataJsonStory::Awake() {
  // Exposed methods can be called by name; the delayed Invoke("LoadCarGame", 1) in Query depends
  // on it.
  Expose("GetDataStory", [this] { GetDataStory(); });
  Expose("showInter", [this] { showInter(); });
  Expose("LoadCarGame", [this] { LoadCarGame(); });
  StartStoryPanel = GameObject::Find("Loader");
  shell::MusicMan::SetMusicVolume(0);
  ThisB = GetComponent<Button>();
  dta = GetComponent<pictures::GetStoriThumbnail>();
}

void GetDataJsonStory::Start() {
  if (ThisB) ThisB->interactable = true;
}

void GetDataJsonStory::showInter() { services::ShowInter(); }

void GetDataJsonStory::GetDataStory() {
  if (querying_) return;  // one query per tap, and none while one runs
  // Set before the coroutine starts, so a second tap in the same frame is already refused. Query
  // does not clear it on any path.
  querying_ = true;
  if (ThisB) ThisB->interactable = false;
  // The chosen story comes from the Storisdar key, which must be stored before this runs; without
  // it the address holds only the query prefix.
  const std::string url = content::WithPlayer(jsonURL + PlayerPrefs::GetString(keys::Storisdar, ""));
  StartCoroutine(Query(url));
}

// Takes the address by value, because the caller's local is gone while the coroutine waits for the
// answer.
Task GetDataJsonStory::Query(std::string url) {
  Log::Info(url);
  if (dta) dta->SaveurlName();
  content::FetchRecords fetch(url, content::Judging::Silent);
  content::FetchResult r = co_await fetch;
  if (!r.ok) co_return;  // the button stays disabled until the gallery is opened again
  myDataList = r.list;
  // Has(3) asks for index 3, that is four records: page count, picture prefix, narration prefix
  // and time limits.
  if (!r.list.Has(3)) {
    Log::Warning("GetDataJsonStory: the story answer has " + std::to_string(r.list.size()) + " record(s), 4 are needed");
    co_return;
  }
  _data0 = *r.list.At(0);
  _data1 = *r.list.At(1);
  _data2 = *r.list.At(2);
  _data3 = *r.list.At(3);
  auto pages = content::ParseWholeNumber(_data0);
  if (!pages || *pages < 1) {
    Log::Warning("GetDataJsonStory: the story has no pages: \"" + _data0 + "\"");
    co_return;
  }
  // Nothing is stored until the answer has passed the checks above, so a refused one leaves the
  // saved values of the previous story untouched.
  PlayerPrefs::SetString(keys::StudentID, "1");
  PlayerPrefs::SetString(keys::GameCode, "");
  PlayerPrefs::SetString(keys::Data0, _data0);
  PlayerPrefs::SetString(keys::TextureUrl, Trim(_data1));
  PlayerPrefs::SetString(keys::MusicUrl, Trim(_data2));
  PlayerPrefs::SetString(keys::Times, Trim(_data3));
  // Has to be set before makelist() and makelistmp3(), which take the number of addresses from it.
  Pagenbr = *pages;
  PlayerPrefs::SetInt(keys::Pgs, Pagenbr);
  makelist();
  makelistmp3();
  // Replaces the bare prefixes stored a few lines earlier with the full lists; the reader scene
  // splits these two keys at the commas.
  PlayerPrefs::SetString(keys::TextureUrl, Trim(picurls));
  PlayerPrefs::SetString(keys::MusicUrl, Trim(mp3url));
  shell::MusicMan::Silence();
  if (StartStoryPanel) StartStoryPanel->SetActive(true);
  // The second's delay gives the cover time to be seen before the scene changes.
  Invoke("LoadCarGame", 1);
}

void GetDataJsonStory::makelist() { picurls = PageList(Trim(_data1), Pagenbr, ".jpg"); }
void GetDataJsonStory::makelistmp3() { mp3url = PageList(Trim(_data2), Pagenbr, ".mp3"); }
void GetDataJsonStory::LoadCarGame() { SceneManager::LoadScene("Story"); }

// --- limits and grade ------------------------------------------------------------------

ReadingLimits ParseTimes(const std::string& times) {
  // Fills the limits in order and stops at the first missing or unreadable one, returning what it
  // has without setting `complete`. With two items, time1 and time2 are filled and time3 keeps its
  // default. Items after the third are ignored.
  ReadingLimits l;
  const auto items = content::SplitLetters(times);
  int* slots[] = {&l.time1, &l.time2, &l.time3};
  for (int i = 0; i < 3; ++i) {
    if (i >= static_cast<int>(items.size())) {
      Log::Warning("ArabicCharacterStory: \"Times\" holds " + std::to_string(items.size()) +
                   " limit(s), 3 are needed: \"" + times + "\"");
      return l;
    }
    auto v = content::ParseWholeNumber(items[static_cast<std::size_t>(i)]);
    if (!v) {
      Log::Warning("ArabicCharacterStory: limit " + std::to_string(i + 1) + " of \"Times\" is not a whole number: \"" +
                   items[static_cast<std::size_t>(i)] + "\"");
      return l;
    }
    *slots[i] = *v;
  }
  l.complete = true;
  return l;
}

// More reading time earns more stars. The tests go from the highest limit down and so expect
// ascending limits: with 30, 60 and 90, a time of 75 s gives 2 stars, 90 s gives 3 and 20 s gives
// 0. No time at all gives -1, which keeps it apart from zero stars.
int ReadingStars(int seconds, const ReadingLimits& l) {
  if (seconds <= 0) return -1;
  if (seconds >= l.time3) return 3;
  if (seconds >= l.time2) return 2;
  if (seconds >= l.time1) return 1;
  return 0;
}

// --- the pager --------------------------------------------------------------------------

void CarSelection::Awake() {
  Expose("ResetPage", [this] { ResetPage(); });
  SelectCar(0);
}

int CarSelection::pageCount() const { return transform()->childCount(); }

// Clamps instead of wrapping: with 4 pages, asking for index 4 stays on 3 and disables next. The
// upper clamp is skipped while there are no pages, since it would make the index -1.
void CarSelection::SelectCar(int index) {
  const int n = pageCount();
  if (index < 0) index = 0;
  if (n > 0 && index > n - 1) index = n - 1;
  currentCar = index;
  if (previousButton) previousButton->interactable = index != 0;
  if (nextButton) nextButton->interactable = index + 1 < n;
  // Must be set before the loop: switching a page on runs its OnEnable, which compares CurrentPage
  // with its own number to decide whether to narrate.
  CurrentPage = index;
  for (int i = 0; i < n; ++i) {
    GameObject* page = transform()->GetChild(i)->gameObject();
    // Touches only pages whose state differs. Selecting the current page again therefore does not
    // restart its narration.
    if (page->activeSelf() != (i == index)) page->SetActive(i == index);
  }
}

void CarSelection::ChangeCar(int change) { SelectCar(currentCar + change); }

void CarSelection::ResetPage() {
  currentCar = 0;
  SelectCar(0);
}

// Selecting the same page again hides the newcomer behind it and enables the next button now that
// there is somewhere to go.
void CarSelection::PageAdded() { SelectCar(currentCar); }

// --- a page ------------------------------------------------------------------------------

void PageScript::Awake() {
  thispage = gameObject();
  Pages = FindObjectOfType<CarSelection>();
  // Both lists are indexed by pagenbr. The closing comma can leave an empty last item, which the
  // users of the lists reject along with numbers out of range.
  urls = content::SplitList(Trim(PlayerPrefs::GetString(keys::MusicUrl, "")), ",");
  Textureurls = content::SplitList(Trim(PlayerPrefs::GetString(keys::TextureUrl, "")), ",");
  if (!audioSource) audioSource = GetComponent<AudioSource>();
}

void PageScript::BeginPicture() {
  // The pager runs the download: a page waiting behind the shown one is
  // inactive, and its picture must be there when the child turns to it.
  if (Pages) Pages->StartCoroutine(Picture(Ref<PageScript>(this)));
}

// Offline, a page asks again for its picture, each time a little later (1 s
// doubling to 30 s), until it comes or the scene is left.
Task PageScript::Picture(Ref<PageScript> page) {
  if (!page) co_return;
  const int n = page->pagenbr;
  if (n < 0 || n >= static_cast<int>(page->Textureurls.size()) || page->Textureurls[n].empty()) {
    Log::Warning("PageScript: page " + std::to_string(n) + " has no picture address");
    co_return;
  }
  const std::string url = page->Textureurls[static_cast<std::size_t>(n)];
  // The page can be destroyed during any wait, so the Ref is tested after the download and again
  // here after the pause.
  while (page) {
    auto req = WebRequestTexture::GetTexture(url);
    req->Send();
    co_await WaitDone(req);
    if (!page) co_return;
    ++page->pictureTries_;
    // Only a failed connection is retried. An answer that yields no texture ends the attempt
    // below, as asking again would repeat the same address.
    if (req->result() == WebResult::ConnectionError) {
      Log::Error(req->error());
      co_await WaitForSecondsRealtime(pictures::cache::RetryPause(page->pictureTries_));
      continue;
    }
    auto texture = DownloadHandlerTexture::GetContent(*req);
    if (!texture) {
      Log::Error("PageScript: cannot show the page picture " + url + ": " + req->error());
      co_return;
    }
    if (page->ImageWord) {
      page->ImageWord->texture = texture;
      page->ImageWord->color = Color::white();
    }
    // Set only after the texture is in place; titlemanager waits for this flag before it copies
    // the cover.
    page->pictureShown_ = true;
    Log::Info("good image");
    if (page->Pages && page->Pages->CurrentPage != n) {
      if (page->audioSource) page->audioSource->SetEnabled(false);
      page->gameObject()->SetActive(false);
    }
    co_return;
  }
}

// Runs each time the pager switches the page on, so turning back to a page starts its narration
// again. A page that is not the current one keeps its audio source disabled.
void PageScript::OnEnable() {
  const bool current = Pages && Pages->CurrentPage == pagenbr;
  if (audioSource) audioSource->SetEnabled(current);
  if (Pages) currentpage = Pages->CurrentPage;
  if (current) StartCoroutine(Narration());
}

Task PageScript::Narration() {
  // The page number is read after this wait, by which time the spawner has assigned it.
  co_await WaitForSeconds(1);
  if (pagenbr < 0 || pagenbr >= static_cast<int>(urls.size()) || urls[pagenbr].empty()) co_return;
  auto req = WebRequestMultimedia::GetAudioClip(urls[static_cast<std::size_t>(pagenbr)], AudioType::MPEG);
  req->Send();
  co_await WaitDone(req);
  if (req->result() != WebResult::Success) {
    Log::Error(req->error());
    co_return;
  }
  myClip = DownloadHandlerAudioClip::GetContent(*req);
  if (!myClip || !audioSource) co_return;
  audioSource->clip = myClip;
  // Checked again because the child may have turned the page during the download; the clip is kept
  // but stays silent then.
  if (Pages && Pages->CurrentPage == pagenbr) {
    audioSource->Play();
    Log::Info("Audio is playing.");
  }
}

// --- the page spawner ----------------------------------------------------------------------

void SpawnManagerStory::Start() {
  auto pages = content::ParseWholeNumber(PlayerPrefs::GetString(keys::Data0, ""));
  // An unreadable count becomes 0 and no page is made. GetDataJsonStory has already refused counts
  // below 1.
  totalpage = maxvalue = pages ? *pages : 0;
  // The music under the story plays on the reader's own source, so that it
  // ends with the reader (the sound player outlives scenes: a 30 s piece
  // played there would go on in the gallery).
  if (auto clip = AudioClip::LoadResource("Backgroud music1")) {
    auto* source = gameObject()->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = clip;
    source->volume = PlayerPrefs::GetFloat(keys::AudioVolume, 0.5f);
    source->Play();
    music = source;
  }
  StartCoroutine(Pages());
}

Task SpawnManagerStory::Pages() {
  for (int i = 0; i < totalpage; ++i) {
    // The first page comes at once and the others a second apart, so 5 pages take at least 4
    // seconds.
    if (i > 0) co_await WaitForSeconds(1);
    if (!fishesParent || !pageTemplate) co_return;
    GameObject* page = pageTemplate.Instantiate(fishesParent->transform());
    page->name = "Page" + std::to_string(pagenbre + 1);
    auto* script = page->GetComponent<PageScript>();
    // The number comes before the next two calls: PageAdded() may enable the page, whose OnEnable
    // compares it, and BeginPicture() picks the address by it.
    if (script) script->pagenbr = pagenbre;
    if (auto* pager = fishesParent->GetComponent<CarSelection>()) pager->PageAdded();
    if (script) script->BeginPicture();
    if (arabicCharacter) arabicCharacter->IncreaseAnswerInd();
    pagenbre += 1;
    // Counts pages created, not pictures received, so the loading bar can fill while downloads are
    // still running.
    purcentagesss += 1;
  }
}

// --- the reader controller ---------------------------------------------------------------

void ArabicCharacterStory::Awake() {
  Expose("turnpagesound", [this] { turnpagesound(); });
  Expose("showfinalpanel", [this] { showfinalpanel(); });
  Expose("ResetPages", [this] { ResetPages(); });
  TT2 = PlayerPrefs::GetString(keys::Times, "");
  const ReadingLimits limits = ParseTimes(TT2);
  TT = {limits.time1, limits.time2, limits.time3};
  Time1 = limits.time1;
  Time2 = limits.time2;
  Time3 = limits.time3;
  if (Buttonsfinish) Buttonsfinish->SetActive(false);
  urls = content::SplitList(Trim(PlayerPrefs::GetString(keys::MusicUrl, "")), ",");
  Textureurls = content::SplitList(Trim(PlayerPrefs::GetString(keys::TextureUrl, "")), ",");
  trueAnswer = content::SplitLetters(PlayerPrefs::GetString(keys::TrueLettres, ""));
  // The stored list ends in a comma, so the split is expected to give one empty item more than
  // there are pages: 4 items mean 3 pages.
  pagecount = static_cast<int>(urls.size()) - 1;
  // A finish left over from a story before this one does not grade this one.
  PlayerPrefs::SetInt(keys::SendData, 0);
}

void ArabicCharacterStory::Start() {
  _ArabicCharacter = this;
  Rightres = Badres = 0;
  if (FinalPnl) FinalPnl->SetActive(false);
  // WaitForSeconds follows the time scale, so a scale left at 0 would stop the spawner after its
  // first page.
  Time::timeScale = 1;
  if (!Pageselection) Pageselection = FindObjectOfType<CarSelection>();
}

void ArabicCharacterStory::Update() {
  // The last page must be current and all pages must exist. The second condition matters for a
  // one-page story: CurrentPage is 0 before anything is spawned, and 0 + 1 already equals a
  // pagecount of 1.
  if (Pageselection && pagecount > 0 && Pageselection->CurrentPage + 1 == pagecount &&
      Pageselection->pageCount() == pagecount && !gameOver) {
    if (Buttonsgame) Buttonsgame->SetActive(false);
    if (Buttonsfinish) Buttonsfinish->SetActive(true);
    // Also stops the clock: TimeInsec keeps the time at which the last page was first reached,
    // even if the child turns back afterwards.
    gameOver = true;
  }
  if (!gameOver) {
    TimeInsec = static_cast<int>(Time::timeSinceLevelLoad());
    GlobalTimer.SetText(content::TimerText(static_cast<float>(TimeInsec)));
  }
}

void ArabicCharacterStory::turnpagesound() {
  shell::PlaySound("Page", 1, 1);
  // Expects the pager to have moved already. Update swaps the groups only once, on first reaching
  // the end; later trips away from the last page and back are handled by these two branches.
  if (Pageselection && Pageselection->CurrentPage + 1 < pagecount) {
    if (Buttonsgame) Buttonsgame->SetActive(true);
    if (Buttonsfinish) Buttonsfinish->SetActive(false);
  } else if (gameOver) {
    if (Buttonsgame) Buttonsgame->SetActive(false);
    if (Buttonsfinish) Buttonsfinish->SetActive(true);
  }
}

void ArabicCharacterStory::showfinalpanel() {
  // Marks this story as finished; Awake clears the mark when the reader opens.
  PlayerPrefs::SetInt(keys::SendData, 1);
  if (FinalPnl) FinalPnl->SetActive(true);
}

void ArabicCharacterStory::ResetPages() {
  if (Pageselection) Pageselection->ResetPage();
  if (Finishbtn) Finishbtn->SetActive(false);
  if (FinalPnl) FinalPnl->SetActive(false);
  if (Buttonsgame) Buttonsgame->SetActive(true);
}

// --- the cover and the page marks --------------------------------------------------------

void titlemanager::Update() {
  if (!Rawimg || !Parent || Parent->transform()->childCount() == 0) return;
  auto* page = Parent->transform()->GetChild(0)->gameObject()->GetComponent<PageScript>();
  // Without the pictureShown() test, the cover could turn white around a texture that has not
  // arrived.
  if (!page || !page->ImageWord || !page->pictureShown()) return;
  if (Rawimg->texture != page->ImageWord->texture) {
    Rawimg->texture = page->ImageWord->texture;
    Rawimg->color = Color::white();
  }
}

void interpage::Start() {
  PageScript* page = nullptr;
  // Climbs from the mark itself towards the root until it meets a PageScript, so the mark may sit
  // at any depth inside the page.
  for (Transform* t = transform(); t && !page; t = t->parent()) page = t->gameObject()->GetComponent<PageScript>();
  if (!page) {
    Log::Warning("interpage: " + gameObject()->name + " is not inside a page");
    return;
  }
  // Read in Start() because the spawner numbers a page only after creating it. Numbers count from
  // 0, so page 0 shows "1".
  Order = page->pagenbr;
  if (Number) Number->text = std::to_string(Order + 1);
  if (Order != 0)
    if (RectTransform* rt = RectOf(gameObject())) rt->anchoredPosition = _Pos;
}

// --- the loading bar ------------------------------------------------------------------------

void startStroy::Start() {
  if (Download && spawn) {
    // The spawner's own Start may not have run yet, which would make this 0; Update reads both
    // values again every frame.
    Download->maxValue = static_cast<float>(spawn->maxvalue);
    Download->value = static_cast<float>(spawn->purcentagesss);
  }
  if (_Slider) _Slider->SetActive(true);
  if (Buttons) Buttons->SetActive(false);
  if (Title) Title->SetActive(true);
  Expose("HideTitle", [this] {
    if (Title) Title->SetActive(false);
  });
}

void startStroy::Update() {
  if (done_ || !spawn) return;
  maxvaliue = spawn->maxvalue;
  Purcentage = spawn->purcentagesss;
  if (Download) {
    Download->maxValue = static_cast<float>(maxvaliue);
    Download->value = static_cast<float>(Purcentage);
  }
  // The first test covers the frames before the spawner knows its total, when 0 >= 0 would end the
  // loading at once.
  if (maxvaliue > 0 && Purcentage >= maxvaliue) {
    done_ = true;
    if (_Slider) _Slider->SetActive(false);
    if (Buttons) Buttons->SetActive(true);
    // The title outlasts the bar by a second; the call finds "HideTitle" by the name exposed in
    // Start.
    Invoke("HideTitle", 1);
  }
}

}  // namespace lumo::media
