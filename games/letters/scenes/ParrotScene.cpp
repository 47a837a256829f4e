// The parrot game: a parrot on its branch asks for a shape of the letter (its
// speech bubble shows it: ب، بـ، ـبـ، ـب in turn). Three fruits come out of
// the jungle vine one after another and the parrot says the letter on each;
// the child taps the fruit with the shape the parrot asked for. The parrot
// cheers or shakes its head, and the next three fruits come.
#include <algorithm>
#include <array>

#include "engine/anim/Tween.h"
#include "engine/physics/Collider2D.h"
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

namespace {

constexpr const char* kFruitLooks[] = {"games/parrot_fruit_orange", "games/parrot_fruit_apple", "games/parrot_fruit_plum"};
// Where the three fruits of a batch hang from the vine (x, and the vine's
// height there), from the right as the child reads.
constexpr std::array<Vec2, 3> kStalks = {Vec2{1.2f, 3.63f}, Vec2{-2.6f, 3.62f}, Vec2{-6.4f, 3.36f}};
constexpr float kFruitY = 0.45f;  // the fruits' middle
constexpr Vec2 kParrotAt = {6.5f, -1.15f};
constexpr float kStalkLength = 2.0f;  // the stalk sprite, stretched to the fruit

// The parrot: it says each fruit's letter with its beak open, cheers a right
// answer with a hop and shakes its head at a wrong one.
class ParrotVoice : public Component {
 public:
  Ref<GameObject> closed, open, body;

  void Speak() {
    Show(true);
    Invoke("CloseBeak", 0.55f, [this] { Show(false); });
    if (body) Tween::RotateZ(body.get(), 6, 0.14f).SetLoops(2, LoopType::PingPong).SetOwner(this);
  }
  void Cheer() {
    Speak();
    shell::PlaySound("chirp", 0.7f);
    if (body) Tween::MoveLocal(body.get(), {0, 0.5f, 0}, 0.18f).SetEase(Ease::OutQuad).SetLoops(4, LoopType::PingPong).SetOwner(this);
  }
  void Shake() {
    if (body) Tween::RotateZ(body.get(), -8, 0.1f).SetLoops(6, LoopType::PingPong).SetOwner(this);
  }

  void Awake() override { voice = this; }
  std::string typeName() const override { return "ParrotVoice"; }
  static inline Ref<ParrotVoice> voice;

 private:
  void Show(bool talking) {
    if (closed) closed->SetActive(!talking);
    if (open) open->SetActive(talking);
  }
};

// A fruit pops out of the vine on its stalk as the parrot says its letter,
// sways gently, and bounces or shakes with the answer. It hangs below the
// vine at its slot, so its stalk and body are placed once the slot is known.
class FruitSwing : public Component {
 public:
  Ref<AnswerButton> button;
  Ref<GameObject> body, stalk;

  void Start() override {
    const int slot = button ? std::clamp(button->LetterPosition, 0, 2) : 0;
    const Vec2 top = kStalks[static_cast<std::size_t>(slot)];
    const float drop = top.y - kFruitY;
    transform()->localPosition = {top.x, top.y, 0};
    if (body) body->transform()->localPosition = {0, -drop, 0};
    if (stalk) {
      const float length = drop - 1.1f;  // down to the fruit's own stem
      stalk->transform()->localPosition = {0, -length / 2, 0};
      stalk->transform()->localScale = {1, length / kStalkLength, 1};
    }
    if (auto* hit = GetComponent<BoxCollider2D>()) hit->offset = {0, -drop};

    transform()->localScale = {0.05f, 0.05f, 1};
    Tween::Scale(gameObject(), {1, 1, 1}, 0.45f).SetEase(Ease::OutBack).SetOwner(this);
    // A gentle sway on the stalk (moved, not turned: turning sprites every
    // frame is dear for the software renderer).
    Tween::MoveLocal(gameObject(), {top.x + (slot == 1 ? -0.12f : 0.12f), top.y, 0}, 1.3f)
        .SetDelay(0.45f).SetEase(Ease::InOutQuad).SetPingPong().SetOwner(this);
    if (ParrotVoice* parrot = ParrotVoice::voice.get()) parrot->Speak();
  }
  void Update() override {
    if (!button || !body || reacted_ || !button->answered()) return;
    reacted_ = true;
    ParrotVoice* parrot = ParrotVoice::voice.get();
    if (button->right) {
      Tween::Scale(body.get(), {1.18f, 1.18f, 1}, 0.18f).SetLoops(2, LoopType::PingPong).SetOwner(this);
      if (parrot) parrot->Cheer();
    } else {
      Tween::MoveLocal(body.get(), body->transform()->localPosition + Vec3{0.18f, 0, 0}, 0.07f)
          .SetLoops(6, LoopType::PingPong).SetOwner(this);
      if (parrot) parrot->Shake();
    }
  }
  std::string typeName() const override { return "FruitSwing"; }

