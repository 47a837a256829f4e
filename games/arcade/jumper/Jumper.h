#pragma once
// The jumper: a staircase of crumbling platforms rising to the upper left.
// The child presses one of two buttons to hop one step (-1, +1) or two steps
// (-2, +2). A platform starts to crack 1 s after the character lands on it
// and falls apart piece by piece ("starttimejumper" before the first crack,
// "delaytimejumper" between cracks, both stored by `GameNotifier`); a
// character still on it falls into the catch zone, loses a point and is put
// back where its last jump started. Bubbles on some platforms carry a coin or
// a letter (which says its name): each scores a point. The third fall ends
// the game; the best score is kept under "GoodScoreJumperGame" and the end
// panel shows it with the last scores and its stars (1-2 points one star,
// 3-5 two, 6 and more three).
//
// The level's steps are the two jumps themselves, so that every platform can
// be reached: (-1, +1) six times in ten, (-2, +2) otherwise.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace lumo {
class Text;
class TextMesh;
class Button;
class Rigidbody2D;
class Animator;
class EdgeCollider2D;
class AudioSource;
}  // namespace lumo

namespace lumo::games {
class BotSound;
}

namespace lumo::arcade {

class platformLettre;
class faulttrigger;
class playercont;

class JumperGameManager : public Component {
 public:
  int goodscore = 0, badscore = 0;
  Ref<Text> GoodText, BadText, GlobalTimer;
  Ref<GameObject> FinalPanel;
  bool gameOver = false;
  Ref<platformLettre> Tile;
  Ref<faulttrigger> flt;
  int Indx = 0;
  static constexpr int kFalls = 3;

  void updategoodscore();
  void updateBAdscore();
  void incrementIndx() { ++Indx; }

  void Awake() override;
  void Start() override;
  void Update() override;
  std::string typeName() const override { return "JumperGameManager"; }
};

class LevelGenerator : public Component {
 public:
  Template platform;
  Ref<GameObject> SpawnParent;
  Ref<GameObject> intplatform;
  int numberOfPlatforms = 200;
  Vec2 step1{-1, 1};  // stepX, stepY
  Vec2 step2{-2, 2};  // Stepx2, stepY2
  float levelWidth = 3;
  float Previousx = 0, Previousy = 0;
  int Index = 1;  // the first platform, placed in the scene, is 0
  int indxharf = 0;

  void SpawnPlatform();
  void Start() override;
  std::string typeName() const override { return "LevelGenerator"; }
};

class onenabletile : public Component {
 public:
  Ref<GameObject> part1, part2, part3;
  float startcrash = 0;
  Ref<AudioSource> crack;
  void OnEnable() override;
  std::string typeName() const override { return "onenabletile"; }

 private:
  Task Breaking();
  void Drop(GameObject* part);
};

class platformLettre : public Component {
 public:
  int indx = 0;
  bool IsFirst = false;
  bool check = false;
  float waitt = 3;
  Ref<GameObject> Tile;        // its whole form
  Ref<GameObject> BrokenTile;  // its broken form
  Ref<GameObject> tile;
  Ref<GameObject> bubble;
  Ref<EdgeCollider2D> edge;    // tagged "Up"
  Ref<AudioSource> _cracksound;
  Ref<playercont> Player;
  Ref<JumperGameManager> Jumper;

  void Brake(float unused = 0);
  void brakeNow();
  void rebuildtiles();
  void rebuildafersec();
  void stopsound();
  void RemoveEdgeCollider();

  void Awake() override;
  void Start() override;
  void Update() override;
  std::string typeName() const override { return "platformLettre"; }
};

class lettrejumperscript : public Component {
 public:
  std::string arabicLettre = "ا,ب,ت,ث,ج,ح,خ,د,ذ,ر,ز,س,ش,ص,ض,ط,ظ,ع,غ,ف,ق,ك,ل,م,ن,ه,و,ي";
  bool showCoin = true;
  std::string randomLettre, randlettre;
  Ref<GameObject> coinObject, letterObject;
  Ref<TextMesh> letterLabel;
  Ref<JumperGameManager> Jumper;
  Ref<games::BotSound> Bot;

  void OnEnable() override;
  void OnTriggerEnter2D(Collider2D* other) override;
  std::string typeName() const override { return "lettrejumperscript"; }

 private:
  bool taken_ = false;
};

class playercont : public Component {
 public:
  Ref<Button> Jump, DJump;
  Vec2 origin, destiny, diff, speed;
  bool move = false;
  float time = 0;
  float animationSpeed = 0.5f;
  float jumpHeight = 1;
  int IndexPlatform = 0;
  Ref<platformLettre> lastplatform;
  Ref<Rigidbody2D> rb;
  Ref<Animator> anim;
  Ref<LevelGenerator> Platf;
  Ref<faulttrigger> faultt;
  Ref<JumperGameManager> Jumper;

  void jump1() { StartJump({-1, 1}); }
  void jump2() { StartJump({-2, 2}); }
  void deactivatejump();
  void reactivatejump();
  void setorigin();
  void SetButtons(bool on);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;
  void OnCollisionExit2D(const Collision2D& collision) override;
  std::string typeName() const override { return "playercont"; }

 private:
  void StartJump(Vec2 step);
};

class faulttrigger : public Component {
 public:
  Vec3 BoxPos{0, 0, 0};
  float timer = 1;  // 1 armed, 0 resting
  Ref<Animator> _anim;
  Ref<JumperGameManager> Jumper;
  Ref<playercont> Plyer;
  Ref<games::BotSound> Bot;
  static constexpr float kBelow = 3;

  void upsquare();
  void Update() override { upsquare(); }
  void OnTriggerEnter2D(Collider2D* other) override;
  std::string typeName() const override { return "faulttrigger"; }
};

class Jumperfinalpanel : public Component {
 public:
  Ref<GameObject> Star1, Star2, Star3;
  Ref<Text> GoodScoreText, MadScoreText, BestScoreText;
  Ref<JumperGameManager> Jumper;
  int goodscore = 0, badscore = 0;

  static int StarsFor(int points);
  void reload();
  void OnEnable() override;
  std::string typeName() const override { return "Jumperfinalpanel"; }
};

void BuildJumperGame();  // "JumperGame"

}  // namespace lumo::arcade
