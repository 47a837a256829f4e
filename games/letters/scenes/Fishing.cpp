#include "games/letters/scenes/Fishing.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "games/letters/actors/Hero.h"
#include "games/letters/button/AnswerButton.h"

namespace lumo::letters {

namespace {

// How close (in x and y) the hook must come to a fish or the rod's tip, and a
// fish to the bucket.
constexpr float kReach = 0.5f;
constexpr float kInBucket = 0.1f;
// The hook hangs this far below the rod's tip while nothing is being caught.
constexpr float kLineLength = 9;
// A swimming fish this far left is off the screen (half of it is 1.3 wide).
constexpr float kGoneAt = -11.5f;

float Distance2D(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// `from` moved towards `to` by at most `step`, in x and y.
Vec3 Towards(Vec3 from, Vec3 to, float step) {
  const float d = Distance2D(from, to);
  if (d <= step || d <= 0) return {to.x, to.y, from.z};
  const float k = step / d;
  return {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k, from.z};
}

}  // namespace

// --- the sound board -------------------------------------------------------------------

void AudioManager2::Start() { instance = this; }

void AudioManager2::Effect(const std::shared_ptr<AudioClip>& clip) {
  if (!main || !clip) return;
  main->pitch = Random::Range(0.8f, 1.3f);
  main->PlayOneShot(clip);
}

void AudioManager2::Voice(const std::shared_ptr<AudioClip>& clip) {
  if (!narrator || !clip) return;
  narrator->pitch = 1;
  narrator->PlayOneShot(clip);
}

void AudioManager2::PlayBubbles() {
  if (!bubbles.empty()) Effect(bubbles[static_cast<std::size_t>(Random::Range(0, static_cast<int>(bubbles.size())))]);
}
void AudioManager2::PlayFishInsideBasket() { Effect(fishInsideBasket); }
void AudioManager2::PlayFishIsEatingTheBait() { Effect(fishIsEatingTheBait); }
void AudioManager2::PlayFishIsPulledOut() { Effect(fishIsPulledOut); }
void AudioManager2::PlayFishOutFromTheSea() { Effect(fishOutFromTheSea); }
void AudioManager2::PlayletsBegin() { Voice(letsBegin); }
void AudioManager2::PlayNegativeFeedback() { Voice(negativeFeedback); }
void AudioManager2::PlayPositiveFeedback() {
  if (!positiveFeedbacks.empty())
    Voice(positiveFeedbacks[static_cast<std::size_t>(Random::Range(0, static_cast<int>(positiveFeedbacks.size())))]);
}
void AudioManager2::PlayTrueAnswer() {
  Effect(trueAnswer);
  PlayPositiveFeedback();
}
void AudioManager2::PlayWrongAnswer() {
  Effect(wrongAnswer);
  PlayNegativeFeedback();
}

void AudioManager2::PlayCharacterName(const std::string& name) {
  Log::Info("al7roof/" + name);
  AudioManager* library = AudioManager::instance();
  // A letter without a clip says nothing.
  if (auto clip = library ? library->GetClip(name) : nullptr) Voice(clip);
}

// --- a fish ------------------------------------------------------------------------------

void Fish::Awake() {
  Expose("Dst", [this] { lumo::Destroy(gameObject()); });
}

void Fish::Start() {
  if (!currentCharacter)
    if (const auto* button = GetComponent<AnswerButton>()) currentCharacter = button->arabicCharacter.get();
  if (!depths.empty()) {
    const auto* button = GetComponent<AnswerButton>();
    const int look = button ? std::max(0, button->Order) : 0;
    Vec3 p = transform()->position();
    p.y = depths[static_cast<std::size_t>(look) % depths.size()];
    transform()->SetPosition(p);
  }
}

void Fish::Update() {
  if (!swimming_) return;
  transform()->Translate({-speed * Time::deltaTime, 0, 0}, Space::World);
  const float x = transform()->position().x;
  // A little bubble as a fish comes into sight.
  if (!seen_ && x < 9.0f) {
    seen_ = true;
    if (AudioManager2* board = AudioManager2::instance.get()) board->PlayBubbles();
  }
  // Out of sight on the left it is gone, answered or not (a fish that was
  // tapped while the hook was busy outlives its lifetime otherwise).
  if (x < kGoneAt) lumo::Destroy(gameObject());
}

void Fish::Stop() {
  swimming_ = false;
  if (trail) trail->Stop();
}

void Fish::Destroy() { Invoke("Dst", 0.8f); }

// --- the fisherman -----------------------------------------------------------------------

void FishermanManager::Awake() {
  // Nothing else runs this set-up, so the fisherman runs it himself.
  awake();
}

void FishermanManager::awake() {
  if (!Adio) Adio = FindObjectOfType<AudioManager2>();
  if (!animator)
    if (GameObject* fisherman = GameObject::Find("Fisherman")) animator = fisherman->GetComponent<BoolPoses>();
  if (rodStart) SetHook(rodStart->transform()->position());
  _catchingFish = false;
}

Vec3 FishermanManager::hook() const { return rodEnd ? rodEnd->transform()->position() : Vec3{0, 0, 0}; }

void FishermanManager::SetHook(Vec3 p) {
  if (rodEnd) rodEnd->transform()->SetPosition(p);
}

void FishermanManager::Update() {
  // He looks to the side of the screen the finger is on.
  const float across = Input::mousePosition().x / 1920.0f;
  if (animator) {
    animator->SetBool("left", across < 1.0f / 3);
    animator->SetBool("right", across > 2.0f / 3);
  }
  if (!rodStart || !rodEnd) return;
  const Vec3 tip = rodStart->transform()->position();
  if (!_catchingFish) {
    const Vec3 rest{tip.x, tip.y - kLineLength, hook().z};
    const Vec3 h = hook();
    SetHook({h.x + (rest.x - h.x) * 0.5f, h.y + (rest.y - h.y) * 0.5f, h.z});
  }
  if (lr) {
    lr->SetPositionCount(2);
    lr->SetPosition(0, tip);
    lr->SetPosition(1, hook());
  }
}

bool FishermanManager::CatchThisFish(Fish* fish) {
  if (_catchingFish || !fish) return false;
  StartCoroutine(Catch(Ref<Fish>(fish)));
  return true;
}

Task FishermanManager::Catch(Ref<Fish> fish) {
  _catchingFish = true;
  if (Adio) Adio->PlayFishIsPulledOut();
  // Out to the fish.
  while (fish && Distance2D(hook(), fish->transform()->position()) > kReach) {
    SetHook(Towards(hook(), fish->transform()->position(), rodEndSpeed * Time::deltaTime));
    co_await EndOfFrame();
  }
  if (!fish) {  // it swam off the screen meanwhile
    _catchingFish = false;
    co_return;
  }
  // The bite.
  SetHook(fish->transform()->position());
  fish->Stop();
  if (Adio) {
    Adio->PlayFishIsEatingTheBait();
    Adio->PlayFishOutFromTheSea();
  }
  // In to the rod's tip, the fish on the hook.
  while (fish && rodStart && Distance2D(hook(), rodStart->transform()->position()) > kReach) {
    const Vec3 tip = rodStart->transform()->position();
    const float step = 1.5f * rodEndSpeed * Time::deltaTime;
    SetHook(Towards(hook(), tip, step));
    fish->transform()->SetPosition(Towards(fish->transform()->position(), tip, step));
    co_await EndOfFrame();
  }
  if (rodStart) SetHook(rodStart->transform()->position());
  if (fish)
    if (auto* hand = FindObjectOfType<Game1Manager>()) hand->CheckThisFish(fish.get());
  _catchingFish = false;
}

// --- the bucket --------------------------------------------------------------------------

void Game1Manager::CheckThisFish(Fish* fish) {
  if (auto* bucket = FindObjectOfType<BucketManager>()) bucket->StoreThisFish(fish);
}

void BucketManager::StoreThisFish(Fish* fish) {
  if (fish) StartCoroutine(Store(Ref<Fish>(fish)));
}

Task BucketManager::Store(Ref<Fish> fish) {
  while (fish && Distance2D(fish->transform()->position(), transform()->position()) >= kInBucket) {
    Transform* f = fish->transform();
    f->SetPosition(Towards(f->position(), transform()->position(), fishStoringSpeed * Time::deltaTime));
    f->localScale = f->localScale * 0.95f;
    co_await EndOfFrame();
  }
  if (AudioManager2* board = AudioManager2::instance.get()) board->PlayFishInsideBasket();
  if (fish) lumo::Destroy(fish->gameObject());
  const int n = transform()->childCount();
  if (n > 0) transform()->GetChild(Random::Range(0, n))->gameObject()->SetActive(true);
}

void BucketManager::RejectThisFish(Fish* fish) {
  if (!fish) return;
  GameObject* go = fish->gameObject();
  if (!go->GetComponent<BoxCollider2D>()) go->AddComponent<BoxCollider2D>();
  auto* body = go->GetComponent<Rigidbody2D>();
  if (!body) body = go->AddComponent<Rigidbody2D>();
  body->AddForce(Vec2{1, 1} * explosionForce, ForceMode2D::Impulse);
  body->AddTorque(-2 * explosionForce, ForceMode2D::Impulse);
  lumo::Destroy(go, 3);
}

void BucketManager::ClearBucket() {
  for (Transform* t : transform()->children()) t->gameObject()->SetActive(false);
}

int BucketManager::shownPictures() const {
  int n = 0;
  for (Transform* t : transform()->children()) n += t->gameObject()->activeSelf() ? 1 : 0;
  return n;
}

// --- the fish's answer button --------------------------------------------------------------

void BtnClickFish::TapReaction(bool) {
  auto* fisherman = FindObjectOfType<FishermanManager>();
  auto* fish = GetComponent<Fish>();
  // A fish tapped while another is being caught swims on; its answer counts all the same.
  if (fisherman && fish && !fisherman->CatchThisFish(fish)) Log::Info("The hook is busy: this fish swims on.");
}

}  // namespace lumo::letters
