// The four gallery scenes: "CardssScene", "PuzzlejigsawScene",
// "DifferenceScene" and "ColoringScene". Each is a scrolling grid of big
// thumbnail buttons filled by its builder, with the done marks, a busy ring
// while the first pictures come, and (except colouring) a "surprise me" die.
#include <algorithm>
#include <type_traits>

#include "content/Keys.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/Catalogue.h"
#include "games/pictures/gallery/Galleries.h"
#include "games/pictures/jigsaw/StudentExchange.h"
#include "games/pictures/loaders/RandomLoaders.h"
#include "games/pictures/scenes/SceneKit.h"
#include "shell/common/Sound.h"
#include "shell/common/Widgets.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::pictures {

using namespace shell::ui;

namespace {

// A gallery of few pictures shows them bigger and in the middle of the
// screen, rather than in one or two rows under the title above an empty
// half: up to eight fill the view without scrolling; more scroll in rows of four.
class FewPicturesLayout : public Component {
 public:
  Ref<GridLayoutGroup> layout;
  Vec2 view{1680, 800};
  void LateUpdate() override {
    if (!layout) return;
    int n = 0;
    for (Transform* t : transform()->children()) n += t->gameObject()->activeSelf() ? 1 : 0;
    if (n == shown_) return;
    shown_ = n;
    const int cols = n <= 3 ? std::max(n, 1) : n == 4 ? 2 : n <= 6 ? 3 : 4;
    const int rows = (std::max(n, 1) + cols - 1) / cols;
    const float width = cols * kThumbnailCell.x + (cols - 1) * layout->spacing.x;
    const float height = kTopPadding + rows * kThumbnailCell.y + (rows - 1) * layout->spacing.y + layout->padding.bottom;
    const float scale = n > 8 ? 1.0f : std::clamp(std::min(view.x / width, view.y / height), 1.0f, 1.4f);
    layout->constraintCount = cols;
    transform()->localScale = {scale, scale, 1};
    // Lowered by a wider top margin: the scroll view keeps its content at the top.
    layout->padding.top = static_cast<int>(kTopPadding + std::max(0.0f, (view.y - height * scale) / 2) / scale);
  }
  static constexpr int kTopPadding = 24;
  std::string typeName() const override { return "FewPicturesLayout"; }

 private:
  int shown_ = -1;
};

// A card set whose thumbnail has not come (or is not a picture) shows the
// cards' picture and the set's title instead of a blank button.
class CardPlaceholder : public Component {
 public:
  Ref<Image> thumb;
  Ref<GameObject> placeholder;
  Ref<Text> title;
  Ref<GetDataCardThumbnails> click;
  void LateUpdate() override {
    if (!thumb || !placeholder) return;
    const bool none = !thumb->sprite;
    if (placeholder->activeSelf() != none) placeholder->SetActive(none);
    if (none && title && click && title->text != click->_data0) title->text = click->_data0;
  }
  std::string typeName() const override { return "CardPlaceholder"; }
};

// The picture of a button and its click component, on `holder` (the button
// itself, or the card button's first child).
template <class Click>
Click* DressButton(GameObject* holder) {
  auto* click = holder->AddComponent<Click>();
  GameObject* picture = MakeNode("Picture", holder->transform(), {kCenter, {0, 9}, {338, 224}});
  auto* thumb = MakeStretched("Thumb", picture->transform())->AddComponent<Image>();
  thumb->color = Color::Hex(0xF3EEFF);
  thumb->preserveAspect = true;
  thumb->raycastTarget = false;
  if constexpr (std::is_same_v<Click, GetDataCardThumbnails>) {
    GameObject* placeholder = MakeNode("Placeholder", picture->transform(), {kCenter, {0, 0}, {338, 224}});
    Image* cards = MakeImage("Cards", placeholder->transform(), "pictures/icon_cards", {kCenter, {0, 28}, {150, 150}});
    cards->raycastTarget = false;
    Text* title = MakeLabel("Title", placeholder->transform(), "", {kBottom, {0, 30}, {330, 64}},
                            Style(38, colors::kInk, kTitleFont));
    auto* fill = holder->AddComponent<CardPlaceholder>();
    fill->thumb = thumb;
    fill->placeholder = placeholder;
    fill->title = title;
    fill->click = click;
  }
  return click;
}

template <class Click>
Template ButtonTemplate(bool clickOnFirstChild) {
  return Template("Thumbnail", [clickOnFirstChild](GameObject& root) {
    Click* click = nullptr;
    const ThumbnailFrame frame = DressThumbnail(root, [&](GameObject& r) {
      GameObject* holder = clickOnFirstChild ? MakeStretched("Card", r.transform()) : &r;
      click = DressButton<Click>(holder);
    });
    click->DoneImage = frame.done;
    click->NotDoneImage = frame.notDone;
    Ref<Click> ref(click);
    frame.button->onClick.AddListener([ref] {
      shell::PlaySound("Click_Soft_02", 0.8f);
      if (ref) ref->GetDataThumbanail();
    });
  });
}

struct GalleryParts {
  Transform* canvas;
  Transform* grid;
};

template <class Builder, class Click>
Builder* MakeGallery(const std::string& title, bool clickOnFirstChild, GalleryParts* parts) {
  Transform* c = shell::MakeScreen("pictures/bg_playroom", Color::Hex(0xFFE9B8));
  shell::MakeHeader(c, title, 1000);

  GameObject* grid = MakeThumbnailGrid(c);
  grid->AddComponent<FewPicturesLayout>()->layout = grid->GetComponent<GridLayoutGroup>();

  GameObject* manager = GameObject::Create("Gallery Builder");
  auto* builder = manager->AddComponent<Builder>();
  builder->buttonTemplate = ButtonTemplate<Click>(clickOnFirstChild);
  builder->buttonParent = grid;

  // The busy ring while the first pictures come, a friendly line when the gallery stayed empty.
  Ref<GalleryBuilder> watched(builder);
  MakeWaitingOrEmpty(c, *manager, "GalleryStatus", "لا توجد صور الآن، عُد إلينا بعد قليل.", [watched] {
    if (!watched) return ListFilling{};
    const bool waiting = !watched->finished() || (watched->spawned() == 0 && watched->pending() > 0);
    return ListFilling{waiting, watched->finished() && !waiting && watched->spawned() == 0};
  });

  MakeGoHomeBack(c, "gobackhomeAlaabi");
  if (parts) *parts = {c, grid->transform()};
  return builder;
}

// The die at the top left: a surprise picture from the random loader.
template <class Loader>
Loader* MakeSurprise(Transform* c, void (Loader::*go)()) {
  auto* loader = GameObject::Create("RandomLoader")->AddComponent<Loader>();
  Ref<Loader> ref(loader);
  MakeButton("Surprise", c, "pictures/button_dice", {kTopLeft, {110, -105}, {150, 150}}, [ref, go] {
    if (ref) (ref.get()->*go)();
  });
  return loader;
}

// Shows the title of the set the random loader chose, when the panel opens.
class ShowSetTitle : public Component {
 public:
  Ref<Text> label;
  void OnEnable() override {
    if (label) label->text = PlayerPrefs::GetString(keys::Data0);
  }
  std::string typeName() const override { return "ShowSetTitle"; }
};

}  // namespace

