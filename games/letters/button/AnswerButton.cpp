/*
 * Carries a letter object from its start to its removal, with the AnswerRow choosing the variant.
 * Start takes a letter from the tracker; btnclk accepts one answer, judges it and passes it to
 * StreamTap, which delays True or False through Invoke, or to BatchTap, which gives its feedback
 * at once. Answers are recorded in the scene's tracker, so the tracker has to be set before Start
 * runs. Objects of one batch share the batchAnswered flag, and the first answer closes the batch
 * for the others.
 */
#include "games/letters/button/AnswerButton.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "games/common/core/Voice.h"
#include "games/letters/spawner/Spawner.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

using games::DownloadAndPlay;
using games::Label;

namespace {

using enum AnswerPattern;
using enum LooksBy;

void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

AnswerButton* AnswerRow::Add(GameObject& go) const {
  return make ? make(go, *this) : go.AddComponent<AnswerButton>(*this);
}

std::string LetterClip(std::string_view shape) {
  // The joining stroke (tatweel, U+0640) only shows where the letter joins.
  constexpr std::string_view kTatweel = "\xD9\x80";
  std::string out(shape);
  // Erasing moves the following bytes to `at`, so searching again from there also finds strokes
  // that stand side by side.
  for (std::size_t at = out.find(kTatweel); at != std::string::npos; at = out.find(kTatweel, at)) out.erase(at, kTatweel.size());
  return content::Trim(out);
}

// Keeps a reference and not a copy, so the row must outlive the button.
AnswerButton::AnswerButton(const AnswerRow& row) : row_(row) {}

void AnswerButton::Awake() {
  // Invoke and AddOperation refer to these methods by string; a name changed here must change at
  // those calls too.
  Expose("btnclk", [this] { btnclk(); });
  Expose("True", [this] { True(); });
  Expose("False", [this] { False(); });
  Expose("Destroy", [this] { Destroy(); });
  Expose("interactbtn", [this] { interactbtn(); });
  // The tap is bound to the object's button; the rabbit's tile and the
  // butterfly's letter answer when something lands or is dropped on them.
  if (!thisbtn) thisbtn = GetComponent<Button>();
  if (thisbtn && row_.pattern != Landing && row_.pattern != Dropped) thisbtn->onClick.AddOperation(this, "btnclk");
}

std::string AnswerButton::TakeLetter() const {
  LetterTracker* t = tracker();
  return t ? t->NextLetter() : std::string();
}

std::string AnswerButton::SoundUrl() const {
  LetterTracker* t = tracker();
  return t ? t->thisLettre : std::string();
}

void AnswerButton::Start() {
  if (!thisbtn) thisbtn = GetComponent<Button>();
  LetterTracker* t = tracker();
  if (!t) Log::Warning(std::string(row_.name) + ": the scene has no tracker of its game.");
  Playerresponse = t ? t->PlayerRsp : 0;
  // TakeLetter is a hook: whatever an override reads, such as the rabbit tile's Line_, must be set
  // before Start.
  pStin = TakeLetter();
  if (row_.trims) pStin = content::Trim(pStin);
  for (const Label& l : letters) l.SetText(pStin);
  ChooseLook();
  // An object that was tapped plays its answer out before it goes: a tap
  // just before the end of its lifetime still counts.
  if (row_.lifetime > 0) Invoke("Expire", row_.lifetime, [this] {
    if (!answered_) lumo::Destroy(gameObject());
  });
  if (row_.sound == LetterSound::OwnClip) playsoundlettre();
  if (row_.staggered) {
    nonintercatbtn();
    const float wait = LetterPosition == 0 ? 2.5f : LetterPosition == 1 ? 1.5f : 0.0f;
    Invoke("interactbtn", wait);
  }
  if (row_.pattern == Batch || row_.pattern == Dropped) {
    if (BatchTaken()) nonintercatbtn();  // it came after the batch was answered
    // Destroy removes the batch through this holder, so an object that was handed none falls back
    // to its own parent.
    if (!ParentFlies && transform()->parent()) ParentFlies = transform()->parent()->gameObject();
    if (!Btnincactive) Btnincactive = GetComponentInParent<BatchContainer>();
    if (!spawnManager) spawnManager = FindObjectOfType<LetterSpawner>();
  }
}

void AnswerButton::ChooseLook() {
  // -1 matches no index, so with LooksBy::None all looks are hidden. An Order outside the array
  // does the same.
  int look = -1;
  if (row_.looks == LooksBy::Order) look = Order;
  if (row_.looks == LooksBy::RandomSp) {
    randomSp = Random::Range(1, 9);
    look = (randomSp - 1) % 3;  // 1, 4, 7: Sp1; 2, 5, 8: Sp2; 3, 6: Sp3
  }
  for (std::size_t i = 0; i < Sp.size(); ++i) Show(Sp[i], static_cast<int>(i) == look);
}

bool AnswerButton::IsRight() const {
  if (row_.rightIsTarget) {
    // With a tracker of another type the cast gives null and every answer counts as wrong.
    auto* t = dynamic_cast<TargetLetterTracker*>(tracker());
    return t && pStin == t->trueletr;
  }
  LetterTracker* t = tracker();
  return t && t->IsTrueLetter(pStin);
}

void AnswerButton::Record(bool isRight) {
  LetterTracker* t = tracker();
  if (!t) return;
  // The letter is stored before the calls below, so that the tracker already holds this answer
  // when they run.
  t->currentResponse = pStin;
  t->PlayerResponse();
  t->IncreasePlayerResponse();
  if (isRight)
    t->IncreaseRightresp();
  else
    t->IncreaseBadresp();
}

void AnswerButton::Feedback(bool isRight, bool withSound) {
  if (isRight) {
    shell::PlaySound("True answer");
    Show(happyStar, true);
    if (withSound && (row_.sound == LetterSound::Downloaded || row_.sound == LetterSound::Word)) GetAudioClip();
    Record(true);
    if (row_.praise) shell::PlaySound(row_.praise);
    Log::Info("good");
  } else {
    shell::PlaySound("Wrong answer");
    Show(MadStar, true);
    Record(false);
    Log::Info("try again");
    // Playerresponse is the count taken in Start, before Record raised it: with encourageUpTo 2,
    // an object that started at count 2 still encourages, and one that started at 3 does not.
    if (row_.encourage && (row_.encourageUpTo < 0 || Playerresponse <= row_.encourageUpTo))
      shell::PlaySound(row_.encourage);
  }
}

bool AnswerButton::BatchTaken() const {
  return (row_.pattern == Batch || row_.pattern == Dropped) && batchAnswered && *batchAnswered;
}

void AnswerButton::btnclk() {
  if (answered_) return;  // a button answers once
  if (row_.pattern == Dropped && PlayerPrefs::GetInt(keys::Activvk, 0) != 0) return;
  if (BatchTaken()) {
    nonintercatbtn();
    return;
  }
  // Set before the judging, so a wrong answer uses up the batch just as a right one does.
  if (batchAnswered) *batchAnswered = true;
  answered_ = true;
  right = IsRight();
  switch (row_.pattern) {
    case Stream:
    case Landing: StreamTap(right); break;
    case Immediate:
    case Batch:
    case Dropped: BatchTap(right); break;
  }
}

// The reaction and the letter sound start with the tap, while the stars and the score wait for
// True or False, 0.5 s later by default. A Landing tile gets no sound here because True plays it.
void AnswerButton::StreamTap(bool isRight) {
  TapReaction(isRight);
  if (isRight) {
    Invoke("True", row_.trueDelay);
    if (row_.pattern == Stream && row_.sound != LetterSound::None) GetAudioClip();
  } else {
    Invoke("False", row_.falseDelay);
  }
  nonintercatbtn();
}

void AnswerButton::BatchTap(bool isRight) {
  // Both ways end with a locked button; locking first matters only while TapReaction and the
  // feedback run.
  if (row_.locksFirst) nonintercatbtn();
  TapReaction(isRight);
  // A dropped butterfly bypasses Feedback: it says the letter's own clip before and after "True
  // answer" and downloads nothing, and the row's praise and encourage clips are not used.
  if (row_.pattern == Dropped) {
    if (auto* butter = dynamic_cast<ArabicCharacterButter*>(tracker())) butter->hidelettre();
    nonintercatbtn();
    if (isRight) {
      shell::PlaySound(LetterClip(pStin));
      shell::PlaySound("True answer");
      Show(happyStar, true);
      Record(true);
      shell::PlaySound(LetterClip(pStin));
    } else {
      shell::PlaySound("Wrong answer");
      Show(MadStar, true);
      Record(false);
    }
    Log::Info(isRight ? "good" : "try again");
  } else {
    Feedback(isRight, true);
  }
  nonintercatbtn();
  if (row_.pattern != Immediate && Btnincactive) Btnincactive->buttoninteractible();
  Show(Spider, false);
  if (row_.pattern == Dropped && !letters.empty())
    if (GameObject* l = letters.front().gameObject()) lumo::Destroy(l);
  if (row_.pattern != Immediate && spawnManager) spawnManager->SpwnflyAfterDelay();
  // Scheduled even when the delay is 0, unlike in True and False, where 0 means that no removal is
  // scheduled.
  Invoke("Destroy", isRight ? row_.destroyRight : row_.destroyWrong);
  Show(Effect, true);
}

void AnswerButton::True() {
  if (row_.pattern == Landing) {
    // A right tile is counted when the rabbit reaches the far bank.
    if (LetterTracker* t = tracker()) {
      // These are the steps of Record without the right or wrong count, which a tile must not
      // raise yet.
      t->currentResponse = pStin;
      t->PlayerResponse();
      t->IncreasePlayerResponse();
    }
    GetAudioClip();
    LandedRight();
    return;
  }
  Feedback(true, false);  // the letter sound started with the tap
  if (!row_.keepsBody) Show(Spider, false);
  if (row_.destroyRight > 0) Invoke("Destroy", row_.destroyRight);
  Show(Effect, true);
  AnswerPlayed(true);
}

void AnswerButton::False() {
  if (row_.pattern == Landing) {
    Record(false);
    LandedWrong();
    return;
  }
  Feedback(false, false);
  if (!row_.keepsBody) Show(Spider, false);
  if (row_.destroyWrong > 0) Invoke("Destroy", row_.destroyWrong);
  Show(Effect, true);
  AnswerPlayed(false);
}

void AnswerButton::Destroy() {
  if (row_.pattern == Batch || row_.pattern == Dropped) {
    GameObject* holder = ParentFlies.get();
    if (!holder) {
      // The lumo:: prefix is needed, because inside the class a plain Destroy names this method.
      lumo::Destroy(gameObject());
      return;
    }
    const auto& kids = holder->transform()->children();
    // Removes the holder's first batchSize children and leaves the holder itself: with batchSize 3
    // and five children, indexes 0 to 2 go. The batch must therefore come first among the
    // children.
    for (int i = 0; i < row_.batchSize && i < static_cast<int>(kids.size()); ++i) lumo::Destroy(kids[static_cast<std::size_t>(i)]->gameObject());
    return;
  }
  lumo::Destroy(gameObject());
}

void AnswerButton::nonintercatbtn() {
  if (thisbtn) thisbtn->interactable = false;
}

void AnswerButton::interactbtn() {
  // The staggered Invoke from Start can arrive late; it must not unlock a button that has answered
  // or whose batch is taken.
  if (thisbtn && !answered_ && !BatchTaken()) thisbtn->interactable = true;
}

void AnswerButton::playsoundlettre() { shell::PlaySound(LetterClip(pStin)); }

void AnswerButton::GetAudioClip() { StartCoroutine(DownloadLetter()); }

Task AnswerButton::DownloadLetter() {
  bool played = false;
  // Named locals live in the coroutine's frame, so they stay valid while the download is
  // suspended. `played` reports the outcome through its pointer, whereas myClip belongs to the
  // button.
  const std::string url = SoundUrl();
  const std::string what = "The letter sound";
  const Ref<AudioSource> source = audioSource;
  co_await DownloadAndPlay(url, what, source, &myClip, &played);
  if (played) Log::Info("Audio is playing.");
}

// --- members ----------------------------------------------------------------------

void BtnClick::Awake() {
  // The base call exposes the operations and binds the tap; without it the car would not answer.
  AnswerButton::Awake();
  SpeedGame = PlayerPrefs::GetInt(keys::SpeedGame, keys::kSpeedGameDefault);
  Order = Random::Range(0, 5);
  if (SpeedGame >= 1 && SpeedGame <= 5) {
    // Level 3 gives a speed between 5 and 6 units per second. A level outside 1 to 5 leaves
    // SpeedCarx at its initial value.
    const float low = 2.0f + static_cast<float>(SpeedGame);
    SpeedCarx = Random::Range(low, low + 1);
  }
}

// Moving in world space keeps the car on the world's x axis even if the object is rotated.
void BtnClick::Update() { transform()->Translate({SpeedCarx * Time::deltaTime, 0, 0}, Space::World); }

std::string BtnClickRabbit::TakeLetter() const {
  // With a tracker of another type the tile gets an empty letter.
  auto* rabbit = dynamic_cast<ArabicCharacterRabbit*>(tracker());
  return rabbit ? rabbit->LetterOfRow(Line_) : std::string();
}

void BtnClickButter::TapReaction(bool) {
  // Called for right and wrong answers alike, before BatchTap hides the letter.
  if (dragControll) dragControll->CallOperation("Drop");
}

}  // namespace lumo::letters
