#pragma once
// The play tracker of a letter game: which letter the next spawned object
// carries, the right and wrong tallies, the clock, the answer log, and the end
// of the game. One scene holds exactly one tracker.
//
// One core (LetterTracker) and a row per game in the catalogue (game length,
// wrap limit, answer slots). The scene hands its tracker to the spawner and
// the result panel; the spawner hands it to each object it makes. The tracker
// alone reads the letter set: the shown letters and the right ones, and the
// letter sound. Members that differ override a hook: the target letter of the
// butterfly and parrot, the three rows of the rabbit, the pictures of the two
// picture games.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "games/common/core/Label.h"

namespace lumo {
class Collider2D;
class AudioSource;
class AudioClip;
class RawImage;
class Texture2D;
}  // namespace lumo

namespace lumo::letters {

class LetterSpawner;
class LetterTracker;

struct TrackerRow {
  const char* name;  // the member's name
  int length;        // L: Rightres + Badres that ends the game (0: the member's word list)
  int wrap;          // W: wrap limit of AnswerInd (0: the length of the letter list)
  int slots;         // N: answer slots of the log
  bool showsTargetAtStart = false;  // target-letter trackers: the first target shows at start too
  // The member's own class where it overrides a hook (null: the core).
  LetterTracker* (*make)(GameObject& go, const TrackerRow& row) = nullptr;
  // Adds the member to an object.
  LetterTracker* Add(GameObject& go) const;
};

// A row's `make` for a member class T(const TrackerRow&).
template <class T>
LetterTracker* MakeTrackerAs(GameObject& go, const TrackerRow& row) {
  return go.AddComponent<T>(row);
}

class LetterTracker : public Component {
 public:
  explicit LetterTracker(const TrackerRow& row);

  // --- fields, as the scene and the other parts of the game use them ---
  std::string CurrentCharachter;  // the letter the next spawned object takes
  int AnswerInd = 0;              // index into Answers; advanced by the spawner
  games::Label GlobalTimer, RightAns, BadAns;
  float StartTime = 0;
  int Rightres = 0, Badres = 0;
  Ref<GameObject> FinalPnl;  // the result panel, inactive during play
  int AllAnswer = 0;
  bool Gameover = false;  // kept for the scene; the game reads gameOver
  float t = 0;
  bool gameOver = false;  // the result panel is open; the clock stands
  std::vector<std::string> Answers;
  int PlayerAnswerInd = 0;
  int PlayerRsp = 0;            // answers recorded so far
  std::string currentResponse;  // the answer to record next
  std::vector<std::string> trueAnswer;  // "TrueLettres" split, read at start
  std::string thisLettre;               // "thisLettre": the sound of the letter taught

  // --- operations ---
  void IncreaseAnswerInd() { AnswerInd += 1; }
  // The spawner made an object of river row `line` (1 for a single list).
  virtual void IncreaseRowInd(int line) {
    if (line == 1) IncreaseAnswerInd();
  }
  // The spawner starts a batch after the first: the target letter moves on.
  virtual void NextTarget() {}
  virtual void IncreasePlayerResponse() { PlayerRsp += 1; }
  void IncreaseRightresp() { Rightres += 1; }
  void IncreaseBadresp() { Badres += 1; }
  // Stores currentResponse in slot PlayerRsp + 1 when that slot exists.
  void PlayerResponse();
  void IncreasePlayerAnswerInd() { PlayerAnswerInd += 1; }

  // Slot k (from 1) of the answer log: the k-th answer, or nothing.
  const std::optional<std::string>& playerAnswer(int k) const;
  int slots() const { return row_.slots; }
  // The log as the report sends it: every slot in order, joined by ",".
  std::string AnswerList() const;
  // Ordinal equality with an entry of "TrueLettres".
  bool IsTrueLetter(const std::string& letter) const;
  // The letter the next object takes and whether it is right (the spawner hands both on).
  virtual std::string NextLetter() const { return CurrentCharachter; }
  // L for this game (the word list's length for picture and word).
  virtual int GameLength() const { return row_.length; }
  const TrackerRow& row() const { return row_; }

  void Start() override;
  void Update() override;
  std::string typeName() const override { return row_.name; }

 protected:
  // Start, step 4: the letter lists (the rabbit reads its three rows).
  virtual void ReadLetters();
  // Every frame before the letter step (the target letter of two games).
  virtual void BeforeLetterStep() {}
  // The letter step for the list(s) of this tracker.
  virtual void LetterStep();
  // The frame the game ends, before the result panel opens.
  virtual void OnGameEnd() {}
  // W for a list of `size` letters: never past its end.
  int WrapLimit(std::size_t size) const;
  // One list's step: the letter at `index`, wrapping at the list's limit.
  void StepList(const std::vector<std::string>& list, int& index, std::string& letter) const;

