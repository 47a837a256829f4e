/*
 * Drives a run in which the runner speeds up by itself and a tap makes it jump, while terrain,
 * coins and enemies are reused from pools. The runner's Update gathers taps, distance and falls;
 * FixedUpdate turns them into motion, with isJumping and isOnGround shared between the two. Coins
 * and enemies are switched off, moved and switched on again, because their OnEnable is what starts
 * them anew. A fall, or a hit with no lives left, leads to GameOver, which settles the high score
 * before the end screen shows.
 */
#include "games/arcade/runner/Runner.h"

#include <cmath>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "games/arcade/common/Pickups.h"
#include "shell/common/Sound.h"

namespace lumo::arcade {

// --- sounds and score ------------------------------------------------------------------

void CharacterSoundControllerRunnerGame::Start() {
  if (!sound) sound = shell::FindSoundPlayer();
  if (AudioManager* player = sound.get())
    if (MusicPlayer* m = player->music()) {
      // With no stored volume the music starts at 0, so it is silent.
      m->volume = PlayerPrefs::GetFloat(keys::AudioVolume, 0);
      m->Play("Background Music");
    }
}
void CharacterSoundControllerRunnerGame::PlayJump() { shell::PlaySound(sound, "JumpRunner", 1); }
void CharacterSoundControllerRunnerGame::PlayScoreHighlight() { shell::PlaySound(sound, "confirmation_004", 1); }
void CharacterSoundControllerRunnerGame::PlayLtr(const std::string& clip) { shell::PlaySound(sound, clip, 1); }
void CharacterSoundControllerRunnerGame::PlayCoin() { shell::PlaySound(sound, "CoinSound", 1); }

// With a range of 50, a score of 50 is quiet, while 51 plays the highlight and moves the mark to
// 50. The mark moves one range per call, so after a jump from 0 to 120 the next call plays it
// again.
void ScoreControllerRunnerGame::IncreaseCurrentScore(int increment) {
  currentScore += increment;
  if (currentScore - lastScoreHighlight > scoreHighlightRange) {
    if (sound) sound->PlayScoreHighlight();
    lastScoreHighlight += scoreHighlightRange;
  }
}

void ScoreControllerRunnerGame::FinishScoring() {
  if (currentScore > ScoreDataRunnerGame::highScore) ScoreDataRunnerGame::highScore = currentScore;
}

void UIScoreControllerRunnerGame::Update() {
  if (!scoreController) return;
  if (score) score->text = std::to_string(scoreController->currentScore);
  if (highScore) highScore->text = std::to_string(ScoreDataRunnerGame::highScore);
}

// --- terrain ---------------------------------------------------------------------------

float TerrainGeneratorControllerRunnerGame::AreaStart() const {
  return gameCamera ? gameCamera->ViewportToWorldPoint({0, 0, 0}).x + areaStartOffset : 0;
}
float TerrainGeneratorControllerRunnerGame::AreaEnd() const {
  return gameCamera ? gameCamera->ViewportToWorldPoint({1, 0, 0}).x + areaEndOffset : 0;
}

// lastGeneratedPositionX is where the next piece goes, not where the last one stands.
// lastRemovedPositionX starts one width before the first piece, so that its first step lands on
// that piece. The early pieces are laid in their order even if they reach past AreaEnd.
void TerrainGeneratorControllerRunnerGame::Start() {
  lastGeneratedPositionX = AreaStart();
  lastRemovedPositionX = lastGeneratedPositionX - terrainTemplateWidth;
  for (const Template& t : earlyTerrainTemplates) {
    GenerateTerrain(lastGeneratedPositionX, t);
    lastGeneratedPositionX += terrainTemplateWidth;
  }
  // PickPiece needs a filled list, and the loop ends only when terrainTemplateWidth is above zero.
  while (!terrainTemplates.empty() && lastGeneratedPositionX < AreaEnd()) {
    GenerateTerrain(lastGeneratedPositionX, PickPiece());
    lastGeneratedPositionX += terrainTemplateWidth;
  }
}

void TerrainGeneratorControllerRunnerGame::Update() {
  if (!gameCamera) return;
  while (!terrainTemplates.empty() && lastGeneratedPositionX < AreaEnd()) {
    GenerateTerrain(lastGeneratedPositionX, PickPiece());
    lastGeneratedPositionX += terrainTemplateWidth;
  }
  // With width 10 and a first piece at 0, the mark starts at -10; once AreaStart passes 0, the
  // mark steps to 0 and that piece goes back to the pool.
  while (lastRemovedPositionX + terrainTemplateWidth < AreaStart()) {
    lastRemovedPositionX += terrainTemplateWidth;
    RemoveTerrain(lastRemovedPositionX);
  }
}

const Template& TerrainGeneratorControllerRunnerGame::PickPiece() {
  return terrainTemplates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(terrainTemplates.size())))];
}

