// The scene actors and what the stream games' scenes add to the families:
// heroes that follow the finger and punch or cast light, the witch's
// lightning, the gun and the bow that fire at every press in the world, the
// spiders' clock, and the music a stream game keeps when played again.
#include "content/Keys.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "games/letters/actors/Hero.h"
#include "games/letters/actors/Shooters.h"
#include "games/letters/actors/SpiderSpawn.h"
#include "games/letters/actors/Witch.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/panel/LetterPanels.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/letters/spawner/Spawner.h"
#include "shell/common/Widgets.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {

using games::RegisterGameScene;

namespace {

using testing::LettersTest;

// The reference screen through a camera 10.8 units high: 100 pixels a unit, (0, 0) in the middle.
Vec2 Screen(Vec2 world) { return {960 + world.x * 100, 540 + world.y * 100}; }

class ActorsTest : public LettersTest {
 protected:
  void SetUp() override {
    LettersTest::SetUp();
    EventSystem::Install();
    EventSystem::Get().Reset();
    Input::Reset();
  }
  static void Camera() { shell::ui::MakeCamera(Color::Hex(0x8FD8FF)); }
  static void Point(Vec2 world) {
    Input::FeedPointerMove(Screen(world));
    Frame();
  }
  static void Tap(Vec2 screen) {
    Input::FeedPointerMove(screen);
    Input::FeedPointerButton(0, true);
    Frame();
    Input::FeedPointerButton(0, false);
    Frame();
  }
};

TEST_F(ActorsTest, HeroesBringTheirHandToTheFingerFaceTheirSideAndHoldAPoseASecond) {
  for (const HeroRow& row : HeroRows()) {
    SCOPED_TRACE(row.name);
    World::Get().Reset();
    Input::Reset();
    PointerHero* hero = nullptr;
    BoolPoses* poses = nullptr;
    EnterScene("Hero", [&] {
      Camera();
      GameObject* go = GameObject::Create("Hero");
      go->transform()->localPosition = {4, 2, 0};
      go->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
      poses = go->AddComponent<BoolPoses>();
      if (row.name == std::string_view("DragMouseMove")) hero = go->AddComponent<DragMouseMove>();
      if (row.name == std::string_view("DragMouseMoveBee")) hero = go->AddComponent<DragMouseMoveBee>();
      if (row.name == std::string_view("DragMouseMoveSuper")) hero = go->AddComponent<DragMouseMoveSuper>();
      if (row.name == std::string_view("DragMouseMoveWitch")) hero = go->AddComponent<DragMouseMoveWitch>();
      ASSERT_NE(hero, nullptr);
      hero->moveSpeed = 100;
      hero->arriveRadius = 10;
      hero->handOffset = {-1, 0};   // a fist drawn at its left
      hero->lowest = {-5.5f, -10};  // and kept on the screen
    });

    // The finger on the other side: the hero heads there without passing it
    // and comes to rest with its hand on it, as far as the bounds let it.
    const Vec2 finger{-5, -1};
    Point(finger);
    float last = 1e9f;
    bool closing = true;
    for (int i = 0; i < 240; ++i) {
      Frame();
      const float d = std::abs(hero->transform()->position().x - finger.x);
      closing = closing && (d <= last + 1e-4f || hero->transform()->position().x < finger.x);
      last = d;
    }
    EXPECT_TRUE(closing) << "the hero went past the finger and back";
    const Vec3 at = hero->transform()->position();
    // Facing right on the left side, the hand (mirrored) is on its right: the
    // middle would be at -6, the bounds stop it at -5.5. The witch keeps her
    // facing: her hand is on her left, her middle at -4.
    EXPECT_NEAR(at.x, row.facesItsSide ? -5.5f : -4.0f, 0.05f);
    EXPECT_NEAR(at.y, row.alongXOnly ? 2.0f : finger.y, 0.05f);
    EXPECT_EQ(hero->transform()->localScale.x, row.facesItsSide ? -1.0f : 1.0f);

    hero->Punch();
    EXPECT_TRUE(poses->GetBool("Punch"));
    RunFor(0.5f);
    hero->Hit();
    EXPECT_EQ(poses->GetBool("Light"), row.hitCastsLight);
    RunFor(0.8f);  // 1.3 s after the punch, 0.8 s after the hit
    EXPECT_EQ(poses->GetBool("Punch"), row.hitCastsLight) << "a pose ends a second after the latest action";
    RunFor(0.3f);
    EXPECT_FALSE(poses->GetBool("Punch"));
    EXPECT_FALSE(poses->GetBool("Light"));
  }
}

TEST_F(ActorsTest, TheWitchsLightningReachesFromTheWandToTheLetterForOneSecond) {
  WitchController* witch = nullptr;
  GameObject* bolt = nullptr;
  EnterScene("Witch", [&] {
    Camera();
    GameObject* go = GameObject::Create("Witch");
    go->transform()->localPosition = {-4, 0, 0};
    go->transform()->localScale = {-1, 1, 1};  // her facing must not turn the bolt
    GameObject* wand = GameObject::Create("Wand", go->transform());
    wand->transform()->localPosition = {-1, 1, 0};
    bolt = GameObject::Create("Bolt");
    witch = go->AddComponent<WitchController>();
    witch->Lightinig = bolt;
    witch->wand = wand;
    witch->boltLength = 4;
  });
  Frame();
  EXPECT_FALSE(bolt->activeSelf());

  witch->lightingAt({1, 5, 0});  // from the wand at (-3, 1), mirrored with her: 4 across and 4 up
  Frame();
  ASSERT_TRUE(bolt->activeSelf());
  EXPECT_NEAR(bolt->transform()->position().x, -3, 1e-4f);
  EXPECT_NEAR(bolt->transform()->position().y, 1, 1e-4f);
  EXPECT_NEAR(bolt->transform()->eulerAngles().z, 45, 1e-3f);
  EXPECT_NEAR(bolt->transform()->localScale.x, std::sqrt(32.0f) / 4, 1e-4f);
  RunFor(0.6f);
  witch->lighting();  // a second tap within the second keeps it a full second more
  RunFor(0.7f);
  EXPECT_TRUE(bolt->activeSelf());
  RunFor(0.4f);
  EXPECT_FALSE(bolt->activeSelf());
}

// A scene with a letter object (a button on a collider) and an interface
// control, to press on both and in the open sky.
class ShooterTest : public ActorsTest {
 protected:
  int letterTaps = 0;
  GameObject* archer = nullptr;

