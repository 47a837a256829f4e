// The mole's letter choice "MoleMenu" and the mole scene "MoleGame" as a child
// sees them. The choice: the 28 letter tiles; a tap fetches that letter's set
// and opens the start panel. The game: a sunny meadow with six holes in two
// rows, brown moles with a letter on their bellies, a wooden hammer that
// follows the finger, the target letter's name and its four forms on a sign
// at the top, the right and wrong tallies and the clock.
#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/arcade/common/ArcadeKit.h"
#include "games/arcade/mole/Mole.h"
#include "games/common/panel/PanelView.h"
#include "shell/common/Widgets.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::arcade {

using namespace shell::ui;

void BuildMoleMenu() {
  Transform* c = shell::MakeScreen("arcade/mole_background", Color::Hex(0x9BE36D));
  shell::MakeHeader(c, "اضرب الخلد");
  auto* loader = GameObject::Create("GetDataJsonMole")->AddComponent<GetDataJsonMole>();
  Ref<GetDataJsonMole> l(loader);
  GameObject* grid = shell::MakeLetterGrid(c);
  const auto& table = LetterTableInAlphabetOrder();
  for (int i = 0; i < 28; ++i) {
    Button* tile = shell::MakeLetterTile(grid->transform(), i, [l, i] {
      PlayerPrefs::SetString(keys::LinkLettre, content::D3(i + 1));
      if (l) l->GetDataMoleGame();
    });
    if (Transform* t = tile->transform()->Find("Lettre"); t && i < static_cast<int>(table.size()))
      t->gameObject()->GetComponent<Text>()->text = table[static_cast<std::size_t>(i)].character1;
  }
  GameObject* panel = nullptr;
  GameObject* popup = MakePopup("StartFrogGamePanel", c, {1100, 680}, &panel, false, "ui/panel");
  auto* start = popup->AddComponent<StartPanel>();
  start->name = "StartMolePanel";
  start->Title = MakeLabel("Title", panel->transform(), "", {kTop, {0, -130}, {980, 130}}, Style(60, colors::kInk, kTitleFont));
  start->audioSource = popup->AddComponent<AudioSource>();
  start->audioSource->playOnAwake = false;
  MakeImage("Mole", panel->transform(), "arcade/mole", {kCenter, {0, 0}, {230, 230}});
  MakePillButton("Play", panel->transform(), "green", "هيّا نلعب", {kBottom, {0, 120}, {460, 150}},
                 [] { SceneManager::LoadScene("MoleGame"); });
  Ref<GameObject> pop(popup);
  MakeButton("Close", panel->transform(), "ui/button_close", {kTopRight, {-50, -50}, {120, 120}}, [pop] {
    if (pop) pop->SetActive(false);
  });
  loader->StartFrogGamePanel = popup;
  shell::MakeWayBack(c, "SceneAlaabi");
}

