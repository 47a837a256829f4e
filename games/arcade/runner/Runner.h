#pragma once
// The runner: an endless side-scrolling run. The runner (Lumo) runs right on
// ground made of pieces that the terrain generator places ahead of the camera
// and takes back behind it; a tap jumps. Pickups float at two heights: coins,
// and one in five a letter that says its name when collected. Rolling enemies
// come from the right: touching one costs a life (the fourth, with 3 lives,
// ends the run), and so does falling below the ground. The score is the
// distance run; the best score since the app started shows on the game-over
// screen. A pause panel stops the game. Nothing is fetched, nothing reported.
//
// Tuning (chosen so that a five-year-old can play; RunnerTuning below): the
// runner reaches 5 units a second; a jump rises 2 units and lasts about
// 0.9 s, 4.5 units of ground, so a jump started anywhere within half a second
// of an enemy clears it; gaps are 1.2 units wide, a quarter of a jump; the
// ground under the runner and 12 units ahead of it at the start has no gap.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace lumo {
class Text;
class TextMesh;
class Rigidbody2D;
class Animator;
class Camera;
class AudioManager;
}  // namespace lumo

namespace lumo::arcade {

struct RunnerTuning {
  static constexpr float moveAccel = 3.0f;        // units/s² on the ground
  static constexpr float maxSpeed = 5.0f;         // units/s
  static constexpr float jumpAccel = 9.0f;        // the jump's upward speed, units/s
  static constexpr float gravityScale = 2.2f;     // of the runner: g = 21.6 units/s²
  static constexpr float groundRaycastDistance = 0.85f;
  static constexpr float scoringRatio = 1.0f;     // a point a unit
  static constexpr float fallPositionY = -6.5f;   // below the screen's bottom (-5.4)
  static constexpr int scoreHighlightRange = 25;
  static constexpr float pieceWidth = 6.0f;
  static constexpr float groundTop = -3.6f;
  static constexpr float gapWidth = 1.2f;
  static constexpr float enemySpeed = 2.0f;
  static constexpr float enemySpin = 240.0f;      // degrees a second
  static constexpr float enemyRadius = 0.42f;
  static constexpr float pickupLife = 3.0f;       // waktuDestroy
  static constexpr float cameraOffset = 5.0f;     // the runner a quarter from the left
};

class ScoreDataRunnerGame {
 public:
  static inline int highScore = 0;  // since the app started
};

class CharacterSoundControllerRunnerGame : public Component {
 public:
  Ref<AudioManager> sound;
  void PlayJump();
  void PlayScoreHighlight();
  void PlayLtr(const std::string& clip);
  void PlayCoin();
  void Start() override;  // the music, at "AudioVolume"
  std::string typeName() const override { return "CharacterSoundControllerRunnerGame"; }
};

class ScoreControllerRunnerGame : public Component {
 public:
  int currentScore = 0;
  int lastScoreHighlight = 0;
  int scoreHighlightRange = RunnerTuning::scoreHighlightRange;
  Ref<CharacterSoundControllerRunnerGame> sound;
  float GetCurrentScore() const { return static_cast<float>(currentScore); }
  void IncreaseCurrentScore(int increment);
  void FinishScoring();
  std::string typeName() const override { return "ScoreControllerRunnerGame"; }
};

class UIScoreControllerRunnerGame : public Component {
 public:
  Ref<Text> score, highScore;
  Ref<ScoreControllerRunnerGame> scoreController;
  void Update() override;
  std::string typeName() const override { return "UIScoreControllerRunnerGame"; }
};

class TerrainTemplateControllerRunnerGame : public Component {
 public:
  std::string typeName() const override { return "TerrainTemplateControllerRunnerGame"; }
};

class TerrainGeneratorControllerRunnerGame : public Component {
 public:
  std::vector<Template> terrainTemplates;
  std::vector<Template> earlyTerrainTemplates;
  float terrainTemplateWidth = RunnerTuning::pieceWidth;
  Ref<Camera> gameCamera;
  float areaStartOffset = -7, areaEndOffset = 6;
  std::vector<Ref<GameObject>> spawnedTerrain;
  float lastGeneratedPositionX = 0, lastRemovedPositionX = 0;
  std::map<std::string, std::vector<Ref<GameObject>>> pool;

  void Start() override;
  void Update() override;
  std::string typeName() const override { return "TerrainGeneratorControllerRunnerGame"; }

  // The span the terrain covers: the camera's view widened by the offsets.
  float AreaStart() const;
  float AreaEnd() const;