void TerrainGeneratorControllerRunnerGame::GenerateTerrain(float x, const Template& piece) {
  GameObject* go = FromPool(piece);
  go->transform()->SetPosition({x, 0, 0});
  spawnedTerrain.emplace_back(go);
}

// Finds the piece by its exact x, so removal has to step through the same positions as generation.
// When none matches, nothing is removed.
void TerrainGeneratorControllerRunnerGame::RemoveTerrain(float x) {
  for (auto it = spawnedTerrain.begin(); it != spawnedTerrain.end(); ++it) {
    GameObject* go = it->get();
    if (go && go->transform()->position().x == x) {
      spawnedTerrain.erase(it);
      ReturnToPool(go);
      return;
    }
  }
}

// Takes the piece that has been idle longest under this template's name. Entries whose object is
// gone are dropped on the way, and a new piece is made only when none is left.
GameObject* TerrainGeneratorControllerRunnerGame::FromPool(const Template& piece) {
  std::vector<Ref<GameObject>>& idle = pool[piece.name()];
  while (!idle.empty()) {
    Ref<GameObject> go = idle.front();
    idle.erase(idle.begin());
    if (!go) continue;
    go->SetActive(true);
    return go.get();
  }
  GameObject* go = piece.Instantiate(transform());
  // ReturnToPool files a piece under its object name, so this must stay equal to the template's
  // name or the piece is not found again.
  go->name = piece.name();
  return go;
}

void TerrainGeneratorControllerRunnerGame::ReturnToPool(GameObject* piece) {
  piece->SetActive(false);
  pool[piece->name].emplace_back(piece);
}

// --- pickups and enemies ---------------------------------------------------------------

void CoinRunnerGame::OnEnable() {
  if (!Sound) Sound = FindObjectOfType<CharacterSoundControllerRunnerGame>();
  if (!Player) Player = FindObjectOfType<CharacterMoveControllerRunnerGame>();
  waktuBerjalan = 0;
  ShowCoinOrLetter(*this, 0.8f);
}

// Looks once every waktuDestroy seconds whether the runner has passed the coin. If not, the wait
// begins again; if so, the coin is only switched off, because the spawner's pool still holds it.
void CoinRunnerGame::Update() {
  waktuBerjalan += Time::deltaTime;
  if (waktuBerjalan < waktuDestroy) return;
  PlayerX = Player ? Player->transform()->position().x : 0;
  CoinX = transform()->position().x;
  if (Player && PlayerX > CoinX)
    gameObject()->SetActive(false);
  else
    waktuBerjalan = 0;
}

void CoinRunnerGame::ply() {
  if (!showCoin && Sound) Sound->PlayLtr(randlettre);
}

void CoinRunnerGame::Hancurkan() { Destroy(gameObject()); }

// Runs at each enabling, so an enemy reused after a hit gets its speed and spin back.
void EnemyRunnerGame::OnEnable() {
  if (!body) body = GetComponent<Rigidbody2D>();
  Meluncur();
}

