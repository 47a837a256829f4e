/*
 * Builds the result panel's widgets under an inactive full-screen root and stores the parts that
 * change later in the ResultPanel's fields. MakeResultPanel calls MakePanelRoot, adds the panel
 * component and then calls BuildPanelView, so the parts are linked before the game opens the
 * panel. Taps go back to the panel through lambdas that hold a Ref to it. Stars and grade texts
 * start hidden and are switched on by the panel, while Lumo's look follows the star count by
 * itself.
 */
#include "games/common/panel/PanelView.h"

#include "engine/ui/UI.h"
#include "shell/common/Widgets.h"

namespace lumo::games {

using namespace shell::ui;

GameObject* MakePanelRoot(Transform* parent, const char* name) {
  GameObject* root = MakeStretched(name, parent);
  auto* dim = root->AddComponent<Image>();
  dim->color = colors::kDim;  // also keeps taps off the game behind
  // Inactive before the panel component is added, so the grading in OnEnable waits until the game
  // opens the panel.
  root->SetActive(false);
  return root;
}

namespace {

// The empty slot is a sibling that stays visible. Only the returned node, holding glow and face,
// is shown and scaled when the star is earned.
GameObject* MakeStar(Transform* parent, const std::string& name, Vec2 pos, float size) {
  std::string slot(name);
  slot.append("Slot");
  MakeImage(slot, parent, "stars/star_empty", {kCenter, pos, {size, size}});
  // An earned star: a soft glow behind the full star.
  GameObject* star = MakeNode(name, parent, {kCenter, pos, {size, size}});
  // Made before the face so that it lies behind it; a star of 190 gets a glow of 323.
  MakeImage("Glow", star->transform(), "effects/glow", {kCenter, {0, 0}, {size * 1.7f, size * 1.7f}},
            Color(1, 0.85f, 0.3f, 0.6f))
      ->raycastTarget = false;
  MakeImage("Face", star->transform(), "stars/star_full", {kCenter, {0, 0}, {size, size}});
  star->SetActive(false);
  return star;
}

// A grade text with its soft shadow, shown and hidden as one.
GameObject* MakeGradeText(Transform* parent, const char* name, const char* text, Color colour) {
  GameObject* node = MakeNode(name, parent, {kCenter, {0, 10}, {1000, 150}});
  MakeLabel("Label", node->transform(), text, {kCenter, {0, 0}, {1000, 150}}, Style(92, colour, kTitleFont, true));
  node->SetActive(false);
  return node;
}

Button* MakeControl(Transform* parent, const char* name, const char* sprite, const char* caption, float x,
                    std::function<void()> onClick) {
  Button* b = MakeButton(name, parent, sprite, {kBottom, {x, 180}, {170, 170}}, std::move(onClick));
  // The Send handler finds this child by the name "Label" to change the caption, so the two names
  // must stay the same.
  MakeLabel("Label", b->transform(), caption, {kCenter, {0, -108}, {300, 60}}, Style(38, colors::kInk, kTitleFont));
  return b;
}

// Lumo beside the card cheers for two and three stars and encourages below;
// the game's own Lumo, behind the dimmed game, steps aside while the panel shows.
class PanelLumo : public Component {
 public:
  Ref<ResultPanel> panel;
  Ref<GameObject> happy, encouraging;
  void OnEnable() override {
    for (GameObject* mascot : GameObject::FindGameObjectsWithTag(kGameMascotTag)) mascot->SetActive(false);
  }
  // Checked each frame because StarsNbr can change after opening, when starnbr grades again. A
  // missing panel counts as no cheer.
  void LateUpdate() override {
    const bool cheers = panel && panel->StarsNbr >= 2;
    if (happy) happy->SetActive(cheers);
    if (encouraging) encouraging->SetActive(!cheers);
  }
};

}  // namespace

void BuildPanelView(GameObject* root, ResultPanel& panel) {
  Transform* r = root->transform();
  GameObject* lumo = MakeNode("Lumo", r, {kBottomLeft, {210, 250}, {330, 363}});
  auto* looks = lumo->AddComponent<PanelLumo>();
  looks->panel = &panel;
  looks->happy = MakeImage("Happy", lumo->transform(), "characters/lumo_happy", {kCenter, {0, 0}, {330, 363}})->gameObject();
  looks->encouraging = MakeImage("Encouraging", lumo->transform(), "characters/lumo_wave", {kCenter, {0, 0}, {330, 363}})->gameObject();
  Image* card = MakeImage("Panel", r, "ui/panel", {kCenter, {40, -10}, {1200, 800}});
  Transform* p = card->transform();
  MakeImage("Ribbon", p, "ui/header_ribbon", {kTop, {0, 10}, {760, 152}});
  MakeLabel("Title", p, "النتيجة", {kTop, {0, 18}, {600, 120}}, Style(60, colors::kWhite, kTitleFont, true));

  // Stars from right to left, the middle one raised, as the eye reads them.
  panel.Star1 = MakeStar(p, "Star1", {290, 160}, 190);
  panel.Star2 = MakeStar(p, "Star2", {0, 190}, 230);
  panel.Star3 = MakeStar(p, "Star3", {-290, 160}, 190);

  panel.TryAgainText = MakeGradeText(p, "TryAgainText", "حاول مرة أخرى", colors::kOrange);
  panel.Good = MakeGradeText(p, "Good", "جيد!", colors::kSky);
  panel.Perfect = MakeGradeText(p, "Perfect", "ممتاز!", colors::kGrass);

  MakeLabel("TimeCaption", p, "الوقت", {kCenter, {110, -95}, {200, 80}}, Style(46, colors::kInk, kTitleFont));
  // Empty until ResultPanel::OnEnable writes the time used into it.
  panel.TimeShown = MakeLabel("Time", p, "", {kCenter, {-70, -95}, {220, 80}}, Style(50, colors::kInk, kBodyFont));

  Ref<ResultPanel> self(&panel);
  const bool send = panel.hasSendControl();
  const float step = 300;
  // Centres the row: with Send the controls sit at 300, 0 and -300, without it at 150 and -150.
  const float first = send ? step : step / 2;
  MakeControl(p, "Replay", "ui/button_replay", "العب مجددًا", first, [self] {
    if (self) self->ReloadScene();
  });
  MakeControl(p, "Home", "ui/button_home", "خروج", first - step, [self] {
    if (self) self->GoMainScene();
  });
  if (send) {
    // Once sent, the control says so: a tick, "أُرسلت", and no second report.
    Button* b = MakeControl(p, "Send", "ui/button_share", "أرسل", first - 2 * step, nullptr);
    GameObject* tick = MakeImage("Sent", b->transform(), "ui/check", {kTopRight, {0, 0}, {90, 90}})->gameObject();
    tick->SetActive(false);
    // Added only now because it captures the button and its tick. `interactable` doubles as the
    // sent mark: a further click finds it false and returns before SendData.
    b->onClick.AddListener([self, b = Ref<Button>(b), tick = Ref<GameObject>(tick)] {
      if (!self || !b || !b->interactable) return;
      self->SendData();
      b->interactable = false;
      if (tick) tick->SetActive(true);
      if (auto* label = b->transform()->Find("Label")->gameObject()->GetComponent<Text>()) label->text = "أُرسلت";
    });
  }
}

}  // namespace lumo::games
