/*
 * Keeps the score of a letter game and chooses the letter the next object takes. Start reads the
 * letter lists from the preferences; after that others only raise the index and the tallies, and
 * Update turns them into the current letter, the shown numbers and the end of the game. Derived
 * trackers change the lists, the target or the ending through hooks that Start and Update call. An
 * answer must be logged with PlayerResponse before PlayerRsp is raised, because PlayerRsp names
 * the slot to fill.
 */
#include "games/letters/tracker/Tracker.h"

#include <algorithm>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/core/Colorable.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/prefs/PrefStore.h"

namespace lumo::letters {

namespace {

// playerAnswer returns a reference, so its "nothing" has to be an object that outlives the call.
const std::optional<std::string> kNoAnswer;

}  // namespace

LetterTracker* TrackerRow::Add(GameObject& go) const {
  return make ? make(go, *this) : go.AddComponent<LetterTracker>(*this);
}

LetterTracker::LetterTracker(const TrackerRow& row) : row_(row), log_(static_cast<std::size_t>(row.slots)) {}

void LetterTracker::Start() {
  t = 0;
  gameOver = false;
  // The spawner's focus handler can leave the time scale at 0, which would freeze a new game.
  Time::timeScale = 1;
  if (FinalPnl) FinalPnl->SetActive(false);
  Rightres = Badres = 0;
  RightAns.SetText("0");
  BadAns.SetText("0");
  StartTime = Time::time;
  trueAnswer = content::SplitLetters(PlayerPrefs::GetString(keys::TrueLettres, ""));
  thisLettre = PlayerPrefs::GetString(keys::ThisLettre, "");
  // This must follow the reading of trueAnswer: the target-letter override may show an entry of
  // that list at once.
  ReadLetters();
  PlayerAnswerInd = 0;
}

bool LetterTracker::IsTrueLetter(const std::string& letter) const {
  for (const std::string& a : trueAnswer)
    if (a == letter) return true;
  return false;
}

void LetterTracker::ReadLetters() {
  Answers = content::SplitLetters(PlayerPrefs::GetString(keys::AllLettres, ""));
  CurrentCharachter = Answers.empty() ? std::string() : Answers[0];
}

// For a list of 10, a wrap of 5 gives 5, a wrap of 28 gives 10, and a wrap of 0 gives 10.
int LetterTracker::WrapLimit(std::size_t size) const {
  const int n = static_cast<int>(size);
  // A fixed limit that lies past the list's end wraps at the end instead:
  // reading past the list is never right.
  return row_.wrap > 0 ? std::min(row_.wrap, n) : n;
}

// With a limit of 3, indexes 0 to 2 pick their own letter and 3 goes back to 0. A larger overshoot
// also restarts at 0 rather than carrying the remainder: 5 becomes 0, not 2. An empty list leaves
// both index and letter as they were.
void LetterTracker::StepList(const std::vector<std::string>& list, int& index, std::string& letter) const {
  if (list.empty()) return;
  const int w = WrapLimit(list.size());
  if (index < w) letter = list[static_cast<std::size_t>(index)];
  if (index >= w) {
    index = 0;
    letter = list[0];
  }
}

void LetterTracker::LetterStep() { StepList(Answers, AnswerInd, CurrentCharachter); }

void LetterTracker::Update() {
  BeforeLetterStep();
  LetterStep();
  RightAns.SetText(std::to_string(Rightres));
  BadAns.SetText(std::to_string(Badres));
  AllAnswer = Rightres + Badres;
  // The tallies are not cleared, so this branch runs again each frame while the sum stays at the
  // length; an OnGameEnd override must bear being repeated.
  if (AllAnswer == GameLength()) {
    AllAnswer = 0;
    OnGameEnd();
    if (FinalPnl) FinalPnl->SetActive(true);
    gameOver = true;
  }
  if (!gameOver) ShowClock();
}

void LetterTracker::ShowClock() { GlobalTimer.SetText(content::TimerText(Time::timeSinceLevelLoad())); }

void LetterTracker::PlayerResponse() {
  // Answers past the last slot are left out of the log, though the tallies still count them.
  if (PlayerRsp < 0 || PlayerRsp >= row_.slots) return;
  log_[static_cast<std::size_t>(PlayerRsp)] = currentResponse;
}

const std::optional<std::string>& LetterTracker::playerAnswer(int k) const {
  if (k < 1 || k > row_.slots) return kNoAnswer;
  return log_[static_cast<std::size_t>(k - 1)];
}

// Unused slots keep their commas, so positions stay fixed: four slots holding "a" and "b" give
// "a,b,,".
std::string LetterTracker::AnswerList() const {
  std::string out;
  for (std::size_t i = 0; i < log_.size(); ++i) {
    if (i) out += ',';
    if (log_[i]) out += *log_[i];
  }
  return out;
}

// --- target letter -------------------------------------------------------------------

void TargetLetterTracker::ReadLetters() {
  LetterTracker::ReadLetters();
  // Without the flag the first target appears in the first Update, through BeforeLetterStep.
  if (row().showsTargetAtStart) ShowTarget();
}

void TargetLetterTracker::ShowTarget() {
  // Past the last right letter the target does not wrap; the last one stays on show.
  if (indexTrue < 0 || indexTrue >= static_cast<int>(trueAnswer.size())) return;
  trueletr = trueAnswer[static_cast<std::size_t>(indexTrue)];
  CurrentTrueLettre.SetText(trueletr);
}

void ArabicCharacterButter::Awake() {
  Expose("showlettre", [this] { showlettre(); });
}

void ArabicCharacterButter::hidelettre() {
  // Only the colour turns clear. ShowTarget goes on setting the text each frame, so the target can
  // change while it is hidden.
  if (auto* c = dynamic_cast<Colorable*>(CurrentTrueLettre.component())) c->SetColor(Color(0, 0, 0, 0));
  if (Dragg)
    if (auto* col = Dragg->GetComponent<Collider2D>()) col->SetEnabled(false);
  Invoke("showlettre", 3.2f);
}

void ArabicCharacterButter::showlettre() {
  // The letter comes back in opaque black, not in whatever colour it had before.
  if (auto* c = dynamic_cast<Colorable*>(CurrentTrueLettre.component())) c->SetColor(Color(0, 0, 0, 1));
  if (Dragg)
    if (auto* col = Dragg->GetComponent<Collider2D>()) col->SetEnabled(true);
}

// --- rabbit ----------------------------------------------------------------------------

void ArabicCharacterRabbit::ReadLetters() {
  Answers = content::SplitLetters(PlayerPrefs::GetString(keys::Row1, ""));
  Answers2 = content::SplitLetters(PlayerPrefs::GetString(keys::Row2, ""));
  Answers3 = content::SplitLetters(PlayerPrefs::GetString(keys::Row3, ""));
  CurrentCharachter = Answers.empty() ? std::string() : Answers[0];
  CurrentCharachter2 = Answers2.empty() ? std::string() : Answers2[0];
  CurrentCharachter3 = Answers3.empty() ? std::string() : Answers3[0];
}

// Each row wraps on its own index, but the row's one wrap limit applies to all three lists.
void ArabicCharacterRabbit::LetterStep() {
  StepList(Answers, AnswerInd, CurrentCharachter);
  StepList(Answers2, AnswerInd2, CurrentCharachter2);
  StepList(Answers3, AnswerInd3, CurrentCharachter3);
}

void ArabicCharacterRabbit::OnGameEnd() {
  if (playercontroller) playercontroller->SetEnabled(false);
}

void ArabicCharacterRabbit::Sink() {
  currentResponse = "Sink";
  SinkLettre();
}

void ArabicCharacterRabbit::SinkLettre() {
  // Log first, then count: with PlayerRsp at 0 the answer goes into slot 1, and raising it first
  // would leave that slot empty.
  PlayerResponse();
  PlayerRsp += 1;
  Badres += 1;
}

// A line other than 2 or 3 gets the first row's letter.
const std::string& ArabicCharacterRabbit::LetterOfRow(int line) const {
  return line == 2 ? CurrentCharachter2 : line == 3 ? CurrentCharachter3 : CurrentCharachter;
}

// --- picture games ---------------------------------------------------------------------

void PictureTracker::Awake() {
  // Both strings must be set before Awake, since they are split only here; picture and word takes
  // its game length from urls.
  urls = content::SplitLetters(Urlss);
  Textureurls = content::SplitLetters(Texturestring);
}

void PictureTracker::IncreasePlayerResponse() {
  // The count goes up first, so NextRound already sees the new number of answers.
  LetterTracker::IncreasePlayerResponse();
  NextRound();
}

void ArabicCharacterExact::Awake() {
  if (spawnParent) spawnParent->SetActive(true);
  PictureTracker::Awake();
}

void ArabicCharacterExact::OnGameEnd() {
  if (spawnParent) spawnParent->SetActive(false);
}

void ArabicCharacterPaW::ReadLetters() {
  Answers = content::SplitLetters(PlayerPrefs::GetString(keys::AllLettres, ""));
  // The current index is kept rather than starting from the first letter; if it lies outside the
  // list, CurrentCharachter stays unchanged.
  if (AnswerInd >= 0 && AnswerInd < static_cast<int>(Answers.size()))
    CurrentCharachter = Answers[static_cast<std::size_t>(AnswerInd)];
}

}  // namespace lumo::letters