void EnemyRunnerGame::Meluncur() {
  if (!body) return;
  body->SetVelocity({-speed, 0});
  // Rolling toward the runner: turning clockwise.
  body->SetAngularVelocity(kecepatanPutar);
}

// Called from Start and again before a coin or enemy is drawn, so the pools are filled whichever
// comes first. It does nothing once either pool has entries.
void SpawnScriptRunnerGame::MakePools() {
  if (!coinPool.empty() || !enemyPool.empty()) return;
  for (int i = 0; coin && i < kCoins; ++i) {
    GameObject* c = coin.Instantiate();
    c->SetActive(false);
    coinPool.emplace_back(c);
  }
  for (int i = 0; enemy && i < kEnemies; ++i) {
    GameObject* e = enemy.Instantiate();
    e->SetActive(false);
    enemyPool.emplace_back(e);
  }
}

void SpawnScriptRunnerGame::Start() { MakePools(); }

void SpawnScriptRunnerGame::OnEnable() {
  StartCoroutine(Coins());
  StartCoroutine(EnemyPermissions());
}

void SpawnScriptRunnerGame::OnDisable() { StopAllCoroutines(); }

GameObject* SpawnScriptRunnerGame::NextCoin() {
  MakePools();
  if (coinPool.empty()) return nullptr;
  GameObject* c = coinPool[static_cast<std::size_t>(coinPoolIndex)].get();
  coinPoolIndex = (coinPoolIndex + 1) % static_cast<int>(coinPool.size());
  return c;
}

// Each round lays two rows of 2 or 3 coins, each row at one height drawn beforehand. The x is read
// anew for each coin, so the gaps come from how far the spawner moves in 0.35 s. A round of 3 and
// 2 coins lasts 5 × 0.35 + 2 × 2 = 5.75 s.
Task SpawnScriptRunnerGame::Coins() {
  for (;;) {
    int count = Random::Range(2, 4);
    const float first = Random::Range(kLow, kHigh), second = Random::Range(kLow, kHigh);
    for (int i = 0; i < count; ++i) {
      co_await WaitForSeconds(0.35f);
      if (GameObject* c = NextCoin()) {
        c->SetActive(false);  // a coin still out is taken back and shown anew
        c->transform()->SetPosition({transform()->position().x, first, 0});
        c->SetActive(true);
      }
    }
    co_await WaitForSeconds(2.0f);
    count = Random::Range(2, 4);
    for (int i = 0; i < count; ++i) {
      co_await WaitForSeconds(0.35f);
      if (GameObject* c = NextCoin()) {
        c->SetActive(false);
        c->transform()->SetPosition({transform()->position().x, second, 0});
        c->SetActive(true);
      }
    }
    co_await WaitForSeconds(2.0f);
  }
}

Task SpawnScriptRunnerGame::EnemyPermissions() {
  for (;;) {
    const float wait = waktuSpawnEnemy;
    co_await WaitForSeconds(wait);
    bisaSpawnEnemy = true;
  }
}

// waktu counts only while spawning is permitted, and the threshold grows with each enemy. If 7 is
// drawn, about 7 more permitted seconds must pass before the next enemy, plus the time until
// EnemyPermissions sets the flag again. The new wait is used from that coroutine's next turn, not
// the one under way.
void SpawnScriptRunnerGame::Update() {
  if (!bisaSpawnEnemy) return;
  waktu += Time::deltaTime;
  if (waktu > spawnRateEnemy) {
    const int a = Random::Range(5, 15);
    spawnRateEnemy += static_cast<float>(a);
    waktuSpawnEnemy = static_cast<float>(a);
    SpawnEnemy();
    bisaSpawnEnemy = false;
  }
}

