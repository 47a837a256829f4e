// The spot-the-difference scene "DifferanceGame": the two pictures side by
// side (the first on the right, where a reader of Arabic starts), five hot
// spots on each, the clock, the hint button and the game's own end panel.
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/common/PictureCommon.h"
#include "games/pictures/difference/Difference.h"
#include "games/pictures/scenes/SceneKit.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/Navigation.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::pictures {

using namespace shell::ui;

namespace {

// A picture's own layout units (the hot spots' coordinates) and its size on
// screen: 480 x 270 units shown 900 pixels wide.
constexpr Vec2 kUnits{480, 270};
constexpr float kShown = 900.0f / 480.0f;
constexpr float kSpotUnits = 64;  // 120 pixels on screen: an easy tap

struct Picture {
  GameObject* container;
  RawImage* image;
  std::array<DifferanceButtonScpt*, 5> spots;
};

Picture MakePicture(Transform* c, const std::string& name, float x, DifferanceScpt* game) {
  MakeImage(name + "Frame", c, "pictures/picture_frame", {kCenter, {x, -40}, {kUnits.x * kShown + 40, kUnits.y * kShown + 36}});
  GameObject* container = MakeNode(name, c, {kCenter, {x, -40}, kUnits});
  container->transform()->localScale = {kShown, kShown, 1};
  Picture p{container, nullptr, {}};
  // The picture itself is the tap target outside the hot spots.
  GameObject* imgNode = MakeStretched("Image", container->transform());
  p.image = imgNode->AddComponent<RawImage>();
  p.image->color = Color::Hex(0xDDEFFC);
  Ref<DifferanceScpt> g(game);
  imgNode->AddComponent<Button>()->onClick.AddListener([g] {
    if (g) g->falseAudio();
  });
  for (int n = 0; n < 5; ++n) {
    GameObject* spot = MakeNode("Spot" + std::to_string(n + 1), container->transform(),
                                {kCenter, {0, 0}, {kSpotUnits, kSpotUnits}});
    auto* hit = spot->AddComponent<Image>();
    hit->color = Color::clear();
    auto* button = spot->AddComponent<Button>();
    button->transition = Selectable::Transition::None;
    button->pressScale = 1;
    Image* glow = MakeImage("Glow", spot->transform(), "pictures/hint_glow", {kCenter, {0, 0}, {kSpotUnits * 1.3f, kSpotUnits * 1.3f}});
    glow->color.a = 0;
    Image* found = MakeImage("Found", spot->transform(), "pictures/found_ring", {kCenter, {0, 0}, {kSpotUnits, kSpotUnits}});
    found->gameObject()->SetActive(false);
    auto* blink = spot->AddComponent<ImageFlicker>();
    blink->image = glow;
    auto* script = spot->AddComponent<DifferanceButtonScpt>();
    script->CorrectImg = found->gameObject();
    script->ThisBtn = button;
    script->_manager = game;
    Ref<DifferanceButtonScpt> s(script);
    button->onClick.AddListener([s] {
      if (s) s->ClickBtn(0);
    });
    p.spots[static_cast<std::size_t>(n)] = script;
  }
  return p;
}

}  // namespace

void BuildDifferenceGame() {
  Transform* c = shell::MakeScreen("pictures/bg_table", Color::Hex(0x22C7B8), shell::Music::None);
  GameObject* gameObject = GameObject::Create("DifferenceGame");
  auto* game = gameObject->AddComponent<DifferanceScpt>();
  game->pictureExtent = kUnits * 0.5f;

  Picture first = MakePicture(c, "Picture1", 470, game);
  Picture second = MakePicture(c, "Picture2", -470, game);
  game->Image1 = first.image;
  game->Image2 = second.image;
  for (std::size_t n = 0; n < 5; ++n) {
    first.spots[n]->OpositeBtn = second.spots[n];
    second.spots[n]->OpositeBtn = first.spots[n];
    game->Left[n] = first.spots[n]->ThisBtn.get();
    game->Right[n] = second.spots[n]->ThisBtn.get();
    game->buttons.push_back(first.spots[n]->ThisBtn.get());
  }

  // Along the top: the title, the clock, the hint button with its count.
  MakeLabel("Title", c, "ابحث عن خمسة فروق", {kTop, {0, -80}, {900, 120}}, Style(66, colors::kWhite, kTitleFont, true));
  game->timerText = MakeClock(c, {kTopLeft, {300, -80}, {250, 90}});
  Ref<DifferanceScpt> g(game);
  Button* hint = MakeButton("Hint", c, "pictures/button_hint", {kTopLeft, {540, -80}, {140, 140}}, [g] {
    if (!g) return;
    Play("hint-sparkle");
    g->Hint();
  }, nullptr);
  MakeImage("Badge", hint->transform(), "ui/number_tile", {kBottomRight, {-8, 10}, {64, 64}});
  game->hintsLeft = MakeLabel("Count", hint->transform(), "2", {kBottomRight, {-8, 14}, {64, 64}}, Style(40));
  game->HintBtn = hint->gameObject();

  // The way back, made before the end panel so that the panel covers it.
  GameObject* nav = GameObject::Create("Navigation");
  auto* exit = nav->AddComponent<shell::MainMenuScript>();
  Ref<shell::MainMenuScript> e(exit);
  auto leave = [e] {
    if (e) e->loadscne("DifferenceScene");
  };
  nav->AddComponent<shell::EscapeEvent>()->escapeEvent = leave;
  MakeButton("Back", c, "ui/button_back", {kTopRight, {-110, -105}, {150, 150}}, leave);

  // The end panel, over the whole screen.
  GameObject* panel = nullptr;
  GameObject* popup = MakePopup("FinalDifference", c, {1000, 660}, &panel, false, "ui/panel");
  MakePanelTitle(panel->transform(), "أحسنت! وجدت كل الفروق", -110, 66);
  MakeImage("Burst", panel->transform(), "stars/star_burst", {kCenter, {0, 30}, {230, 230}});
  Text* time = MakeLabel("Time", panel->transform(), "00:00", {kCenter, {0, -120}, {400, 90}}, Style(60, colors::kInk, kTitleFont));
  auto* final = popup->AddComponent<FinalDifference>();
  final->timetext = time;
  final->_manager = game;
  game->FPanel = popup;
  popup->GetComponent<shell::PanelOnBack>()->passesKey = true;  // the game's end: the back key leaves, as before
  auto* done = gameObject->AddComponent<SetGameDone>();
  Ref<SetGameDone> d(done);
  MakePillButton("Done", panel->transform(), "green", "التالي", {kBottom, {-200, 105}, {360, 140}}, [d] {
    if (d) d->SetLevelDone();
  });
  MakePillButton("Replay", panel->transform(), "blue", "مرة أخرى", {kBottom, {200, 105}, {360, 140}},
                 [] { SceneManager::ReloadActiveScene(); });
  MakeNoPicturesScreen(c, leave);
  SayOnStart("find-five-differences", 0.5f);
}

LUMO_GAME_SCENE("DifferanceGame", BuildDifferenceGame);

}  // namespace lumo::pictures
