// The butterfly game: a butterfly carries the shape of the letter to look for
// (ب، بـ، ـبـ، ـب in turn); two flowers grow in the meadow, each with a shape.
// The child drags the butterfly onto the flower with the same shape: it
// blooms with a star (or droops with a cross), the butterfly flutters back to
// its place, and the next two flowers grow.
#include "games/letters/scenes/ButterflyDrag.h"

#include <algorithm>
#include <array>

#include "content/Keys.h"
#include "engine/anim/Tween.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/letters/actors/Hints.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/GameScene.h"
#include "games/letters/scenes/SceneExtras.h"
#include "games/letters/spawner/Spawner.h"
#include "games/letters/tracker/Tracker.h"
#include "games/common/scene/SceneBuilders.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

using games::MakeShine;
using games::MakeSprite;
using games::MakeWorldLetter;
using games::MakeWorldNode;

// --- the drag ---------------------------------------------------------------------------

void DragController::Awake() {
  Expose("Drop", [this] { Drop(); });
}

void DragController::Update() {
  const bool released = Input::GetMouseButtonUp(0) ||
                        (Input::touchCount() == 1 && Input::GetTouch(0).phase == TouchPhase::Ended);
  if (isDragActive && released) {
    Drop();
    return;
  }
  if (Input::GetMouseButton(0)) {
    screenPosition = Input::mousePosition();
  } else if (Input::touchCount() > 0) {
    screenPosition = Input::GetTouch(0).position;
  } else {
    return;
  }
  Camera* cam = Camera::main();
  if (!cam) return;
  worldPosition = cam->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0});
  if (isDragActive) {
    if (!lastDragged) return;
    lastDragged->transform()->SetPosition({worldPosition.x, worldPosition.y, 0});
    // Held still over a flower, the piece stays awake: the flower hears it once it is ready.
    if (auto* body = lastDragged->GetComponent<Rigidbody2D>()) body->WakeUp();
    return;
  }
  for (Collider2D* c : Physics2D::OverlapPointAll(worldPosition.xy()))
    if (auto* piece = c->GetComponent<Draggable>()) {
      InitDrag(piece);
      return;
    }
}

void DragController::InitDrag(Draggable* piece) {
  lastDragged = piece;
  InitialPos = piece->transform()->position();
  piece->LastPosition = InitialPos;
  UpdateDragStatus(true);
  shell::PlaySound("flutter", 0.5f);
}

void DragController::Drop() {
  if (lastDragged) lastDragged->movementDestination = InitialPos;
  UpdateDragStatus(false);
}

void DragController::UpdateDragStatus(bool dragging) {
  isDragActive = dragging;
  if (lastDragged) lastDragged->IsDragging = dragging;
}

void Draggable::Awake() {
  Expose("ReActivak", [this] { ReActivak(); });
}

void Draggable::Start() {
  if (!collider) collider = GetComponent<Collider2D>();
  if (!dragController) dragController = FindObjectOfType<DragController>();
  InitialPos = transform()->position();
}

void Draggable::FixedUpdate() {
  // Let go, the piece flutters back to where its drag began.
  if (!movementDestination) return;
  if (IsDragging) {
    movementDestination.reset();
    return;
  }
  const Vec3 p = transform()->position();
  const Vec3 to = *movementDestination;
  const Vec3 d = to - p;
  const float step = movementTime * Time::fixedDeltaTime;
  if (d.magnitude() <= step) {
    transform()->SetPosition(to);
    movementDestination.reset();
  } else {
    transform()->SetPosition(p + d * (step / d.magnitude()));
  }
}

void Draggable::Touched(Collider2D* other) {
  if (!other || !other->CompareTag("Drag") || !IsDragging) return;
  auto* flower = other->GetComponent<AnswerButton>();
  // A flower still growing (not yet interactive) does not take the butterfly.
  if (!flower || flower->answered() || (flower->thisbtn && !flower->thisbtn->interactable)) return;
  if (PlayerPrefs::GetInt(keys::Activvk, 0) != 0) return;
  Log::Info("trigger entred");
  transform()->SetPosition(InitialPos);
  movementDestination.reset();
  if (!Btnincactive) Btnincactive = other->GetComponentInParent<BatchContainer>();
  flower->btnclk();
  PlayerPrefs::SetInt(keys::Activvk, 1);
  Invoke("ReActivak", 1.5f);
}

void Draggable::ReActivak() { PlayerPrefs::SetInt(keys::Activvk, 0); }

void Draggable::buttoninteractible() {
  Btnns.clear();
  for (Button* b : gameObject()->GetComponentsInChildren<Button>(true)) {
    Btnns.emplace_back(b);
    b->interactable = false;
  }
}

namespace {

constexpr const char* kFlowerLooks[] = {"games/butterfly_flower_pink", "games/butterfly_flower_yellow",
                                        "games/butterfly_flower_purple"};
// The two flowers of a batch, from the right as the child reads.
constexpr std::array<Vec2, 2> kFlowerSlots = {Vec2{4.6f, -2.1f}, Vec2{-4.6f, -2.1f}};
constexpr Vec2 kButterflyHome = {0, 1.5f};
constexpr Color kLetterInk = Color(0, 0, 0, 1);  // the tracker shows the letter again in black

// A flower grows in at its place, blooms or droops with the answer, and fades
// away with its batch.
class FlowerGrowth : public Component {
 public:
  Ref<AnswerButton> button;
  Ref<GameObject> body;

