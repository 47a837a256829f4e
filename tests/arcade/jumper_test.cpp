// The jumper: a platform cracking "starttimejumper" after it breaks and
// losing a piece every "delaytimejumper"; a fall costing a point and putting
// the character back; the third fall ending the game with the best saved;
// the timing values the launcher stores.
#include "content/Keys.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/arcade/jumper/GameNotifier.h"
#include "games/arcade/jumper/Jumper.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::arcade {
namespace {

using shell::testing::ShellTest;

class JumperTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SceneManager::Register("JumperGame", BuildJumperGame);
    Random::InitState(5);
  }
  playercont* player = nullptr;
  JumperGameManager* manager = nullptr;

  void Start(float start, float delay) {
    Random::InitState(5);  // a staircase whose first platform has an empty step beside it
    PlayerPrefs::SetFloat(keys::Starttimejumper, start);
    PlayerPrefs::SetFloat(keys::Delaytimejumper, delay);
    Enter("JumperGame");
    player = FindObjectOfType<playercont>();
    manager = FindObjectOfType<JumperGameManager>();
    ASSERT_TRUE(FramesUntil([&] { return static_cast<bool>(player->lastplatform); }, 300)) << "lands on the first platform";
  }
  static platformLettre* PlatformAt(Vec2 at) {
    for (platformLettre* p : FindObjectsOfType<platformLettre>()) {
      const Vec3 q = p->transform()->position();
      if (std::fabs(q.x - at.x) < 0.01f && std::fabs(q.y - at.y) < 0.01f) return p;
    }
    return nullptr;
  }
  // Jumps to the next platform of the staircase; returns it.
  platformLettre* JumpOn() {
    const Vec3 here = player->lastplatform->transform()->position();
    const bool one = PlatformAt({here.x - 1, here.y + 1}) != nullptr;
    one ? player->jump1() : player->jump2();
    platformLettre* next = PlatformAt(one ? Vec2{here.x - 1, here.y + 1} : Vec2{here.x - 2, here.y + 2});
    EXPECT_TRUE(FramesUntil([&] { return player->lastplatform.get() == next; }, 600));
    return next;
  }
  // A jump that lands nowhere; false when both jumps have a platform.
  bool JumpIntoTheVoid() {
    const Vec3 here = player->lastplatform->transform()->position();
    if (!PlatformAt({here.x - 1, here.y + 1})) {
      player->jump1();
      return true;
    }
    if (!PlatformAt({here.x - 2, here.y + 2})) {
      player->jump2();
      return true;
    }
    return false;
  }
};

TEST_F(JumperTest, APlatformCracksAndFallsApartOnItsTimingThenTheCharacterFallsAndIsPutBack) {
  Start(0.5f, 1.0f);
  platformLettre* first = player->lastplatform;
  ASSERT_TRUE(first->IsFirst);
  EXPECT_TRUE(player->Jump->interactable) << "the buttons work on a platform";
  platformLettre* p = JumpOn();
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->waitt, 0.5f + 3 * 1.0f);
  auto* broken = p->BrokenTile->GetComponent<onenabletile>();
  auto falling = [&](GameObject* part) { return part->GetComponent<Rigidbody2D>()->bodyType == RigidbodyType2D::Dynamic; };
  RunFor(0.95f);
  EXPECT_FALSE(p->BrokenTile->activeSelf()) << "whole for 1 s after the landing";
  RunFor(0.1f);
  EXPECT_TRUE(p->BrokenTile->activeSelf());
  // Broken at 1 s: a piece falls at 1 + 0.5 + 1, + 2, + 3 s.
  RunFor(1.4f);  // 2.45
  EXPECT_FALSE(falling(broken->part1));
  RunFor(0.1f);  // 2.55
  EXPECT_TRUE(falling(broken->part1));
  EXPECT_FALSE(falling(broken->part2));
  RunFor(1.0f);  // 3.55
  EXPECT_TRUE(falling(broken->part2));
  EXPECT_FALSE(falling(broken->part3));
  EXPECT_TRUE(p->edge->enabled()) << "the character still stands";
  EXPECT_EQ(manager->badscore, 0);
  RunFor(1.0f);  // 4.55
  EXPECT_TRUE(falling(broken->part3));
  EXPECT_FALSE(p->edge->enabled());
  EXPECT_FALSE(player->Jump->interactable) << "falling: no jumps";
  ASSERT_TRUE(FramesUntil([&] { return manager->badscore == 1; }, 120)) << "caught 3 units below";
  // Put back above the platform its last jump started from.
  RunFor(2.1f);
  ASSERT_TRUE(FramesUntil([&] { return player->lastplatform.get() == first; }, 200));
  EXPECT_NEAR(player->transform()->position().x, first->transform()->position().x, 0.01f);
  EXPECT_EQ(manager->badscore, 1) << "one fall, one point";
}

