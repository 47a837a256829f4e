/*
 * Shows a button's thumbnail from a JPEG on the device when it is current, and otherwise fetches
 * it and stores it for the next time. Becoming active fixes the cache folder and schedules
 * getdataa, which builds the address from the button's name, asks cache::Decide what to do, and
 * then either shows the file or starts the Download coroutine. The version numbers come from the
 * list component, so that list must be filled before the delay runs out. The story and video
 * classes supply the folder, the source of the versions and the done mark.
 */
#include "games/pictures/gallery/ThumbnailCache.h"

#include <algorithm>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/core/Log.h"
#include "engine/media/Downloads.h"
#include "engine/media/PictureFile.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Graphic.h"
#include "games/pictures/common/PictureCommon.h"

namespace lumo::pictures {

namespace cache {

Decision Decide(const std::string& file, int versionS, int currentVersion) {
  // The versions count only once a file exists. They are compared for equality, so a lower
  // announced version also replaces the file.
  if (!PictureFile::Exists(file)) return Decision::Download;
  return versionS == currentVersion ? Decision::ReadFile : Decision::ReplaceFile;
}

const char* ToString(Decision d) {
  switch (d) {
    case Decision::Download: return "download";
    case Decision::ReadFile: return "read the file";
    case Decision::ReplaceFile: return "replace the file";
  }
  return "download";
}

std::string FileOf(const std::string& folder, const std::string& name) {
  return PictureFile::PathInData(folder + "/" + name + ".jpg");
}

bool Write(const Texture2D& texture, const std::string& file, std::string* error) {
  return PictureFile::SaveJPG(texture, file, 75, error);
}

std::shared_ptr<Texture2D> Read(const std::string& file, std::string* error) { return PictureFile::Load(file, error); }

float RetryPause(int failedTries) {
  // The pause doubles from the second failure on: 1, 2, 4, 8 and 16 s for tries 1 to 5. Try 6
  // reaches 32 and is cut to 30, where the loop also stops doubling.
  float pause = 1;
  for (int i = 1; i < failedTries && pause < 30; ++i) pause *= 2;
  return std::min(pause, 30.0f);
}

}  // namespace cache

const CachedThumbnailRow kStoryThumbnail{"GetStoriThumbnail", 0.1f, true, "file Deleted"};
const CachedThumbnailRow kVideoThumbnail{"GetVIdeoThumbnail", 0.5f, false, nullptr};

CachedThumbnail::CachedThumbnail(const CachedThumbnailRow& row) : row_(row) {
  // Invoke in OnEnable finds the method by this string, so the two must match.
  Expose("getdataa", [this] { getdataa(); });
}

// Without a list both versions are 0 and therefore equal, so an existing file is read.
int CachedThumbnail::AnnouncedVersion() const { return _getStories ? _getStories->versionS : 0; }
int CachedThumbnail::DeviceVersion() const { return _getStories ? _getStories->currentVersion : 0; }

void CachedThumbnail::OnEnable() {
  folder_ = CacheFolder();
  PictureFile::CreateFolder(PictureFile::PathInData(folder_));
  Invoke("getdataa", row_.delay);
}

void CachedThumbnail::getdataa() {
  nameof = gameObject()->name;
  auto n = content::ParseWholeNumber(nameof);
  if (!n) {
    Log::Warning(std::string(row_.name) + ": the button name \"" + nameof + "\" is not a number");
    return;
  }
  Isdar = content::D3(*n);
  // The address uses the name as written, not the three-digit form. It must be set before
  // ShowDoneMark, which looks the mark up by it.
  url = (_getStories ? _getStories->Stroylink : std::string()) + nameof + ".jpg";
  ShowDoneMark();
  const std::string file = cache::FileOf(folder_, nameof);
  decision_ = cache::Decide(file, AnnouncedVersion(), DeviceVersion());
  switch (decision_) {
    case cache::Decision::ReadFile: {
      std::string why;
      if (auto texture = cache::Read(file, &why)) {
        Show(texture);
        return;
      }
      // A file that does not read back whole is as good as none.
      Log::Warning(std::string(row_.name) + ": the cached thumbnail cannot be read (" + why + "); fetching it again");
      // With the file gone, a fetch that fails leads to a plain download at the next opening.
      PictureFile::Delete(file);
      break;
    }
    case cache::Decision::ReplaceFile:
      PictureFile::Delete(file);
      if (row_.deleteLog) Log::Info(row_.deleteLog);
      break;
    case cache::Decision::Download: break;
  }
  StartCoroutine(Download(file));
}

// The file path is taken by value because the coroutine outlives the call in getdataa that started
// it.
Task CachedThumbnail::Download(std::string file) {
  while (true) {
    auto req = WebRequestTexture::GetTexture(url);
    req->Send();
    co_await WaitDone(req);
    ++downloads_;
    // Only a connection error is retried. An answer without a usable picture ends the routine
    // below and leaves no file.
    if (req->result() == WebResult::ConnectionError) {
      // Offline: try again, each time a little later, until the scene is left.
      Log::Error(req->error());
      const float pause = cache::RetryPause(++failedTries_);
      co_await WaitForSecondsRealtime(pause);
      continue;
    }
    auto texture = DownloadHandlerTexture::GetContent(*req);
    if (!texture) {
      Log::Error(std::string(row_.name) + ": cannot show the thumbnail " + url + ": " + req->error());
      co_return;
    }
    Log::Info("good image");
    Show(texture);
    rawImageTexture = texture;
    std::string why;
    // The picture is already on the button here, so a failed write costs only another download
    // next time.
    if (!cache::Write(*texture, file, &why)) {
      Log::Error(std::string(row_.name) + ": the thumbnail was not cached: " + why);
      co_return;
    }
    Log::Info("File Written On Disk!");
    Log::Info(file);
    co_return;
  }
}

void CachedThumbnail::Show(const std::shared_ptr<Texture2D>& texture) {
  if (!ImageWord) return;
  ImageWord->texture = texture;
  ImageWord->color = Color::white();
}

GetStoriThumbnail::GetStoriThumbnail() : CachedThumbnail(kStoryThumbnail) {
  Expose("SaveurlName", [this] { SaveurlName(); });
  Expose("getStoriesData", [this] { getStoriesData(); });
}

void GetStoriThumbnail::ShowDoneMark() {
  const bool done = IsDone(url);
  if (DoneImage) DoneImage->SetActive(done);
  if (NotDoneImage) NotDoneImage->SetActive(!done);
}

void GetStoriThumbnail::SaveurlName() { PlayerPrefs::SetString(keys::UrlStoryName, url); }

void GetStoriThumbnail::getStoriesData() {
  // The number is stored before the loader is called, so it is in place when GetDataStory runs.
  PlayerPrefs::SetString(keys::Storisdar, Isdar);
  if (!_jsondata || !_jsondata->CallOperation("GetDataStory"))
    Log::Warning("GetStoriThumbnail: no story loader on the button " + nameof);
}

GetVIdeoThumbnail::GetVIdeoThumbnail() : CachedThumbnail(kVideoThumbnail) {}

void GetVIdeoThumbnail::OnEnable() {
  // The copies are taken before the base call, which reads the folder at once. Unlike the story's,
  // these versions are fixed at enabling, not at getdataa time.
  if (_getStories) {
    Folder = _getStories->Folder;
    versionS = _getStories->versionS;
    currentVersion = _getStories->currentVersion;
  }
  CachedThumbnail::OnEnable();
}

}  // namespace lumo::pictures
