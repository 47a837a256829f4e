#pragma once
// The answer button of a letter object: it takes the tracker's current letter
// when the object starts and writes it on the object; a tap judges the letter
// against "TrueLettres", plays the feedback (clips, a happy or sad star, a
// burst), records the answer in the tracker, plays the sound of the letter
// being taught on a right answer, and removes the object.
//
// Buttons in two patterns: stream buttons (objects that come and go by
// themselves; the answer plays out after a short delay) and batch buttons (one
// tap answers for the whole group and asks for the next one). One core
// (AnswerButton) and a row per game in the catalogue; a member whose game
// reacts to a tap in its own way (the frog's tongue, the hero's punch, the
// fisherman's catch) overrides TapReaction, and the few that judge or start
// differently override their hook. The spawner hands each object the scene's
// tracker, which holds the letter set: the button takes its letter and its
// judging from there.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "games/common/core/Label.h"
#include "games/letters/tracker/Tracker.h"

namespace lumo {
class AudioSource;
class AudioClip;
class Button;
}  // namespace lumo

namespace lumo::letters {

class BatchContainer;
class LetterSpawner;
class RiverManager;

enum class AnswerPattern : unsigned char {
  Stream,     // True / False after a delay; the object goes after the answer or its lifetime
  Immediate,  // feedback at once, as a batch button without the batch steps (spider, robin hood)
  Batch,      // one of a group of two or three
  Landing,    // the rabbit lands on the tile: the tile judges itself
  Dropped,    // the butterfly is dropped on a letter of the batch
};
enum class LooksBy : unsigned char { None, Order, RandomSp };
enum class LetterSound : unsigned char {
  Downloaded,  // "thisLettre" on a right answer
  None,
  OwnClip,     // the clip named by the letter, when the object starts (parrot)
  Word,        // the word of the picture (exact photo)
};

class AnswerButton;

struct AnswerRow {
  const char* name;
  AnswerPattern pattern;
  bool trims = false;                // the button trims its letter
  LooksBy looks = LooksBy::None;
  float trueDelay = 0.5f, falseDelay = 0.5f;
  const char* praise = nullptr;      // clip started on a right answer
  const char* encourage = nullptr;   // clip started on a wrong one
  float destroyRight = 1, destroyWrong = 1;  // stream: after the answer; batch: the batch after the tap
  float lifetime = 0;                // stream: the object goes by itself (0: never)
  LetterSound sound = LetterSound::Downloaded;
  bool locksFirst = false;           // the tap locks the button before judging
  bool rightIsTarget = false;        // right only when the letter is the batch's target
  bool staggered = false;            // interactive after 2.5 s, 1.5 s or at once by its place in the batch
  int encourageUpTo = -1;            // encouragement only while Playerresponse is at most this (-1: always)
  int batchSize = 3;                 // batch: the objects the batch removes
  bool keepsBody = false;            // stream: the body stays after the answer (the caught fish)
  // The member's own class where it overrides a hook (null: the core).
  AnswerButton* (*make)(GameObject& go, const AnswerRow& row) = nullptr;
  // Adds the member to an object.
  AnswerButton* Add(GameObject& go) const;
};

// A row's `make` for a member class T(const AnswerRow&).
template <class T>
AnswerButton* MakeAnswerButtonAs(GameObject& go, const AnswerRow& row) {
  return go.AddComponent<T>(row);
}

// The clip that says a letter shown in any of its shapes: the letter's own
// clip, named by the letter alone ("ـبـ", "بـ" and "ـب" say "ب").
std::string LetterClip(std::string_view shape);

class AnswerButton : public Component {
 public:
  explicit AnswerButton(const AnswerRow& row);

  Ref<Button> thisbtn;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> myClip;
  std::array<Ref<GameObject>, 6> Sp;  // the looks Sp1 .. Sp6, inactive until one is chosen
  std::vector<games::Label> letters;         // letter1, letter2, ...: all show the same letter
  Ref<GameObject> Spider;             // the object's body, hidden once answered
  Ref<GameObject> Effect;             // a burst on answering
  Ref<GameObject> happyStar, MadStar;
  std::string pStin;                  // the object's letter
  int randomSp = 0;
  bool right = false;
  Ref<LetterTracker> arabicCharacter;  // the scene's tracker, handed by the spawner
  int Order = 0;           // the look a stream spawner handed over
  int LetterPosition = 0;  // the place in the batch a batch spawner handed over
  int Playerresponse = 0;  // the tracker's answer count when the object started
  int ImageNbre = 0;       // exact photo: the card's picture number
  // Batch buttons.
  Ref<BatchContainer> Btnincactive;
  Ref<LetterSpawner> spawnManager;
  Ref<GameObject> ParentFlies;  // the object holding the batch ("SpiderParents")
  // Shared by the objects of one batch, handed by the spawner: the batch was
  // answered. A batch takes one answer, from whichever object, including one
  // that comes after the tap.
  std::shared_ptr<bool> batchAnswered;

