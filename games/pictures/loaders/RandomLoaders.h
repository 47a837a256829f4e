#pragma once
// The random picture loaders: a "surprise me" button of a gallery asks the
// content server how many sets there are, draws one uniformly from 1 to that
// count, fetches it, stores it for the game scene and goes on (a start panel
// for the cards, the game scene for the jigsaw and the differences).
//
// One routine, a row per game in the catalogue (games/pictures/Catalogue.h,
// beside where the game's sets are); each member stores its own keys.
#include <string>

#include "content/Records.h"
#include "engine/core/Object.h"

namespace lumo::pictures {

// The count query is the sets' catalogue, sent with the player parameter.
struct RandomLoaderRow {
  const char* name = nullptr;
  bool logged = false;              // failures are logged (else silent)
  const char* countFail = nullptr;  // logged when the count is not a whole number
  const char* itemFail = nullptr;   // logged prefix of a failed set query (logged rows)
  const char* itemEmpty = nullptr;  // logged for a set answer without records (logged rows)
};

struct PictureGame;
struct PictureSets;

class RandomPictureLoader : public Component {
 public:
  explicit RandomPictureLoader(const PictureGame& game);
  std::string jsonURL;           // the set query without its number
  content::DataList myDataList;  // the last answer
  int isdar = 0;                 // the drawn number
  std::string CurrentLettre;     // ... in three digits

  // The draw: a whole number from 1 to `count`, each equally likely; 0 when
  // there is nothing to draw.
  static int Draw(int count);
  bool busy() const { return busy_; }
  std::string typeName() const override { return row_.name; }

 protected:
  void Begin();
  // The catalogue answered and `n` was drawn; false stops the routine.
  virtual bool Drawn(const content::DataList& catalogue, int n) { return true; }
  virtual void Store(const content::DataList& set) = 0;
  virtual void GoOn() = 0;
  const RandomLoaderRow& row_;
  const PictureGame& game_;

 private:
  Task Run();
  bool busy_ = false;
};

class GetDataJsonCardGame final : public RandomPictureLoader {
 public:
  GetDataJsonCardGame();
  std::string _data0, _data1, _data2, _data3, _data4, _data5;
  Ref<GameObject> StartCardGamePanel;
  void Awake() override;
  void GetDataTrainGame();  // bound to a control: a random card set
  void LoadCardGame();      // the start panel's play control
  void LoadPuzzleGame();
  std::string typeName() const override { return "GetDataJsonCardGame"; }

 protected:
  void Store(const content::DataList& set) override;
  void GoOn() override;
};

class GetDataJsonPuzzle final : public RandomPictureLoader {
 public:
  GetDataJsonPuzzle();
  std::string _data0, _data1, _data2, _data3, _data4, _data5;
  Ref<GameObject> StartTrainGamePanel;
  int Versionlength = 0;
  void Start() override;
  void GetDataTrainGame();  // bound to a control: a random jigsaw picture
  void LoadPuzzleGame();
  std::string typeName() const override { return "GetDataJsonPuzzle"; }

 protected:
  void Store(const content::DataList& set) override;
  void GoOn() override;
};

class Getjsondatadiference final : public RandomPictureLoader {
 public:
  Getjsondatadiference();
  void GetGameData();  // bound to a control: a random difference picture
  std::string typeName() const override { return "Getjsondatadiference"; }

 protected:
  bool Drawn(const content::DataList& catalogue, int n) override;
  void Store(const content::DataList& set) override;
  void GoOn() override;
};

}  // namespace lumo::pictures
