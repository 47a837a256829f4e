#pragma once
// The four picture galleries: builders that fill a scrolling grid of thumbnail
// buttons from the content server, and the click component each button
// carries (it holds that picture's data, stores it for the game scene, opens
// the game and shows the done mark).
//
// The four builders share one fill routine and differ by a row of
// GalleryRow; the four click components share the done-mark refresh and
// differ in what a click stores and opens.
#include <string>
#include <vector>

#include "content/Records.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace lumo {
class Image;
class Texture2D;
}

namespace lumo::pictures {

// --- click components ----------------------------------------------------------

class ThumbnailClick : public Component {
 public:
  ThumbnailClick();
  Ref<GameObject> DoneImage;     // finished
  Ref<GameObject> NotDoneImage;  // not finished yet

  // One second after the button becomes active the mark follows the store.
  void OnEnable() override;
  void check();
  // Bound to the button's click.
  virtual void GetDataThumbanail() = 0;
  // The picture's own address under which its done mark is kept.
  virtual std::string DoneKey() const = 0;
};

class GetDataCardThumbnails final : public ThumbnailClick {
 public:
  std::string CardThmbnails;  // thumbnail address, also the done key
  std::string _data0, _data1, _data2, _data3, _data4;
  void GetDataThumbanail() override;
  std::string DoneKey() const override { return CardThmbnails; }
  std::string typeName() const override { return "GetDataCardThumbnails"; }
};

class GetDataPuzzleThumbnails final : public ThumbnailClick {
 public:
  std::string PhotoUrl;  // full picture address, also the done key
  std::string PuzzleWord, PuzzleSound, PuzzleThmbnails;
  void GetDataThumbanail() override;
  std::string DoneKey() const override { return PhotoUrl; }
  std::string typeName() const override { return "GetDataPuzzleThumbnails"; }
  // "PuzzleGame" for 0, "PuzzleGameSquare" for 1, "" for anything else.
  static std::string SceneFor(int androidVersion);
};

class GetDataDiffernceThumbnails final : public ThumbnailClick {
 public:
  int CurrentNumber = 0;
  std::string differenceImageUrl;  // base address
  std::string urlSave;             // thumbnail address, also the done key
  std::string url1, url2;          // the two pictures, filled on click
  void GetDataThumbanail() override;
  std::string DoneKey() const override { return urlSave; }
  std::string typeName() const override { return "GetDataDiffernceThumbnails"; }

 private:
  Task Coordinates();
  bool asking_ = false;  // one coordinate query at a time
};

class GetDataDrawingThumbnails final : public ThumbnailClick {
 public:
  std::string url1;  // full picture address, also the done key
  std::string thumbnailsurl;
  void GetDataThumbanail() override;
  std::string DoneKey() const override { return url1; }
  std::string typeName() const override { return "GetDataDrawingThumbnails"; }
};

// --- gallery builders -----------------------------------------------------------

// What distinguishes the four galleries (a row of their game in the
// catalogue, games/pictures/Catalogue.h, beside where the game's sets are: the
// catalogue query, sent without the player parameter, and the item query).
struct GalleryRow {
  const char* name;
  bool hasBase = false;              // record 1 of the catalogue is the pictures' base address
  const char* baseKey = nullptr;     // where that base is stored (nullptr: not stored)
  bool itemQueries = false;          // each picture's set is asked for (at the sets' prefix)
  float itemSpacing = 0;             // seconds between item requests
  bool spawnBeforeDownload = false;  // the button appears before its thumbnail (cards)
  bool logsThumbnail = false;        // each thumbnail address is logged before it is fetched
  int thumbnailDepth = 2;            // levels from the button down to its picture
};

struct PictureGame;
struct PictureSets;

class GalleryBuilder : public Component {
 public:
  explicit GalleryBuilder(const PictureGame& game);

  Template buttonTemplate;
  Ref<GameObject> buttonParent;  // the grid
  std::string jsonURL;          // item query without the number (cards, jigsaw)
  content::DataList myDataList; // the last item answer
  std::string numbers;          // record 0 of the count answer (cards, jigsaw)
  std::string PuzzleImageUrl1;  // record 1 of the count answer (cards, jigsaw)

