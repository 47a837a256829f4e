/*
 * Moves the snake over a wrapping grid, feeds and grows it, and ends the game when the head meets
 * the body. GameHandler::Start makes the grid, links it with the snake and places the first food;
 * from then on Snake::Update reads the keys and its timer calls Step. A turn only changes the
 * stored direction, which the next Step uses to move the head, ask the grid about food and shift
 * the body. The score is static in GameHandler, where the score window and both end panels read
 * it.
 */
#include "games/arcade/snake/Snake.h"

#include "content/Formats.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"
#include "games/arcade/snake/SnakeLetters.h"
#include "shell/common/Sound.h"

namespace lumo::arcade {

namespace {
constexpr const char* kBestScore = "SnakeGameBestScore";

// The grid's y grows upwards, so Up adds one to y.
Cell StepOf(Snake::Direction d) {
  switch (d) {
    case Snake::Direction::Left: return {-1, 0};
    case Snake::Direction::Right: return {1, 0};
    case Snake::Direction::Up: return {0, 1};
    case Snake::Direction::Down: return {0, -1};
  }
  return {0, 0};
}
}  // namespace

// --- the grid ----------------------------------------------------------------------------

void LevelGrid::SpawnFood() {
  // The taken cells are the head and every stored move position. Without a snake the list is empty
  // and any cell will do.
  const std::vector<Cell> taken = snake ? snake->GetFullSnakeGridPositionList() : std::vector<Cell>{};
  // A snake that fills the grid leaves no cell: no food then.
  if (static_cast<int>(taken.size()) >= width * height) {
    hasFood = false;
    return;
  }
  Cell c;
  // Draws again until the cell is free. The check above makes sure this ends: fewer entries than
  // cells means at least one is free. With 40 of 400 cells taken, about one draw in ten is
  // repeated.
  do {
    c = {Random::Range(0, width), Random::Range(0, height)};
  } while (std::find(taken.begin(), taken.end(), c) != taken.end());
  foodGridPosition = c;
  hasFood = true;
  Log::Info("Food at " + std::to_string(c.x) + "," + std::to_string(c.y));
}

bool LevelGrid::TrySnakeEatFood(Cell head) {
  if (!hasFood || head != foodGridPosition) return false;
  // Cleared at once so the same piece cannot score twice; no food can be eaten until SpawnFood
  // sets it again.
  hasFood = false;
  if (foodGameObject) Destroy(foodGameObject.get(), 0.1f);
  foodGameObject.reset();
  GameHandler::AddScore();
  return true;
}

// Leaving one edge enters at the opposite one: on a width of 20, x -1 becomes 19 and x 20 becomes
// 0. It is no modulo (-3 also gives 19), which is enough for moves of one cell.
Cell LevelGrid::ValidateGridPosition(Cell c) const {
  if (c.x < 0) c.x = width - 1;
  if (c.x > width - 1) c.x = 0;
  if (c.y < 0) c.y = height - 1;
  if (c.y > height - 1) c.y = 0;
  return c;
}

// --- set-up and score --------------------------------------------------------------------

void GameHandler::Awake() {
  instance = this;
  // The score is static and outlives the scene, so each new game has to clear it.
  score = 0;
}

void GameHandler::Start() {
  if (!_scoreWindow) _scoreWindow = FindObjectOfType<ScoreWindow>();
  Log::Info("GameHandler.Start");
  // The handler owns the grid and the snake gets a plain pointer to it, so the grid must outlast
  // the snake's steps.
  levelGrid = std::make_unique<LevelGrid>(20, 20);
  if (snake) {
    snake->Setup(levelGrid.get());
    levelGrid->Setup(snake.get());
  }
  // Comes after both Setup calls: the grid needs the snake to keep the first food off its cell.
  levelGrid->SpawnFood();
}

void ScoreWindow::Update() {
  if (scoreText) scoreText->text = std::to_string(GameHandler::score);
  // The clock stops at game over, while the score text goes on following the score.
  if (!gameOver && GlobalTimer) GlobalTimer->text = content::TimerText(Time::timeSinceLevelLoad());
}

// --- the snake ---------------------------------------------------------------------------

Snake::Snake() {
  Expose("moveup", [this] { moveup(); });
  Expose("movedown", [this] { movedown(); });
  Expose("moveleft", [this] { moveleft(); });
  Expose("moveright", [this] { moveright(); });
  // Step calls this one by name through Invoke, so the two strings must stay the same.
  Expose("SpawnFoodd", [this] { SpawnFoodd(); });
}

void Snake::Awake() {
  if (!Ltrpsbin) Ltrpsbin = FindObjectOfType<lettremng>();
  if (!_scoreWindow) _scoreWindow = FindObjectOfType<ScoreWindow>();
}

// Refuses only a direct reversal. The current direction itself is allowed, and Turn then stays
// silent.
bool Snake::Allowed(Direction d) const {
  switch (d) {
    case Direction::Up: return gridMoveDirection != Direction::Down;
    case Direction::Down: return gridMoveDirection != Direction::Up;
    case Direction::Left: return gridMoveDirection != Direction::Right;
    case Direction::Right: return gridMoveDirection != Direction::Left;
  }
  return false;
}

void Snake::Turn(Direction d) {
  if (state != State::Alive || !Allowed(d)) return;
  if (d != gridMoveDirection) shell::PlaySound("move", 0.2f);
  gridMoveDirection = d;
}

void Snake::SpawnFoodd() {
  // Runs a second after a meal, by which time the snake may have died; no food appears then.
  if (levelGrid && state == State::Alive) levelGrid->SpawnFood();
}

std::vector<Cell> Snake::GetFullSnakeGridPositionList() const {
  std::vector<Cell> cells{gridPosition};
  for (const SnakeMovePosition& m : snakeMovePositionList) cells.push_back(m.gridPosition);
  return cells;
}

void Snake::Update() {
  if (state != State::Alive) return;
  // Arrow keys, in this order: a later key of the same frame wins.
  if (Input::GetKeyDown(KeyCode::UpArrow) && Allowed(Direction::Up)) gridMoveDirection = Direction::Up;
  if (Input::GetKeyDown(KeyCode::DownArrow) && Allowed(Direction::Down)) gridMoveDirection = Direction::Down;
  if (Input::GetKeyDown(KeyCode::LeftArrow) && Allowed(Direction::Left)) gridMoveDirection = Direction::Left;
  if (Input::GetKeyDown(KeyCode::RightArrow) && Allowed(Direction::Right)) gridMoveDirection = Direction::Right;

  // The arrows the child can use: across the way the head goes.
  const bool across = headAngle == 270 || headAngle == 90;
  if (Upbtn) Upbtn->SetActive(across);
  if (downbtn) downbtn->SetActive(across);
  if (leftbtn) leftbtn->SetActive(!across);
  if (rightbtn) rightbtn->SetActive(!across);

  gridMoveTimer += Time::deltaTime;
  if (gridMoveTimer >= gridMoveTimerMax) {
    // Subtracting keeps the time left over, so the pace does not drift: 0.21 s leaves 0.01 s for
    // the next step. A frame makes one step at most, and as the timer starts full, the first frame
    // already steps.
    gridMoveTimer -= gridMoveTimerMax;
    Step();
  }
}

void Snake::Step() {
  if (state != State::Alive || !levelGrid) return;
  SnakeMovePosition m;
  // Stores the cell the head is about to leave and the way it leaves, so this must come before the
  // move. The entry at the front is still the previous step, whose direction tells whether the
  // body bends here.
  m.gridPosition = gridPosition;
  m.direction = gridMoveDirection;
  if (!snakeMovePositionList.empty()) {
    m.hasPrevious = true;
    m.previousDirection = snakeMovePositionList.front().direction;
  }
  snakeMovePositionList.push_front(m);

  const Cell d = StepOf(gridMoveDirection);
  gridPosition = levelGrid->ValidateGridPosition({gridPosition.x + d.x, gridPosition.y + d.y});

  if (levelGrid->TrySnakeEatFood(gridPosition)) {
    shell::PlaySound("Eat", 0.2f);
    if (Ltrpsbin) Ltrpsbin->playsound();
    Invoke("SpawnFoodd", 1.0f);
    // Growing before the list is trimmed keeps the oldest position for the new segment: with size
    // 2 the list now holds 3 entries, and at size 3 none is dropped.
    ++snakeBodySize;
    SnakeBodyPart part;
    const int index = static_cast<int>(snakeBodyPartList.size());
    if (makeBodyObject) part.object = makeBodyObject(index);
    snakeBodyPartList.push_back(part);
  }
  while (static_cast<int>(snakeMovePositionList.size()) >= snakeBodySize + 1) snakeMovePositionList.pop_back();

  // Segment i takes the i-th newest position, so each one moves to where the one ahead of it was.
  for (std::size_t i = 0; i < snakeBodyPartList.size() && i < snakeMovePositionList.size(); ++i) {
    SnakeBodyPart& part = snakeBodyPartList[i];
    part.move = snakeMovePositionList[i];
    SegmentPose(part.move.direction, part.move.hasPrevious, part.move.previousDirection, &part.rotation, &part.offset);
  }

  // The list is trimmed by now, so the head may enter the cell the tail has just left.
  for (std::size_t i = 0; i < snakeBodyPartList.size() && i < snakeMovePositionList.size(); ++i) {
    if (snakeBodyPartList[i].move.gridPosition == gridPosition) {
      // Dead stops Update, Step and Turn. The score is final here, before the panel below opens
      // and reads it.
      state = State::Dead;
      GameHandler::SnakeDied();
      if (_scoreWindow) _scoreWindow->gameOver = true;
      if (FinalPanel) FinalPanel->SetActive(true);
      break;
    }
  }

  switch (gridMoveDirection) {
    case Direction::Right: headAngle = 270; break;
    case Direction::Left: headAngle = 90; break;
    case Direction::Up: headAngle = 0; break;
    case Direction::Down: headAngle = 180; break;
  }
}

// A straight piece has no offset; a piece in a bend is turned by 45 degrees and moved 0.2 cell
// towards the inside of the bend. Right then Up gives -45 and (-0.2, 0.2), between the left side
// it came from and the top it leaves by.
void Snake::SegmentPose(Direction dir, bool hasPrevious, Direction prev, float* rotation, Vec2* offset) {
  using D = Direction;
  const D p = hasPrevious ? prev : D::Right;
  *offset = {0, 0};
  switch (dir) {
    case D::Up:
      if (p == D::Left) *rotation = 45, *offset = {0.2f, 0.2f};
      else if (p == D::Right) *rotation = -45, *offset = {-0.2f, 0.2f};
      else *rotation = 0;
      break;
    case D::Down:
      if (p == D::Left) *rotation = 135, *offset = {0.2f, -0.2f};
      else if (p == D::Right) *rotation = 225, *offset = {-0.2f, -0.2f};
      else *rotation = 180;
      break;
    case D::Left:
      if (hasPrevious && p == D::Up) *rotation = 45, *offset = {-0.2f, -0.2f};
      else if (hasPrevious && p == D::Down) *rotation = 135, *offset = {-0.2f, 0.2f};
      else *rotation = 90;
      break;
    case D::Right:
      if (hasPrevious && p == D::Up) *rotation = -45, *offset = {0.2f, -0.2f};
      else if (hasPrevious && p == D::Down) *rotation = 225, *offset = {0.2f, 0.2f};
      else *rotation = -90;
      break;
  }
}

void ButtonFollowSnake::MoveCanvas() {
  // Without the canvas object, the snake or the cell conversion the arrows stay where they are.
  if (!CanvasPosition || !snake || !cellToScreen) return;
  auto* rt = CanvasPosition->GetComponent<RectTransform>();
  if (rt) rt->anchoredPosition = cellToScreen(snake->gridPosition);
}

// --- the end panel -----------------------------------------------------------------------

void Snakefinalpanel::OnEnable() {
  // A beaten best is written when the game ends, so the panel shows it.
  const int best = PlayerPrefs::GetInt(kBestScore, 0);
  // An equal score is not written. With a best of 50, a score of 60 is saved and read back below.
  if (GameHandler::score > best) PlayerPrefs::SetInt(kBestScore, GameHandler::score);
  if (BestScoreText) BestScoreText->text = std::to_string(PlayerPrefs::GetInt(kBestScore, 0));
}

void Snakefinalpanel::reload() { SceneManager::LoadScene(SceneManager::GetActiveScene().name); }
void Snakefinalpanel::GoRoom() { SceneManager::LoadScene("Room"); }

namespace {
// 110 and more give three stars (scores come in tens: nothing lies between the bands).
constexpr games::Band kSnakeBands[] = {{0, 20, 0}, {30, 70, 1}, {80, 100, 2}, {110, games::kNoUpperBound, 3}};
}  // namespace

const games::PanelRow FinalPanelSnake::kRow = {.name = FinalPanelSnake::kName,
                                               .bands = kSnakeBands,
                                               .report = games::layouts::kSnake,
                                               .sent = games::ReportSent::BySendData,
                                               .exitScene = "MainMenu"};

int FinalPanelSnake::ReadCount() {
  // RightCount returns this copy, so it gives 0 until the score has been read here.
  Score = GameHandler::score;
  return Score;
}

}  // namespace lumo::arcade
