/*
 * Builds the pieces from which picture scenes and thumbnail lists are assembled: nodes, images,
 * labels and buttons under a given parent, plus small components that keep some of them up to
 * date. The makers hand back the part a scene still has to fill, switch or call, such as the grid,
 * the clock's label or the way back. State that changes later is reached through Refs and closures
 * held by those components, so a scene only wires them once. The order of creation matters where
 * pieces overlap, since later siblings are drawn on top.
 */
#include "games/pictures/scenes/SceneKit.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "games/pictures/common/PictureCommon.h"
#include "games/pictures/common/PicturesComing.h"
#include "shell/navigation/Navigation.h"
#include "shell/startup/Startup.h"

namespace lumo::pictures {

using namespace shell::ui;

GameObject* MakeThumbnailGrid(Transform* c, float top, float height) {
  GameObject* view = MakeNode("Gallery", c, {kCenter, {0, top}, {1680, height}});
  view->AddComponent<RectMask2D>();
  view->AddComponent<Image>()->color = Color::clear();
  // The pivot at the top edge makes the grid grow downwards as rows are added, so the first row
  // keeps its place.
  GameObject* grid = MakeNode("Grid", view->transform(), {kTop, {0, 0}, {1680, height}, {0.5f, 1}});
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->cellSize = kThumbnailCell;
  layout->spacing = {32, 34};
  layout->padding.top = 24;
  layout->padding.bottom = 40;
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Four cells of 380 and three gaps of 32 take 1616 of the view's 1680 width. A wider cell or a
  // fifth column would not fit, and sideways scrolling is off.
  layout->constraintCount = 4;
  layout->childAlignment = TextAnchor::UpperCenter;
  // Fits the grid's height to its rows, which gives the scroll view its range. Three rows need 24
  // + 3 * 300 + 2 * 34 + 40 = 1032, so at the default height of 800 there are 232 to scroll.
  grid->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = grid->GetComponent<RectTransform>();
  scroll->horizontal = false;
  // The buttons' art is drawn now, not when the first thumbnails arrive.
  Art("pictures/thumb_frame", kThumbnailCell);
  Art("pictures/done_badge", {96, 96});
  Art("pictures/not_done_badge", {96, 96});
  return grid;
}

ThumbnailFrame DressThumbnail(GameObject& root, const std::function<void(GameObject& root)>& inside) {
  RectOf(&root)->sizeDelta = kThumbnailCell;
  root.AddComponent<Image>()->sprite = Art("pictures/thumb_frame", kThumbnailCell);
  auto* button = root.AddComponent<Button>();
  if (inside) inside(root);
  Image* done = MakeImage("Done", root.transform(), "pictures/done_badge", {kTopLeft, {34, -30}, {96, 96}});
  // Both marks occupy the same box, so a button should activate at most one of them.
  Image* notDone = MakeImage("NotDone", root.transform(), "pictures/not_done_badge", {kTopLeft, {34, -30}, {96, 96}});
  done->gameObject()->SetActive(false);
  notDone->gameObject()->SetActive(false);
  return {button, done->gameObject(), notDone->gameObject()};
}

Transform* MakeWorldScreen(const std::string& background, Color sky, float cameraHalfHeight) {
  GameObject* camera = MakeCamera(sky);
  camera->GetComponent<Camera>()->orthographicSize = cameraHalfHeight;
  EnsureSoundPlayer();
  GameObject* bg = GameObject::Create("Background");
  auto* r = bg->AddComponent<SpriteRenderer>();
  // The last argument is pixels per world unit, chosen so that the picture's 1080 pixels span the
  // camera's full height. A half height of 5.4 gives 1080 / 10.8 = 100, making the background 19.2
  // by 10.8 units. Changing the camera size without this would leave a border or crop the picture.
  r->sprite = Resources::LoadSprite(background, 1920, 1080, {0.5f, 0.5f}, 1080.0f / (2 * cameraHalfHeight));
  r->sortingOrder = -100;
  return MakeCanvas("Canvas")->transform();
}

std::function<void()> MakeGoHomeBack(Transform* parent, const std::string& operation) {
  GameObject* nav = GameObject::Create("Navigation");
  auto* home = nav->AddComponent<shell::GoHome>();
  // The closure is copied into the key handler, the button and the caller's controls, so it holds
  // a Ref and does nothing once that is empty.
  Ref<shell::GoHome> h(home);
  auto leave = [h, operation] {
    if (!h) return;
    // The operation is matched by its exact name, and a name that matches none of these runs
    // gobackhome.
    if (operation == "gobackhomeAlaabi") h->gobackhomeAlaabi();
    else if (operation == "gobackhomePuzzle") h->gobackhomePuzzle();
    else if (operation == "gobackhomeCardScene") h->gobackhomeCardScene();
    else if (operation == "gohomedrwing") h->gohomedrwing();
    else h->gobackhome();
  };
  nav->AddComponent<shell::EscapeEvent>()->escapeEvent = leave;
  MakeButton("Back", parent, "ui/button_back", {kTopRight, {-110, -105}, {150, 150}}, leave);
  return leave;
}

GameObject* MakeNoPicturesScreen(Transform* canvas, std::function<void()> back) {
  GameObject* panel = nullptr;
  GameObject* screen = MakePopup("NoPictures", canvas, {1100, 680}, &panel, false, "ui/panel");
  MakeImage("Lumo", panel->transform(), "characters/lumo_thinking", {kCenter, {0, 120}, {240, 260}});
  MakeLabel("Message", panel->transform(), "لا توجد صور الآن، عُد إلينا بعد قليل.", {kCenter, {0, -60}, {1000, 140}},
            Style(56, colors::kInk, kTitleFont));
  MakePillButton("Back", panel->transform(), "green", "رجوع", {kBottom, {0, 110}, {420, 140}}, [back] {
    if (back) back();
  });
  // The watcher gets an object of its own, so it does not depend on the screen it shows being
  // active.
  GameObject* watch = GameObject::Create("PicturesComing");
  watch->AddComponent<PicturesComing>()->screen = screen;
  return screen;
}

// The face is a square as high as the box, and the label takes the rest after a gap of 12. In a
// box of 300 by 100 the face is 100 wide, the label starts at 112 and is 188 wide, and its letters
// are 62 high.
Text* MakeClock(Transform* parent, const Box& box) {
  GameObject* node = MakeNode("Clock", parent, box);
  MakeImage("Face", node->transform(), "pictures/clock", {kLeft, {box.size.y / 2, 0}, {box.size.y, box.size.y}});
  LabelStyle s = Style(static_cast<int>(box.size.y * 0.62f), colors::kWhite, kTitleFont, true);
  s.align = TextAnchor::MiddleLeft;
  return MakeLabel("GlobalTimer", node->transform(), "00:00",
                   {kLeft, {box.size.y + 12, 0}, {box.size.x - box.size.y - 12, box.size.y}, {0, 0.5f}}, s);
}

GameObject* MakeBusyRing(Transform* parent, const Box& box) {
  GameObject* node = MakeNode("Busy", parent, box);
  MakeImage("Track", node->transform(), "ui/progress_ring_track", {kCenter, {0, 0}, box.size});
  Image* ring = MakeImage("Ring", node->transform(), "ui/progress_ring", {kCenter, {0, 0}, box.size});
  // The ring is drawn as a sweep that starts at the top and is empty at first, so only the track
  // shows until circleloading, placed on the ring's own object, moves it.
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = FillOrigin::Radial360Top;
  ring->fillAmount = 0;
  ring->gameObject()->AddComponent<shell::circleloading>();
  return node;
}

namespace {
// Polls the list's state each frame and switches the ring and the line to match, so the list need
// not report its changes. Either target may be empty, and without a state function nothing is
// switched.
class WaitingOrEmpty : public Component {
 public:
  std::string name;
  std::function<ListFilling()> state;
  Ref<GameObject> busy, empty;
  void Update() override {
    if (!state) return;
    const ListFilling now = state();
    // Compares first, so that SetActive runs only on a change and not in every frame.
    if (busy && busy->activeSelf() != now.waiting) busy->SetActive(now.waiting);
    if (empty && empty->activeSelf() != now.nothing) empty->SetActive(now.nothing);
  }
  std::string typeName() const override { return name; }
};
}  // namespace

void MakeWaitingOrEmpty(Transform* canvas, GameObject& owner, const char* name, const std::string& emptyLine,
                        std::function<ListFilling()> state) {
  GameObject* busy = MakeBusyRing(canvas, {kCenter, {0, -60}, {150, 150}});
  Text* empty = MakeLabel("Empty", canvas, emptyLine, {kCenter, {0, -60}, {1300, 140}}, Style(60, colors::kInk, kTitleFont));
  empty->gameObject()->SetActive(false);
  // The component sits on the owner, not on the ring or the line, because those two are the
  // objects it switches off.
  auto* status = owner.AddComponent<WaitingOrEmpty>();
  status->name = name;
  status->state = std::move(state);
  status->busy = busy;
  status->empty = empty->gameObject();
}

Text* MakePanelTitle(Transform* panel, const std::string& text, float y, int size) {
  // The box is 1.9 times the letter size, which leaves room above and below the letters: size 80
  // gets a height of 152.
  return MakeLabel("Title", panel, text, {kTop, {0, y}, {1000, static_cast<float>(size) * 1.9f}},
                   Style(size, colors::kInk, kTitleFont));
}

void SayOnStart(const std::string& clip, float delay) {
  struct Say : Component {
    std::string clip;
    float delay = 0;
    void Start() override {
      // The delay counts from Start, which reads both fields; they are filled in only after
      // AddComponent, so Awake would be too early for them.
      Invoke("say", delay, [this] { Play(clip); });
    }
    std::string typeName() const override { return "SayOnStart"; }
  };
  auto* s = GameObject::Create("Instruction")->AddComponent<Say>();
  s->clip = clip;
  s->delay = delay;
}

}  // namespace lumo::pictures
