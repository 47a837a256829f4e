// The snake's rules: the wrapping grid, a meal, a death on its own body, a
// turn back refused, the best score, the bands of its panel.
#include "engine/audio/AudioSource.h"
#include "engine/prefs/PrefStore.h"
#include "games/arcade/ArcadeScenes.h"
#include "games/arcade/snake/Snake.h"
#include "shell/music/Music.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::arcade {
namespace {

using shell::testing::ShellTest;
using D = Snake::Direction;

// A snake on a 20 x 20 grid with no food, stepped by hand.
struct Board {
  LevelGrid grid{20, 20};
  Snake* snake;
  Board() {
    snake = GameObject::Create("Snake")->AddComponent<Snake>();
    snake->Setup(&grid);
    grid.Setup(snake);
    GameHandler::score = 0;
  }
  void FoodAt(Cell c) {
    grid.foodGridPosition = c;
    grid.hasFood = true;
  }
};

TEST_F(ShellTest, SnakeWrapsAtEachEdgeOntoTheSameRowOrColumn) {
  struct Case {
    Cell from;
    D dir;
    Cell to;
  } cases[] = {{{19, 7}, D::Right, {0, 7}},
               {{0, 7}, D::Left, {19, 7}},
               {{4, 19}, D::Up, {4, 0}},
               {{4, 0}, D::Down, {4, 19}},
               {{10, 10}, D::Right, {11, 10}}};
  for (const Case& c : cases) {
    World::Get().Reset();
    Board b;
    b.snake->gridPosition = c.from;
    b.snake->gridMoveDirection = c.dir;
    b.snake->Step();
    EXPECT_EQ(b.snake->gridPosition, c.to) << c.from.x << "," << c.from.y;
    EXPECT_EQ(b.snake->state, Snake::State::Alive);
  }
}

TEST_F(ShellTest, SnakeEatsGrowsScoresAndNextFoodIsOffTheSnake) {
  Board b;
  b.FoodAt({11, 10});
  b.snake->Step();  // onto the food
  EXPECT_EQ(GameHandler::score, 10);
  EXPECT_EQ(b.snake->snakeBodySize, 1);
  EXPECT_EQ(b.snake->snakeBodyPartList.size(), 1u);
  EXPECT_FALSE(b.grid.hasFood) << "no food for a second after a meal";
  b.snake->Step();
  EXPECT_EQ(b.snake->snakeBodyPartList[0].move.gridPosition, (Cell{11, 10})) << "the segment follows the head";
  EXPECT_EQ(b.snake->snakeMovePositionList.size(), 1u) << "one stored step per segment";
  EXPECT_EQ(GameHandler::score, 10) << "a step without food scores nothing";
  // Food is drawn until it is off the snake: a snake filling all but one cell leaves only that one.
  for (int i = 0; i < 50; ++i) {
    b.grid.SpawnFood();
    const auto taken = b.snake->GetFullSnakeGridPositionList();
    ASSERT_EQ(std::count(taken.begin(), taken.end(), b.grid.foodGridPosition), 0);
  }
  b.snake->snakeMovePositionList.clear();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      if (!(x == 3 && y == 17) && !(Cell{x, y} == b.snake->gridPosition))
        b.snake->snakeMovePositionList.push_back({{x, y}, D::Right, false, D::Right});
  b.grid.SpawnFood();
  EXPECT_EQ(b.grid.foodGridPosition, (Cell{3, 17}));
}

TEST_F(ShellTest, SnakeDiesOnItsBodyAfterTwoQuickTurnsAndShowsThePanel) {
  Board b;
  GameObject* panel = GameObject::Create("Panel");
  panel->SetActive(false);
  b.snake->FinalPanel = panel;
  // Three meals in a row to the right: three segments behind the head.
  for (int i = 0; i < 3; ++i) {
    b.FoodAt({b.snake->gridPosition.x + 1, 10});
    b.snake->Step();
  }
  ASSERT_EQ(b.snake->snakeBodySize, 3);
  b.snake->moveleft();
  EXPECT_EQ(b.snake->gridMoveDirection, D::Right) << "a turn back onto itself is refused";
  // Up, then left before the next step: the head turns back into its first segments.
  b.snake->moveup();
  b.snake->moveleft();
  b.snake->Step();
  EXPECT_EQ(b.snake->state, Snake::State::Dead);
  EXPECT_TRUE(panel->activeSelf());
  const Cell at = b.snake->gridPosition;
  b.snake->moveup();
  b.snake->Step();
  EXPECT_EQ(b.snake->gridPosition, at) << "a dead snake no longer moves";
}

TEST_F(ShellTest, SnakeHeadMayTakeTheCellItsTailLeaves) {
  Board b;
  for (int i = 0; i < 3; ++i) {
    b.FoodAt({b.snake->gridPosition.x + 1, 10});
    b.snake->Step();
  }
  // A tight square: up, left, down brings the head onto the tail's cell as it leaves.
  b.snake->moveup();
  b.snake->Step();
  b.snake->moveleft();
  b.snake->Step();
  b.snake->movedown();
  b.snake->Step();
  EXPECT_EQ(b.snake->state, Snake::State::Alive);
}

TEST_F(ShellTest, SnakeBestScoreIsWrittenOnlyWhenBeatenAndBandsGrade110AsThreeStars) {
  GameObject* go = GameObject::Create("End");
  go->SetActive(false);
  auto* end = go->AddComponent<Snakefinalpanel>();
  PlayerPrefs::SetInt("SnakeGameBestScore", 50);
  GameHandler::score = 40;
  go->SetActive(true);
  EXPECT_EQ(PlayerPrefs::GetInt("SnakeGameBestScore", 0), 50);
  go->SetActive(false);
  GameHandler::score = 70;
  go->SetActive(true);
  EXPECT_EQ(PlayerPrefs::GetInt("SnakeGameBestScore", 0), 70);
  (void)end;

  struct {
    int score, stars;
  } bands[] = {{0, 0}, {20, 0}, {30, 1}, {70, 1}, {80, 2}, {100, 2}, {110, 3}, {250, 3}};
  for (auto b : bands) EXPECT_EQ(games::StarsFor(FinalPanelSnake::kRow.bands, b.score), b.stars) << b.score;
}

// The snake's row says that its scene silences the menus' second music
// controller for good (the shell names no game).
TEST_F(ShellTest, SnakeSceneSilencesTheSecondMusicControllerAsItsRowSays) {
  RegisterScenes();
  SceneManager::Register("Snk", [] {});  // a stand-in: only the name matters here
  SceneManager::Register("Menu", [] {});
  Enter("Menu");
  GameObject* go = GameObject::Create("MusicManagerss");
  auto* source = go->AddComponent<AudioSource>();
  source->playOnAwake = false;
  auto* music = go->AddComponent<shell::MusicManagerss>();
  music->_audioSource = source;
  Frame();
  ASSERT_GT(source->volume, 0.0f);
  Enter("Snk");
  Frame();
  EXPECT_FLOAT_EQ(source->volume, 0.0f);
  EXPECT_FALSE(music->ActiveSound);
}

}  // namespace
}  // namespace lumo::arcade
