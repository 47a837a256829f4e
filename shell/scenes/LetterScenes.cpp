// The letter browser "Hourouf" and the letter page "MainScene".
#include <algorithm>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UI.h"
#include "shell/ShellScenes.h"
#include "shell/common/Widgets.h"
#include "engine/video/VideoPlayer.h"
#include "shell/letters/LetterPageGames.h"
#include "shell/letters/LetterVideo.h"
#include "shell/letters/Letters.h"
#include "shell/music/Music.h"
#include "shell/navigation/MenuParts.h"
#include "shell/navigation/SectionLinks.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::shell {

using namespace ui;

namespace {

// The 28 letters in alphabet order; the button of letter i is named D3(i + 1).
constexpr const char* kAlphabet = "ا,ب,ت,ث,ج,ح,خ,د,ذ,ر,ز,س,ش,ص,ض,ط,ظ,ع,غ,ف,ق,ك,ل,م,ن,ه,و,ي";

}  // namespace

void BuildLetterBrowser() {
  Transform* c = MakeScreen("backgrounds/letters", Color::Hex(0x8FD8FF));
  MakeHeader(c, "الحروف");

  GameObject* manager = GameObject::Create("Letters");
  auto* letters = manager->AddComponent<LettreManager>();
  letters->Lettre = kAlphabet;

  GameObject* grid = MakeLetterGrid(c);
  const auto list = content::SplitList(kAlphabet, ",");
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    Button* b = MakeLetterTile(grid->transform(), i, nullptr);
    auto* bl = b->gameObject()->AddComponent<ButtonLettre>();
    bl->Indx = i;
    bl->Lettre = b->transform()->Find("Lettre")->gameObject()->GetComponent<Text>();
    bl->ThisLettre = b->gameObject();
    bl->lettreManager = letters;
    Ref<ButtonLettre> ref(bl);
    b->onClick.AddListener([ref] {
      if (ref) ref->BtnClik();
    });
  }

  MakeImage("Lumo", c, "characters/lumo_happy", {kBottomLeft, {170, 190}, {260, 260}});
  MakeWayBack(c, "MainMenuAndro");
}

namespace {

// The row's arrows step aside while a panel covers the page: they cannot be
// used then, and bright blue would show through the dimming.
class ArrowsUnderPanels : public Component {
 public:
  Ref<GameObject> left, right;
  void Update() override {
    const bool covered = PanelOnBack::Topmost() != nullptr;
    for (auto* a : {&left, &right})
      if (*a && (*a)->activeSelf() == covered) (*a)->SetActive(!covered);
  }
};

// The games of the letter in a row that scrolls sideways with two arrows. The
// row starts at its right end, the first game; the games further along are
// hidden to the left, so the arrow pointing left brings them in. The row shows
// six whole games, and every step moves it by whole games: none is cut at an edge.
constexpr float kGameSlot = 250;
constexpr int kGamesShown = 6;
void MakeGameRow(Transform* c) {
  GameObject* view = MakeNode("Games", c, {kBottom, {0, 250}, {kGameSlot * kGamesShown, 330}});
  view->AddComponent<RectMask2D>();
  auto* hit = view->AddComponent<Image>();
  hit->color = Color::clear();
  // The games put themselves on the page (shell/letters/LetterPageGames.h).
  const std::vector<LetterPageGame> games = LetterPageGames();
  const float width = static_cast<float>(std::max<std::size_t>(games.size(), kGamesShown)) * kGameSlot;
  GameObject* content = MakeNode("Content", view->transform(), {kRight, {0, 0}, {width, 330}, {1, 0.5f}});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  scroll->vertical = false;
  int i = 0;
  for (const LetterPageGame& g : games) {
    float x = -kGameSlot / 2 - kGameSlot * static_cast<float>(i++);  // from the right
    auto action = std::make_shared<std::function<void()>>();
    Button* b = MakeButton(g.name, content->transform(), g.icon, {kRight, {x, 30}, {210, 210}}, [action] {
      if (*action) (*action)();
    });
    MakeLabel("Label", b->transform(), g.label, {kCenter, {0, -140}, {240, 70}}, Style(42, colors::kWhite, kTitleFont, true));
    std::string scene = g.name;
    *action = g.build ? g.build(c, b->gameObject()) : std::function<void()>([scene] { SceneManager::LoadScene(scene); });
  }
  auto* scroller = view->AddComponent<ScrollViewController>();
  scroller->scrollRect = scroll;
  // Three games a step: the hidden ones come in whole.
  const int hidden = static_cast<int>(games.size()) - kGamesShown;
  scroller->scrollSpeed = hidden > 0 ? std::min(1.0f, 3.0f / static_cast<float>(hidden)) : 1.0f;
  Ref<ScrollViewController> sc(scroller);
  Button* left = MakeButton("Left", c, "ui/button_arrow_left", {kBottom, {-830, 280}, {130, 130}}, [sc] {
    if (sc) sc->ScrollLeft();
  }, nullptr);
  Button* right = MakeButton("Right", c, "ui/button_arrow_right", {kBottom, {830, 280}, {130, 130}}, [sc] {
    if (sc) sc->ScrollRight();
  }, nullptr);
  auto* arrows = view->AddComponent<ArrowsUnderPanels>();
  arrows->left = left->gameObject();
  arrows->right = right->gameObject();
}

}  // namespace

