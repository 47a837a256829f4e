// The small actors of the letter game scenes: the bot that cheers the
// answers, scrolling and spinning decoration, a random place among siblings,
// sprite buttons, hint arrows, the frog's two controllers and the gun that
// fires while held; and Lumo cheering in the scenes that have him.
#include <cmath>
#include <set>

#include "content/Keys.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/letters/Catalogue.h"
#include "games/common/actors/Bot.h"
#include "games/letters/actors/Decor.h"
#include "games/letters/actors/Frog.h"
#include "games/letters/actors/Hints.h"
#include "games/letters/actors/Shooters.h"
#include "games/letters/scenes/SceneExtras.h"
#include "games/common/actors/SpriteButtons.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/tracker/Tracker.h"
#include "shell/common/Widgets.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {

using games::BotCheer;
using games::BotSound;
using games::ClickSprite;
using games::GameSceneBuilder;
using games::UiButton;

namespace {

using shell::testing::SoundCount;
using testing::LettersTest;
using testing::AnswerRowNamed;
using testing::Game;
using testing::LetterPanelRowNamed;
using testing::LoaderRowNamed;
using testing::SpawnerRowNamed;
using testing::TrackerRowNamed;

// The reference screen through a camera 10.8 units high: 100 pixels a unit, (0, 0) in the middle.
Vec2 Screen(Vec2 world) { return {960 + world.x * 100, 540 + world.y * 100}; }

// Shared fixture for the actor tests: it adds pointer helpers that work in world units, so a test
// can aim at an object by its scene position. Each helper feeds the input and then runs one frame,
// so what the actors did with it can be checked straight after the call.
class SmallActorsTest : public LettersTest {
 protected:
  // The event system and the input are reset after the base set-up, so hover or held state from an
  // earlier test can't reach the first frame of this one.
  void SetUp() override {
    LettersTest::SetUp();
    EventSystem::Install();
    EventSystem::Get().Reset();
    Input::Reset();
  }
  // Lifts the button before the base tear-down, since a test that fails between Press and Release
  // would otherwise leave it held.
  void TearDown() override {
    Input::FeedPointerButton(0, false);
    LettersTest::TearDown();
  }
  // Moves the pointer without touching the button: after a Release this is a plain hover, after a
  // Press it would be a drag.
  static void Point(Vec2 world) {
    Input::FeedPointerMove(Screen(world));
    Frame();
  }
  // The button stays down when this returns, so the frames that follow count as holding it. Pair
  // it with Release.
  static void Press(Vec2 world) {
    Input::FeedPointerMove(Screen(world));
    Input::FeedPointerButton(0, true);
    Frame();
  }
  static void Release() {
    Input::FeedPointerButton(0, false);
    Frame();
  }
  // An animator with the bot's two bool parameters.
  static Animator* BotAnimator(GameObject* go) {
    // Only an Idle state is added, with no transitions, so tests using this animator check the two
    // bools and not the name of the current state.
    auto c = std::make_shared<AnimatorController>("Bot");
    c->AddBool("Happy");
    c->AddBool("Sad");
    c->AddState("Idle");
    auto* a = go->AddComponent<Animator>();
    a->controller = c;
    return a;
  }
};

// Runs the three scrollers through one body. They differ in what they draw on, a sprite's material
// or a raw image's uvRect, and in the axis given by their catalogue row.
TEST_F(SmallActorsTest, ScrollingTexturesSlideAlongTheirAxisWithTheClockAndWrap) {
  struct Case {
    const char* name;
    bool rawImage;
    Component* (*add)(GameObject&);
  };
  const Case cases[] = {
      {"scrollbackground", false, [](GameObject& g) -> Component* { return g.AddComponent<scrollbackground>(); }},
      {"scrollbackground1", true, [](GameObject& g) -> Component* { return g.AddComponent<scrollbackground1>(); }},
      {"scrollbackgroundSuper", false, [](GameObject& g) -> Component* { return g.AddComponent<scrollbackgroundSuper>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScrollRow& row = ScrollRowNamed(c.name);
    SpriteRenderer* sprite = nullptr;
    RawImage* image = nullptr;
    ScrollingTexture* scroll = nullptr;
    RunFor(2);  // the clock counts from the scene's load, not from the app's start
    EnterScene(std::string("Scroll") + c.name, [&] {
      GameObject* go = GameObject::Create("Sky");
      if (c.rawImage) {
        Transform* canvas = shell::ui::MakeCanvas("Canvas")->transform();
        // The raw image needs a canvas above it, so the object is parented first and then given
        // its RectTransform; the sprite variants stay at the root of the scene.
        go->transform()->SetParent(canvas, false);
        go->AddComponent<RectTransform>();
        image = go->AddComponent<RawImage>();
      } else {
        sprite = go->AddComponent<SpriteRenderer>();
      }
      // The case returns a plain Component, so the cast also checks that the class really derives
      // from ScrollingTexture; the assertion below stops the test if it doesn't.
      scroll = dynamic_cast<ScrollingTexture*>(c.add(*go));
    });
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->speed, row.speed) << "the member's own speed";
    // One speed for all three cases makes the expected offset the same: 0.4 x 3.25 = 1.3, which
    // wraps to 0.3. The row's own speed has already been checked above.
    scroll->speed = 0.4f;
    RunFor(3.25f, 1.0f / 64);  // 1.3 widths: 0.3 of the way round
    // A sprite with no material gives -1 on both axes, a value that fails both checks below
    // instead of dereferencing null.
    const Vec2 offset = image ? Vec2{image->uvRect.x, image->uvRect.y}
                              : (sprite->material ? sprite->material->mainTextureOffset : Vec2{-1, -1});
    EXPECT_NEAR(row.alongY ? offset.y : offset.x, 0.3f, 0.02f);
    EXPECT_EQ(row.alongY ? offset.x : offset.y, 0.0f);
  }
}

// Mixing two frame lengths tells the two kinds of spinner apart: a turn per second depends on the
// 0.96875 s that pass, a turn per frame only on the 47 frames.
TEST_F(SmallActorsTest, SpinnersTurnAboutTheirAxisAndStandStillWhileTheGameIsStopped) {
  GameObject *rotate = nullptr, *spin = nullptr, *wheel = nullptr;
  EnterScene("Spin", [&] {
    rotate = GameObject::Create("Rotate");
    rotate->transform()->localEulerAngles = {0, 30, 10};  // it turns on from where it starts
    rotate->AddComponent<Rotate>();
    spin = GameObject::Create("rotrot");
    spin->AddComponent<rotrot>();
    wheel = GameObject::Create("Wheel");
    wheel->AddComponent<rotatewheel>();
  });
  // The starting angles are read after the scene is entered, so any turning done while entering it
  // doesn't count towards the differences below.
  const Vec3 r0 = rotate->transform()->localEulerAngles, s0 = spin->transform()->localEulerAngles;
  const float w0 = wheel->transform()->localEulerAngles.z;
  // 32 frames, then 15 slower ones: the wheel turns by the frame, the others by the second.
  for (int i = 0; i < 32; ++i) Frame(1.0f / 64);
  for (int i = 0; i < 15; ++i) Frame(1.0f / 32);
  const float t = 0.5f + 15.0f / 32;
  // 100 x 0.96875 is 96.875 degrees, and from a start near 30 that stays below 360, so no wrapping
  // is needed here, unlike in the two checks that follow.
  EXPECT_NEAR(rotate->transform()->localEulerAngles.y - r0.y, 100 * t, 0.01f);
  EXPECT_EQ(rotate->transform()->localEulerAngles.z, 10);
  // 500 x 0.96875 = 484.375, which is 124.375 after a full turn. The 720 added keeps the left side
  // positive, because fmod keeps the sign of its first argument.
  EXPECT_NEAR(std::fmod(spin->transform()->localEulerAngles.y - s0.y + 720, 360.0f), std::fmod(500 * t, 360.0f), 0.01f);
  // 47 frames of -45 make -2115; adding 3600 gives 1485, and 1485 less four turns is 45.
  EXPECT_NEAR(std::fmod(wheel->transform()->localEulerAngles.z - w0 + 3600, 360.0f), 45, 0.01f);  // -45 x 47
  EXPECT_LT(std::abs(wheel->transform()->localEulerAngles.z), 360) << "kept within a turn";

  // The wheel turns by the frame and not by elapsed time, so a zero time scale wouldn't stop it by
  // itself; this part checks that it does stand still.
  Time::timeScale = 0;  // a result panel stopped the game
  const Vec3 r1 = rotate->transform()->localEulerAngles;
  const float w1 = wheel->transform()->localEulerAngles.z;
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(wheel->transform()->localEulerAngles.z, w1);
  EXPECT_EQ(rotate->transform()->localEulerAngles.y, r1.y);
  // The time scale is static, so it is put back to 1 before the test ends.
  Time::timeScale = 1;
}

// Collects the places reached over 40 seeds and compares the whole set, so a place that is never
// drawn fails the test just as one out of range does.
TEST_F(SmallActorsTest, RandomizeTakesPlaceZeroOneOrTwoAmongItsSiblingsAndNeverPastTheLast) {
  for (int others : {4, 1}) {
    SCOPED_TRACE(others);
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
      World::Get().Reset();
      // Seeded after the world is reset and just before the scene is built, so the place drawn
      // depends on the loop's seed and a failure can be repeated.
      Random::InitState(seed);
      GameObject* moved = nullptr;
      EnterScene("Shuffle", [&] {
        GameObject* row = GameObject::Create("Row");
        for (int i = 0; i < others; ++i) GameObject::Create("Other", row->transform());
        moved = GameObject::Create("Moved", row->transform());  // the last one
        moved->AddComponent<randomize>();
      });
      Frame();
      seen.insert(moved->transform()->GetSiblingIndex());
    }
    // With four others there are five siblings and places 0 to 2 all exist. With one other there
    // are two, so the last index is 1 and place 2 must not appear.
    const std::set<int> places = others >= 2 ? std::set<int>{0, 1, 2} : std::set<int>{0, 1};
    EXPECT_EQ(seen, places);
  }
}

// The cheer is driven through the tracker's tallies and not by calling the bot, so each step
// raises a tally and then runs a frame for BotCheer to notice the change.
TEST_F(SmallActorsTest, TheBotCheersARightAnswerDroopsAtAWrongOneAndGoesBackToIdle) {
  SoundPlayer({"True answer", "Wrong answer", "giggle"});
  PlayerPrefs::SetString(keys::AllLettres, "ب،ت");
  PlayerPrefs::SetString(keys::TrueLettres, "ب");
  LetterTracker* tracker = nullptr;
  BotSound* bot = nullptr;
  BotCheer* cheer = nullptr;
  Animator* anim = nullptr;
  EnterScene("Bot", [&] {
    tracker = TrackerRowNamed("ArabicCharacterBaloon").Add(*GameObject::Create("Tracker"));
    GameObject* go = GameObject::Create("Lumo");
    anim = BotAnimator(go);
    bot = go->AddComponent<BotSound>();
    cheer = go->AddComponent<BotCheer>();
    cheer->tallies = TalliesOf(tracker);
    // A pose of one second fixes the waits below. Sad starts about 0.6 s after Happy; 0.7 s later
    // Happy's second would be over but Sad's is not, and 0.4 s more brings Sad to 1.1 s.
    cheer->hold = 1;
    cheer->pokeSound = "giggle";
  });
  Frame();
  EXPECT_FALSE(anim->GetBool("Happy"));
  EXPECT_FALSE(anim->GetBool("Sad"));

  tracker->IncreaseRightresp();
  Frame();
  EXPECT_TRUE(anim->GetBool("Happy"));
  RunFor(0.6f);
  tracker->IncreaseBadresp();  // a wrong answer while still cheering: sad at once
  Frame();
  EXPECT_FALSE(anim->GetBool("Happy"));
  EXPECT_TRUE(anim->GetBool("Sad"));
  RunFor(0.7f);  // 1.3 s after the right answer, 0.7 s after the wrong one
  EXPECT_TRUE(anim->GetBool("Sad")) << "a pose lasts from the latest answer";
  RunFor(0.4f);
  EXPECT_FALSE(anim->GetBool("Sad"));

  // Both tallies moved in one frame (two letters at once): the wrong one shows.
  tracker->IncreaseRightresp();
  tracker->IncreaseBadresp();
  Frame();
  EXPECT_TRUE(anim->GetBool("Sad"));
  EXPECT_FALSE(anim->GetBool("Happy"));

  // Sad is still set from the double answer when this is sent. No frame runs before the checks, so
  // the poke has to take effect within the call itself.
  cheer->gameObject()->SendMessage("Poke");  // what its sprite button sends
  EXPECT_TRUE(anim->GetBool("Happy"));
  EXPECT_EQ(SoundCount("giggle"), 1);

  bot->BotYeysound();
  // Called by name to check that the operation is registered under that string, while the line
  // above calls its method directly.
  bot->CallOperation("BotSadSound");  // as an animation event calls it
  ASSERT_NE(AudioLog::Last("True answer"), nullptr);
  ASSERT_NE(AudioLog::Last("Wrong answer"), nullptr);
  EXPECT_FLOAT_EQ(AudioLog::Last("True answer")->volume, 0.5f);
  EXPECT_FLOAT_EQ(AudioLog::Last("Wrong answer")->volume, 0.5f);
}

// An empty component to hang a message on: Scene() exposes "Wave" on it with a lambda that counts
// the calls.
class Receiver : public Component {};

// A world sprite button (a figure in two poses) with a collider, and a
// receiver of its message.
class SpriteButtonTest : public SmallActorsTest {
 protected:
  UiButton* button = nullptr;
  GameObject* figure = nullptr;
  int messages = 0;

