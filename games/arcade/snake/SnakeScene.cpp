// The snake scene "Snk" as a child sees it: a meadow with a chequered board
// of 20 x 20 cells, a green snake with a smiling head, an apple carrying a
// letter, the score and the clock along the top, four arrow buttons that
// travel with the head (the arrow keys work too), and the result panel.
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/arcade/common/ArcadeKit.h"
#include "games/arcade/snake/Snake.h"
#include "games/arcade/snake/SnakeLetters.h"
#include "games/common/panel/PanelView.h"
#include "shell/common/Widgets.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::arcade {

using namespace shell::ui;

namespace {

constexpr float kCell = 0.48f;  // world units a cell
const Vec3 kGridOrigin{-9.5f * kCell, -9.5f * kCell - 0.3f, 0};
constexpr const char* kAlphabet = "ا,ب,ت,ث,ج,ح,خ,د,ذ,ر,ز,س,ش,ص,ض,ط,ظ,ع,غ,ف,ق,ك,ل,م,ن,ه,و,ي";

Vec3 CellPlace(Cell c, Vec2 offset = {0, 0}) {
  return {static_cast<float>(c.x) + offset.x, static_cast<float>(c.y) + offset.y, 0};
}

// Puts the head, the segments and the food where the rules say, every frame.
class SnakeView : public Component {
 public:
  Ref<Snake> snake;
  Ref<GameHandler> handler;
  Ref<GameObject> head;
  Transform* grid = nullptr;
  Cell shownFood{-1, -1};
  void LateUpdate() override {
    if (!snake) return;
    if (head) {
      head->transform()->localPosition = CellPlace(snake->gridPosition);
      head->transform()->localEulerAngles = {0, 0, snake->headAngle};
    }
    for (auto& part : snake->snakeBodyPartList) {
      if (!part.object) continue;
      part.object->SetActive(true);
      part.object->transform()->localPosition = CellPlace(part.move.gridPosition, part.offset);
      part.object->transform()->localEulerAngles = {0, 0, part.rotation};
    }
    LevelGrid* level = handler && handler->levelGrid ? handler->levelGrid.get() : nullptr;
    if (level && level->hasFood && (!level->foodGameObject || !(shownFood == level->foodGridPosition))) MakeFood(*level);
  }
  void MakeFood(LevelGrid& level) {
    if (level.foodGameObject) Destroy(level.foodGameObject.get());
    GameObject* food = MakeWorldSprite("Food", grid, "arcade/snake_food", {1.9f, 1.9f}, -40 + 60);
    food->transform()->localPosition = CellPlace(level.foodGridPosition);
    GameObject* label = GameObject::Create("Letter", food->transform());
    label->transform()->localPosition = {0, -0.12f, 0};
    auto* text = label->AddComponent<TextMesh>();
    text->fontSize = 120;
    text->characterSize = 0.11f;
    text->color = Color::Hex(0xFFFFFF);
    text->sortingOrder = 70;
    auto* apple = food->AddComponent<LettreApple>();
    apple->Lettre = kAlphabet;
    apple->Lettre3d = text;
    level.foodGameObject = food;
    shownFood = level.foodGridPosition;
  }
  std::string typeName() const override { return "SnakeView"; }
};

}  // namespace

