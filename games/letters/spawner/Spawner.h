#pragma once
// The spawners put the letters on the screen: they make copies of the game's
// letter object from a template, place them, and move the tracker's letter
// index on so that each new object takes the next letter of "AllLettres".
//
// Batch spawners show a small group at once (three, or two in the butterfly
// game) and wait until the tapped button asks for the next group; stream
// spawners make one object every few seconds for as long as the scene runs.
// One core (LetterSpawner) and a row per game in the catalogue. The spawner
// hands each object it makes the scene's tracker.
//
// Two small components belong to the batch games: the batch container
// (getbtnfromchildren family), which locks every button of a batch once one
// was tapped, and DestroyFlies, which removes a batch.
#include <memory>
#include <span>
#include <vector>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace lumo {
class Button;
}

namespace lumo::letters {

class LetterTracker;
class AnswerButton;

enum class SpawnKind : unsigned char {
  Batch,   // K objects, then wait for the tapped button
  Stream,  // one object every spawnRate seconds
  Lanes,   // the car game: one car every 2 s, the three lanes in turn
  Rows,    // the rabbit river: three rows at once, each on its own clock
};

enum class FocusPause : unsigned char {
  None,          // no focus handler
  TimeOnly,      // losing focus stops the game's time
  TimeAndMusic,  // ... and silences the game music; it comes back at `focusMusic`
};

class LetterSpawner;

// The batch container of a batch game (the getbtnfromchildren family), on the
// node its objects are made under: its name, and how it locks a batch.
struct BatchRow {
  const char* name = nullptr;       // null: the game has none
  bool locksThroughButtons = false;  // through the answer buttons (butterfly, parrot, picture and word)
};

struct SpawnerRow {
  const char* name;
  SpawnKind kind;
  int batch = 0;                // K
  float rate = 4;               // stream: default spawnRate; lanes: the wait between cars
  const char* indexStep = nullptr;  // batch: the named index step
  float indexDelay = 0;         // batch: after each object
  float gap = 0;                // batch: between two objects
  float nextBatch = 3;          // batch: SpwnflyAfterDelay
  int looks = 0;                // stream: looks handed out in turn (0: none)
  bool offsetOnY = false;       // the random placement offset goes on y (witch)
  bool keepsScreenOn = false;
  bool handsPosition = false;   // the object's LetterPosition in its batch
  bool targetAdvance = false;   // every batch after the first moves the target letter on
  bool pictureNumbers = false;  // each card its running picture number
  bool refillsWhenDone = false; // the next batch comes by itself once every object of one was answered or left
  FocusPause focus = FocusPause::None;
  float focusMusic = 0.5f;
  float startMusic = -1;        // the game music's volume at start (-1: untouched)
  BatchRow container{};         // batch games: the container of its objects' node
  // Adds the member to an object.
  LetterSpawner* Add(GameObject& go) const;
};

class LetterSpawner : public Component {
 public:
  explicit LetterSpawner(const SpawnerRow& row);

  Ref<LetterSpawner> spawnManager;  // itself (batch spawners)
  Ref<GameObject> fishesParent;     // where letter objects are made (its position is the spawn point)
  float seaYRange = 0;              // half-width of the random placement offset
  int spawnRate = 4;                // seconds between two objects of a stream
  int fishSpeed = 2;                // kept for the scene; the spawner does not read it
  Template fish;                    // the letter object
  Ref<LetterTracker> arabicCharacter;
  int order = 0;                    // the look handed to the next object
  bool Startgame = false;           // butterfly, parrot: the first batch is complete
  bool readytospawn = true;         // butterfly, parrot: the result panel clears it
  int ImageNubr = 0;                // exact photo: the next card's picture number
  // The car game's lanes.
  Ref<GameObject> line1, line2, line3;
  // The rabbit river: a spawn point and a tile per row, the shared distance.
  Ref<GameObject> fishesParent2, fishesParent3;
  Template fish2, fish3;
  int Distance = 5;
  int CountRiver1 = 1;

  void SpawnOneFish();
  void SpawnOneFish2();
  void SpawnOneFish3();
  void Spawn3flies();
  // The tapped button asks for the next batch.
  void SpwnflyAfterDelay();
  // The named index step of a batch.
  void IndexStep();

  // Objects made so far (for the scene and tests).
  int made() const { return made_; }
  const SpawnerRow& row() const { return row_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  std::string typeName() const override { return row_.name; }

 private:
  bool BatchDone() const;
  Task BatchRoutine();
  Task LanesRoutine();
  GameObject* Place(const Template& t, GameObject* parent, bool offset);
  void SpawnRow(int line);
  void Hand(GameObject* object, int positionInBatch);
  const SpawnerRow& row_;
  int made_ = 0;
  bool batchRunning_ = false;
  std::vector<Ref<GameObject>> batch_;  // the objects of the last batch
  std::shared_ptr<bool> batchAnswered_;  // ... and whether one of them was answered
};

// --- batch container -----------------------------------------------------------------

// Locks every button under it once one of the batch was tapped: the buttons
// themselves, or (`locksThroughButtons`) through their answer buttons. A member
// of the family is this with its row (BatchRow).
class BatchContainer : public Component {
 public:
  explicit BatchContainer(const BatchRow& row) : row_(row) {}
  std::vector<Ref<Button>> Btns;  // the buttons found when last asked
  void buttoninteractible();
  std::string typeName() const override { return row_.name; }

 private:
  const BatchRow& row_;
};

// Removes a batch: the first three children of its object.
class DestroyFlies final : public Component {
 public:
  void destroyFly();
  std::string typeName() const override { return "DestroyFlies"; }
};

}  // namespace lumo::letters