  // Builds the figure and runs a frame before any pointer is fed. The collider is 1 by 1 but the
  // scale doubles it, so it covers 1 to 3 across and 0 to 2 up, and the tests point at its centre,
  // (2, 1).
  void Scene() {
    EnterScene("Buttons", [&] {
      shell::ui::MakeCamera();
      figure = GameObject::Create("Figure");
      figure->transform()->localPosition = {2, 1, 0};
      figure->transform()->localScale = {-2, 2, 1};  // mirrored and doubled by the scene
      figure->AddComponent<BoxCollider2D>()->size = {1, 1};
      GameObject::Create("Pose", figure->transform())->AddComponent<SpriteRenderer>();
      GameObject* other = GameObject::Create("Pose2", figure->transform());
      other->AddComponent<SpriteRenderer>();
      // The second pose is hidden on purpose, to show that the tint reaches inactive children too;
      // otherwise swapping poses under the pointer would show an untinted one.
      other->SetActive(false);
      GameObject* receiver = GameObject::Create("Receiver");
      receiver->AddComponent<Receiver>()->Expose("Wave", [this] { ++messages; });
      button = figure->AddComponent<UiButton>();
      button->highlightColor = Color::Hex(0xFFF4C2);
      button->targetObject = receiver;
      button->targetMessage = "Wave";
    });
    Frame();
  }
  // The true argument includes inactive children, without which the hidden pose would be left out
  // and the loops over the tints would prove less.
  std::vector<Color> Tints() const {
    std::vector<Color> out;
    for (SpriteRenderer* r : figure->GetComponentsInChildren<SpriteRenderer>(true)) out.push_back(r->color);
    return out;
  }
};

TEST_F(SpriteButtonTest, UiButtonTintsUnderThePointerGrowsWhilePressedAndSendsItsMessageOnRelease) {
  Scene();
  Point({2, 1});
  for (Color c : Tints()) EXPECT_EQ(c, Color::Hex(0xFFF4C2)) << "every pose tinted, the hidden one too";
  Press({2, 1});
  // The size is relative to the scene's own scale of (-2, 2): -2 x 1.1 = -2.2. A button that set a
  // fixed scale would lose both the mirroring and the doubling.
  EXPECT_NEAR(figure->transform()->localScale.x, -2.2f, 1e-5f) << "1.1 times its own size, mirrored still";
  EXPECT_NEAR(figure->transform()->localScale.y, 2.2f, 1e-5f);
  EXPECT_EQ(messages, 0) << "the message goes on release";
  Release();
  EXPECT_EQ(messages, 1);
  EXPECT_NEAR(figure->transform()->localScale.x, -2, 1e-5f);
  Point({-5, -3});
  for (Color c : Tints()) EXPECT_EQ(c, Color::white());

  button->targetObject.reset();  // no target: the press and release still show, nothing is sent
  Press({2, 1});
  Release();
  EXPECT_EQ(messages, 1);
  EXPECT_NEAR(figure->transform()->localScale.y, 2, 1e-5f);
}

// Presses are tested against the circle's radius and not its bounds. From the centre (1, 1), the
// point (1.5, 1.5) is 0.71 away and hits, while (1.9, 1.9) is 1.27 away and misses a radius of 1.
TEST_F(SmallActorsTest, ClickSpriteSaysYessOnlyForAPressOnTheCircleOfItsObject) {
  GameObject* ball = nullptr;
  EnterScene("Click", [&] {
    shell::ui::MakeCamera();
    ball = GameObject::Create("Ball");
    ball->transform()->localPosition = {1, 1, 0};
    ball->AddComponent<CircleCollider2D>()->radius = 1;
    GameObject::Create("Clicker")->AddComponent<ClickSprite>()->Glv = ball;
  });
  Frame();
  const std::pair<Vec2, bool> presses[] = {
      {{1.5f, 1.5f}, true},   // inside the circle
      {{1.9f, 1.9f}, false},  // inside its square corner, outside the circle
      {{-3, -2}, false},      // far away
  };
  for (auto [at, yess] : presses) {
    // Cleared before each press, so a "yess" from an earlier hit can't be taken for one from a
    // later miss.
    Log::Clear();
    Press(at);
    Release();
    EXPECT_EQ(Log::Contains("yess"), yess) << at.x << "," << at.y;
  }
  Log::Clear();
  Point({1.5f, 1.5f});  // moving onto it is not a press
  EXPECT_FALSE(Log::Contains("yess"));
  ball->GetComponent<CircleCollider2D>()->SetEnabled(false);
  Destroy(ball->GetComponent<CircleCollider2D>());
  Frame();
  Press({1, 1});  // no circle any more: nothing, no fault
  Release();
  EXPECT_FALSE(Log::Contains("yess"));
}

TEST_F(SmallActorsTest, HintArrowsShowForASecondThenHide) {
  for (const char* name : {"HidArrow", "HidArrowParrot"}) {
    SCOPED_TRACE(name);
    // Each name gets an empty world, so the arrows and keepers of the first pass are gone before
    // the second builds its own.
    World::Get().Reset();
    GameObject *arrows = nullptr, *own = nullptr;
    ArrowHider* hider = nullptr;
    EnterScene(std::string("Hint") + name, [&] {
      arrows = GameObject::Create("Arrows");
      GameObject::Create("Arrow", arrows->transform());
      GameObject* keeper = GameObject::Create("Keeper");
      // The cast gives the conditional a common type: pointers to the two sibling classes don't
      // convert to each other, but both convert to ArrowHider*.
      hider = name == std::string_view("HidArrow") ? static_cast<ArrowHider*>(keeper->AddComponent<HidArrow>())
                                                   : keeper->AddComponent<HidArrowParrot>();
      hider->Arrows = arrows;
      own = GameObject::Create("OwnArrows");  // with no Arrows set, it hides its own object
      if (name == std::string_view("HidArrow"))
        own->AddComponent<HidArrow>();
      else
        own->AddComponent<HidArrowParrot>();
    });
    EXPECT_EQ(hider->typeName(), name);
    // The two waits stand either side of the one-second limit: still shown at about 0.9 s, hidden
    // by about 1.1 s.
    RunFor(0.9f);
    EXPECT_TRUE(arrows->activeSelf());
    EXPECT_TRUE(own->activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(arrows->activeSelf());
    EXPECT_FALSE(own->activeSelf());
  }
}

// Puts both controllers in one scene, where a shared static instance would let the second replace
// the first, then takes each through the same moves with its own animator.
TEST_F(SmallActorsTest, BothFrogControllersJumpAndStretchTheTongueEachUnderItsOwnName) {
  SoundPlayer({"croak"});
  PlayerController* twin = nullptr;
  PlayerControllerFrog* frog = nullptr;
  Animator *twinAnim = nullptr, *frogAnim = nullptr;
  auto animator = [](GameObject* go) {
    auto c = std::make_shared<AnimatorController>("Frog");
    for (const char* p : {"IsJumping", "Tang1", "Tang2", "Tang3"}) c->AddBool(p);
    c->AddState("Idle");
    auto* a = go->AddComponent<Animator>();
    a->controller = c;
    return a;
  };
  EnterScene("Frogs", [&] {
    GameObject* a = GameObject::Create("Jumper");
    twinAnim = animator(a);
    twin = a->AddComponent<PlayerController>();
    GameObject* b = GameObject::Create("Frog");
    frogAnim = animator(b);
    frog = b->AddComponent<PlayerControllerFrog>();
    frog->jumpSound = "croak";
  });
  // Each class keeps the one of its own name: the frog's buttons never drive the twin.
  EXPECT_EQ(PlayerController::playerController.get(), twin);
  EXPECT_EQ(PlayerControllerFrog::playerController.get(), frog);
  EXPECT_EQ(twin->typeName(), "PlayerController");
  EXPECT_EQ(frog->typeName(), "PlayerControllerFrog");

  // Both are handled through the FrogController base, so one body checks that the shared moves
  // reach the right animator.
  for (auto [controller, anim] : {std::pair<FrogController*, Animator*>{twin, twinAnim}, {frog, frogAnim}}) {
    SCOPED_TRACE(controller->typeName());
    ASSERT_TRUE(controller->CallOperation("tang2"));  // as the buttons call it, by name
    EXPECT_TRUE(anim->GetBool("Tang2"));
    controller->tang3();
    // Tang2 and Tang3 have both been asked for by now, so this one call has to clear whichever of
    // the three bools is set.
    controller->backtoIdleAfterHover();
    for (const char* p : {"Tang1", "Tang2", "Tang3"}) EXPECT_FALSE(anim->GetBool(p)) << p;
    controller->Jump();
    EXPECT_TRUE(anim->GetBool("IsJumping"));
    // A jump lasts about two seconds: the bool still holds at 1.9 s and has dropped by 2.1 s.
    RunFor(1.9f);
    EXPECT_TRUE(anim->GetBool("IsJumping"));
    RunFor(0.2f);
    EXPECT_FALSE(anim->GetBool("IsJumping"));
  }
  // Both controllers jumped, but the twin's jumpSound was left unset, so its jump adds nothing to
  // the count.
  EXPECT_EQ(SoundCount("croak"), 1) << "only the frog was given its croak";
}

// Checks the aim on the first frame, then counts the shots of a measured hold, and last holds on a
// UI button, where the gun must stay quiet.
TEST_F(SmallActorsTest, ShootingAimsItsUpAxisAtTheFingerAndFiresWhileHeldAtItsPace) {
  shooting* gun = nullptr;
  EnterScene("Held", [&] {
    shell::ui::MakeCamera();
    Transform* canvas = shell::ui::MakeCanvas("Hud")->transform();
    // Anchored to the top left with an offset of (100, -90), the button sits at pixel (100, 990)
    // on a screen 1080 high, which is where the last part of the test presses.
    shell::ui::MakeButton("Home", canvas, "ui/button_home", {shell::ui::kTopLeft, {100, -90}, {140, 140}}, [] {});
    GameObject* go = GameObject::Create("Gun");
    go->transform()->localPosition = {0, -2, 0};
    gun = go->AddComponent<shooting>();
    gun->timeBetweenFiring = 0.25f;
    gun->BulletSpeed = 10;
    // A life of 5 s outlasts the whole hold, so the bullets can be counted in the scene as well as
    // through fired().
    gun->BulletLife = 5;
    // Without gravity a bullet keeps the velocity it was fired with, so it can still be compared
    // with the aim long after the shot.
    gun->bullet = Template("Shot", [](GameObject& b) { b.AddComponent<Rigidbody2D>()->gravityScale = 0; });
  });
  Frame();
  // Looks the bullets up afresh at each call and skips those marked destroyed, which a search may
  // still return.
  auto shots = [] {
    std::vector<Rigidbody2D*> out;
    for (Rigidbody2D* b : FindObjectsOfType<Rigidbody2D>())
      if (b->name() == "Shot" && !b->gameObject()->destroyed()) out.push_back(b);
    return out;
  };

  // The finger 3 right and 4 up of the gun, held for a second: a shot each
  // 0.25 s, each 0.2 s after it was asked for.
  Press({3, 2});
  // The gun is at (0, -2) and the finger at (3, 2), so the direction is (3, 4). Turning the up
  // axis towards it is a clockwise turn of 36.87 degrees, hence the minus.
  EXPECT_NEAR(gun->transform()->eulerAngles().z, -std::atan2(3.0f, 4.0f) * kRad2Deg, 0.01f);
  EXPECT_NEAR(gun->mousePos_x, 3, 1e-3f);
  EXPECT_NEAR(gun->mousePos_y, 2, 1e-3f);
  EXPECT_TRUE(shots().empty());
  RunFor(1 - 1.0f / 64, 1.0f / 64);
  Release();
  // Waits longer than the 0.2 s delay, so a shot asked for just before the release is in the scene
  // when the bullets are counted. Four come from one second at 0.25 s each.
  RunFor(0.3f, 1.0f / 64);
  EXPECT_EQ(gun->fired(), 4);
  ASSERT_EQ(shots().size(), 4u);
  // The direction (3, 4) has length 5, so at speed 10 the velocity is (6, 8).
  const Vec2 v = shots()[0]->velocity();
  EXPECT_NEAR(v.x, 6, 0.05f);
  EXPECT_NEAR(v.y, 8, 0.05f);

  // Held on the bar's home button: no shot.
  Input::FeedPointerMove({100, 990});
  // Fed by hand because Press takes world units and this position is in pixels. The 0.6 s hold is
  // more than two firing intervals, long enough for shots to show up in the count if the button
  // didn't block them.
  Input::FeedPointerButton(0, true);
  RunFor(0.6f, 1.0f / 64);
  Release();
  RunFor(0.3f, 1.0f / 64);
  EXPECT_EQ(gun->fired(), 4);
}

// --- Lumo in the scenes -------------------------------------------------------------

TEST_F(SmallActorsTest, LumoCheersOrDroopsAtTheFirstAnswerInEveryGameHeWatches) {
  // Lists with both right and wrong letters are stored before the scenes are entered. Which letter
  // turns up first is left open, so the checks below take either outcome.
  PlayerPrefs::SetString(keys::AllLettres, "ب،ت،ث،ب،ت،ث");
  PlayerPrefs::SetString(keys::TrueLettres, "ب");
  PlayerPrefs::SetString(keys::LettreHeader, "ب");
  SoundPlayer({"True answer", "Wrong answer", "raaii3", "hawelmaraokhra", "رائع", "سنحاول من جديد", "giggle"});
  for (const char* key : {"balloon", "bird", "frog", "car"}) {
    SCOPED_TRACE(key);
    const LetterGame* game = LetterGameNamed(key);
    ASSERT_NE(game, nullptr);
    EnterScene(game->scene, *GameSceneBuilder(game->scene));
    AnswerButton* letter = nullptr;
    // Letters may take a while to appear, so this runs up to 600 frames until an answer has its
    // text; the assertion after the loop catches a game that never shows one.
    for (int i = 0; i < 600 && !letter; ++i) {
      for (AnswerButton* b : FindObjectsOfType<AnswerButton>())
        if (!b->gameObject()->destroyed() && !b->pStin.empty()) letter = b;
      if (!letter) Frame();
    }
    ASSERT_NE(letter, nullptr);
    GameObject* lumo = GameObject::Find("Lumo");
    ASSERT_NE(lumo, nullptr);
    auto* anim = lumo->GetComponent<Animator>();
    // Read before the click, so the expected mood doesn't depend on what the click does to the
    // letter.
    const bool right = letter->IsRight();
    letter->btnclk();
    RunFor(0.7f);  // the stream games play the answer out after 0.5 s
    EXPECT_EQ(anim->GetBool("Happy"), right);
    EXPECT_EQ(anim->GetBool("Sad"), !right);
    // Unlike the bare animator of the bot test, the one built by the scene must also move into the
    // state named after the mood, so this checks its transitions as well as its bools.
    EXPECT_EQ(anim->currentState().name, right ? "Happy" : "Sad");
  }
}

}  // namespace
}  // namespace lumo::letters
