/*
 * Makes copies of a letter template in the rhythm the row's kind asks for and gives each copy the
 * scene's tracker. Start sets the first one going; streams and rows then call themselves again
 * through Invoke, lanes loop in a coroutine, and a batch runs once until another is asked for.
 * Objects pass through Place, which makes them, and then Hand, which fills in their answer
 * buttons. The spawner only moves the tracker's index on; the tracker turns that index into a
 * letter in its own Update.
 */
#include "games/letters/spawner/Spawner.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/tracker/Tracker.h"

namespace lumo::letters {

namespace {

using enum SpawnKind;
using enum FocusPause;

MusicPlayer* GameMusic() {
  AudioManager* player = AudioManager::instance();
  return player ? player->music() : nullptr;
}

}  // namespace

LetterSpawner* SpawnerRow::Add(GameObject& go) const { return go.AddComponent<LetterSpawner>(*this); }

// The row is kept by reference, so it must outlive the spawner. spawnRate drops the fraction of
// the row's rate (2.5 becomes 2), while LanesRoutine reads the rate itself.
LetterSpawner::LetterSpawner(const SpawnerRow& row) : spawnRate(static_cast<int>(row.rate)), row_(row) {}

// Invoke finds methods by these names, so a name changed here must change in the Invoke calls too.
void LetterSpawner::Awake() {
  Expose("SpawnOneFish", [this] { SpawnOneFish(); });
  Expose("SpawnOneFish2", [this] { SpawnOneFish2(); });
  Expose("SpawnOneFish3", [this] { SpawnOneFish3(); });
  Expose("Spawn3flies", [this] { Spawn3flies(); });
  Expose("SpwnflyAfterDelay", [this] { SpwnflyAfterDelay(); });
  if (row_.indexStep) Expose(row_.indexStep, [this] { IndexStep(); });
}

void LetterSpawner::Start() {
  if (row_.keepsScreenOn) Screen::SetSleepTimeout(Screen::NeverSleep);
  // A negative value leaves the volume alone; 0 is a real setting and mutes the music.
  if (row_.startMusic >= 0)
    if (MusicPlayer* m = GameMusic()) m->volume = row_.startMusic;
  switch (row_.kind) {
    case Batch:
      spawnManager = this;
      Spawn3flies();
      break;
    case Stream: SpawnOneFish(); break;
    case Lanes: StartCoroutine(LanesRoutine()); break;
    // Distance is shared, so the order of these calls places the first tiles: from 5, row 1 lands
    // at +5, row 2 at +7 and row 3 at +10, which leaves 12 for the next tile.
    case Rows:
      SpawnOneFish();
      SpawnOneFish2();
      SpawnOneFish3();
      break;
  }
}

void LetterSpawner::Update() {
  // The balloon game goes on whether or not the child taps: a new batch comes
  // once every balloon of the last one was answered or floated away.
  if (!row_.refillsWhenDone || batchRunning_ || batch_.empty() || IsInvoking("Spawn3flies")) return;
  if (!BatchDone()) return;
  batch_.clear();
  SpwnflyAfterDelay();
}

bool LetterSpawner::BatchDone() const {
  for (const Ref<GameObject>& o : batch_) {
    // An object that is gone, or that Place could not make, counts as done; a live one without an
    // answer button holds the batch open.
    if (!o || o->destroyed()) continue;
    AnswerButton* b = o->GetComponentInChildren<AnswerButton>(true);
    if (!b || !b->answered()) return false;
  }
  return true;
}

GameObject* LetterSpawner::Place(const Template& t, GameObject* parent, bool offset) {
  if (!t || !parent) {
    Log::Warning(std::string(row_.name) + ": no letter object or no place to make it.");
    return nullptr;
  }
  GameObject* o = t.Instantiate(parent->transform()->position(), {0, 0, 0}, parent->transform());
  if (offset) {
    const float shift = Random::Range(-seaYRange, seaYRange);
    Vec3 p = o->transform()->position();
    (row_.offsetOnY ? p.y : p.x) += shift;
    o->transform()->SetPosition(p);
  }
  ++made_;
  return o;
}

// The picture number and the look advance once per object, however many buttons it has, and a null
// object uses up neither. With looks at 3, order runs 0, 1, 2, 0.
void LetterSpawner::Hand(GameObject* object, int positionInBatch) {
  if (!object) return;
  for (AnswerButton* b : object->GetComponentsInChildren<AnswerButton>(true)) {
    b->arabicCharacter = arabicCharacter;
    if (row_.kind == Batch) b->batchAnswered = batchAnswered_;
    if (row_.handsPosition) b->LetterPosition = positionInBatch;
    if (row_.pictureNumbers) b->ImageNbre = ImageNubr;
    if (row_.looks > 0) b->Order = order;
  }
  if (row_.pictureNumbers) ++ImageNubr;
  if (row_.looks > 0) order = (order + 1) % row_.looks;
}

// --- batches ---------------------------------------------------------------------------

void LetterSpawner::Spawn3flies() { StartCoroutine(BatchRoutine()); }

void LetterSpawner::SpwnflyAfterDelay() { Invoke("Spawn3flies", row_.nextBatch); }

void LetterSpawner::IndexStep() {
  if (arabicCharacter) arabicCharacter->IncreaseAnswerInd();
}

Task LetterSpawner::BatchRoutine() {
  if (row_.targetAdvance) {
    // A batch refused here is dropped, not postponed: this routine does not try again.
    if (!readytospawn) co_return;
    // Startgame is still false for the first batch, so that one keeps the target at its starting
    // index.
    if (Startgame && arabicCharacter) arabicCharacter->NextTarget();
  }
  batchRunning_ = true;
  batch_.clear();
  // A new flag for each batch, shared by its buttons, keeps an answer in an old batch from marking
  // the new one.
  batchAnswered_ = std::make_shared<bool>(false);
  int x = 0;
  for (int i = 0; i < row_.batch; ++i) {
    GameObject* o = Place(fish, fishesParent.get(), true);
    Hand(o, x);
    batch_.emplace_back(o);
    ++x;
    Invoke(row_.indexStep, row_.indexDelay);
    // The wait follows the last object too, so batchRunning_ stays true, and Update holds off, for
    // one more gap.
    co_await WaitForSeconds(row_.gap);
  }
  if (row_.targetAdvance) Startgame = true;
  batchRunning_ = false;
}

// --- streams ---------------------------------------------------------------------------

void LetterSpawner::SpawnOneFish() {
  if (row_.kind == Rows) {
    SpawnRow(1);
    return;
  }
  if (row_.kind != Stream) return;
  GameObject* o = Place(fish, fishesParent.get(), true);
  IndexStep();
  Hand(o, 0);
  Invoke("SpawnOneFish", static_cast<float>(spawnRate));
}

void LetterSpawner::SpawnOneFish2() {
  if (row_.kind == Rows) SpawnRow(2);
}
void LetterSpawner::SpawnOneFish3() {
  if (row_.kind == Rows) SpawnRow(3);
}

void LetterSpawner::SpawnRow(int line) {
  const Template& t = line == 1 ? fish : line == 2 ? fish2 : fish3;
  GameObject* point = line == 1 ? fishesParent.get() : line == 2 ? fishesParent2.get() : fishesParent3.get();
  // A tile that could not be made still takes up its stretch of Distance and its letter, and the
  // row's clock keeps running.
  if (GameObject* o = Place(t, point, false)) {
    Vec3 p = point->transform()->position();
    p.x += static_cast<float>(Distance);
    o->transform()->SetPosition(p);
    Hand(o, 0);
  }
  Distance += line == 2 ? 3 : 2;
  if (arabicCharacter) arabicCharacter->IncreaseRowInd(line);
  Invoke(line == 1 ? "SpawnOneFish" : line == 2 ? "SpawnOneFish2" : "SpawnOneFish3", static_cast<float>(spawnRate));
}

Task LetterSpawner::LanesRoutine() {
  for (;;) {
    GameObject* lane = order == 0 ? line1.get() : order == 1 ? line2.get() : line3.get();
    GameObject* car = Place(fish, lane, false);
    IndexStep();
    // Hand also moves order when the row has looks, so the lanes take strict turns only with looks
    // at 0.
    Hand(car, 0);
    order = (order + 1) % 3;
    co_await WaitForSeconds(row_.rate);
  }
}

void LetterSpawner::OnApplicationFocus(bool hasFocus) {
  if (row_.focus == None) return;
  // Coming back sets the scale to 1, whatever it was before; the music likewise returns at
  // focusMusic, not at its earlier volume.
  Time::timeScale = hasFocus ? 1.0f : 0.0f;
  if (row_.focus == TimeAndMusic)
    if (MusicPlayer* m = GameMusic()) m->volume = hasFocus ? row_.focusMusic : 0.0f;
}

// --- batch container -----------------------------------------------------------------

void BatchContainer::buttoninteractible() {
  Btns.clear();
  if (row_.locksThroughButtons) {
    for (AnswerButton* a : gameObject()->GetComponentsInChildren<AnswerButton>(true)) {
      if (a->thisbtn) Btns.push_back(a->thisbtn);
      a->nonintercatbtn();
    }
    return;
  }
  for (Button* b : gameObject()->GetComponentsInChildren<Button>(true)) {
    Btns.emplace_back(b);
    b->interactable = false;
  }
}

void DestroyFlies::destroyFly() {
  const auto& kids = transform()->children();
  // With only two children the loop ends after both, so a smaller batch needs no special case.
  for (std::size_t i = 0; i < 3 && i < kids.size(); ++i) Destroy(kids[i]->gameObject());
}

}  // namespace lumo::letters