  void btnclk();
  void True();
  void False();
  void Destroy();
  void GetAudioClip();
  void nonintercatbtn();
  void interactbtn();
  void playsoundlettre();
  // Ordinal equality with an entry of the tracker's "TrueLettres" (or with the batch's target letter).
  bool IsRight() const;
  // The tap was answered (the object may still be playing its answer out).
  bool answered() const { return answered_; }

  const AnswerRow& row() const { return row_; }
  void Awake() override;
  void Start() override;
  std::string typeName() const override { return row_.name; }

 protected:
  LetterTracker* tracker() const { return arabicCharacter.get(); }
  // The letter the object takes when it starts.
  virtual std::string TakeLetter() const;
  // What the game does on a tap, before the answer (the hero punches, the frog jumps).
  virtual void TapReaction(bool isRight) {}
  // A stream button's answer has played out (True or False ran): the superman
  // hero casts light once more at a wrong letter.
  virtual void AnswerPlayed(bool isRight) {}
  // The rabbit landed on a right tile (the river goes on) or a wrong one (it sinks).
  virtual void LandedRight() {}
  virtual void LandedWrong() {}
  // The sound played on a right answer.
  virtual std::string SoundUrl() const;
  void Record(bool isRight);
  // The right or wrong feedback; `withSound` also starts the letter sound.
  void Feedback(bool isRight, bool withSound);

 private:
  void ChooseLook();
  // A batch button whose batch was answered by another of its objects.
  bool BatchTaken() const;
  void StreamTap(bool isRight);
  void BatchTap(bool isRight);
  Task DownloadLetter();
  const AnswerRow& row_;
  bool answered_ = false;
};

// --- the members with hooks of their own (their rows are in the catalogue) -----------------------------------------------------------------

// The car: it drives along its lane at the speed level of the set.
class BtnClick final : public AnswerButton {
 public:
  using AnswerButton::AnswerButton;
  int SpeedGame = 3;
  float SpeedCar = 1;
  float SpeedCarx = 0.01f;
  void Awake() override;
  void Update() override;
};
// The superman game's hero punches a right letter and casts light at a wrong one.
class BtnClickSuperMan final : public AnswerButton {
 public:
  using AnswerButton::AnswerButton;

 protected:
  void TapReaction(bool isRight) override;
  void AnswerPlayed(bool isRight) override;
};
// Every tap makes the witch cast her lightning.
class BtnClickWitch final : public AnswerButton {
 public:
  using AnswerButton::AnswerButton;

 protected:
  void TapReaction(bool isRight) override;
};
// A tapped fish asks the fisherman to catch it.
class BtnClickFish final : public AnswerButton {
 public:
  using AnswerButton::AnswerButton;

 protected:
  void TapReaction(bool isRight) override;  // scenes/Fishing.cpp
};
// A river tile: it answers when the rabbit lands on it, its letter is its row's.
class BtnClickRabbit final : public AnswerButton {
 public:
  using AnswerButton::AnswerButton;
  int Line_ = 1;  // the river row of the tile
  Ref<RiverManager> riverManager;
  // The rabbit lands on the tile or leaves it; a tile out of the river goes (scenes/Rabbit.cpp).
  void OnTriggerEnter2D(Collider2D* other) override;
  void OnTriggerExit2D(Collider2D* other) override;

 protected:
  std::string TakeLetter() const override;
  void LandedRight() override;
  void LandedWrong() override;
};
// The frog shows its tongue to the hovered letter and jumps after a tap.
class BtnClickFrogGame final : public AnswerButton,
                                     public IPointerEnterHandler,
                                     public IPointerExitHandler {
 public:
  using AnswerButton::AnswerButton;
  Ref<Component> playerController;  // the frog: "tang1".."tang3", "backtoIdleAfterHover", "Jump"
  void Awake() override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void TapReaction(bool isRight) override;
};
// The butterfly answers when it is dropped on a letter; a tap while a drop
// plays out ("Activvk" set) does nothing.
class BtnClickButter final : public AnswerButton {
 public:
  using AnswerButton::AnswerButton;
  Ref<Component> dragControll;  // the scene's drag controller: told to "Drop" what it holds

 protected:
  void TapReaction(bool isRight) override;
};
// A photo card: it downloads its picture when it starts (a card whose picture
// does not come shows a plain face with its letter); a right pick speaks the
// round's word (scenes/PictureGames.cpp).
class BtnClickExact final : public AnswerButton {
 public:
  using AnswerButton::AnswerButton;
  Ref<Component> ImageWord;   // the card's picture (a sprite renderer)
  float pictureSize = 2.5f;   // the side of its window, in world units
  Ref<GameObject> plainFace;  // shown instead when the picture does not come
  std::string Texturestring, Urlss;  // scene settings, separated by "،"
  std::vector<std::string> Textureurls, urls;
  Ref<Component> Btns;  // the scene's DisableButtons
  void Awake() override;
  void Start() override;

 protected:
  void TapReaction(bool isRight) override;
  std::string SoundUrl() const override;

 private:
  void GetPicture();
  void ShowPlain();
};

}  // namespace lumo::letters