void BuildSnakeGame() {
  Transform* c = MakeArcadeScreen("arcade/snake_background", Color::Hex(0x9BE36D));

  GameObject* gridNode = GameObject::Create("Grid");
  gridNode->transform()->localPosition = kGridOrigin;
  gridNode->transform()->localScale = {kCell, kCell, 1};
  GameObject* board = MakeWorldSprite("Board", nullptr, "arcade/snake_board", {20 * kCell, 20 * kCell}, -50);
  board->transform()->localPosition = {kGridOrigin.x + 9.5f * kCell, kGridOrigin.y + 9.5f * kCell, 0};

  GameObject::Create("LettreMng")->AddComponent<lettremng>();
  auto* window = GameObject::Create("ScoreWindow")->AddComponent<ScoreWindow>();
  GameObject* headObject = MakeWorldSprite("SnakeHead", gridNode->transform(), "arcade/snake_head", {1.25f, 1.25f}, 50);
  auto* snake = headObject->AddComponent<Snake>();
  Transform* gridT = gridNode->transform();
  snake->makeBodyObject = [gridT](int index) {
    GameObject* body = MakeWorldSprite("SnakeBody", gridT, "arcade/snake_body", {1.1f, 1.1f}, 49 - index);
    body->SetActive(false);  // shown where its move position puts it
    return body;
  };
  auto* handler = GameObject::Create("GameHandler")->AddComponent<GameHandler>();
  handler->snake = snake;
  handler->_scoreWindow = window;
  auto* view = GameObject::Create("SnakeView")->AddComponent<SnakeView>();
  view->snake = snake;
  view->handler = handler;
  view->head = headObject;
  view->grid = gridT;

  // Along the top: the score and the clock.
  GameObject* bar = MakeNode("Bar", c, {kTop, {0, -70}, {1200, 110}});
  window->scoreText = MakeCounter(bar->transform(), "Score", "ScoreText", "stars/star_full", {kCenter, {260, 0}, {300, 100}});
  window->GlobalTimer = MakeArcadeClock(bar->transform(), {kCenter, {-200, 0}, {300, 100}});

  // The arrows at the head: the two across the way it goes are shown.
  GameObject* follow = MakeNode("CanvasPosition", c, {kCenter, {0, 0}, {10, 10}});
  auto* follower = follow->AddComponent<ButtonFollowSnake>();
  follower->CanvasPosition = follow;
  follower->snake = snake;
  follower->cellToScreen = [](Cell cell) {
    return Vec2{(kGridOrigin.x + cell.x * kCell) * 100, (kGridOrigin.y + cell.y * kCell) * 100};
  };
  Ref<Snake> s(snake);
  struct Arrow {
    const char* name;
    Vec2 at;
    float turn;
    void (Snake::*move)();
  };
  const Arrow arrows[] = {{"Up", {0, 150}, 90, &Snake::moveup},
                          {"Down", {0, -150}, -90, &Snake::movedown},
                          {"Left", {-150, 0}, 180, &Snake::moveleft},
                          {"Right", {150, 0}, 0, &Snake::moveright}};
  GameObject* made[4] = {};
  for (int i = 0; i < 4; ++i) {
    const Arrow a = arrows[i];
    Button* b = MakeButton(a.name, follow->transform(), "arcade/arrow", {kCenter, a.at, {130, 130}}, [s, a] {
      if (s) (s.get()->*a.move)();
    }, nullptr);
    b->transform()->localEulerAngles = {0, 0, a.turn};
    made[i] = b->gameObject();
  }
  snake->Upbtn = made[0];
  snake->downbtn = made[1];
  snake->leftbtn = made[2];
  snake->rightbtn = made[3];

  auto* panel = games::MakeResultPanel<FinalPanelSnake>(c, window->GlobalTimer.get());
  // The best score under the grade.
  Transform* card = panel->transform()->Find("Panel");
  auto* best = panel->gameObject()->AddComponent<Snakefinalpanel>();
  // The time moves right on its row, the best score stands on its left.
  Transform* p = card ? card : panel->transform();
  for (const char* name : {"TimeCaption", "Time"})
    if (Transform* t = p->Find(name)) t->gameObject()->GetComponent<RectTransform>()->anchoredPosition.x += 230;
  GameObject* bestNode = MakeNode("Best", p, {kCenter, {-230, -95}, {640, 90}});
  MakeLabel("BestLabel", bestNode->transform(), "أفضل نتيجة", {kCenter, {90, 0}, {380, 90}},
            Style(50, colors::kInk, kTitleFont));
  best->BestScoreText = MakeLabel("BestScoreText", bestNode->transform(), "0", {kCenter, {-190, 0}, {180, 90}},
                                  Style(60, colors::kOrange, kTitleFont));
  snake->FinalPanel = panel->gameObject();
  shell::MakeWayBack(c, "SceneAlaabi");
}

LUMO_GAME_SCENE("Snk", BuildSnakeGame);

}  // namespace lumo::arcade
