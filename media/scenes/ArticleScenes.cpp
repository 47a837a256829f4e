// The article list "ArticlesScene" and the article viewer "WebArticl".
#include "content/Query.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/UI.h"
#include "engine/web/WebView.h"
#include "media/MediaScenes.h"
#include "media/articles/Articles.h"
#include "media/scenes/MediaKit.h"
#include "shell/common/Sound.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/SectionLinks.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::media {

using namespace shell::ui;

namespace {

constexpr Vec2 kRow{1400, 150};

// The builder runs on a row's root object, so a row carries its own Button and ArtcileScr. The
// title label starts empty and is handed to the component through TilteTxt.
Template ArticleButton() {
  return Template("Article", [](GameObject& root) {
    RectOf(&root)->sizeDelta = kRow;
    auto* bg = root.AddComponent<Image>();
    bg->sprite = Art("ui/panel_small", kRow);
    auto* button = root.AddComponent<Button>();
    auto* item = root.AddComponent<ArtcileScr>();
    MakeImage("Icon", root.transform(), "icons/section_stories", {kRight, {-90, 0}, {110, 110}});
    // Positions count from the row's centre, so the 1400 wide row ends at 700. The title spans
    // -640 to 520 and the icon 555 to 665, which leaves 35 units between them. Widening either one
    // uses up that gap.
    Text* title = MakeLabel("Title", root.transform(), "", {kCenter, {-60, 0}, {1160, 120}},
                            Style(50, colors::kInk, kBodyFont));
    title->alignment = TextAnchor::MiddleRight;
    item->TilteTxt = title;
    // The click holds a Ref, not the raw pointer, and tests it, so a tap does nothing more than
    // sound if the component is gone.
    Ref<ArtcileScr> a(item);
    button->onClick.AddListener([a] {
      shell::PlaySound("Click_Soft_02", 0.8f);
      if (a) a->ShowArticle();
    });
  });
}

}  // namespace

void BuildArticleList() {
  Transform* c = shell::MakeScreen("backgrounds/settings", Color::Hex(0xFFF3D6));
  shell::MakeHeader(c, "مقالات للآباء", 1000);
  GameObject* view = MakeNode("Articles", c, {kCenter, {0, -80}, {1500, 800}});
  // Clips the rows that scroll outside the 1500 x 800 view.
  view->AddComponent<RectMask2D>();
  view->AddComponent<Image>()->color = Color::clear();
  // The pivot sits at the top edge, so the column grows downwards as rows arrive and the first row
  // keeps its place.
  GameObject* column = MakeNode("List", view->transform(), {kTop, {0, 0}, {1500, 800}, {0.5f, 1}});
  auto* layout = column->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 30;
  layout->padding.top = 20;
  layout->childAlignment = TextAnchor::UpperCenter;
  // The column's height follows its rows: ten of them need 20 + 10 x 150 + 9 x 30 = 1790 units,
  // and the ScrollRect moves that through the 800 high view.
  column->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = column->GetComponent<RectTransform>();
  scroll->horizontal = false;

  GameObject* listObject = GameObject::Create("Article List");
  auto* list = listObject->AddComponent<GetArticle>();
  list->jsonURL = content::GameQuery("AppData-050");
  list->Folder = "Articles";
  list->fishesParent = column;
  list->buttonTemplate = ArticleButton();
  MakeListStatus(c, list, "لا توجد مقالات الآن، عُد إلينا بعد قليل.");
  shell::MakeWayBack(c, "videohati");
}

void BuildArticleViewer() {
  Transform* c = shell::MakeScreen("backgrounds/settings", Color::Hex(0xFFF3D6), shell::Music::None);
  // The page takes the screen under the top bar.
  GameObject* frame = MakeNode("WebView", c, {kCenter, {0, -70}, {1760, 900}});
  auto* web = frame->AddComponent<WebView>();
  web->font = kBodyFont;
  web->titleFont = kTitleFont;
  auto* viewer = frame->AddComponent<WebPageViewer>();
  viewer->mode = WebPageViewer::Mode::Article;
  viewer->webView = web;
  Ref<WebView> w(web);
  auto leave = [] { SceneManager::LoadScene("ArticlesScene"); };
  // "Back" first steps back inside the web view; the scene is left only when GoBack() reports that
  // there was nothing to go back to, or when the view is gone. Other actions are ignored.
  web->onAction = [w, leave](const std::string& action) {
    if (action != "Back") return;
    if (!w || !w->GoBack()) leave();
  };
  // The article's video, when it has one.
  auto* video = MakePillButton("ArticleVideo", c, "green", "شاهد الفيديو", {kTopLeft, {330, -110}, {400, 130}}, nullptr, 46);
  // The component lives on the pill's own object, so the pill is made first without a handler and
  // the listener is added once there is something to call.
  auto* item = video->gameObject()->AddComponent<GetDataJsonArticle>();
  item->jsonURL = content::GameQuery("AppG051-");
  Ref<GetDataJsonArticle> a(item);
  video->onClick.AddListener([a] {
    if (a) a->GetDataStory();
  });
  shell::MakeWayBack(c, "ArticlesScene");
}

}  // namespace lumo::media
