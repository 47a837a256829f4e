// The memory cards' gallery "CardssScene": the gallery frame with card
// buttons (a set without its thumbnail shows a placeholder), the die and the
// start panel of the surprise set.
#include "content/Keys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/Catalogue.h"
#include "games/pictures/loaders/RandomLoaders.h"
#include "games/pictures/scenes/Gallery.h"
#include "games/pictures/scenes/SceneKit.h"
#include "shell/common/Widgets.h"

namespace lumo::pictures {

using namespace shell::ui;

namespace {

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

// A card button's placeholder, under its picture.
void DressPlaceholder(GameObject* holder, Transform* picture, Image* thumb, GetDataCardThumbnails* click) {
  GameObject* placeholder = MakeNode("Placeholder", picture, {kCenter, {0, 0}, {338, 224}});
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
  MakeGallery<GetCardThumbnails, GetDataCardThumbnails>(PictureGameFor(PictureKey::Cards).galleryTitle, true, &parts,
                                                        DressPlaceholder);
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

LUMO_GAME_SCENE("CardssScene", BuildCardGallery);

}  // namespace lumo::pictures
