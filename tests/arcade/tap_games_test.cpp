// Owl bubbles and alien ships: the letter walk, one tap per letter, untapped
// letters leaving without a score, the end at six taps and the stars.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "games/arcade/common/TapGames.h"
#include "games/arcade/owl/Owl.h"
#include "games/arcade/ships/Ships.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::arcade {
namespace {

using shell::testing::ShellTest;

// Runs the owl and ship games on their built scenes, spawning letters by hand and tapping them
// through their click handler. A spawner's Indx selects the letter of the next spawn, the spawned
// object carries it in ltr, and a tap raises goodscore or badscore on the game's manager until the
// sixth ends the game. The tests run a frame after a spawn before they read or tap the new object.
// The random seed is fixed for each test.
class TapGamesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SceneManager::Register("OwlGame", BuildOwlGame);
    SceneManager::Register("AlienGame", BuildShipsGame);
    Random::InitState(7);
  }
  // The tests take back() as the newest object, so they rely on this search listing objects in the
  // order they were created.
  static std::vector<BubbleScript*> Bubbles() { return FindObjectsOfType<BubbleScript>(); }
  static std::vector<OvniManager*> Ships() { return FindObjectsOfType<OvniManager>(); }
};

TEST_F(TapGamesTest, TheWalkHandsOutTheFirst24EntriesAndWraps) {
  // Owl: bubbles 1 to 25 carry entries 0 to 23, then entry 0 again.
  Enter("OwlGame");
  auto* spawner = FindObjectOfType<SpawnManagerJumper>();
  ASSERT_TRUE(spawner);
  std::vector<std::string> owl;
  for (int i = 0; i < 25; ++i) {
    spawner->SpawnOneBubble();
    Frame();
    owl.push_back(Bubbles().back()->ltr);
  }
  for (int i = 0; i < 24; ++i) EXPECT_EQ(owl[static_cast<std::size_t>(i)], WalkLetter(kOwlLetters, i)) << i;
  EXPECT_EQ(owl[0], "ا");
  EXPECT_EQ(owl[24], owl[0]) << "the 25th bubble carries the first entry again";
  // After entries 0 to 23 and entry 0 again, the next one due is entry 1.
  EXPECT_EQ(spawner->Indx, 1);

  // Ships, with the scene's list: the same walk, and the looks 2, 4, 2, 4.
  Enter("AlienGame");
  auto* ships = FindObjectOfType<SpawnManagerAlien>();
  ASSERT_TRUE(ships);
  std::vector<std::string> seen;
  std::vector<int> looks;
  for (int i = 0; i < 25; ++i) {
    ships->SpawnOneBubble();
    Frame();
    seen.push_back(Ships().back()->ltr);
    looks.push_back(Ships().back()->ovniNbr);
  }
  EXPECT_EQ(seen[0], "ض");
  EXPECT_EQ(seen[24], seen[0]);
  EXPECT_EQ(seen[23], WalkLetter(kShipLetters, 23));
  EXPECT_EQ((std::vector<int>{looks[0], looks[1], looks[2], looks[3]}), (std::vector<int>{2, 4, 2, 4}));
}

TEST_F(TapGamesTest, TheShipsListIsCheckedForItsTarget) {
  EXPECT_TRUE(WalkReaches(kShipLetters, kShipTarget));
  EXPECT_FALSE(WalkReaches(kOwlLetters, kShipTarget)) << "the owl's list has ض at 25, past the walk";
  for (const char* list : {kShipLetters, kOwlLetters}) {
    World::Get().Reset();
    Log::Clear();
    auto* s = GameObject::Create("SpawnManagerAlien")->AddComponent<SpawnManagerAlien>();
    s->AllLettre = list;
    Frame();
    // This compares pointers, not text, which works because the loop runs over the two constants
    // themselves.
    EXPECT_EQ(Log::Contains("no ship can be right"), list == kOwlLetters) << list;
  }
}