TEST_F(JumperTest, TheThirdFallEndsTheGameAndSavesTheBest) {
  struct Case {
    int best, points, saved;
  };
  for (const Case c : {Case{6, 4, 6}, Case{6, 7, 7}}) {
    SCOPED_TRACE(std::to_string(c.points) + " points, best " + std::to_string(c.best));
    PlayerPrefs::SetInt(keys::GoodScoreJumperGame, c.best);
    Start(0, 1);
    for (int fall = 1; fall <= 3; ++fall) {
      // The first platform never cracks: from it, a jump to where no platform is.
      ASSERT_TRUE(JumpIntoTheVoid());
      if (fall == 3) manager->goodscore = c.points;
      ASSERT_TRUE(FramesUntil([&] { return manager->badscore == fall; }, 600))
          << "fall " << fall << " at " << player->transform()->position().y << " zone "
          << manager->flt->transform()->position().y;
      EXPECT_EQ(manager->gameOver, fall == 3);
      if (fall < 3) ASSERT_TRUE(FramesUntil([&] { return static_cast<bool>(player->lastplatform) && player->Jump->interactable; }, 400));
    }
    Frame();
    auto* panel = FindObjectOfType<Jumperfinalpanel>(true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::GoodScoreJumperGame, 0), c.saved);
    EXPECT_EQ(panel->BestScoreText->text, std::to_string(c.saved));
    EXPECT_EQ(panel->GoodScoreText->text, std::to_string(c.points));
    EXPECT_EQ(panel->MadScoreText->text, "3");
    EXPECT_EQ(panel->Star3->activeSelf(), c.points >= 6);
    EXPECT_TRUE(panel->Star2->activeSelf());
    panel->reload();
    Frame();
  }
  EXPECT_EQ((std::vector<int>{Jumperfinalpanel::StarsFor(0), Jumperfinalpanel::StarsFor(1), Jumperfinalpanel::StarsFor(2),
                              Jumperfinalpanel::StarsFor(3), Jumperfinalpanel::StarsFor(5), Jumperfinalpanel::StarsFor(6)}),
            (std::vector<int>{0, 1, 1, 2, 2, 3}));
}

TEST_F(JumperTest, TimingValuesFromOutsideAreNumbersOrTheDefaults) {
  struct Case {
    const char* text;
    float fallback, want;
    bool logged;
  };
  for (const Case c : {Case{"0.5", 0, 0.5f, false}, Case{" 2 ", 1, 2, false}, Case{"0", 1, 0, false},
                       Case{"-1", 1, 1, true}, Case{"soon", 0, 0, true}, Case{"1,5", 1, 1, true}, Case{"", 0, 0, true}}) {
    Log::Clear();
    EXPECT_FLOAT_EQ(GameNotifier::TimingValue(c.text, keys::Delaytimejumper, c.fallback), c.want) << c.text;
    EXPECT_EQ(Log::Contains("is not a time in seconds"), c.logged) << c.text;
  }
}

}  // namespace
}  // namespace lumo::arcade