void SpawnScriptRunnerGame::SpawnEnemy() {
  MakePools();
  if (enemyPool.empty()) return;
  GameObject* e = enemyPool[static_cast<std::size_t>(enemyPoolIndex)].get();
  // Moved on before the null check, so a lost enemy costs one turn and does not block the ring.
  enemyPoolIndex = (enemyPoolIndex + 1) % static_cast<int>(enemyPool.size());
  if (!e) return;
  e->SetActive(false);
  e->transform()->SetPosition({transform()->position().x, Random::Range(kLow, kHigh), 0});
  e->transform()->localEulerAngles = {0, 0, 0};
  e->SetActive(true);
}

// --- camera ----------------------------------------------------------------------------

void CameraMoveControllerRunnerGame::LateUpdate() {
  if (!player || !player->activeInHierarchy()) return;
  Vec3 p = transform()->position();
  p.x = player->transform()->position().x + horizontalOffset;
  transform()->SetPosition(p);
}

// --- the runner ------------------------------------------------------------------------

void CharacterMoveControllerRunnerGame::Awake() {
  Expose("Tap", [this] { Tap(); });
  if (groundLayerMask == 0) groundLayerMask = LayerMask::GetMask("Ground");
}

void CharacterMoveControllerRunnerGame::Start() {
  if (!rb) rb = GetComponent<Rigidbody2D>();
  if (!anim) anim = GetComponent<Animator>();
  if (!soundController) soundController = FindObjectOfType<CharacterSoundControllerRunnerGame>();
  lastPositionX = transform()->position().x;
  if (livesTxt) livesTxt->text = std::to_string(lives);
}

// Only files a request; FixedUpdate carries it out and clears it. Taps in the air are ignored.
void CharacterMoveControllerRunnerGame::Tap() {
  if (isOnGround) isJumping = true;
}

void CharacterMoveControllerRunnerGame::Update() {
  playerY = transform()->position().y;
  // A press of the primary pointer, not on one of the game's buttons.
  if (Input::GetMouseButtonDown(0)) {
    if (EventSystem::Get().RaycastUI(Input::mousePosition()).empty()) Tap();
  }
  if (anim) anim->SetBool("isOnGround", isOnGround);

  // lastPositionX moves only when points are given, so short distances add up. With scoringRatio
  // 4, 3.9 units give nothing; at 4.2 units d is 4, one point is scored and 0.2 is carried over.
  const int d = static_cast<int>(std::floor(transform()->position().x - lastPositionX));
  const int increment = static_cast<int>(std::floor(static_cast<float>(d) / scoringRatio));
  if (increment > 0) {
    if (score) score->IncreaseCurrentScore(increment);
    lastPositionX += static_cast<float>(d);
  }

  if (playerY < fallPositionY) {
    if (soundController) shell::PlaySound(soundController->sound, "FallingSound", 1);
    GameOver();
  }
}

void CharacterMoveControllerRunnerGame::FixedUpdate() {
  if (!rb) return;
  const Vec3 p = transform()->position();
  // The flag clears when the ray misses, but is set again only while the runner is not rising, so
  // coming up to a ledge from below is no landing.
  RaycastHit2D hit = Physics2D::Raycast({p.x, p.y}, {0, -1}, groundRaycastDistance, groundLayerMask);
  if (!hit)
    isOnGround = false;
  else if (!isOnGround && rb->velocity().y <= 0)
    isOnGround = true;

  Vec2 v = rb->velocity();
  // A request made too high is kept and fires once playerY is below kJumpBelow.
  if (isJumping && playerY < kJumpBelow) {
    isJumping = false;
    if (soundController) soundController->PlayJump();
    v.y += jumpAccel;
  }
  // Speed builds up step by step to maxSpeed and never turns negative. This is also how the runner
  // recovers after Flicker has stopped it.
  v.x = std::clamp(v.x + moveAccel * Time::fixedDeltaTime, 0.0f, maxSpeed);
  rb->SetVelocity(v);
}