  void Start() override {
    const int slot = button ? std::clamp(button->LetterPosition, 0, 1) : 0;
    const Vec2 at = kFlowerSlots[static_cast<std::size_t>(slot)];
    transform()->localPosition = {at.x, at.y, 0};
    // Scripts find a flower by the shape it shows.
    if (button) gameObject()->name = "Flower " + button->pStin;
    if (body) {
      body->transform()->localScale = {0.05f, 0.05f, 1};
      Tween::Scale(body.get(), {1, 1, 1}, 0.8f).SetEase(Ease::OutBack).SetOwner(this);
    }
  }
  void Update() override {
    if (!button || !body || gone_) return;
    if (button->answered() && !reacted_) {
      reacted_ = true;
      if (button->right)
        Tween::Scale(body.get(), {1.15f, 1.15f, 1}, 0.2f).SetLoops(2, LoopType::PingPong).SetOwner(this);
      else
        Tween::RotateZ(body.get(), slot() == 0 ? -12.0f : 12.0f, 0.35f).SetEase(Ease::OutQuad).SetOwner(this);
    }
    // The batch was answered: both flowers fade just before they go.
    if (BatchAnswered()) {
      gone_ = true;
      Invoke("Fade", 1.1f, [this] { Tween::Scale(body.get(), {0.05f, 0.05f, 1}, 0.35f).SetEase(Ease::InBack).SetOwner(this); });
    }
  }
  std::string typeName() const override { return "FlowerGrowth"; }

 private:
  int slot() const { return button ? button->LetterPosition : 0; }
  bool BatchAnswered() const {
    Transform* batch = transform()->parent();
    if (!batch) return false;
    for (AnswerButton* b : batch->gameObject()->GetComponentsInChildren<AnswerButton>())
      if (b->answered()) return true;
    return false;
  }
  bool reacted_ = false;
  bool gone_ = false;
};

void BuildFlower(GameObject& root, const Ref<DragController>& drag, const AnswerRow& row) {
  root.tag = "Drag";
  // The object stands at the flower's middle; its heart (the letter, the box
  // the butterfly is dropped on) is 0.8 above.
  auto* button = MakeLetterObject<BtnClickButter>(row, 
      root, {.looks = kFlowerLooks, .size = {2.8f, 4.4f}, .hit = {2.5f, 2.5f}, .hitOffset = {0, 0.8f},
             .letterAt = {0, 0.82f}, .letterHeight = 1.0f, .markAt = {1.2f, 2.1f}, .markSize = 1.0f});
  button->dragControll = drag.get();
  button->Spider.reset();  // the flower stays: it blooms or droops with the answer
  GameObject* shine = MakeShine(&root, 3.2f);
  shine->transform()->localPosition = {0, 0.8f, 0};
  button->Effect = shine;

  auto* growth = root.AddComponent<FlowerGrowth>();
  growth->button = button;
  growth->body = root.transform()->Find("Body")->gameObject();
}

// The butterfly the child drags: its wings flap, it floats gently at rest, and
// it carries the shape to look for on its badge.
TextMesh* BuildButterfly(GameObject* world, GameObject*& piece) {
  piece = MakeWorldNode("Butterfly", world, kButterflyHome);
  auto* body = piece->AddComponent<Rigidbody2D>();
  body->bodyType = RigidbodyType2D::Kinematic;
  auto* hit = piece->AddComponent<BoxCollider2D>();
  hit->size = {2.4f, 2.0f};
  hit->isTrigger = true;
  piece->AddComponent<Draggable>();

  GameObject* look = MakeWorldNode("Look", piece, {0, 0});
  GameObject* wings = MakeSprite("Wings", look, "games/butterfly", {0, 0}, {3.4f, 2.6f}, 12)->gameObject();
  Tween::Scale(wings, {0.8f, 1, 1}, 0.28f).SetEase(Ease::InOutQuad).SetPingPong();
  MakeSprite("Badge", look, "games/butterfly_badge", {0, -0.12f}, {1.45f, 1.45f}, 13);
  TextMesh* letter = MakeWorldLetter("CurrentTrueLettre", look, {0, -0.12f}, 1.0f, 14, kLetterInk);
  Tween::MoveLocal(look, {0, 0.14f, 0}, 0.9f).SetEase(Ease::InOutQuad).SetPingPong();
  return letter;
}

}  // namespace

void BuildButterflyGame() {
  GameScene s = MakeGameScene("butterfly", {"games/butterfly_background", Color::Hex(0x9EE6FF)});
  if (!s.spawner) return;
  PlayerPrefs::SetInt(keys::Activvk, 0);  // an answer cut short by leaving does not lock the next game
  Ref<DragController> drag = GameObject::Create("DragController")->AddComponent<DragController>();

  GameObject* piece = nullptr;
  TextMesh* target = BuildButterfly(s.world, piece);
  if (auto* tracker = dynamic_cast<ArabicCharacterButter*>(s.tracker)) {
    tracker->CurrentTrueLettre = target;
    tracker->Dragg = piece;
    tracker->Spmanager = s.spawner;
  }

  MakeBatchHolder(s, Template("Flower", [drag, b = &s.game->buttons[0]](GameObject& root) { BuildFlower(root, drag, *b); }));
  // As the game starts, arrows show the way from the butterfly to the flowers.
  GameObject* hint = MakeWorldNode("Arrows", s.world, {0, 0});
  for (float side : {-1.0f, 1.0f}) MakeHintArrow(hint, {side * 2.5f, 0.1f}, side * 58, 1.4f);
  hint->AddComponent<HidArrow>();
}

LUMO_GAME_SCENE("ButterFlyGame", BuildButterflyGame);

}  // namespace lumo::letters