  // Starts the fill routine (when the scene starts).
  void Start() override;
  void BeginFill();
  std::string typeName() const override { return row_.name; }
  const GalleryRow& row() const { return row_; }

  // The routine's progress, for the scene's busy cover and for tests.
  bool finished() const { return finished_; }  // the count routine ended
  bool failed() const { return failed_; }      // ... without a usable count
  int expected() const { return expected_; }
  int spawned() const { return spawned_; }
  int pending() const { return pending_; }     // item and thumbnail routines still running
  // Every routine the count asked for has been started and has ended.
  bool settled() const { return finished_ && launched_ == expected_ && pending_ == 0; }

  // The thumbnail address of picture n.
  virtual std::string ThumbnailUrl(int n) const = 0;

 protected:
  // The base address of the pictures (difference, drawing).
  virtual void KeepBase(const std::string& base) {}
  // Fills the click component of a spawned button.
  virtual void FillButton(GameObject* button, int n, const std::vector<std::string>& records) = 0;
  // The thumbnail has arrived on a button (cards: only then does it get its done key).
  virtual void ThumbnailArrived(GameObject* button, int n, const std::string& thumbnailUrl) {}
  // Jigsaw: stores the picture's keys as each item answers.
  virtual void ItemAnswered(const std::vector<std::string>& records) {}
  // What a failed thumbnail names in its log line.
  virtual std::string FailedAddress(int n, const std::vector<std::string>& records) const { return ThumbnailUrl(n); }

  GameObject* Spawn(int n);
  static void ShowThumbnail(GameObject* button, const std::shared_ptr<Texture2D>& texture, int depth);

 private:
  Task Fill();
  Task Item(int n);
  Task Thumbnail(int n, std::vector<std::string> records);
  const GalleryRow& row_;
  const PictureSets& sets_;
  bool finished_ = false, failed_ = false;
  int expected_ = 0, spawned_ = 0, pending_ = 0, launched_ = 0;
};

class GetCardThumbnails final : public GalleryBuilder {
 public:
  GetCardThumbnails();
  std::string ThumbnailUrl(int n) const override;
  void GetImageNumber();

 protected:
  void FillButton(GameObject* button, int n, const std::vector<std::string>& records) override;
  void ThumbnailArrived(GameObject* button, int n, const std::string& thumbnailUrl) override;
};

class GetPuzzleThumbnails final : public GalleryBuilder {
 public:
  GetPuzzleThumbnails();
  std::string ThumbnailUrl(int n) const override;
  void GetImageNumber();

 protected:
  void FillButton(GameObject* button, int n, const std::vector<std::string>& records) override;
  void ItemAnswered(const std::vector<std::string>& records) override;
  std::string FailedAddress(int n, const std::vector<std::string>& records) const override { return records.at(0); }
};

class GetDiffernceThumbnails final : public GalleryBuilder {
 public:
  GetDiffernceThumbnails();
  std::string differenceImageUrl1;
  std::string ThumbnailUrl(int n) const override;
  void GetImageData();

 protected:
  void KeepBase(const std::string& base) override { differenceImageUrl1 = base; }
  void FillButton(GameObject* button, int n, const std::vector<std::string>& records) override;
};

class GetDrawingThumbnails final : public GalleryBuilder {
 public:
  GetDrawingThumbnails();
  std::string DrawingImageUrl1;
  std::string ThumbnailUrl(int n) const override;
  std::string PictureUrl(int n) const;
  void GetImageData();

 protected:
  void KeepBase(const std::string& base) override { DrawingImageUrl1 = base; }
  void FillButton(GameObject* button, int n, const std::vector<std::string>& records) override;
};

// Where the thumbnail picture sits on a spawned button: the first child's
// first child, one level deeper on the card template.
Image* ThumbnailImageOf(GameObject* button, int depth);

}  // namespace lumo::pictures
