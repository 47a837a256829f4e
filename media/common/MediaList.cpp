/*
 * Turns one catalogue answer into a list of buttons. Start reads the device's version and launches
 * the query, Query picks its values from the answer by the row's record numbers, and SpawnButtons
 * makes the buttons and lets Dress fill each one. Both coroutines share generation_: a new query
 * raises it, and an older coroutine that wakes to a different number stops without touching the
 * list. A failed query sets finished_ as well as failed_, so a waiting ring can stop.
 */
#include "media/common/MediaList.h"

#include <algorithm>

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/core/Log.h"
#include "engine/media/PictureFile.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::media {

//                              name          count link version titles byFolder commits logsFolder
const ListRow kStoryList{"GetStories", 1, 2, 3, -1, false, true, false};
const ListRow kVideoList{"GetVideos", 1, 0, 2, -1, true, true, true};
const ListRow kArticleList{"GetArticle", 0, 1, -1, 2, false, false, true};

MediaList::MediaList(const ListRow& row) : row_(row) {}

// A count of 5 with 3 titles gives 3, and a negative count gives 0. Null titles mean the list has
// none and the count stands, while an empty vector gives no buttons.
int MediaList::ButtonCount(int count, const std::vector<std::string>* titles) {
  count = std::max(count, 0);
  if (titles) count = std::min(count, static_cast<int>(titles->size()));
  return count;
}

std::string MediaList::VersionKey() const {
  return row_.versionByFolder ? std::string(keys::CurrentVersionPrefix) + Folder : keys::CurrentVersionStory;
}

void MediaList::Awake() {
  Expose("GetDataSuperManGame", [this] { GetDataSuperManGame(); });
  // Reads versionS when it runs, not when it is exposed, so it writes the version of the latest
  // answer.
  Expose("SetVersion", [this] { PlayerPrefs::SetInt(VersionKey(), versionS); });
}

void MediaList::Start() {
  currentVersion = PlayerPrefs::GetInt(VersionKey(), 0);
  GetDataSuperManGame();
}

void MediaList::GetDataSuperManGame() { StartCoroutine(Query()); }

Task MediaList::Query() {
  const int generation = ++generation_;
  finished_ = failed_ = false;
  content::FetchRecords fetch(content::WithPlayer(jsonURL), content::Judging::Silent);
  content::FetchResult r = co_await fetch;
  // A repeated query may have started during the wait; its answer counts and this one is dropped.
  if (generation != generation_) co_return;
  if (!r.ok) {
    failed_ = finished_ = true;
    co_return;
  }
  myDataList = r.list;
  Log::Info(r.list.ToJson());
  const std::string* count = r.list.At(static_cast<std::size_t>(row_.countRecord));
  const std::string* link = r.list.At(static_cast<std::size_t>(row_.linkRecord));
  auto n = count ? content::ParseWholeNumber(*count) : std::nullopt;
  // A count that is absent or not a whole number, or an absent base address, ends the query as
  // failed before any button is made.
  if (!n || !link) {
    Log::Warning(std::string(row_.name) + ": the list answer has no count or no base address");
    failed_ = finished_ = true;
    co_return;
  }
  StoriesNbr = *n;
  Stroylink = *link;
  if (row_.versionRecord >= 0) {
    const std::string* v = r.list.At(static_cast<std::size_t>(row_.versionRecord));
    // An absent or unreadable version counts as 0.
    versionS = v ? content::ParseWholeNumber(*v).value_or(0) : 0;
  }
  // Cleared first, so a repeated query does not keep the titles of the previous answer.
  TextTitles.clear();
  if (row_.titlesRecord >= 0) {
    const std::string* titles = r.list.At(static_cast<std::size_t>(row_.titlesRecord));
    if (titles && !titles->empty()) TextTitles = content::SplitLetters(*titles);
  }
  if (row_.logsFolder) Log::Info(PictureFile::persistentDataPath() + "/" + Folder + "/");
  StartCoroutine(SpawnButtons());
}

Task MediaList::SpawnButtons() {
  // Copies the number without raising it, since these buttons belong to the query that started
  // them.
  const int generation = generation_;
  const int n = ButtonCount(StoriesNbr, row_.titlesRecord >= 0 ? &TextTitles : nullptr);
  for (int i = 0; i < n; ++i) {
    // The first button comes at once and the rest follow 0.1 s apart, so ten buttons take about
    // 0.9 s.
    if (i > 0) co_await WaitForSeconds(0.1f);
    // Checked again after each wait, because the container or the template may have gone in the
    // meantime.
    if (generation != generation_ || !fishesParent || !buttonTemplate) co_return;
    GameObject* button = buttonTemplate.Instantiate(fishesParent->transform());
    button->name = std::to_string(i + 1);
    Dress(button, i);
    ++spawned_;
  }
  finished_ = true;
  if (row_.commitsVersion && n > 0) {
    // The field keeps the device's version: thumbnails made in the last tenth
    // of a second still compare against it, so none keeps a stale picture.
    Log::Info("Version Set");
    // Runs by the name exposed in Awake, and an empty list does not commit a version.
    Invoke("SetVersion", 2);
  }
}

}  // namespace lumo::media
