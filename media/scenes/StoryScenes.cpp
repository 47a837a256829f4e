// The story gallery "StoryScene" and the reader "Story".
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/UI.h"
#include "games/pictures/gallery/ThumbnailCache.h"
#include "games/pictures/scenes/SceneKit.h"
#include "media/MediaScenes.h"
#include "media/scenes/MediaKit.h"
#include "media/stories/StoryPanel.h"
#include "media/stories/Stories.h"
#include "services/Ads.h"
#include "shell/common/Sound.h"
#include "shell/common/Widgets.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::media {

using namespace shell::ui;

namespace {

constexpr const char* kStoryFolder = "Stories";

// Wires the two components of a story button to each other: the thumbnail holds the loader in
// _jsondata, and the loader calls back through dta to save the address name before it queries.
Template StoryButton(Ref<GameObject> cover) {
  return Template("Story", [cover](GameObject& root) {
    ThumbnailButton parts = DressThumbnailButton(root);
    auto* thumb = root.AddComponent<pictures::GetStoriThumbnail>();
    auto* loader = root.AddComponent<GetDataJsonStory>();
    loader->jsonURL = content::GameQuery("AppG021-");
    loader->Foldrname = kStoryFolder;
    if (cover) loader->StartStoryPanel = cover;
    thumb->FolderName = loader->Foldrname;
    thumb->ImageWord = parts.picture;
    // Looked up when a button is built, not when the template is declared, so the scene's
    // GetStories must exist by then. BuildStoryGallery adds it before any button can be spawned.
    thumb->_getStories = FindObjectOfType<GetStories>();
    thumb->_jsondata = loader;
    thumb->DoneImage = parts.done;
    thumb->NotDoneImage = parts.notDone;
    loader->dta = thumb;
    Ref<pictures::GetStoriThumbnail> t(thumb);
    Ref<GetDataJsonStory> l(loader);
    parts.button->onClick.AddListener([t, l] {
      // A tap during a running query is dropped before either call, so neither the story request
      // nor the interstitial is triggered twice.
      if (!t || !l || l->querying()) return;
      t->getStoriesData();
      l->showInter();
    });
  });
}

}  // namespace

void BuildStoryGallery() {
  Transform* c = shell::MakeScreen("backgrounds/letters", Color::Hex(0xFFE9B8));
  shell::MakeHeader(c, "القصص", 1000);
  // The cover shown from the tap until the reader opens.
  GameObject* loading = MakeStretched("Loader", c);
  loading->AddComponent<Image>()->color = colors::kDim;
  pictures::MakeBusyRing(loading->transform(), {kCenter, {0, 0}, {180, 180}});
  MakeLabel("Label", loading->transform(), "نفتح القصة...", {kCenter, {0, -160}, {900, 110}},
            Style(64, colors::kWhite, kTitleFont, true));
  // Stays hidden until GetDataJsonStory::Query has a usable answer; that switches it on through
  // StartStoryPanel and loads "Story" a second later.
  loading->SetActive(false);
  GameObject* list = GameObject::Create("Story List");
  auto* stories = list->AddComponent<GetStories>();
  stories->jsonURL = content::GameQuery("AppData-020");
  stories->Folder = kStoryFolder;
  stories->fishesParent = pictures::MakeThumbnailGrid(c);
  stories->buttonTemplate = StoryButton(loading);
  MakeListStatus(c, stories, "لا توجد قصص الآن، عُد إلينا بعد قليل.");
  // The interstitial frequency, refreshed at every visit.
  GameObject::Create("AdsNbr")->AddComponent<services::AdsNbr>();

  shell::MakeWayBack(c, "MainMenuAndro");
}

