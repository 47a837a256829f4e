// The runner: terrain made ahead and taken back behind, a jump clearing a
// rolling enemy, a life lost on touch, the end below the ground, the score
// and the best score of the app's run.
#include <cmath>

#include <set>

#include "content/Formats.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "games/arcade/runner/Runner.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::arcade {
namespace {

using shell::testing::ShellTest;

class RunnerTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SceneManager::Register("RunnerGame", BuildRunnerGame);
    Random::InitState(3);
    ScoreDataRunnerGame::highScore = 0;
  }
};

TEST_F(RunnerTest, TerrainIsMadeAheadOfTheCameraAndTakenBackBehindIt) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 5.4f;
  cam->transform()->localPosition = {0, 0, -10};
  int made = 0;
  auto piece = [&made](GameObject&) { ++made; };
  auto* gen = GameObject::Create("Terrain")->AddComponent<TerrainGeneratorControllerRunnerGame>();
  gen->gameCamera = camera;
  gen->terrainTemplateWidth = 6;
  gen->areaStartOffset = -2;
  gen->areaEndOffset = 6;
  gen->earlyTerrainTemplates = {Template("Early", piece)};
  gen->terrainTemplates = {Template("A", piece), Template("B", piece)};
  Frame();
  const float start = camera->ViewportToWorldPoint({0, 0, 0}).x - 2;  // -11.6 for a 16:9 view
  const float end = camera->ViewportToWorldPoint({1, 0, 0}).x + 6;
  auto active = [&] {
    std::vector<float> xs;
    for (const Ref<GameObject>& g : gen->spawnedTerrain)
      if (g && g->activeSelf()) xs.push_back(g->transform()->position().x);
    return xs;
  };
  std::vector<float> xs = active();
  ASSERT_FALSE(xs.empty());
  EXPECT_FLOAT_EQ(xs.front(), start) << "the early piece first, at the start of the span";
  EXPECT_EQ(gen->spawnedTerrain.front()->name, "Early");
  for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_FLOAT_EQ(xs[i] - xs[i - 1], 6) << "pieces side by side";
  EXPECT_GE(xs.back() + 6, end) << "the span is covered";
  EXPECT_LT(xs.back(), end);

  // The camera runs on: pieces ahead are made, pieces behind go back to their pool and are used again.
  for (int step = 1; step <= 40; ++step) {
    cam->transform()->localPosition.x = static_cast<float>(step) * 1.5f;
    Frame();
    const float s = camera->ViewportToWorldPoint({0, 0, 0}).x - 2, e = camera->ViewportToWorldPoint({1, 0, 0}).x + 6;
    xs = active();
    ASSERT_FALSE(xs.empty());
    EXPECT_GE(xs.back() + 6, e) << "step " << step;
    EXPECT_GE(xs.front() + 6 + 6, s) << "no piece lingers a whole width behind the span";
    EXPECT_EQ(xs.size(), gen->spawnedTerrain.size()) << "only pieces in use are listed";
  }
  EXPECT_LE(made, static_cast<int>(xs.size()) + 3) << "recycled pieces are used again, not made anew";
}

// A thistle rolling at the runner, 5 units ahead of it on the flat ground of the start.
struct RunnerRig {
  CharacterMoveControllerRunnerGame* runner = nullptr;
  GameObject* enemy = nullptr;
  template <class Run>
  static RunnerRig Make(Run RunFor) {
    RunnerRig r;
    r.runner = FindObjectOfType<CharacterMoveControllerRunnerGame>();
    auto* sp = FindObjectOfType<SpawnScriptRunnerGame>();
    RunFor(1.0f);  // up to speed
    r.enemy = sp->enemyPool[0].get();
    const Vec3 at = r.runner->transform()->position();
    r.enemy->transform()->SetPosition({at.x + 5, at.y, 0});
    r.enemy->SetActive(true);
    return r;
  }
};

