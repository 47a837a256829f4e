// The words section "SceneKalimat" and the train scene "TrainGame" as a child
// sees them. The section: a big train tile; a tap draws a sentence set and
// opens the start panel (the set's title, the spoken instruction, "Play").
// The game: a railway across a green valley, a red engine pulling five
// wagons that carry the placed words, the word buttons below, a speaker that
// says the sentence again, the clock and the tallies along the top.
#include "content/Keys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/arcade/common/ArcadeKit.h"
#include "games/arcade/train/Train.h"
#include "games/common/panel/PanelView.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/SectionLinks.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::arcade {

using namespace shell::ui;

namespace {

// A busy ring on the tile while the set loads.
class LoadingSign : public Component {
 public:
  Ref<GetDataJsonTrainGame> loader;
  Ref<GameObject> ring;
  void Update() override {
    if (ring && loader) ring->SetActive(loader->busy());
    if (ring && ring->activeSelf()) ring->transform()->localEulerAngles.z -= 360 * Time::unscaledDeltaTime;
  }
  std::string typeName() const override { return "LoadingSign"; }
};

Text* LabelOf(Button* b) {
  Transform* t = b->transform()->Find("Label");
  return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

}  // namespace

void BuildWordsSection() {
  Transform* c = shell::MakeScreen("arcade/words_background", Color::Hex(0xBDEBFF));
  shell::MakeHeader(c, "الكلمات");
  auto* loader = GameObject::Create("GetDataJsonTrainGame")->AddComponent<GetDataJsonTrainGame>();
  Ref<GetDataJsonTrainGame> l(loader);
  Button* tile = MakeButton("Train", c, "arcade/icon_train", {kCenter, {0, 0}, {420, 420}}, [l] {
    if (l) l->GetDataTrainGame();
  }, "Click_Soft_02");
  MakeLabel("Label", tile->transform(), "قطار الجمل", {kCenter, {0, -260}, {600, 100}},
            Style(64, colors::kWhite, kTitleFont, true));
  Image* ring = MakeImage("Loading", tile->transform(), "ui/progress_ring", {kCenter, {0, 0}, {200, 200}});
  ring->gameObject()->SetActive(false);
  auto* sign = tile->gameObject()->AddComponent<LoadingSign>();
  sign->loader = loader;
  sign->ring = ring->gameObject();

  GameObject* panel = nullptr;
  GameObject* popup = MakePopup("StartTrainGamePanel", c, {1100, 680}, &panel, false, "ui/panel");
  auto* start = popup->AddComponent<StartPanel>();
  start->name = "StartTrainPanel";
  start->Title = MakeLabel("Title", panel->transform(), "", {kTop, {0, -130}, {950, 130}},
                           Style(66, colors::kInk, kTitleFont));
  start->audioSource = popup->AddComponent<AudioSource>();
  start->audioSource->playOnAwake = false;
  MakeImage("Train", panel->transform(), "arcade/train_engine", {kCenter, {0, 10}, {300, 230}});
  MakePillButton("Play", panel->transform(), "green", "هيّا نلعب", {kBottom, {0, 120}, {460, 150}}, [l] {
    if (l) l->LoadTrainGame();
  });
  Ref<GameObject> pop(popup);
  MakeButton("Close", panel->transform(), "ui/button_close", {kTopRight, {-50, -50}, {120, 120}}, [pop] {
    if (pop) pop->SetActive(false);
  });
  loader->StartTrainGamePanel = popup;
  MakeImage("Lumo", c, "characters/lumo_wave", {kBottomLeft, {190, 190}, {300, 300}});
  shell::MakeWayBack(c, "MainMenuAndro");
}

void BuildTrainGame() {
  Transform* c = MakeArcadeScreen("arcade/train_background", Color::Hex(0x8FD8FF));
  auto* manager = GameObject::Create("TrainManager")->AddComponent<TrainManager>();
  manager->audioSource = manager->gameObject()->AddComponent<AudioSource>();
  manager->audioSource->playOnAwake = false;

  // Along the top: the clock, the sentences done and the wrong taps.
  GameObject* bar = MakeNode("Bar", c, {kTop, {0, -75}, {1300, 110}});
  manager->GlobalTimer = MakeArcadeClock(bar->transform(), {kCenter, {-330, 0}, {300, 100}});
  manager->RightText = MakeCounter(bar->transform(), "Right", "RightText", "games/hud_right", {kCenter, {60, 0}, {220, 100}});
  manager->WrongText = MakeCounter(bar->transform(), "Wrong", "WrongText", "games/hud_wrong", {kCenter, {330, 0}, {220, 100}});
  manager->AllWrongAnsw = MakeLabel("AllWrongAnsw", c, "", {kCenter, {0, 0}, {10, 10}});
  manager->AllWrongAnsw->gameObject()->SetActive(false);
  Ref<TrainManager> m(manager);
  MakeButton("Listen", c, "ui/button_sound_on", {kTopLeft, {120, -240}, {150, 150}}, [m] {
    if (m) m->PlaySound();
  });

  // The train: the engine on the right, the wagons behind it, first word first.
  GameObject* train = MakeNode("Train", c, {kCenter, {0, 90}, {1900, 330}});
  manager->animator = train->AddComponent<TrainMotion>();
  MakeImage("Engine", train->transform(), "arcade/train_engine", {kCenter, {760, 20}, {340, 260}});
  for (int i = 0; i < kTrainMaxWords; ++i) {
    const float x = 437 - 298.0f * i;
    Image* wagon = MakeImage("Wagon" + std::to_string(i + 1), train->transform(), "arcade/train_wagon",
                             {kCenter, {x, -10}, {290, 200}});
    Text* word = MakeLabel("Trainword" + std::to_string(i + 1), wagon->transform(), "", {kCenter, {0, 25}, {250, 100}},
                           Style(54, colors::kInk, kTitleFont));
    manager->Trainword.push_back(word);
    manager->Wagons.push_back(wagon->gameObject());
  }

  // The word buttons, right to left.
  GameObject* buttons = MakeNode("Buttons", c, {kBottom, {0, 200}, {1900, 160}});
  manager->buttons = buttons;
  const char* colours[] = {"blue", "orange", "purple", "pink", "green", "blue"};
  for (int i = 0; i < kTrainButtons; ++i) {
    const float x = 750 - 300.0f * i;
    Button* b = MakePillButton("Button" + std::to_string(i + 1), buttons->transform(), colours[i], "",
                               {kCenter, {x, 0}, {285, 140}}, nullptr, 54);
    auto* click = b->gameObject()->AddComponent<ButtonWordClik>();
    click->ButtonNber = i + 1;
    click->Text_ = LabelOf(b);
    click->thisBtn = b;
    click->trainManager = manager;
    Ref<ButtonWordClik> k(click);
    b->onClick.AddListener([k] {
      if (k) k->SelectWord();
    });
    manager->WordLabels.push_back(click->Text_);
    manager->ButtonObjects.push_back(b->gameObject());
  }
  buttons->SetActive(false);

  auto* panel = games::MakeResultPanel<FinalPanelTrain>(c, manager->GlobalTimer.get());
  panel->WrongAns = manager->WrongText;
  panel->AllWrongAns = manager->AllWrongAnsw;
  panel->manager = manager;
  // Play again goes through the hop "Reload", which loads the train again.
  if (Transform* replay = panel->transform()->Find("Panel/Replay")) {
    auto* b = replay->gameObject()->GetComponent<Button>();
    Ref<FinalPanelTrain> p(panel);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([p] {
      if (p) p->Replay();
    });
  }
  manager->FinalPanel = panel->gameObject();
  shell::MakeWayBack(c, "SceneKalimat");
}

void BuildTrainReload() {
  shell::ui::MakeCamera(Color::Hex(0x9B5DE5));
  GameObject::Create("Reload")->AddComponent<shell::LoadScene>()->target = "TrainGame";
}

LUMO_GAME_SCENE("SceneKalimat", BuildWordsSection);
LUMO_GAME_SCENE("TrainGame", BuildTrainGame);
LUMO_GAME_SCENE("Reload", BuildTrainReload);

}  // namespace lumo::arcade