void BuildMoleGame() {
  Transform* c = MakeArcadeScreen("arcade/mole_background", Color::Hex(0x9BE36D));
  GameObject::Create("DBManagerMole")->AddComponent<games::DBManagerMole>();
  GameObject* managers = GameObject::Create("GameManager");
  auto* ui = managers->AddComponent<UIManagerMole>();
  auto* game = managers->AddComponent<GameMoleManager>();
  game->gameOverThreshold = 12;  // the result panel grades up to twelve right strikes
  ui->game = game;
  ui->audioSource = managers->AddComponent<AudioSource>();
  ui->audioSource->playOnAwake = false;

  // The sign at the top: the letter's name and its four forms, right to left.
  Image* sign = MakeImage("Sign", c, "arcade/mole_sign", {kTop, {0, -120}, {1000, 220}});
  ui->winCharacterNameTexts.push_back(MakeLabel("Name", sign->transform(), "", {kCenter, {260, 10}, {360, 120}},
                                                Style(72, colors::kWhite, kTitleFont, true)));
  for (int i = 0; i < 4; ++i)
    ui->winCharacterFormsTexts.push_back(MakeLabel("Form" + std::to_string(i + 1), sign->transform(), "",
                                                   {kCenter, {-40 - 105.0f * i, 10}, {110, 140}},
                                                   Style(84, colors::kInk, kBodyFont)));
  ui->timerText = MakeArcadeClock(c, {kTopLeft, {60, -80}, {300, 100}, {0, 0.5f}});
  ui->correctText = MakeCounter(c, "Right", "correctText", "games/hud_right", {kTopLeft, {60, -200}, {220, 100}, {0, 0.5f}});
  ui->wrongText = MakeCounter(c, "Wrong", "wrongText", "games/hud_wrong", {kTopLeft, {60, -320}, {220, 100}, {0, 0.5f}});
  ui->correctText->text = "00";
  ui->wrongText->text = "00";

  // Six holes: the back row smaller, as the meadow goes away.
  GameObject* parent = MakeNode("Moles", c, {kCenter, {0, -70}, {1800, 700}});
  auto* spawner = managers->AddComponent<MolesManager>();
  spawner->molesParent = parent;
  const Vec2 holes[] = {{-500, 150}, {0, 150}, {500, 150}, {-560, -190}, {0, -190}, {560, -190}};
  for (int i = 0; i < 6; ++i) {
    const float s = i < 3 ? 0.85f : 1.0f;
    GameObject* hole = MakeNode("Hole" + std::to_string(i + 1), parent->transform(), {kCenter, holes[i], {360, 330}});
    hole->transform()->localScale = {s, s, 1};
    MakeImage("Back", hole->transform(), "arcade/mole_hole_back", {kBottom, {0, 0}, {360, 120}});
    // The mole rises within a window over the hole's back rim.
    GameObject* pit = MakeNode("Pit", hole->transform(), {kBottom, {0, 40}, {300, 300}, {0.5f, 0}});
    pit->AddComponent<RectMask2D>();
    GameObject* body = MakeNode("Body", pit->transform(), {kBottom, {0, -290}, {260, 290}, {0.5f, 0}});
    MakeImage("Face", body->transform(), "arcade/mole", {kCenter, {0, 0}, {260, 290}});
    Text* letter = MakeLabel("Letter", body->transform(), "", {kCenter, {0, -62}, {180, 120}}, Style(92, colors::kInk));
    Image* stars = MakeImage("Stars", body->transform(), "effects/sparkle", {kTop, {0, 10}, {200, 120}});
    stars->gameObject()->SetActive(false);
    // The whole hole is the tap area of its mole (a finger rarely lands on the mole's middle).
    auto* tap = hole->AddComponent<Image>();
    tap->color = Color(1, 1, 1, 0);
    auto* button = hole->AddComponent<Button>();
    button->transition = Selectable::Transition::None;
    MakeImage("Front", hole->transform(), "arcade/mole_hole_front", {kBottom, {0, -10}, {380, 110}})->raycastTarget = false;
    auto* mole = hole->AddComponent<Mole>();
    mole->characterText = letter;
    mole->button = button;
    mole->body = body;
    mole->hitEffect = stars->gameObject();
    body->SetActive(false);
  }

  GameObject* hammer = MakeNode("Hammer", c, {kCenter, {0, 0}, {240, 240}, {0.8f, 0.2f}});
  MakeImage("Head", hammer->transform(), "arcade/hammer", {kCenter, {0, 0}, {240, 240}})->raycastTarget = false;
  hammer->AddComponent<HammerManager>();

  auto* panel = games::MakeResultPanel<FinalPanelMole>(c, ui->timerText.get());
  panel->ui = ui;
  Transform* card = panel->transform()->Find("Panel");
  Transform* p = card ? card : panel->transform();
  // The totals counted up on the panel, beside the grade.
  ui->correctEndText = MakeCounter(p, "CorrectEnd", "correctEndText", "games/hud_right", {kCenter, {330, -95}, {220, 90}});
  ui->wrongEndText = MakeCounter(p, "WrongEnd", "wrongEndText", "games/hud_wrong", {kCenter, {-330, -95}, {220, 90}});
  ui->correctEndText->text = "00";
  ui->wrongEndText->text = "00";
  ui->correctEndText->color = colors::kInk;
  ui->wrongEndText->color = colors::kInk;
  ui->endPanel = panel->gameObject();
  GameObject* win = MakeNode("winText", p, {kCenter, {0, 0}, {10, 10}});
  GameObject* lose = MakeNode("loseText", p, {kCenter, {0, 0}, {10, 10}});
  win->SetActive(false);
  lose->SetActive(false);
  ui->winText = win;
  ui->loseText = lose;
  hammer->transform()->SetAsLastSibling();
  shell::MakeWayBack(c, "MoleMenu");
}

LUMO_GAME_SCENE("MoleMenu", BuildMoleMenu);
LUMO_GAME_SCENE("MoleGame", BuildMoleGame);

}  // namespace lumo::arcade
