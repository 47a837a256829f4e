// The memory card scene "CardGame": ten cards on the play mat, the set's
// title, the clock and a row of stars that fill as pairs are found.
#include "content/Keys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Template.h"
#include "engine/physics/Collider2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/cards/MemoryCards.h"
#include "games/pictures/scenes/PicturePanels.h"
#include "games/pictures/scenes/SceneKit.h"
#include "shell/common/Widgets.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::pictures {

using namespace shell::ui;

namespace {

// Card art is drawn at the size of the sample pictures (400 x 480) and the
// card is scaled down to fit the grid's 3 x 4 unit spacing.
constexpr float kCardScale = 0.6f;
constexpr Vec2 kCardArt{420, 500};

// The stars along the top: one lights up for every pair found.
class PairStars : public Component {
 public:
  Ref<SceneController> controller;
  std::vector<Ref<Image>> stars;
  void Update() override {
    if (!controller) return;
    const int found = controller->score();
    for (std::size_t i = 0; i < stars.size(); ++i) {
      if (!stars[i]) continue;
      stars[i]->sprite = Art(static_cast<int>(i) < found ? "stars/star_full" : "stars/star_empty", {90, 90});
    }
  }
  std::string typeName() const override { return "PairStars"; }
};

Template CardTemplate() {
  return Template("Card", [](GameObject& root) {
    root.transform()->localScale = {kCardScale, kCardScale, 1};
    auto* face = root.AddComponent<SpriteRenderer>();
    face->sprite = Resources::LoadSprite("characters/lumo_happy", 340, 340);
    face->sortingOrder = 1;
    GameObject* frame = GameObject::Create("Frame", root.transform());
    auto* fr = frame->AddComponent<SpriteRenderer>();
    fr->sprite = Resources::LoadSprite("pictures/card_frame", static_cast<int>(kCardArt.x), static_cast<int>(kCardArt.y));
    fr->sortingOrder = 0;
    GameObject* back = GameObject::Create("Back", root.transform());
    auto* br = back->AddComponent<SpriteRenderer>();
    br->sprite = Resources::LoadSprite("pictures/card_back", static_cast<int>(kCardArt.x), static_cast<int>(kCardArt.y));
    br->sortingOrder = 2;
    auto* box = root.AddComponent<BoxCollider2D>();
    box->size = {kCardArt.x / 100, kCardArt.y / 100};
    auto* src = root.AddComponent<AudioSource>();
    src->playOnAwake = false;
    auto* card = root.AddComponent<memorycard>();
    card->cardBack = back;
    card->audioSource = src;
  });
}

}  // namespace

void BuildCardGame() {
  Transform* c = MakeWorldScreen("pictures/bg_table", Color::Hex(0x22C7B8));
  GameObject* controllerObject = GameObject::Create("GameController");
  auto* controller = controllerObject->AddComponent<SceneController>();
  for (int i = 0; i < 5; ++i) controller->images.push_back(Resources::LoadSprite("characters/lumo_happy", 340, 340));

  // The template card sits where the grid starts: the lower-left card.
  GameObject* card = CardTemplate().Instantiate();
  card->transform()->localPosition = {-6.0f, -2.55f, 0};
  controller->orginalCard = card->GetComponent<memorycard>();
  GameObject::Create("CardBack")->AddComponent<getbackcard>();
  auto* done = GameObject::Create("DoneMark")->AddComponent<setcarddone>();

  // Along the top: the set's title, the clock and the five pair stars.
  LabelStyle titleStyle = Style(58, colors::kWhite, kTitleFont, true);
  MakeLabel("Title", c, PlayerPrefs::GetString(keys::Data0), {kTop, {0, -70}, {900, 110}}, titleStyle);
  controller->GlobalTimer = MakeClock(c, {kTopLeft, {300, -70}, {250, 90}});
  GameObject* starRow = MakeNode("Pairs", c, {kTop, {0, -165}, {600, 90}});
  auto* pairStars = starRow->AddComponent<PairStars>();
  pairStars->controller = controller;
  for (int i = 0; i < 5; ++i)
    pairStars->stars.push_back(MakeImage("Star" + std::to_string(i + 1), starRow->transform(), "stars/star_empty",
                                         {kCenter, {200.0f - 100.0f * i, 0}, {90, 90}}));

  // The counters the controller keeps; they stay off screen (the stars and
  // the clock show the same to a child who cannot read yet).
  GameObject* counters = MakeNode("Counters", c, {kCenter, {0, 0}, {10, 10}});
  controller->scoreLabel = MakeLabel("Score", counters->transform(), "", {kCenter, {0, 0}, {10, 10}});
  controller->timeLabel = MakeLabel("Time", counters->transform(), "", {kCenter, {0, 0}, {10, 10}});
  controller->clicksLabel = MakeLabel("Clicks", counters->transform(), "", {kCenter, {0, 0}, {10, 10}});
  controller->Timess = MakeLabel("Timess", counters->transform(), "", {kCenter, {0, 0}, {10, 10}});
  counters->SetActive(false);

  GameObject* panel = MakeCardResultPanel(c, controller)->gameObject();
  controller->finalpanel = panel;
  Ref<setcarddone> d(done);
  panel->AddComponent<OnShown>()->action = [d] {
    if (d) d->setCardDone();
  };
  auto leave = MakeGoHomeBack(c, "gobackhomeCardScene");
  MakeNoPicturesScreen(c, leave);
}

LUMO_GAME_SCENE("CardGame", BuildCardGame);

}  // namespace lumo::pictures