 protected:
  // A piece of terrainTemplates drawn uniformly.
  const Template& PickPiece();
  void GenerateTerrain(float x, const Template& piece);
  void RemoveTerrain(float x);
  GameObject* FromPool(const Template& piece);
  void ReturnToPool(GameObject* piece);
};

class CharacterMoveControllerRunnerGame;

class CoinRunnerGame : public Component {
 public:
  std::string arabicLettre = "ا,ب,ت,ث,ج,ح,خ,د,ذ,ر,ز,س,ش,ص,ض,ط,ظ,ع,غ,ف,ق,ك,ل,م,ن,ه,و,ي";
  bool showCoin = true;
  std::string randomLettre;  // the letter shown
  std::string randlettre;    // its clip ("001" to "028")
  float waktuDestroy = RunnerTuning::pickupLife;
  float waktuBerjalan = 0;
  float PlayerX = 0, CoinX = 0;
  Ref<GameObject> coinObject, letterObject;
  Ref<TextMesh> letterLabel;
  Ref<CharacterMoveControllerRunnerGame> Player;
  Ref<CharacterSoundControllerRunnerGame> Sound;

  void ply();
  void Hancurkan();
  void OnEnable() override;
  void Update() override;
  std::string typeName() const override { return "CoinRunnerGame"; }
};

class EnemyRunnerGame : public Component {
 public:
  float speed = RunnerTuning::enemySpeed;
  float kecepatanPutar = RunnerTuning::enemySpin;
  Ref<Rigidbody2D> body;
  void Meluncur();
  void OnEnable() override;
  std::string typeName() const override { return "EnemyRunnerGame"; }
};

class SpawnScriptRunnerGame : public Component {
 public:
  Template enemy, coin;
  Ref<Camera> gameCamera;
  float waktu = 0;
  float spawnRateEnemy = 5;
  float waktuSpawnEnemy = 5;
  bool bisaSpawnEnemy = false;
  std::vector<Ref<GameObject>> coinPool;
  int coinPoolIndex = 0;
  std::vector<Ref<GameObject>> enemyPool;
  int enemyPoolIndex = 0;
  static constexpr int kCoins = 30, kEnemies = 10;
  static constexpr float kLow = -3.21f, kHigh = -1.22f;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void SpawnEnemy();
  std::string typeName() const override { return "SpawnScriptRunnerGame"; }

 private:
  Task Coins();
  Task EnemyPermissions();
  GameObject* NextCoin();
  void MakePools();
};

class CameraMoveControllerRunnerGame : public Component {
 public:
  Ref<GameObject> player;
  float horizontalOffset = RunnerTuning::cameraOffset;
  void LateUpdate() override;
  std::string typeName() const override { return "CameraMoveControllerRunnerGame"; }
};

class CharacterMoveControllerRunnerGame : public Component {
 public:
  float moveAccel = RunnerTuning::moveAccel;
  float maxSpeed = RunnerTuning::maxSpeed;
  float jumpAccel = RunnerTuning::jumpAccel;
  float groundRaycastDistance = RunnerTuning::groundRaycastDistance;
  int groundLayerMask = 0;
  float scoringRatio = RunnerTuning::scoringRatio;
  float fallPositionY = RunnerTuning::fallPositionY;
  static constexpr float kJumpBelow = -1.39f;

  bool isJumping = false, isOnGround = false;
  float lastPositionX = 0;
  int lives = 3;
  int coinValue = 0;
  float playerY = 0;
  bool isFlickering = false;
  bool over = false;

  Ref<ScoreControllerRunnerGame> score;
  Ref<CameraMoveControllerRunnerGame> gameCamera;
  Ref<SpawnScriptRunnerGame> sp;
  Ref<GameObject> gameOverScreen;
  Ref<Text> coinText, livesTxt;
  Ref<GameObject> objectToFlicker;
  Ref<Rigidbody2D> rb;
  Ref<Animator> anim;
  Ref<CharacterSoundControllerRunnerGame> soundController;

  // What a tap does: a jump when on the ground (kept until the runner is low enough).
  void Tap();
  void GameOver();

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  std::string typeName() const override { return "CharacterMoveControllerRunnerGame"; }

 private:
  Task Flicker();
};

class PauseGameRunner : public Component {
 public:
  Ref<GameObject> pausePanel;
  bool isPaused = false;
  std::string scenename = "SceneAlaabi";
  void TogglePause();
  void ResumeGame() { TogglePause(); }
  void BackToHome();
  void Awake() override;
  std::string typeName() const override { return "PauseGameRunner"; }
};

class RunnerGamefinalpanel : public Component {
 public:
  Ref<Text> highScoreText, scoreText;
  Ref<ScoreControllerRunnerGame> score;
  void reload();
  void GoRoom();
  void OnEnable() override;
  std::string typeName() const override { return "RunnerGamefinalpanel"; }
};

void BuildRunnerGame();  // "RunnerGame"

}  // namespace lumo::arcade
