#pragma once
// Story and video thumbnails, kept in a versioned cache on the device.
//
// Each list keeps one folder under the persistent data folder with one JPEG
// per button, named by the button's number. A list opened again with the
// same content version shows its thumbnails from the folder without touching
// the network; when the server announces another version, each file is
// deleted and fetched again. Files are written whole or not at all (a
// temporary file renamed over the old one), and a file that does not read
// back as a whole picture is treated as missing.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace lumo {
class RawImage;
class Texture2D;
}

namespace lumo::pictures {

// What a story or video list hands its thumbnails: the thumbnails' base
// address, the version the server announces and the version on the device,
// and (videos) the list's folder name.
class ThumbnailList : public Component {
 public:
  std::string Stroylink;
  int versionS = 0;
  int currentVersion = 0;
  std::string Folder;
  std::string typeName() const override { return "ThumbnailList"; }
};

namespace cache {

enum class Decision { Download, ReadFile, ReplaceFile };
// The rule: no file, download; a file and equal versions, read it; a file and
// another version, delete it and download.
Decision Decide(const std::string& file, int versionS, int currentVersion);
const char* ToString(Decision d);
// persistent-data-folder + "/" + folder + "/" + name + ".jpg"
std::string FileOf(const std::string& folder, const std::string& name);
// JPEG (quality 75), written through a temporary file and a rename.
bool Write(const Texture2D& texture, const std::string& file, std::string* error = nullptr);
// The picture in the file, or null (and the reason) when it is missing, cut short or not a picture.
std::shared_ptr<Texture2D> Read(const std::string& file, std::string* error = nullptr);

// Pause before the next try while offline: 1 s, doubling, never above 30 s.
float RetryPause(int failedTries);

}  // namespace cache

// What distinguishes the story and the video thumbnail.
struct CachedThumbnailRow {
  const char* name;
  float delay;       // seconds from becoming active to getdataa
  bool doneMark;     // stories show the done mark of their thumbnail
  const char* deleteLog;  // logged when a stale file is deleted (nullptr: nothing)
};
extern const CachedThumbnailRow kStoryThumbnail, kVideoThumbnail;

class CachedThumbnail : public Component {
 public:
  explicit CachedThumbnail(const CachedThumbnailRow& row);

  Ref<RawImage> ImageWord;          // shows the thumbnail
  Ref<ThumbnailList> _getStories;   // the list (stories or videos)
  Ref<Component> _jsondata;         // the item loader of this button
  std::string Isdar;                // the button number in three digits
  std::string url;                  // thumbnail address, also the done key
  std::string nameof;               // the button's name
  std::shared_ptr<Texture2D> rawImageTexture;

  void OnEnable() override;
  void getdataa();
  std::string typeName() const override { return row_.name; }

  // For tests and the scene: what happened last.
  cache::Decision lastDecision() const { return decision_; }
  int downloads() const { return downloads_; }
  int failedTries() const { return failedTries_; }

 protected:
  virtual std::string CacheFolder() const = 0;
  virtual void ShowDoneMark() {}
  // The list's announced version and the device's version, at getdataa time.
  virtual int AnnouncedVersion() const;
  virtual int DeviceVersion() const;
  std::string folder_;

 private:
  Task Download(std::string file);
  void Show(const std::shared_ptr<Texture2D>& texture);
  const CachedThumbnailRow& row_;
  cache::Decision decision_ = cache::Decision::Download;
  int downloads_ = 0;
  int failedTries_ = 0;
};

class GetStoriThumbnail final : public CachedThumbnail {
 public:
  GetStoriThumbnail();
  std::string FolderName;  // the story loader's cache folder (its Foldrname)
  Ref<GameObject> NotDoneImage, DoneImage;

  // Bound to the button: the story result panel marks this address done.
  void SaveurlName();
  // Bound to the button: the story number, then the story loader's fetch.
  void getStoriesData();
  std::string typeName() const override { return "GetStoriThumbnail"; }

 protected:
  std::string CacheFolder() const override { return FolderName; }
  void ShowDoneMark() override;
};

class GetVIdeoThumbnail final : public CachedThumbnail {
 public:
  GetVIdeoThumbnail();
  std::string Folder;  // copied from the list
  int versionS = 0, currentVersion = 0;
  void OnEnable() override;
  std::string typeName() const override { return "GetVIdeoThumbnail"; }

 protected:
  std::string CacheFolder() const override { return Folder; }
  int AnnouncedVersion() const override { return versionS; }
  int DeviceVersion() const override { return currentVersion; }
};

}  // namespace lumo::pictures
