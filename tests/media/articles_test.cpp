// Articles and the web view, headless, against the real content server on
// loopback: the list's buttons and their page addresses, the page read into
// blocks, its address and status recorded, the video mode's embed page.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "PictureTestSupport.h"
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/core/Template.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "engine/web/WebView.h"
#include "media/articles/Articles.h"
#include "tests/common/FramesUntil.h"

namespace lumo::media {
namespace {

using pictures::testing::PictureTest;
using pictures::testing::TestPack;

// The web view's backend is set through a static call, so it outlives a single test: SetUp picks
// Headless once the base fixture is ready, and TearDown puts Auto back so that later tests do not
// inherit the choice.
class ArticleTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    WebView::SetBackend(WebBackend::Headless);
  }
  void TearDown() override {
    WebView::SetBackend(WebBackend::Auto);
    PictureTest::TearDown();
  }
  static bool Until(const std::function<bool()>& done, double seconds = 10) {
    return test::FramesUntil(done, 0, seconds);
  }
  // An article list filled from `code`; returns its container.
  static GameObject* List(const std::string& code, GetArticle** out) {
    // The box and the list are two separate root objects. The buttons go under the box, while the
    // component that makes them sits on the other, so a caller has to destroy both.
    GameObject* box = GameObject::Create("List");
    auto* list = GameObject::Create("Article List")->AddComponent<GetArticle>();
    list->jsonURL = content::GameQuery(code);
    list->fishesParent = box;
    list->buttonTemplate = Template("Article", [](GameObject& root) { root.AddComponent<ArtcileScr>(); });
    *out = list;
    return box;
  }
};

TEST_F(ArticleTest, ButtonsOnePerTitleWithTheirPages) {
  TestPack& pack = NewPack();
  // The fields are the article count, the address the pages lie under, and the titles parted by
  // the Arabic comma. The Url check below needs {{BASE}} to have become the server's own address.
  pack.Record("AppData-050", {"3", "{{BASE}}/media/articles/", "A، B، C"});
  pack.Record("AppData-051", {"3", "{{BASE}}/media/articles/", "A، B"});  // fewer titles than articles
  ASSERT_TRUE(pack.Serve());
  struct Case {
    const char* code;
    std::vector<std::string> titles;
  } cases[] = {{"AppData-050", {"A", "B", "C"}}, {"AppData-051", {"A", "B"}}};
  for (const Case& c : cases) {
    GetArticle* list = nullptr;
    GameObject* box = List(c.code, &list);
    ASSERT_TRUE(Until([&] { return list->finished(); })) << c.code;
    ASSERT_EQ(box->transform()->childCount(), static_cast<int>(c.titles.size())) << c.code;
    for (int i = 0; i < box->transform()->childCount(); ++i) {
      GameObject* b = box->transform()->GetChild(i)->gameObject();
      auto* item = b->GetComponent<ArtcileScr>();
      EXPECT_EQ(b->name, std::to_string(i + 1));
      // A space follows each comma in the record, so the title is trimmed before it is compared: "
      // B" counts as "B".
      EXPECT_EQ(content::Trim(item->Title), c.titles[static_cast<std::size_t>(i)]);
      EXPECT_EQ(item->Url, pack.url("/media/articles/" + std::to_string(i + 1) + ".html"));
    }
    Destroy(box);
    Destroy(list->gameObject());
    Frame();
  }
}

