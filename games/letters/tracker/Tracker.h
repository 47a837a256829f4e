#pragma once
// The play tracker of a letter game: which letter the next spawned object
// carries, the right and wrong tallies, the clock, the answer log, and the end
// of the game. One scene holds exactly one tracker.
//
// The fifteen trackers are one core (LetterTracker) and a table of rows
// (kTrackerRows: game length, wrap limit, answer slots). Each member class
// keeps its own class-wide `_ArabicCharacter`, the tracker of the running
// scene, which answer buttons, panels and the report read. Members that
// differ override a hook: the target letter of the butterfly and parrot, the
// three rows of the rabbit, the pictures of the two picture games.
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
  const char* name;  // the member class
  int length;        // L: Rightres + Badres that ends the game (0: the member's word list)
  int wrap;          // W: wrap limit of AnswerInd (0: the length of the letter list)
  int slots;         // N: answer slots of the log
  LetterTracker* (*add)(GameObject& go);  // adds the member to an object
};

// Every tracker member.
std::span<const TrackerRow> TrackerRows();
const TrackerRow& TrackerRowNamed(std::string_view name);

class LetterTracker : public Component {
 public:
  explicit LetterTracker(const TrackerRow& row);

  // --- fields, as the scene and the other parts of the game use them ---
  std::string CurrentCharachter;  // the letter the next spawned object takes
  int AnswerInd = 0;              // index into Answers; advanced by the spawner
  Label GlobalTimer, RightAns, BadAns;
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

  // --- operations ---
  void IncreaseAnswerInd() { AnswerInd += 1; }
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

// A member: its row, and its class-wide reference to the running tracker.
template <class Self, class Base = LetterTracker>
class TrackerMember : public Base {
 public:
  static inline Ref<Self> _ArabicCharacter;
  TrackerMember() : Base(TrackerRowNamed(Self::kName)) {}
  void Start() override {
    _ArabicCharacter = static_cast<Self*>(this);
    Base::Start();
  }
};

// --- the target-letter trackers (butterfly, parrot) ---------------------------------

// The letter to look for changes once a batch: the spawner moves indexTrue on.
class TargetLetterTracker : public LetterTracker {
 public:
  using LetterTracker::LetterTracker;
  std::vector<std::string> trueAnswer;  // "TrueLettres" split
  Label CurrentTrueLettre;              // shows the letter to look for
  std::string trueletr;                 // the current target letter
  int indexTrue = 0;
  Ref<LetterSpawner> Spmanager;

 protected:
  void ReadLetters() override;
  void BeforeLetterStep() override { ShowTarget(); }
  void ShowTarget();
  // The parrot shows its first target at start too.
  virtual bool showsTargetAtStart() const { return false; }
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

// --- the members -------------------------------------------------------------------

class ArabicCharacter final : public TrackerMember<ArabicCharacter> {
 public:
  static constexpr const char* kName = "ArabicCharacter";
};
class ArabicCharacterBaloon final : public TrackerMember<ArabicCharacterBaloon> {
 public:
  static constexpr const char* kName = "ArabicCharacterBaloon";
};
class ArabicCharacterBee final : public TrackerMember<ArabicCharacterBee> {
 public:
  static constexpr const char* kName = "ArabicCharacterBee";
};
class ArabicCharacterBird final : public TrackerMember<ArabicCharacterBird> {
 public:
  static constexpr const char* kName = "ArabicCharacterBird";
};
class ArabicCharacterFish final : public TrackerMember<ArabicCharacterFish> {
 public:
  static constexpr const char* kName = "ArabicCharacterFish";
};
class ArabicCharacterFrogGame final : public TrackerMember<ArabicCharacterFrogGame> {
 public:
  static constexpr const char* kName = "ArabicCharacterFrogGame";
};
class ArabicCharacterRobinHook final : public TrackerMember<ArabicCharacterRobinHook> {
 public:
  static constexpr const char* kName = "ArabicCharacterRobinHook";
};
class ArabicCharacterSpider final : public TrackerMember<ArabicCharacterSpider> {
 public:
  static constexpr const char* kName = "ArabicCharacterSpider";
  // The spider's class-wide reference goes by its own name.
  static inline Ref<ArabicCharacterSpider>& _ArabicCharacterSpider = _ArabicCharacter;
};
class ArabicCharacterSuper final : public TrackerMember<ArabicCharacterSuper> {
 public:
  static constexpr const char* kName = "ArabicCharacterSuper";
};
class ArabicCharacterWitch final : public TrackerMember<ArabicCharacterWitch> {
 public:
  static constexpr const char* kName = "ArabicCharacterWitch";
};

class ArabicCharacterButter final : public TrackerMember<ArabicCharacterButter, TargetLetterTracker> {
 public:
  static constexpr const char* kName = "ArabicCharacterButter";
  Ref<GameObject> Dragg;  // the piece the child drags
  std::string tletter;
  void Awake() override;
  // Hides the target letter and the drag for 3.2 s while an answer plays out.
  void hidelettre();
  void showlettre();
};

class ArabicCharacterParrot final : public TrackerMember<ArabicCharacterParrot, TargetLetterTracker> {
 public:
  static constexpr const char* kName = "ArabicCharacterParrot";

 protected:
  bool showsTargetAtStart() const override { return true; }
};

// Three rows of letter tiles; the rabbit's landings and the water record answers.
class ArabicCharacterRabbit final : public TrackerMember<ArabicCharacterRabbit> {
 public:
  static constexpr const char* kName = "ArabicCharacterRabbit";
  Ref<Component> playercontroller;  // the rabbit controller, disabled at the end
  std::string CurrentCharachter2, CurrentCharachter3;
  int AnswerInd2 = 0, AnswerInd3 = 0;
  std::vector<std::string> Answers2, Answers3;

  void IncreaseAnswerInd2() { AnswerInd2 += 1; }
  void IncreaseAnswerInd3() { AnswerInd3 += 1; }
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

class ArabicCharacterExact final : public TrackerMember<ArabicCharacterExact, PictureTracker> {
 public:
  static constexpr const char* kName = "ArabicCharacterExact";
  Ref<GameObject> spawnParent;  // the area holding the cards
  Label letter1;                // the target letter
  std::vector<std::string> trueAnswer;
  void Awake() override;
  void Start() override;  // scenes/PictureGames.cpp
  // The target letter of this round.
  void Gettext();

 protected:
  void OnGameEnd() override;
  void NextRound() override;
};

class ArabicCharacterPaW final : public TrackerMember<ArabicCharacterPaW, PictureTracker> {
 public:
  static constexpr const char* kName = "ArabicCharacterPaW";
  // The game lasts as many answers as the word list has entries.
  int GameLength() const override { return static_cast<int>(urls.size()); }
  void Start() override;  // scenes/PictureGames.cpp

 protected:
  void ReadLetters() override;
  void NextRound() override;
};

}  // namespace lumo::letters