  void Scene(const std::function<void()>& shooter) {
    EnterScene("Shooter", [&] {
      Camera();
      GameObject* letter = GameObject::Create("Letter");
      letter->transform()->localPosition = {3, 0, 0};
      letter->AddComponent<BoxCollider2D>()->size = {2, 2};
      letter->AddComponent<Button>()->onClick.AddListener([this] { ++letterTaps; });
      Transform* canvas = shell::ui::MakeCanvas("Hud")->transform();
      shell::ui::MakeButton("Home", canvas, "ui/button_home", {shell::ui::kTopLeft, {100, -90}, {140, 140}}, [] {});
      archer = GameObject::Create("Archer");
      shooter();
    });
    Frame();
  }
  static std::vector<GameObject*> Shots(const char* name) {
    std::vector<GameObject*> out;
    for (Rigidbody2D* b : FindObjectsOfType<Rigidbody2D>())
      if (b->name() == name && !b->gameObject()->destroyed()) out.push_back(b->gameObject());
    return out;
  }
};

TEST_F(ShooterTest, TheBowLoosesAnArrowAtEveryPressInTheWorldAndNoneOnTheInterface) {
  BowScript* bow = nullptr;
  Scene([&] {
    GameObject* go = GameObject::Create("Bow");
    bow = go->AddComponent<BowScript>();
    bow->target = archer;
    bow->LaunchForce = 10;
    bow->Arrow = Template("Arrow", [](GameObject& a) {
      a.AddComponent<Rigidbody2D>()->gravityScale = 0;
      a.AddComponent<arrow>();
    });
  });
  Tap(Screen({3, 0}));   // on the letter: it answers, and the arrow flies too
  Tap(Screen({-6, 3}));  // the open sky
  Tap({100, 990});       // the home button of the bar
  EXPECT_EQ(letterTaps, 1);
  EXPECT_TRUE(Shots("Arrow").empty()) << "an arrow left before 0.2 s";
  RunFor(0.25f);
  EXPECT_EQ(bow->fired(), 2);
  std::vector<GameObject*> arrows = Shots("Arrow");
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_GT(arrows[0]->GetComponent<Rigidbody2D>()->velocity().x, 9);

  // The archer turned round: the arrow goes the other way, mirrored.
  archer->transform()->localScale = {-1, 1, 1};
  Tap(Screen({-6, 3}));
  RunFor(0.25f);
  arrows = Shots("Arrow");
  ASSERT_EQ(arrows.size(), 3u);
  EXPECT_LT(arrows[2]->GetComponent<Rigidbody2D>()->velocity().x, -9);
  EXPECT_LT(arrows[2]->transform()->localScale.y, 0);
  RunFor(2.0f);
  EXPECT_TRUE(Shots("Arrow").empty()) << "arrows go 2 s after they start";
}

TEST_F(ShooterTest, TheGunPointsAtTheFingerAndItsBubblesFlyThatWay) {
  ShootScript* gun = nullptr;
  Scene([&] {
    GameObject* go = GameObject::Create("Gun");
    go->transform()->localPosition = {0, -4, 0};
    gun = go->AddComponent<ShootScript>();
    gun->BulletSpeed = 10;
    gun->BulletLife = 1;
    gun->Bullet = Template("Bubble", [](GameObject& b) { b.AddComponent<Rigidbody2D>()->gravityScale = 0; });
  });
  Tap(Screen({3, 0}));  // up and to the right: (3, 4) from the gun
  EXPECT_NEAR(gun->direction_x, 0.6f, 1e-3f);
  EXPECT_NEAR(gun->direction_y, 0.8f, 1e-3f);
  RunFor(0.25f);
  std::vector<GameObject*> bubbles = Shots("Bubble");
  ASSERT_EQ(bubbles.size(), 1u);
  const Vec2 v = bubbles[0]->GetComponent<Rigidbody2D>()->velocity();
  EXPECT_NEAR(v.x, 6, 0.05f);
  EXPECT_NEAR(v.y, 8, 0.05f);
  RunFor(1.0f);
  EXPECT_TRUE(Shots("Bubble").empty());
}

TEST_F(ActorsTest, TheSpiderClockShowsMinutesAndSecondsWithoutZeroFillAndStopsOnSetTimer) {
  const std::pair<float, const char*> cases[] = {{0, "0:0"}, {5.2f, "0:5"}, {60, "1:0"}, {65, "1:5"},
                                                  // a minute that rounds up is carried, never "0:60"
                                                  {59.6f, "1:0"}, {3599.7f, "60:0"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(SpiderClockText(seconds), text) << seconds;

  SpiderSpawn* spiders = nullptr;
  TextMesh* clock = nullptr;
  PlayerPrefs::SetInt(keys::SetTimer, 1);  // as the last game's panel left it
  EnterScene("Spiders", [&] {
    clock = GameObject::Create("Clock")->AddComponent<TextMesh>();
    spiders = GameObject::Create("SpiderSpawn")->AddComponent<SpiderSpawn>();
    spiders->GlobalTimer = clock;
    for (auto* s : {&spiders->Spider1, &spiders->Spider2, &spiders->Spider3}) {
      *s = GameObject::Create("Spider");
      (*s)->SetActive(false);
    }
  });
  Frame();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::SetTimer, -1), 0) << "a new game starts its clock";
  EXPECT_TRUE(spiders->Spider1->activeSelf());
  for (int frame = 2; frame < 20; ++frame) Frame();
  EXPECT_FALSE(spiders->Spider2->activeSelf());
  Frame();
  EXPECT_TRUE(spiders->Spider2->activeSelf());
  EXPECT_FALSE(spiders->Spider3->activeSelf());
  RunFor(65.5f);
  EXPECT_EQ(clock->text, "1:6");
  PlayerPrefs::SetInt(keys::SetTimer, 1);  // the result panel opened
  RunFor(3);
  EXPECT_EQ(clock->text, "1:6");
}

// --- the stream games' scenes ----------------------------------------------------------

class StreamSceneTest : public ActorsTest {
 protected:
  void SetUp() override {
    ActorsTest::SetUp();
    PlayerPrefs::SetString(keys::AllLettres, "ب،ت،ث");
    PlayerPrefs::SetString(keys::TrueLettres, "ب");
    SoundPlayer({"True answer", "Wrong answer", "raaii3", "hawelmaraokhra", "رائع", "سنحاول من جديد", "happy-kids",
                 "Backgroud music1"});
    RegisterGameScene("SuperManGame");
    RegisterGameScene("WitchGame");
    SceneManager::Register("MainScene", [] { GameObject::Create("Page"); });
  }
  // The first letter object of the scene that carries `T`, once it has started.
  template <class T>
  static T* Letter() {
    for (int i = 0; i < 600; ++i) {
      for (T* b : FindObjectsOfType<T>())
        if (!b->gameObject()->destroyed() && !b->pStin.empty()) return b;
      Frame();
    }
    return nullptr;
  }
  static std::vector<LetterSpawner*> Spawners() {
    std::vector<LetterSpawner*> out;
    for (LetterSpawner* s : FindObjectsOfType<LetterSpawner>())
      if (!s->gameObject()->destroyed()) out.push_back(s);
    return out;
  }
};

TEST_F(StreamSceneTest, TheSupermanHeroCastsLightAtAWrongLetterAndOnceMoreWhenItsAnswerPlaysOut) {
  Enter("SuperManGame");
  auto* wrong = Letter<BtnClickSuperMan>();
  ASSERT_NE(wrong, nullptr);
  while (wrong->pStin == "ب") {  // the first meteor carries the right letter: wait for the next
    RunFor(4);
    wrong = Letter<BtnClickSuperMan>();
    ASSERT_NE(wrong, nullptr);
  }
  BoolPoses* poses = DragMouseMoveSuper::Instance->animator;
  ASSERT_NE(poses, nullptr);
  wrong->btnclk();
  Frame();
  EXPECT_TRUE(poses->GetBool("Light"));
  EXPECT_FALSE(poses->GetBool("Punch"));
  // The answer plays out at 0.5 s and lights again: still lit well past the first second.
  RunFor(1.3f);
  EXPECT_TRUE(poses->GetBool("Light"));
  RunFor(0.4f);
  EXPECT_FALSE(poses->GetBool("Light"));
}

TEST_F(StreamSceneTest, EveryTapOfAWitchLetterStrikesItWithLightning) {
  Enter("WitchGame");
  auto* letter = Letter<BtnClickWitch>();
  ASSERT_NE(letter, nullptr);
  GameObject* bolt = WitchController::witchController->Lightinig;
  ASSERT_NE(bolt, nullptr);
  EXPECT_FALSE(bolt->activeSelf());
  letter->btnclk();
  Frame();
  EXPECT_TRUE(bolt->activeSelf());
}

TEST_F(StreamSceneTest, AStreamGamesMusicPlaysOnWhenPlayedAgainAndGoesWithTheGame) {
  Enter("SuperManGame");
  ASSERT_EQ(Spawners().size(), 1u);
  LetterSpawner* first = Spawners()[0];
  Ref<LetterSpawner> firstKept(first);
  auto* panel = FindObjectOfType<LetterPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Manger.get(), first->gameObject());
  Ref<GameObject> music = panel->music;
  ASSERT_TRUE(music);
  RunFor(1);
  MusicPlayer* player = AudioManager::instance()->music();
  EXPECT_EQ(player->track(), "Backgroud music1");

  panel->ReloadScene();  // play again: one fresh spawner, the same music playing on
  RunFor(1);
  ASSERT_EQ(Spawners().size(), 1u);
  EXPECT_FALSE(firstKept) << "the first round's spawner went with its scene";
  auto* again = FindObjectOfType<LetterPanel>(true);
  EXPECT_EQ(again->music.get(), music.get());
  EXPECT_EQ(again->Manger.get(), Spawners()[0]->gameObject());
  EXPECT_TRUE(player->isPlaying());

  // Leaving another way than the panel's (the bar's home) takes them along too.
  SceneManager::LoadScene("MainScene");
  RunFor(0.5f);
  EXPECT_TRUE(Spawners().empty());
  EXPECT_FALSE(music) << "the game's music outlived the game";
  EXPECT_FALSE(player->isPlaying());
}

}  // namespace
}  // namespace lumo::letters