// Builds the reader from the pages outwards: pager and controller first, since the buttons, the
// spawner, the loading bar and the result panel are all handed one or both of them.
void BuildStoryReader() {
  Transform* c = shell::MakeScreen("backgrounds/letters", Color::Hex(0xFFF3D6), shell::Music::None);

  GameObject* pagesNode = MakeNode("Pages", c, {kCenter, {0, 20}, {1440, 810}});
  // The pager counts this node's children as pages and switches them on and off by index. Put
  // nothing but pages under it, or the page numbers and the end of the story shift.
  auto* pager = pagesNode->AddComponent<CarSelection>();
  GameObject* controller = GameObject::Create("StoryManager");
  auto* reader = controller->AddComponent<ArabicCharacterStory>();
  reader->Pageselection = pager;

  // The clock at the top, beside the title.
  Text* clock = pictures::MakeClock(c, {kTopLeft, {330, -110}, {300, 110}});
  reader->GlobalTimer = clock;

  // The page controls: next on the left (Arabic books turn that way), back on
  // the right; back stays on the last page, where finish takes next's place.
  GameObject* controls = MakeNode("Controls", c, {kBottom, {0, 110}, {1800, 200}});
  Ref<CarSelection> p(pager);
  Ref<ArabicCharacterStory> r(reader);
  Button* previous = MakeButton("PreviousPage", controls->transform(), "ui/button_arrow_right",
                                {kRight, {-110, 0}, {190, 190}}, [p, r] {
                                  // The page changes before turnpagesound() runs, because that
                                  // call reads CurrentPage to choose between the next and finish
                                  // groups.
                                  if (p) p->ChangeCar(-1);
                                  if (r) r->turnpagesound();
                                });
  // Next and finish sit in separate groups that the reader swaps as a whole. The previous button
  // belongs to neither, so the swap leaves it alone.
  GameObject* turning = MakeStretched("Buttonsgame", controls->transform());
  Button* next = MakeButton("NextPage", turning->transform(), "ui/button_arrow_left", {kLeft, {110, 0}, {190, 190}},
                            [p, r] {
                              if (p) p->ChangeCar(+1);
                              if (r) r->turnpagesound();
                            });
  pager->nextButton = next;
  pager->previousButton = previous;
  GameObject* finishing = MakeStretched("Buttonsfinish", controls->transform());
  Button* finish = MakePillButton("Finish", finishing->transform(), "green", "انتهيت!", {kLeft, {260, 0}, {420, 160}},
                                  [r] {
                                    if (r) r->showfinalpanel();
                                  });
  reader->Buttonsgame = turning;
  reader->Buttonsfinish = finishing;
  reader->Finishbtn = finish->gameObject();

  // One page: the picture, its narration.
  auto* spawner = controller->AddComponent<SpawnManagerStory>();
  // Must be the node that carries the pager: the spawner finds CarSelection on this object to
  // report each new page.
  spawner->fishesParent = pagesNode;
  spawner->arabicCharacter = reader;
  spawner->pageTemplate = Template("Page", [](GameObject& root) {
    RectTransform* rt = RectOf(&root);
    // Anchors in opposite corners with no extra size make the page fill the 1440 x 810 node. The
    // 1500 x 870 frame therefore reaches 30 units beyond it on each side, and the 1400 x 788
    // picture leaves a border of 50 units left and right and 41 above and below.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    MakeImage("Frame", root.transform(), "ui/panel", {kCenter, {0, 0}, {1500, 870}});
    auto* picture = MakeNode("Picture", root.transform(), {kCenter, {0, 0}, {1400, 788}})->AddComponent<RawImage>();
    picture->color = Color::Hex(0xF3EEFF);
    picture->raycastTarget = false;
    // The page mark: the page's number, on the frame, in the middle under the cover and
    // in the corner of every other page.
    GameObject* mark = MakeNode("Mark", root.transform(), {kBottom, {0, -25}, {130, 130}});
    MakeImage("Badge", mark->transform(), "ui/letter_tile_green", {kCenter, {0, 0}, {130, 130}});
    auto* number = mark->AddComponent<interpage>();
    // Applied by interpage::Start to pages other than the first, which keeps the centred position
    // given to the mark above.
    number->_Pos = {620, -25};
    number->Number = MakeLabel("Number", mark->transform(), "", {kCenter, {0, 4}, {120, 110}},
                               Style(64, colors::kInk, kTitleFont));
    auto* source = root.AddComponent<AudioSource>();
    // There is no clip yet; PageScript downloads the narration and starts it itself.
    source->playOnAwake = false;
    auto* page = root.AddComponent<PageScript>();
    page->ImageWord = picture;
    page->audioSource = source;
  });

  // The loading bar while the pages are made.
  GameObject* loadingNode = MakeNode("Loading", c, {kCenter, {0, 0}, {1100, 320}});
  GameObject* bar = MakeStretched("Bar", loadingNode->transform());
  bar->AddComponent<Image>()->color = colors::kDim;
  Slider* download = MakeSlider("Download", bar->transform(), {kCenter, {0, -60}, {820, 60}});
  download->direction = Slider::Direction::RightToLeft;
  // The slider only shows progress, so the child must not be able to drag it.
  download->interactable = false;
  // The title in a node of its own: hiding the node hides the label's shadow too.
  GameObject* titleNode = MakeNode("Title", loadingNode->transform(), {kCenter, {0, 70}, {1000, 110}});
  MakeLabel("Label", titleNode->transform(), "نحضّر صفحات القصة...", {kCenter, {0, 0}, {1000, 110}},
            Style(64, colors::kWhite, kTitleFont, true));
  // The cover, as soon as the first page's picture has come.
  GameObject* coverNode = MakeNode("Cover", bar->transform(), {kCenter, {0, 330}, {520, 310}});
  MakeImage("Frame", coverNode->transform(), "ui/panel", {kCenter, {0, 0}, {520, 310}});
  auto* coverPicture = MakeNode("Picture", coverNode->transform(), {kCenter, {0, 0}, {464, 261}})->AddComponent<RawImage>();
  // Fully transparent, so no blank box shows in the frame; titlemanager turns it white when it
  // copies the first page's texture.
  coverPicture->color = Color(1, 1, 1, 0);
  coverPicture->raycastTarget = false;
  auto* cover = loadingNode->AddComponent<titlemanager>();
  cover->Rawimg = coverPicture;
  cover->Parent = pagesNode;
  // Sits on the parent of the bar and the title, not on either of them. It hides the bar and, a
  // second later, the title, and must stay active itself for that delayed call.
  auto* loading = loadingNode->AddComponent<startStroy>();
  loading->spawn = spawner;
  loading->Download = download;
  loading->_Slider = bar;
  // The whole control row, hidden until the last page has been made, so pages cannot be turned
  // while the spawner is still adding them.
  loading->Buttons = controls;
  loading->Title = titleNode;

  MakeStoryResultPanel(c, reader, pager);
  shell::MakeWayBack(c, "StoryScene");
}

}  // namespace lumo::media
