/*
 * Runs a climb over platforms that crumble under the character, until kFalls falls end it.
 * LevelGenerator lays numbered platforms; a landing in playercont starts that platform's breaking,
 * hands it to the manager as Tile, turns the jump buttons on and may ask for more platforms. The
 * manager passes the Tile's position to faulttrigger, which turns a fall into a bad point and puts
 * the character back where it took off. Bubbles add good points, and the last fall opens
 * Jumperfinalpanel. The break timing comes from two stored prefs, which must be written before the
 * scene loads.
 */
#include "games/arcade/jumper/Jumper.h"

#include <algorithm>
#include <cmath>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/arcade/common/Pickups.h"
#include "games/common/actors/Bot.h"
#include "shell/common/Sound.h"

namespace lumo::arcade {

namespace {
// The fallbacks of these two, 0 and 1, equal the launcher's defaults, so a game opened without
// stored timing plays the same as one given unusable timing.
float StartTime() { return PlayerPrefs::GetFloat(keys::Starttimejumper, 0); }
float DelayTime() { return PlayerPrefs::GetFloat(keys::Delaytimejumper, 1); }
}  // namespace

// --- scores, clock and the end ---------------------------------------------------------

void JumperGameManager::Awake() {
  Expose("updategoodscore", [this] { updategoodscore(); });
  Expose("updateBAdscore", [this] { updateBAdscore(); });
  Expose("incrementIndx", [this] { incrementIndx(); });
}

void JumperGameManager::Start() { Time::timeScale = 1; }

void JumperGameManager::updategoodscore() {
  ++goodscore;
  if (GoodText) GoodText->text = std::to_string(goodscore);
}

void JumperGameManager::updateBAdscore() {
  ++badscore;
  if (BadText) BadText->text = std::to_string(badscore);
}

void JumperGameManager::Update() {
  // While the character is in the air Tile is null and BoxPos keeps the last platform's position,
  // so the catch zone still has a place to refer to.
  if (Tile && flt) flt->BoxPos = Tile->transform()->position();
  if (badscore >= kFalls) {
    // The best score is stored before the panel opens, because the panel reads it from the prefs.
    // This block runs again on later frames, but an equal score is not rewritten and an open panel
    // is left alone.
    if (PlayerPrefs::GetInt(keys::GoodScoreJumperGame, 0) < goodscore) PlayerPrefs::SetInt(keys::GoodScoreJumperGame, goodscore);
    gameOver = true;
    if (FinalPanel && !FinalPanel->activeSelf()) FinalPanel->SetActive(true);
    Time::timeScale = 0;
  }
  if (!gameOver && GlobalTimer) GlobalTimer->text = content::TimerText(Time::timeSinceLevelLoad());
}

// --- the level -------------------------------------------------------------------------

void LevelGenerator::Start() {
  // The staircase grows from the platform placed in the scene; without one it starts from the
  // fields' own values.
  if (intplatform) {
    const Vec3 p = intplatform->transform()->position();
    Previousx = p.x;
    Previousy = p.y;
  }
  SpawnPlatform();
}

void LevelGenerator::SpawnPlatform() {
  if (!platform) return;
  for (int i = 0; i < numberOfPlatforms; ++i) {
    // Range leaves out its upper end, so 0 to 5 out of 0 to 9 picks step1 (60 %) and the rest
    // picks step2 (40 %).
    const Vec2 step = Random::Range(0, 10) < 6 ? step1 : step2;
    const Vec3 at{Previousx + step.x, Previousy + step.y, 0};
    GameObject* go = platform.Instantiate(at, {}, SpawnParent ? SpawnParent->transform() : nullptr);
    // Kept in members so that the next batch continues from the last platform: from (0, 0), steps
    // of (1, 1) and (2, 2) give (1, 1) and (3, 3).
    Previousx = at.x;
    Previousy = at.y;
    // The number must rise by one per platform, since clean-up and the request for more platforms
    // both compare it with the character's.
    if (auto* p = go->GetComponent<platformLettre>()) p->indx = Index;
    ++Index;
    // Cycles through 1 to 5: 4 becomes 5, then 1.
    indxharf = indxharf >= 5 ? 1 : indxharf + 1;
  }
}

// --- a platform ------------------------------------------------------------------------

void platformLettre::Awake() {
  Expose("brakeNow", [this] { brakeNow(); });
  Expose("rebuildtiles", [this] { rebuildtiles(); });
  Expose("rebuildafersec", [this] { rebuildafersec(); });
  Expose("stopsound", [this] { stopsound(); });
  Expose("RemoveEdgeCollider", [this] { RemoveEdgeCollider(); });
  // tile and Tile are separate fields; this one falls back to the platform's own object.
  if (!tile) tile = gameObject();
}

void platformLettre::Start() {
  // The time the broken form needs to lose its three pieces: with the defaults, 0 + 3 x 1 = 3 s.
  waitt = StartTime() + 3 * DelayTime();
  Log::Info("wait =" + std::to_string(waitt));
  if (Transform* parent = transform()->parent()) {
    // The first child of the parent is the starting platform, which Brake leaves whole.
    IsFirst = transform()->GetSiblingIndex() == 0;
    Log::Info(IsFirst ? "the first platform" : "a platform after the first");
  } else {
    Log::Error("platformLettre: a platform without a parent");
  }
  if (!Player) Player = FindObjectOfType<playercont>();
  if (!Jumper) Jumper = FindObjectOfType<JumperGameManager>();
  if (bubble) {
    // Values 3 to 6 out of 0 to 9 show the bubble, so four platforms in ten carry one on average.
    const int r = Random::Range(0, 10);
    bubble->SetActive(r >= 3 && r <= 6);
  }
}

void platformLettre::Update() {
  // A platform goes once it has been landed on and lies more than two behind: with the character
  // on 7, number 4 is destroyed while 5 and 6 stay.
  if (check && Player && indx < Player->IndexPlatform - 2) Destroy(gameObject());
}

void platformLettre::Brake(float) {
  if (IsFirst) return;
  Invoke("brakeNow", 1.0f, [this] { brakeNow(); });
}

void platformLettre::brakeNow() {
  if (Tile) Tile->SetActive(false);
  if (BrokenTile) BrokenTile->SetActive(true);
  // Two seconds more than the breaking takes. With the default timing the whole tile returns 5 s
  // after this call, or 6 s after the landing.
  Invoke("rebuildtiles", waitt + 2, [this] { rebuildtiles(); });
}

void platformLettre::rebuildtiles() {
  if (Tile) Tile->SetActive(true);
  // Undoes RemoveEdgeCollider; without it the platform would look whole but have no edge to stand
  // on.
  if (edge) edge->SetEnabled(true);
  if (BrokenTile) BrokenTile->SetActive(false);
}

// Called as the character leaves, so a platform it jumped off is restored a second later without
// waiting for the full breaking time.
void platformLettre::rebuildafersec() { Invoke("rebuildtiles", 1.0f, [this] { rebuildtiles(); }); }

void platformLettre::stopsound() {
  if (_cracksound) _cracksound->Stop();
}

void platformLettre::RemoveEdgeCollider() {
  if (edge) edge->SetEnabled(false);
}

// --- the broken form -------------------------------------------------------------------

void onenabletile::OnEnable() {
  // Whole again each time it is shown: the pieces back in their places.
  float x = -1.0f / 3.0f;
  for (GameObject* part : {part1.get(), part2.get(), part3.get()}) {
    if (!part) continue;
    if (auto* rb = part->GetComponent<Rigidbody2D>()) {
      // Kinematic and at rest, or a piece that fell last time would go on falling from its
      // restored place.
      rb->bodyType = RigidbodyType2D::Kinematic;
      rb->SetVelocity({0, 0});
      rb->SetAngularVelocity(0);
    }
    part->transform()->localPosition = {x, -0.2f, 0};
    part->transform()->localEulerAngles = {0, 0, 0};
    x += 1.0f / 3.0f;
  }
  startcrash = StartTime();
  StartCoroutine(Breaking());
}

void onenabletile::Drop(GameObject* part) {
  if (!part) return;
  if (auto* rb = part->GetComponent<Rigidbody2D>()) rb->bodyType = RigidbodyType2D::Dynamic;
}

Task onenabletile::Breaking() {
  const float start = startcrash;
  co_await WaitForSeconds(start);
  const float delay = DelayTime();
  // Each piece cracks first and drops one delay later: with start 0 and delay 1 they fall at 1, 2
  // and 3 s.
  for (GameObject* part : {part1.get(), part2.get(), part3.get()}) {
    if (crack) crack->Play();
    co_await WaitForSeconds(delay);
    Drop(part);
  }
  // The edge goes after the last piece, so the character has the whole breaking time to jump away.
  if (auto* p = GetComponentInParent<platformLettre>()) p->RemoveEdgeCollider();
}

// --- bubbles ---------------------------------------------------------------------------

void lettrejumperscript::OnEnable() {
  if (!Jumper) Jumper = FindObjectOfType<JumperGameManager>();
  if (!Bot) Bot = FindObjectOfType<games::BotSound>();
  // A coin seven times in ten, otherwise a letter; the choice also sets randlettre, the clip
  // spoken on pickup.
  ShowCoinOrLetter(*this, 0.7f);
}

void lettrejumperscript::OnTriggerEnter2D(Collider2D* other) {
  // taken_ is set before anything else happens, so a second contact with the same bubble cannot
  // score again.
  if (taken_ || !other || !other->gameObject()->CompareTag("Player")) return;
  taken_ = true;
  // A coin has no letter to speak, but it earns the same point.
  if (!showCoin) shell::PlaySound(randlettre, 1);
  if (Bot) Bot->BotYeysound();
  if (Jumper) Jumper->updategoodscore();
  Destroy(gameObject());
}

// --- the character ---------------------------------------------------------------------

void playercont::Awake() {
  if (!rb) rb = GetComponent<Rigidbody2D>();
  if (!anim) anim = GetComponent<Animator>();
  Expose("jump1", [this] { jump1(); });
  Expose("jump2", [this] { jump2(); });
  Expose("deactivatejump", [this] { deactivatejump(); });
  Expose("reactivatejump", [this] { reactivatejump(); });
  Expose("setorigin", [this] { setorigin(); });
}

void playercont::Start() {
  Time::timeScale = 1;
  if (AudioManager* player = shell::FindSoundPlayer())
    if (MusicPlayer* m = player->music()) {
      // With no stored volume the music starts at 0, which is silent.
      m->volume = PlayerPrefs::GetFloat(keys::AudioVolume, 0);
      m->Play("Background Music");
    }
  if (!Jumper) Jumper = FindObjectOfType<JumperGameManager>();
  SetButtons(false);  // on once it stands on the first platform
}

void playercont::SetButtons(bool on) {
  if (Jump) Jump->interactable = on;
  if (DJump) DJump->interactable = on;
}

void playercont::StartJump(Vec2 step) {
  // A jump under way cannot be redirected, since origin and speed describe the current arc until
  // it ends.
  if (move) return;
  shell::PlaySound("Jump", 1);
  if (anim) anim->SetBool("Jump", true);
  if (rb) {
    // Update moves the character along the arc itself, so gravity and leftover velocity must not
    // pull on the body as well.
    rb->gravityScale = 0;
    rb->SetVelocity({0, 0});
  }
  const Vec3 p = transform()->position();
  origin = {p.x, p.y};
  destiny = origin + step;
  diff = destiny - origin;
  time = 0;
  move = true;
  const float g = Physics2D::gravity.y;
  // The top of the arc lies jumpHeight above the higher of the two ends, so an upward jump clears
  // its target.
  const float h = diff.y > 0 ? diff.y + jumpHeight : jumpHeight;
  const float vy = std::sqrt(h * (-2 * g));
  // Takes the later of the two times at which the arc crosses the target's height, the one on the
  // way down. With gravity -10, jumpHeight 1.25 and a step of (3, 3.75), h is 5, vy is 10, T is
  // 1.5 and speed is (2, 10). Gravity must be negative, as zero would divide by zero.
  const float T = (-vy - std::sqrt(std::fabs(vy * vy + 2 * g * diff.y))) / g;
  speed = {diff.x / T, vy};
}

void playercont::Update() {
  if (!move) return;
  // animationSpeed runs the same arc faster or slower without changing its shape.
  time += Time::deltaTime * animationSpeed;
  const float g = Physics2D::gravity.y;
  Vec2 at = origin + Vec2{speed.x * time, speed.y * time + 0.5f * g * time * time};
  // Arrival is judged on x alone, in the direction of travel. A step with no sideways part would
  // count as arrived on the first frame.
  const bool arrived = diff.x < 0 ? at.x <= destiny.x : at.x >= destiny.x;
  if (arrived) {
    // Snapping to destiny removes the overshoot of the last frame, so errors do not add up from
    // jump to jump. Gravity then returns and settles the character on the platform.
    at = destiny;
    time = 0;
    move = false;
    if (rb) rb->gravityScale = 1;
    if (anim) anim->SetBool("Jump", false);
  }
  transform()->SetPosition({at.x, at.y, transform()->position().z});
  if (rb) rb->SetVelocity({0, 0});
}

void playercont::OnCollisionEnter2D(const Collision2D& collision) {
  // Surfaces tagged "Up" are the ones that count as a landing; other contacts change nothing.
  if (!collision.gameObject || !collision.gameObject->CompareTag("Up")) return;
  auto* platform = collision.gameObject->GetComponentInParent<platformLettre>();
  if (!platform) return;
  platform->Brake(0);
  platform->check = true;
  Log::Info("Up");
  if (Jumper) Jumper->Tile = platform;
  SetButtons(true);
  lastplatform = platform;
  IndexPlatform = platform->indx;
  // Index is the number the next platform will get. With Index 10, landing on 5 or 6 asks for a
  // new batch while four or three platforms remain ahead. Testing two values catches a jump that
  // passes over one platform.
  if (Platf && (Platf->Index == platform->indx + 5 || Platf->Index == platform->indx + 4)) Platf->SpawnPlatform();
}

void playercont::OnCollisionExit2D(const Collision2D& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Up")) return;
  Log::Info("Exitt");
  // Cleared so that a delayed reactivatejump cannot turn the buttons on in mid-air.
  lastplatform = nullptr;
  if (Jumper) Jumper->Tile = nullptr;
  SetButtons(false);
  if (auto* platform = collision.gameObject->GetComponentInParent<platformLettre>()) {
    platform->rebuildafersec();
    platform->stopsound();
  }
}

void playercont::deactivatejump() {
  SetButtons(false);
  // Later than the return to the platform at 2 s, which leaves half a second to land before the
  // buttons are considered.
  Invoke("reactivatejump", 2.5f, [this] { reactivatejump(); });
}

// Only a character standing on a platform may jump.
void playercont::reactivatejump() { SetButtons(static_cast<bool>(lastplatform)); }

void playercont::setorigin() {
  // Ends the arc first, or Update would carry the character off along it again. It is then dropped
  // from 0.5 above the last take-off point, so it lands on the platform afresh.
  move = false;
  transform()->SetPosition({origin.x, origin.y + 0.5f, transform()->position().z});
  if (rb) {
    rb->gravityScale = 1;
    rb->SetVelocity({0, 0});
  }
}

// --- the catch zone --------------------------------------------------------------------

void faulttrigger::upsquare() { transform()->SetPosition({BoxPos.x, BoxPos.y - kBelow, BoxPos.z}); }

void faulttrigger::OnTriggerEnter2D(Collider2D* other) {
  // timer is a flag: 1 means ready to catch, 0 means a fall is already being handled.
  if (!other || !other->gameObject()->CompareTag("Player") || timer != 1) return;
  timer = 0;
  if (Plyer) Plyer->deactivatejump();
  if (_anim) _anim->SetBool("Fall", true);
  if (Bot) Bot->BotSadSound();
  if (Jumper) Jumper->updateBAdscore();
  Invoke("SetToOrigine", 2.0f, [this] {
    if (Plyer) Plyer->setorigin();
    if (_anim) _anim->SetBool("Fall", false);
  });
  // Made ready 0.1 s after the character has been moved back, so one fall costs one bad point.
  Invoke("reactivatetag", 2.1f, [this] { timer = 1; });
}

// --- the end panel ---------------------------------------------------------------------

int Jumperfinalpanel::StarsFor(int points) {
  if (points >= 6) return 3;
  if (points >= 3) return 2;
  if (points >= 1) return 1;
  return 0;
}

void Jumperfinalpanel::OnEnable() {
  // Cleared on every opening, so stars from an earlier showing cannot remain.
  for (GameObject* s : {Star1.get(), Star2.get(), Star3.get()})
    if (s) s->SetActive(false);
  if (Jumper) {
    goodscore = Jumper->goodscore;
    badscore = Jumper->badscore;
  }
  if (GoodScoreText) GoodScoreText->text = std::to_string(goodscore);
  if (MadScoreText) MadScoreText->text = std::to_string(badscore);
  if (BestScoreText) BestScoreText->text = std::to_string(PlayerPrefs::GetInt(keys::GoodScoreJumperGame, 0));
  // The stars of the points, shown as the panel opens.
  const int stars = StarsFor(goodscore);
  if (Star1) Star1->SetActive(stars >= 1);
  if (Star2) Star2->SetActive(stars >= 2);
  if (Star3) Star3->SetActive(stars >= 3);
}

void Jumperfinalpanel::reload() {
  // The game stopped the clock when it ended, and Start would be too late a place to rely on for a
  // scene without a manager.
  Time::timeScale = 1;
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

}  // namespace lumo::arcade