TEST_F(TapGamesTest, ALetterIsTappedOnceAndGoesAfterItsTime) {
  Enter("OwlGame");
  Frame();  // the spawner has started
  auto* manager = FindObjectOfType<owlgameManager>();
  auto* spawner = FindObjectOfType<SpawnManagerJumper>();
  // Setting Indx by hand picks the letter, so the test need not walk the list to reach it.
  spawner->Indx = 1;  // "ب"
  spawner->SpawnOneBubble();
  Frame();
  spawner->SpawnOneBubble();  // "ب"
  Frame();
  spawner->Indx = 3;
  spawner->SpawnOneBubble();  // "ت"
  Frame();
  std::vector<BubbleScript*> b = Bubbles();
  ASSERT_EQ(b.size(), 3u);
  // A Ref turns false once its object is destroyed. The raw pointers in b would dangle, so they
  // are not used after the waits below.
  Ref<GameObject> right(b[0]->gameObject()), wrong(b[2]->gameObject()), untapped(b[1]->gameObject());
  EXPECT_EQ(b[2]->ltr, "ت");
  b[0]->clickbtnBubble();
  b[0]->clickbtnBubble();  // a second tap counts nothing
  b[2]->clickbtnBubble();
  EXPECT_EQ(manager->goodscore, 1);
  EXPECT_EQ(manager->badscore, 1);
  RunFor(1.1f);
  EXPECT_TRUE(right) << "a right bubble stays 2 s";
  EXPECT_FALSE(wrong) << "a wrong one 1 s";
  // Now 2.1 s after the taps, just past the 2 s of the right bubble.
  RunFor(1.0f);
  EXPECT_FALSE(right);
  EXPECT_TRUE(untapped);
  // The three waits add up to 10.1 s, just past the 10 s of the untapped bubble.
  RunFor(8.0f);
  EXPECT_FALSE(untapped) << "an untapped bubble floats off after 10 s";
  EXPECT_EQ(manager->goodscore + manager->badscore, 2) << "without a score";

  // A ship lives 5 s.
  Enter("AlienGame");
  auto* ships = FindObjectOfType<SpawnManagerAlien>();
  auto* crew = FindObjectOfType<OvnigameManager>();
  ships->SpawnOneBubble();
  Frame();
  Ref<GameObject> ship(Ships().back()->gameObject());
  // 4.9 s and then 0.2 s put the two checks on either side of the 5 s limit.
  RunFor(4.9f);
  EXPECT_TRUE(ship);
  RunFor(0.2f);
  EXPECT_FALSE(ship);
  EXPECT_EQ(crew->goodscore + crew->badscore, 0);
}

TEST_F(TapGamesTest, SixTapsEndTheGameWithTheStarsOfItsRule) {
  struct Case {
    int right, wrong, stars;
  };
  // Each case adds up to six taps, which is why the game must end at i == 5 and not before.
  for (const Case c : {Case{6, 0, 3}, Case{4, 2, 2}, Case{3, 3, 2}, Case{2, 4, 1}, Case{1, 5, 1}, Case{0, 6, 0}}) {
    SCOPED_TRACE(std::to_string(c.right) + " right, " + std::to_string(c.wrong) + " wrong");
    Enter("AlienGame");
    Frame();  // the spawner has started
    auto* ships = FindObjectOfType<SpawnManagerAlien>();
    auto* crew = FindObjectOfType<OvnigameManager>();
    auto* panel = FindObjectOfType<LaserGameFinalPanel>(true);
    ASSERT_TRUE(panel);
    for (int i = 0; i < c.right + c.wrong; ++i) {
      // Indx is set again for each tap because a spawn moves it on. With 4 right and 2 wrong, taps
      // 0 to 3 get entry 0 and taps 4 and 5 get entry 1.
      ships->Indx = i < c.right ? 0 : 1;  // "ض", then "ص"
      ships->SpawnOneBubble();
      Frame();
      Ships().back()->clickbtnBubble();
      Frame();
      EXPECT_EQ(crew->gameOver, i == 5) << "tap " << i + 1;
    }
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_FALSE(panel->Star1->activeSelf()) << "the stars come 1 s after the panel";
    for (int i = 0; i < 66; ++i) Frame();  // 1.1 s; the game clock stops on the way
    EXPECT_EQ(panel->Star1->activeSelf(), c.stars >= 1);
    EXPECT_EQ(panel->Star2->activeSelf(), c.stars >= 2);
    EXPECT_EQ(panel->Star3->activeSelf(), c.stars >= 3);
    EXPECT_EQ(Time::timeScale, 0) << "the game clock stops with the stars";
    // Copied before the reload, since crew may not outlive it.
    const std::string clock = crew->GlobalTimer->text;
    panel->reload();
    Frame();
    // The time scale is global: left at 0, it would hold up the next case as well.
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_NE(clock, "");
  }
}

}  // namespace
}  // namespace lumo::arcade