 private:
  void ShowClock();
  const TrackerRow& row_;
  std::vector<std::optional<std::string>> log_;
};

// --- the target-letter trackers (butterfly, parrot) ---------------------------------

// The letter to look for changes once a batch: the spawner moves indexTrue on.
class TargetLetterTracker : public LetterTracker {
 public:
  using LetterTracker::LetterTracker;
  games::Label CurrentTrueLettre;              // shows the letter to look for
  std::string trueletr;                 // the current target letter
  int indexTrue = 0;
  Ref<LetterSpawner> Spmanager;
  void NextTarget() override { indexTrue += 1; }

 protected:
  void ReadLetters() override;
  void BeforeLetterStep() override { ShowTarget(); }
  void ShowTarget();
};

// --- the picture trackers (exact photo, picture and word) -------------------------

// The picture games' lists and pictures. The picture and sound downloads
// belong with those games' scenes; the hooks below are where they go.
class PictureTracker : public LetterTracker {
 public:
  using LetterTracker::LetterTracker;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> myClip;
  std::string Texturestring;  // picture file names, separated by "،"
  std::vector<std::string> Textureurls;
  std::string Urlss;          // word-sound file names, separated by "،"
  std::vector<std::string> urls;
  Ref<RawImage> ImageWord;
  std::vector<std::shared_ptr<Texture2D>> images;
  std::shared_ptr<Texture2D> NullImage;

  void Awake() override;
  // Moves on to the next picture as well.
  void IncreasePlayerResponse() override;
  // The picture of this round into ImageWord; the word of this round from
  // audioSource (scenes/PictureGames.cpp). A failed download is logged and
  // the game goes on; the picture area then shows NullImage.
  void GetTexturee();
  void PlaySound();

 protected:
  // After an answer was counted: the next picture or letter (the picture games fill this in).
  virtual void NextRound() {}
};

// --- the members with hooks of their own (their rows are in the catalogue) ----------

class ArabicCharacterButter final : public TargetLetterTracker {
 public:
  using TargetLetterTracker::TargetLetterTracker;
  Ref<GameObject> Dragg;  // the piece the child drags
  std::string tletter;
  void Awake() override;
  // Hides the target letter and the drag for 3.2 s while an answer plays out.
  void hidelettre();
  void showlettre();
};

// Three rows of letter tiles; the rabbit's landings and the water record answers.
class ArabicCharacterRabbit final : public LetterTracker {
 public:
  using LetterTracker::LetterTracker;
  Ref<Component> playercontroller;  // the rabbit controller, disabled at the end
  std::string CurrentCharachter2, CurrentCharachter3;
  int AnswerInd2 = 0, AnswerInd3 = 0;
  std::vector<std::string> Answers2, Answers3;

  void IncreaseAnswerInd2() { AnswerInd2 += 1; }
  void IncreaseAnswerInd3() { AnswerInd3 += 1; }
  void IncreaseRowInd(int line) override {
    if (line == 1) IncreaseAnswerInd();
    if (line == 2) IncreaseAnswerInd2();
    if (line == 3) IncreaseAnswerInd3();
  }
  // The rabbit fell in the water: "Sink" is one wrong answer.
  void Sink();
  // A wrong tile: whatever currentResponse holds is one wrong answer.
  void SinkLettre();
  // The letter of river row `line` (1, 2 or 3).
  const std::string& LetterOfRow(int line) const;

 protected:
  void ReadLetters() override;
  void LetterStep() override;
  void OnGameEnd() override;
};

class ArabicCharacterExact final : public PictureTracker {
 public:
  using PictureTracker::PictureTracker;
  Ref<GameObject> spawnParent;  // the area holding the cards
  games::Label letter1;                // the target letter
  void Awake() override;
  void Start() override;  // scenes/PictureGames.cpp
  // The target letter of this round.
  void Gettext();

 protected:
  void OnGameEnd() override;
  void NextRound() override;
};

class ArabicCharacterPaW final : public PictureTracker {
 public:
  using PictureTracker::PictureTracker;
  // The game lasts as many answers as the word list has entries.
  int GameLength() const override { return static_cast<int>(urls.size()); }
  void Start() override;  // scenes/PictureGames.cpp

 protected:
  void ReadLetters() override;
  void NextRound() override;
};

}  // namespace lumo::letters
