#pragma once
// The lists of the stories, the videos and the articles: one catalogue query,
// then one button per item made 0.1 s apart inside the list's container,
// named 1 .. N (the thumbnails and item loaders derive their numbers from the
// name). The three lists are one core (MediaList) and a row each (ListRow):
// where the count, the base address, the version and the titles stand in the
// answer, where the device's version is kept, and whether the list commits
// the announced version after its last button.
#include <optional>
#include <string>
#include <vector>

#include "content/Records.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "games/pictures/gallery/ThumbnailCache.h"

namespace lumo::media {

struct ListRow {
  const char* name;
  int countRecord;
  int linkRecord;     // the base address of the thumbnails or pages
  int versionRecord;  // -1: the answer announces no version
  int titlesRecord;   // -1: no titles; else the N titles, separated by U+060C
  bool versionByFolder;  // the device's version under "currentVersion" + Folder, else "currentVersionStory"
  bool commitsVersion;   // writes the announced version 2 s after the last button
  bool logsFolder;       // logs the persistent data folder + "/" + Folder + "/"
};

extern const ListRow kStoryList, kVideoList, kArticleList;

class MediaList : public pictures::ThumbnailList {
 public:
  explicit MediaList(const ListRow& row);

  content::DataList myDataList;
  std::string jsonURL;  // the catalogue query without the player parameter
  int StoriesNbr = 0;
  Ref<GameObject> fishesParent;
  Template buttonTemplate;
  std::vector<std::string> TextTitles;

  // Repeats the list query.
  void GetDataSuperManGame();
  void Awake() override;
  void Start() override;
  std::string typeName() const override { return row_.name; }
  const ListRow& row() const { return row_; }

  // The buttons that the answer asks for (titles cut it short).
  static int ButtonCount(int count, const std::vector<std::string>* titles);

  // Progress, for the scene's busy ring and for tests.
  bool finished() const { return finished_; }
  bool failed() const { return failed_; }
  int spawned() const { return spawned_; }

 protected:
  // Fills the item's button once it is made (i from 0).
  virtual void Dress(GameObject* button, int i) {}

 private:
  Task Query();
  Task SpawnButtons();
  std::string VersionKey() const;
  const ListRow& row_;
  bool finished_ = false, failed_ = false;
  int spawned_ = 0;
  int generation_ = 0;
};

}  // namespace lumo::media
