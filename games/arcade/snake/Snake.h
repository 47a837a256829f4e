#pragma once
// The snake game "Snk": a snake steps every 0.2 s on a 20 x 20 grid that wraps
// at its edges; a piece of letter food lies on a free cell; eating it plays
// the letter, grows the snake by one segment and adds 10 points, and the next
// piece comes a second later. The head running into the body ends the game
// on the result panel FinalPanelSnake, which keeps the best score
// ("SnakeGameBestScore").
//
// The rules (LevelGrid, Snake::Step) hold no picture: the scene's look follows
// them each frame (SnakeView), so the tests drive the rules directly.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "games/common/core/Label.h"
#include "games/common/panel/ResultPanel.h"

namespace lumo {
class Text;
class Image;
class AudioManager;
}  // namespace lumo

namespace lumo::arcade {

class lettremng;
class Snake;
class ScoreWindow;

struct Cell {
  int x = 0, y = 0;
  bool operator==(const Cell&) const = default;
};

// The grid and its food.
class LevelGrid {
 public:
  LevelGrid(int width, int height) : width(width), height(height) {}
  int width, height;
  Cell foodGridPosition{-1, -1};
  bool hasFood = false;
  Ref<GameObject> foodGameObject;  // the food's scene object (null in the rules' tests)
  Snake* snake = nullptr;

  void Setup(Snake* s) { snake = s; }
  // A free cell, drawn until it is off the snake; the food goes there.
  void SpawnFood();
  // True when the head is on the food (which is then eaten, +10 points).
  bool TrySnakeEatFood(Cell head);
  // The cell wrapped into the grid.
  Cell ValidateGridPosition(Cell c) const;
};

class GameHandler : public Component {
 public:
  static inline int score = 0;
  static inline Ref<GameHandler> instance;
  Ref<ScoreWindow> _scoreWindow;
  Ref<Snake> snake;
  std::unique_ptr<LevelGrid> levelGrid;

  static int GetScore() { return score; }
  static void AddScore() { score += 10; }
  static void SnakeDied() {}

  void Awake() override;
  void Start() override;
  std::string typeName() const override { return "GameHandler"; }
};

class ScoreWindow : public Component {
 public:
  Ref<Text> scoreText;
  Ref<Text> GlobalTimer;
  bool gameOver = false;
  void Update() override;
  std::string typeName() const override { return "ScoreWindow"; }
};

class Snake : public Component {
 public:
  enum class Direction { Left = 0, Right = 1, Up = 2, Down = 3 };
  enum class State { Alive = 0, Dead = 1 };

  struct SnakeMovePosition {
    Cell gridPosition;
    Direction direction = Direction::Right;
    bool hasPrevious = false;
    Direction previousDirection = Direction::Right;  // of the step before (Right when none)
  };
  struct SnakeBodyPart {
    SnakeMovePosition move;
    Ref<GameObject> object;  // "SnakeBody"
    float rotation = 0;      // degrees about the view axis
    Vec2 offset{0, 0};       // the corner offset, cells
  };

  State state = State::Alive;
  Direction gridMoveDirection = Direction::Right;
  Cell gridPosition{10, 10};
  float gridMoveTimer = 0.2f;
  float gridMoveTimerMax = 0.2f;
  LevelGrid* levelGrid = nullptr;
  int snakeBodySize = 0;
  std::deque<SnakeMovePosition> snakeMovePositionList;  // newest first
  std::vector<SnakeBodyPart> snakeBodyPartList;
  float headAngle = 270;  // the head's rotation (270: moving right)
  Ref<GameObject> Upbtn, downbtn, leftbtn, rightbtn;
  Ref<GameObject> FinalPanel;
  Ref<ScoreWindow> _scoreWindow;
  Ref<lettremng> Ltrpsbin;
  // Called when a body part is made, to give it its look (null: no look).
  std::function<GameObject*(int index)> makeBodyObject;

  void Setup(LevelGrid* grid) { levelGrid = grid; }
  void moveup() { Turn(Direction::Up); }
  void movedown() { Turn(Direction::Down); }
  void moveleft() { Turn(Direction::Left); }
  void moveright() { Turn(Direction::Right); }
  void SpawnFoodd();
  Cell GetGridPosition() const { return gridPosition; }
  // The head, then every stored move position.
  std::vector<Cell> GetFullSnakeGridPositionList() const;
  // One step of the rules (the frame's timer calls it every 0.2 s).
  void Step();
  // The rotation and corner offset of a segment for its direction and the one before.
  static void SegmentPose(Direction dir, bool hasPrevious, Direction previous, float* rotation, Vec2* offset);

  Snake();
  void Awake() override;
  void Update() override;
  std::string typeName() const override { return "Snake"; }

 private:
  // A turn of the arrows: refused onto the opposite of the current direction.
  bool Allowed(Direction d) const;
  void Turn(Direction d);
};

// Keeps the arrow buttons at the head.
class ButtonFollowSnake : public Component {
 public:
  Ref<GameObject> CanvasPosition;
  Ref<Snake> snake;
  std::function<Vec2(Cell)> cellToScreen;  // where a cell is on the canvas
  void Update() override { MoveCanvas(); }
  void MoveCanvas();
  std::string typeName() const override { return "ButtonFollowSnake"; }
};

// The best score on the end panel; writes a beaten best at game over.
class Snakefinalpanel : public Component {
 public:
  Ref<Text> BestScoreText;
  void OnEnable() override;
  void reload();
  void GoRoom();
  std::string typeName() const override { return "Snakefinalpanel"; }
};

// The snake's result panel: graded by the score. Its report carries the
// time in "data3" and the score in "data4".
class FinalPanelSnake final : public games::ResultPanel {
 public:
  static constexpr const char* kName = "FinalPanelSnake";
  static const games::PanelRow kRow;
  FinalPanelSnake() : ResultPanel(kRow) {}
  int Score = 0;

 protected:
  int ReadCount() override;
  int RightCount() const override { return Score; }
};

void BuildSnakeGame();

}  // namespace lumo::arcade