// The first address has a stored page and the second has none, so one pass checks the parsed
// blocks and the other checks that a 404 is recorded as a failure.
TEST_F(ArticleTest, TheViewerOpensTheStoredPageAndRecordsItsStatus) {
  TestPack& pack = NewPack();
  pack.Media("articles/1.html",
             [] {
               std::string html =
                   "<!DOCTYPE html><html dir=\"rtl\"><head><title>عنوان &amp; آخر</title><style>p{}</style></head>"
                   "<body><img src=\"images/1.png\" alt=\"\"><h1>مرحبا</h1><p>فقرة <b>أولى</b>\n  هنا.</p>"
                   "<p>ثانية</p><a href=\"/media/articles/2.html\">التالية</a></body></html>";
               return std::vector<uint8_t>(html.begin(), html.end());
             }());
  ASSERT_TRUE(pack.Serve());
  struct Case {
    std::string address;
    long status;
    bool failed;
  } cases[] = {{pack.url("/media/articles/1.html"), 200, false}, {pack.url("/media/articles/9.html"), 404, true}};
  for (const Case& c : cases) {
    // The stored key is the only place the test gives the address, so it has to be set before the
    // viewer runs.
    PlayerPrefs::SetString(keys::ArticleLink, c.address);
    GameObject* go = GameObject::Create("WebArticl");
    go->AddComponent<RectTransform>();
    auto* web = go->AddComponent<WebView>();
    auto* viewer = go->AddComponent<WebPageViewer>();
    viewer->webView = web;
    // Both halves are needed: an idle view may not have started yet, and a view with the right
    // address may still be loading.
    ASSERT_TRUE(Until([&] { return web->url() == c.address && !web->loading(); })) << c.address;
    EXPECT_EQ(web->status(), c.status) << c.address;
    EXPECT_EQ(web->failed(), c.failed) << c.address;
    // Cutting the base off leaves the path, such as /media/articles/9.html. A count of one means
    // that even the failed page was requested only once.
    EXPECT_EQ(pack.Count(c.address.substr(pack.base().size())), 1);
    if (!c.failed) {
      const WebPage& page = web->page();
      EXPECT_EQ(page.title, "عنوان & آخر");
      // The picture, the heading, two paragraphs and the link make five; the title and the style
      // rule add no block. The assert also guards the indexing below.
      ASSERT_EQ(page.blocks.size(), 5u);
      EXPECT_EQ(page.blocks[0].kind, WebBlock::Kind::Picture);
      EXPECT_EQ(page.blocks[0].src, pack.url("/media/articles/images/1.png"));
      EXPECT_EQ(page.blocks[1].text, "مرحبا");
      // Inline tags leave no trace in the text, and the line break with its two spaces shrinks to
      // one space.
      EXPECT_EQ(page.blocks[2].text, "فقرة أولى هنا.");
      EXPECT_EQ(page.blocks[4].kind, WebBlock::Kind::Link);
      EXPECT_EQ(page.blocks[4].src, pack.url("/media/articles/2.html"));
    }
    Destroy(go);
    Frame();
  }
}

TEST_F(ArticleTest, VideoModeOpensTheEmbedPageOfTheStoredId) {
  TestPack& pack = NewPack();
  pack.Site("embed/lumo-song-1", "<html><body><video src=\"/media/videos/watch/lumo-song-1.mp4\"></video></body></html>");
  ASSERT_TRUE(pack.Serve());
  // The spaces around the id must not reach the address, which is expected as
  // /embed/lumo-song-1?rel=0.
  PlayerPrefs::SetString(keys::VideoID, " lumo-song-1 ");
  GameObject* go = GameObject::Create("Viewer");
  go->AddComponent<RectTransform>();
  auto* web = go->AddComponent<WebView>();
  auto* viewer = go->AddComponent<WebPageViewer>();
  viewer->mode = WebPageViewer::Mode::Video;
  viewer->webView = web;
  // A status of 0 means no answer yet. Any answer ends the wait, even an error, so 200 is checked
  // separately.
  ASSERT_TRUE(Until([&] { return !viewer->address.empty() && !web->loading() && web->status() != 0; }));
  EXPECT_EQ(viewer->address, pack.url("/embed/lumo-song-1?rel=0"));
  EXPECT_EQ(web->status(), 200);
  ASSERT_EQ(web->page().blocks.size(), 1u);
  EXPECT_EQ(web->page().blocks[0].kind, WebBlock::Kind::Video);
  EXPECT_EQ(web->page().blocks[0].src, pack.url("/media/videos/watch/lumo-song-1.mp4"));
}

TEST(WebAddresses, RelativeAddressesResolveAgainstThePage) {
  // The base carries a port and a query: the port must survive, while the query and the last path
  // segment drop out before a relative name is added.
  const std::string base = "http://h:1/media/articles/1.html?x=1";
  EXPECT_EQ(ResolveUrl(base, "images/1.png"), "http://h:1/media/articles/images/1.png");
  EXPECT_EQ(ResolveUrl(base, "/VideoPlayer/Back.png"), "http://h:1/VideoPlayer/Back.png");
  // Two leading slashes replace the host and port but keep the page's scheme.
  EXPECT_EQ(ResolveUrl(base, "//cdn:2/a.png"), "http://cdn:2/a.png");
  EXPECT_EQ(ResolveUrl(base, "https://o/p"), "https://o/p");
  // A base without any path still gets a slash between host and name.
  EXPECT_EQ(ResolveUrl("http://h:1", "a.png"), "http://h:1/a.png");
  // The index counts from 0 and the page names from 1, so index 11 gives 12.html.
  EXPECT_EQ(GetArticle::PageAddress("http://h/media/articles/", 0), "http://h/media/articles/1.html");
  EXPECT_EQ(GetArticle::PageAddress("http://h/media/articles/", 11), "http://h/media/articles/12.html");
}

}  // namespace
}  // namespace lumo::media