 private:
  bool reacted_ = false;
};

void BuildFruit(GameObject& root, const AnswerRow& row) {
  auto* button = MakeLetterObject(row, 
      root, {.looks = kFruitLooks, .size = {2.3f, 2.5f}, .hit = {2.2f, 2.4f}, .letterAt = {0, -0.12f},
             .letterHeight = 1.0f, .markAt = {1.0f, 1.1f}, .markSize = 1.0f});
  button->Spider.reset();  // the fruit stays: it bounces or shakes with the answer
  GameObject* body = root.transform()->Find("Body")->gameObject();
  // The marks and the shine hang with the fruit below its stalk.
  for (GameObject* mark : {button->happyStar.get(), button->MadStar.get()}) mark->transform()->SetParent(body->transform(), false);
  button->Effect = MakeShine(body);
  GameObject* stalk = MakeSprite("Stalk", &root, "games/parrot_stalk", {0, 0}, {0.3f, kStalkLength}, 4)->gameObject();
  auto* swing = root.AddComponent<FruitSwing>();
  swing->button = button;
  swing->body = body;
  swing->stalk = stalk;
}

void BuildParrot(GameObject* world, TextMesh*& target) {
  GameObject* parrot = MakeWorldNode("Parrot", world, kParrotAt);
  GameObject* body = MakeWorldNode("Body", parrot, {0, 0});
  GameObject* closed = MakeSprite("Closed", body, "games/parrot", {0, 0}, {3.4f, 4.2f}, 5)->gameObject();
  GameObject* open = MakeSprite("Open", body, "games/parrot_talk", {0, 0}, {3.4f, 4.2f}, 5)->gameObject();
  open->SetActive(false);
  auto* voice = parrot->AddComponent<ParrotVoice>();
  voice->closed = closed;
  voice->open = open;
  voice->body = body;

  // The bubble's tail points down to the parrot's head.
  SpriteRenderer* bubble = MakeSprite("Bubble", world, "ui/speech_bubble", {4.2f, 1.55f}, {3.0f, 1.96f}, 8);
  bubble->flipX = true;
  target = MakeWorldLetter("CurrentTrueLettre", bubble->gameObject(), {0, 0.16f}, 1.2f, 9);
}

}  // namespace

void BuildParrotGame() {
  GameScene s = MakeGameScene("parrot", {"games/parrot_background", Color::Hex(0x9EF2E6)});
  if (!s.spawner) return;
  TextMesh* target = nullptr;
  BuildParrot(s.world, target);
  if (auto* tracker = dynamic_cast<TargetLetterTracker*>(s.tracker)) {
    tracker->CurrentTrueLettre = target;
    tracker->Spmanager = s.spawner;
  }
  MakeBatchHolder(s, Template("Fruit", [b = &s.game->buttons[0]](GameObject& root) { BuildFruit(root, *b); }));
  // As the game starts, an arrow points at the shape the parrot asks for.
  GameObject* hint = MakeWorldNode("Arrows", s.world, {0, 0});
  MakeHintArrow(hint, {4.2f, 3.2f}, 0, 1.3f);
  hint->AddComponent<HidArrowParrot>();
}

LUMO_GAME_SCENE("ParrotGame", BuildParrotGame);

}  // namespace lumo::letters