TEST_F(RunnerTest, AJumpClearsARollingEnemyAndATouchCostsALife) {
  for (bool jump : {true, false}) {
    SCOPED_TRACE(jump ? "jumping" : "running on");
    Enter("RunnerGame");
    RunnerRig r = RunnerRig::Make([](float t) { RunFor(t); });
    bool jumped = false;
    for (int i = 0; i < 240 && r.enemy->activeSelf(); ++i) {
      const float gap = r.enemy->transform()->position().x - r.runner->transform()->position().x;
      if (jump && !jumped && gap < 2.6f) {
        r.runner->Tap();
        jumped = true;
      }
      if (gap < -2) break;  // behind the runner
      Frame();
    }
    EXPECT_EQ(r.runner->lives, jump ? 3 : 2);
    EXPECT_EQ(r.enemy->activeSelf(), jump) << "an enemy touched is taken away";
    EXPECT_TRUE(r.runner->gameObject()->activeSelf()) << "the run goes on";
  }
}

TEST_F(RunnerTest, ATouchWithNoLivesLeftOrAFallEndsTheRunAndKeepsTheBest) {
  // With 0 lives left the next enemy ends the run.
  Enter("RunnerGame");
  RunnerRig r = RunnerRig::Make([](float t) { RunFor(t); });
  r.runner->lives = 0;
  auto* score = FindObjectOfType<ScoreControllerRunnerGame>();
  RunFor(2.0f);
  auto* panel = FindObjectOfType<RunnerGamefinalpanel>(true);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_FALSE(r.runner->gameObject()->activeSelf());
  const int first = score->currentScore;
  EXPECT_GT(first, 0);
  EXPECT_EQ(ScoreDataRunnerGame::highScore, first);
  EXPECT_EQ(panel->highScoreText->text, std::to_string(first));

  // A fall below the ground ends it too; a lower score leaves the best.
  Enter("RunnerGame");
  auto* runner = FindObjectOfType<CharacterMoveControllerRunnerGame>();
  runner->transform()->SetPosition({0, -7, 0});
  Frame();
  panel = FindObjectOfType<RunnerGamefinalpanel>(true);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(ScoreDataRunnerGame::highScore, first) << "the best of the app's run stays";
  EXPECT_EQ(panel->highScoreText->text, std::to_string(first));
}

TEST_F(RunnerTest, TheScoreCountsWholeUnitsAndTheBestOnlyRises) {
  auto* score = GameObject::Create("Score")->AddComponent<ScoreControllerRunnerGame>();
  auto* runner = GameObject::Create("Runner")->AddComponent<CharacterMoveControllerRunnerGame>();
  runner->score = score;
  runner->scoringRatio = 2;
  runner->fallPositionY = -100;
  Frame();
  runner->transform()->SetPosition({3, 0, 0});  // 3 units in one frame
  Frame();
  EXPECT_EQ(score->currentScore, 1);
  EXPECT_FLOAT_EQ(runner->lastPositionX, 3) << "the odd unit is not carried over";
  runner->transform()->SetPosition({4, 0, 0});
  Frame();
  EXPECT_EQ(score->currentScore, 1);

  struct Case {
    int best, score, after;
  };
  for (const Case c : {Case{6, 4, 6}, Case{6, 7, 7}, Case{0, 0, 0}}) {
    ScoreDataRunnerGame::highScore = c.best;
    score->currentScore = c.score;
    score->FinishScoring();
    EXPECT_EQ(ScoreDataRunnerGame::highScore, c.after) << c.best << " then " << c.score;
  }
}

TEST_F(RunnerTest, APickupIsACoinOrALetterThatNamesItsClip) {
  int letters = 0;
  for (int i = 0; i < 400; ++i) {
    auto* c = GameObject::Create("Pickup")->AddComponent<CoinRunnerGame>();
    Frame();
    if (!c->showCoin) {
      ++letters;
      const std::vector<std::string> all = content::SplitList(c->arabicLettre, ",");
      const auto at = std::find(all.begin(), all.end(), c->randomLettre);
      ASSERT_NE(at, all.end());
      EXPECT_EQ(c->randlettre, content::D3(static_cast<int>(at - all.begin()) + 1));
    }
    Destroy(c->gameObject());
  }
  EXPECT_NEAR(letters, 80, 30) << "one in five";
}

}  // namespace
}  // namespace lumo::arcade