void BuildCardGallery() {
  GalleryParts parts{};
  MakeGallery<GetCardThumbnails, GetDataCardThumbnails>(PictureGameFor(PictureKey::Cards).galleryTitle, true, &parts);
  auto* loader = MakeSurprise<GetDataJsonCardGame>(parts.canvas, &GetDataJsonCardGame::GetDataTrainGame);
  GameObject* panel = nullptr;
  GameObject* popup = MakePopup("StartCardGamePanel", parts.canvas, {1000, 640}, &panel, false, "ui/panel");
  Text* title = MakePanelTitle(panel->transform(), "", -120, 70);
  popup->AddComponent<ShowSetTitle>()->label = title;
  MakeImage("Cards", panel->transform(), "pictures/icon_cards", {kCenter, {0, 0}, {220, 220}});
  Ref<GetDataJsonCardGame> ref(loader);
  MakePillButton("Play", panel->transform(), "green", "هيّا نلعب", {kBottom, {0, 120}, {460, 150}}, [ref] {
    if (ref) ref->LoadCardGame();
  });
  Ref<GameObject> pop(popup);
  MakeButton("Close", panel->transform(), "ui/button_close", {kTopRight, {-50, -50}, {120, 120}}, [pop] {
    if (pop) pop->SetActive(false);
  });
  loader->StartCardGamePanel = popup;
}

void BuildPuzzleGallery() {
  GalleryParts parts{};
  MakeGallery<GetPuzzleThumbnails, GetDataPuzzleThumbnails>(PictureGameFor(PictureKey::Jigsaw).galleryTitle, false, &parts);
  MakeSurprise<GetDataJsonPuzzle>(parts.canvas, &GetDataJsonPuzzle::GetDataTrainGame);

  // The picture a teacher chose, when the student exchange brings one.
  auto* exchange = GameObject::Create("StudentExchange")->AddComponent<GetStudentPuzzle>();
  Ref<GetStudentPuzzle> ex(exchange);
  Button* teacher = MakePillButton("TeacherPicture", parts.canvas, "orange", "صورة من معلّمتي",
                                   {kBottom, {0, 70}, {560, 130}}, [ex] {
                                     if (!ex || !ex->StorePicture()) return;
                                     const std::string scene = GetDataPuzzleThumbnails::SceneFor(
                                         PlayerPrefs::GetInt(keys::Androidversion, 0));
                                     if (!scene.empty()) SceneManager::LoadScene(scene);
                                   });
  teacher->gameObject()->SetActive(false);
  Ref<GameObject> t(teacher->gameObject());
  exchange->onPicture.AddListener([t] {
    if (t) t->SetActive(true);
  });
}

void BuildDifferenceGallery() {
  GalleryParts parts{};
  MakeGallery<GetDiffernceThumbnails, GetDataDiffernceThumbnails>(PictureGameFor(PictureKey::Differences).galleryTitle, false, &parts);
  MakeSurprise<Getjsondatadiference>(parts.canvas, &Getjsondatadiference::GetGameData);
}

void BuildDrawingGallery() {
  MakeGallery<GetDrawingThumbnails, GetDataDrawingThumbnails>(PictureGameFor(PictureKey::Colouring).galleryTitle, false, nullptr);
}

LUMO_GAME_SCENE("CardssScene", BuildCardGallery);
LUMO_GAME_SCENE("PuzzlejigsawScene", BuildPuzzleGallery);
LUMO_GAME_SCENE("DifferenceScene", BuildDifferenceGallery);
LUMO_GAME_SCENE("ColoringScene", BuildDrawingGallery);

}  // namespace lumo::pictures