void CharacterMoveControllerRunnerGame::OnTriggerEnter2D(Collider2D* other) {
  if (over || !other) return;
  GameObject* go = other->gameObject();
  if (go->CompareTag("Enemy")) {
    if (soundController) shell::PlaySound(soundController->sound, "FallingSound", 1);
    StartCoroutine(Flicker());
    shell::PlaySound("Wrong answer", 1);
    // The check comes before the decrement, so with 3 lives the first three hits count down to 0
    // and the fourth ends the game.
    if (lives <= 0) {
      if (soundController) shell::PlaySound(soundController->sound, "FallingSound", 1);
      GameOver();
    } else {
      --lives;
      if (livesTxt) livesTxt->text = std::to_string(lives);
    }
    // The collider may sit on a child, so the enemy's own object is looked up and switched off. It
    // is not destroyed, as the pool reuses it.
    if (auto* e = go->GetComponentInParent<EnemyRunnerGame>())
      e->gameObject()->SetActive(false);
    else
      go->SetActive(false);
  } else if (go->CompareTag("Coin")) {
    ++coinValue;
    if (coinText) coinText->text = std::to_string(coinValue);
    if (soundController) soundController->PlayCoin();
    auto* c = go->GetComponentInParent<CoinRunnerGame>();
    if (c) c->ply();
    (c ? c->gameObject() : go)->SetActive(false);
  }
}

// Stops the forward motion but keeps the vertical speed, then blinks five times at 0.2 s each, 1 s
// in all.
Task CharacterMoveControllerRunnerGame::Flicker() {
  isFlickering = true;
  if (rb) rb->SetVelocity({0, rb->velocity().y});
  for (int i = 0; i < 5; ++i) {
    if (objectToFlicker) objectToFlicker->SetActive(true);
    co_await WaitForSeconds(0.1f);
    if (objectToFlicker) objectToFlicker->SetActive(false);
    co_await WaitForSeconds(0.1f);
  }
  // The runner is seen again once the flicker is over.
  if (objectToFlicker) objectToFlicker->SetActive(true);
  isFlickering = false;
}

// A fall and a hit can both lead here, so over lets only the first through. FinishScoring must
// come before the end screen: RunnerGamefinalpanel reads the high score once, when it is enabled.
void CharacterMoveControllerRunnerGame::GameOver() {
  if (over) return;
  over = true;
  Log::Info("Runner: game over with " + std::to_string(score ? score->currentScore : 0) + " points");
  if (score) score->FinishScoring();
  if (gameCamera) gameCamera->SetEnabled(false);
  if (gameOverScreen) gameOverScreen->SetActive(true);
  SetEnabled(false);
  if (sp) sp->SetEnabled(false);
  gameObject()->SetActive(false);
}

// --- pause and the end -----------------------------------------------------------------

void PauseGameRunner::Awake() {
  // The time scale outlives a scene, so a run started after a paused one would otherwise stand
  // still. BackToHome resets it for the same reason.
  Time::timeScale = 1;
  Expose("TogglePause", [this] { TogglePause(); });
  Expose("ResumeGame", [this] { ResumeGame(); });
  Expose("BackToHome", [this] { BackToHome(); });
}

void PauseGameRunner::TogglePause() {
  isPaused = !isPaused;
  Time::timeScale = isPaused ? 0 : 1;
  if (pausePanel) pausePanel->SetActive(isPaused);
  Log::Info(isPaused ? "Game paused" : "Game resumed");
}

void PauseGameRunner::BackToHome() {
  Time::timeScale = 1;
  SceneManager::LoadScene(scenename);
  Log::Info("Returning to home screen");
}

// Copies the scores once at enabling; later changes are not followed.
void RunnerGamefinalpanel::OnEnable() {
  if (highScoreText) highScoreText->text = std::to_string(ScoreDataRunnerGame::highScore);
  if (scoreText && score) scoreText->text = std::to_string(score->currentScore);
}

void RunnerGamefinalpanel::reload() { SceneManager::LoadScene(SceneManager::GetActiveScene().name); }
void RunnerGamefinalpanel::GoRoom() { SceneManager::LoadScene("SceneAlaabi"); }

}  // namespace lumo::arcade