void BuildLetterPage() {
  Transform* c = MakeScreen("backgrounds/letter_page", Color::Hex(0xBDEBFF));

  GameObject* headerObject = MakeNode("Header", c, {kTop, {0, -250}, {420, 420}});
  MakeImage("Tile", headerObject->transform(), "ui/letter_tile_yellow", {kCenter, {0, 0}, {380, 380}});
  Text* letter = MakeLabel("Lettre", headerObject->transform(), "", {kCenter, {0, 16}, {360, 360}},
                           Style(250, colors::kInk, kBodyFont));
  auto* source = headerObject->AddComponent<AudioSource>();
  source->playOnAwake = false;
  auto* header = headerObject->AddComponent<hederScript>();
  header->Lettre = letter;
  header->audioSource = source;
  Ref<hederScript> h(header);

  MakeButton("Speaker", c, "ui/button_sound_on", {kTop, {-330, -250}, {170, 170}}, [h] {
    if (h) h->playLettreSound();
  }, nullptr);
  MakeButton("Video", c, "icons/game_video", {kTop, {330, -250}, {190, 190}}, [h] {
    if (h) h->showVideoPanel();
  });

  MakeGameRow(c);

  // Tracing the letter in the letter table.
  // The letter table opens on this letter's tracing panel.
  // Its button shows what it does: the letter on a tile, "اكتب" under it.
  Button* trace = MakeButton("Trace", c, "ui/letter_tile_green", {kLeft, {200, 140}, {180, 180}}, [h] {
    if (!h || h->LettreNbr <= 0) return;
    PlayerPrefs::SetInt(keys::Rest, 1);
    PlayerPrefs::SetInt(keys::LettreInt, h->LettreNbr);
    SceneManager::LoadScene("Khati");
  });
  MakeLabel("Letter", trace->transform(), PlayerPrefs::GetString(keys::LettreHeader, ""), {kCenter, {0, 8}, {170, 170}},
            Style(110, colors::kInk, kBodyFont));
  MakeLabel("Label", trace->transform(), "اكتب", {kCenter, {0, -125}, {240, 70}}, Style(42, colors::kInk, kTitleFont));

  MakeButton("Back", c, "ui/button_back", {kTopRight, {-120, -120}, {160, 160}}, [h] {
    if (h) h->BackTolettre();
  });
  MakeButton("Home", c, "ui/button_home", {kTopLeft, {120, -120}, {160, 160}}, [h] {
    if (h) h->BackToStories();
  });

  // The video panel, made last so that it covers the whole page: while it is
  // open nothing behind it shows through or takes a tap.
  GameObject* videoBody = nullptr;
  GameObject* video = MakePopup("VideoPanel", c, {1400, 860}, &videoBody);
  MakeLabel("Title", videoBody->transform(), "فيديو الحرف", {kTop, {0, -90}, {900, 110}}, Style(64, colors::kInk, kTitleFont));
  // The letter's own video: it plays when the panel opens; the big button plays it again.
  auto* screen = MakeNode("Screen", videoBody->transform(), {kCenter, {0, -30}, {1120, 630}})->AddComponent<RawImage>();
  screen->color = Color::Hex(0x1B1440);
  auto* sound = video->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  auto* player = video->AddComponent<VideoPlayer>();
  player->targetImage = screen;
  auto* loader = video->AddComponent<OnlineVideoLoader>();
  loader->videoPlayer = player;
  loader->audioSource = sound;
  Ref<OnlineVideoLoader> lv(loader);
  MakeButton("Play", videoBody->transform(), "ui/button_play", {kBottomRight, {-110, 110}, {170, 170}}, [lv] {
    if (lv) lv->Play();
  });
  MakeButton("Close", videoBody->transform(), "ui/button_close", {kTopRight, {-45, -45}, {130, 130}}, [h] {
    if (h) h->hideVideoPanel();
  });
  header->VideoPanel = video;

  MakeBackKey({{video, [h] {
                  if (h) h->hideVideoPanel();
                }}},
              [h] {
                if (h) h->BackTolettre();
              });
}

}  // namespace lumo::shell
