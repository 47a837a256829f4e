#pragma once
// The random picture loaders: a "surprise me" button of a gallery asks the
// content server how many sets there are, draws one uniformly from 1 to that
// count, fetches it, stores it for the game scene and goes on (a start panel
// for the cards, the game scene for the jigsaw and the differences).
//
// One routine, three rows; each member stores its own keys.
#include <string>

#include "content/Records.h"
#include "engine/core/Object.h"

namespace lumo::pictures {

struct RandomLoaderRow {
  const char* name;
  const char* catalogue;   // count query, sent with the player parameter
  int countRecord;         // where the count stands
  const char* itemPrefix;  // the set query without its number
  int itemRecords;         // records a set answer must have
  bool logged;             // failures are logged (else silent)
  const char* countFail;   // logged when the count is not a whole number
  const char* itemFail;    // logged prefix of a failed set query (logged rows)
  const char* itemEmpty;   // logged for a set answer without records (logged rows)
};

extern const RandomLoaderRow kCardLoader, kPuzzleLoader, kDifferenceLoader;

class RandomPictureLoader : public Component {
 public:
  explicit RandomPictureLoader(const RandomLoaderRow& row);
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
