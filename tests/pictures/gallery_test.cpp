// The four galleries against the real content server: how each fills its grid
// (one table of cases over the four builders), the done marks, and what a
// click stores and opens.
#include <algorithm>
#include <functional>
#include <set>

#include "PictureTestSupport.h"
#include "content/Formats.h"
#include "content/Keys.h"
#include "games/pictures/common/PictureCommon.h"
#include "engine/ui/UI.h"
#include "games/pictures/PictureScenes.h"
#include "games/pictures/gallery/Galleries.h"

namespace lumo::pictures {
namespace {

using testing::TestPack;
using nlohmann::json;

// Opens the four picture galleries against a served pack and checks which buttons appear, how they
// are marked done, and what a click stores and opens. Kind lets the same tests run over all four:
// scene names, thumbnail paths, served records and expectations are chosen by it. A typical test
// describes the content with a Shape, lets Fill write it into a pack, serves the pack, opens the
// scene, waits with Settle and then reads the grid by button name. Cards and jigsaw send a further
// query per item, while difference and drawing build their grid from the catalogue and the
// thumbnails, which is why expectations differ by kind.
enum class Kind { Cards, Jigsaw, Difference, Drawing };
constexpr Kind kAll[] = {Kind::Cards, Kind::Jigsaw, Kind::Difference, Kind::Drawing};

const char* SceneOf(Kind k) {
  switch (k) {
    case Kind::Cards: return "CardssScene";
    case Kind::Jigsaw: return "PuzzlejigsawScene";
    case Kind::Difference: return "DifferenceScene";
    case Kind::Drawing: return "ColoringScene";
  }
  // The switch has no default, so a compiler can warn when a new kind is left out. This return is
  // for values outside the enum.
  return "";
}
const char* NameOf(Kind k) {
  switch (k) {
    case Kind::Cards: return "cards";
    case Kind::Jigsaw: return "jigsaw";
    case Kind::Difference: return "difference";
    case Kind::Drawing: return "drawing";
  }
  return "";
}
// True for the galleries that query every item. A failing or short item can cost only these a
// button.
bool HasItems(Kind k) { return k == Kind::Cards || k == Kind::Jigsaw; }

// Where picture n's thumbnail lives, below /media/.
std::string ThumbPath(Kind k, int n) {
  switch (k) {
    case Kind::Cards: return "images/mem_images/thumbs/" + std::to_string(n) + ".jpg";
    // The jigsaw thumbnail's number goes through D2, while the full picture has it plain
    // (puzzle/2.jpg), so one address cannot be made from the other by changing the folder alone.
    case Kind::Jigsaw: return "images/puzzle/thumbs/" + content::D2(n) + ".jpg";
    case Kind::Difference: return "images/difference/thumbs/" + std::to_string(n) + ".jpg";
    case Kind::Drawing: return "images/drawing/thumbs/" + std::to_string(n) + ".jpg";
  }
  return "";
}

// What the pack serves for one gallery.
struct Shape {
  // Text, because the server sends it as a string and some cases need " 2 " or "three". It is
  // independent of pictures: count is what the catalogue claims, pictures is what exists, so a
  // case that changes the number sets both.
  std::string count = "3";
  int pictures = 3;          // items and thumbnails written
  int catalogueRecords = 2;  // records of the catalogue answer
  int failItem = 0;          // this item answers 500
  int shortItem = 0;         // this item has one record too few
  int missingThumb = 0;      // this thumbnail is not there (404)
  int slow = 0;              // this item (cards) or thumbnail (others) answers late
  bool catalogueDown = false;
};

// Must run before the pack is served. It can be called for several kinds on one pack, since their
// codes and paths do not overlap. {{BASE}} stands for the server's address, which is not known yet
// at this point.
void Fill(TestPack& p, Kind k, const Shape& s) {
  const std::string base = "{{BASE}}/media/images/" + std::string(k == Kind::Difference ? "difference/" : "drawing/");
  std::vector<std::string> catalogue;
  // The count is the second record for cards and jigsaw. For difference and drawing it is the
  // first, followed by the folder of the pictures.
  switch (k) {
    case Kind::Cards: catalogue = {"بطاقات", s.count}; break;
    case Kind::Jigsaw: catalogue = {"صور", s.count}; break;
    default: catalogue = {s.count, base}; break;
  }
  // Cuts the answer short: with 1 the cards lose their count while the difference gallery keeps
  // its count and loses its folder; with 0 nothing is left.
  catalogue.resize(static_cast<std::size_t>(s.catalogueRecords));
  const char* code = k == Kind::Cards ? "AppData-006" : k == Kind::Jigsaw ? "AppData-005"
                   : k == Kind::Difference ? "AppData-034" : "AppG018-001";
  p.Record(code, catalogue);
  if (s.catalogueDown) p.Fault(code, {{"status", 500}});
  for (int n = 1; n <= s.pictures; ++n) {
    const std::string num = content::D3(n);
    if (k == Kind::Cards) {
      // The spaces around the question address are deliberate: the click test expects it stored
      // without them.
      std::vector<std::string> set = {"مجموعة " + std::to_string(n), " {{BASE}}/media/q.mp3 ", "{{BASE}}/media/back.png",
                                      "{{BASE}}/media/sounds/", "{{BASE}}/media/pairs/" + std::to_string(n) + "/"};
      if (n == s.shortItem) set.pop_back();
      p.Record("AppG015-" + num, set);
      if (n == s.failItem) p.Fault("AppG015-" + num, {{"status", 500}});
      // For cards the query is delayed, since a card button appears even without its thumbnail.
      // The other galleries spawn a button only once the thumbnail is there, so for them the
      // thumbnail is delayed further down.
      if (n == s.slow) p.Fault("AppG015-" + num, {{"delay_ms", 700}});
    } else if (k == Kind::Jigsaw) {
      std::vector<std::string> item = {"{{BASE}}/media/images/puzzle/" + std::to_string(n) + ".jpg", " كلمة ",
                                       " {{BASE}}/media/sounds/words/" + std::to_string(n) + ".mp3 "};
      if (n == s.shortItem) item.pop_back();
      p.Record("AppG011-" + num, item);
      if (n == s.failItem) p.Fault("AppG011-" + num, {{"status", 500}});
    }
    if (n != s.missingThumb) p.Picture(ThumbPath(k, n));
    if (n == s.slow && k != Kind::Cards) p.Fault("/media/" + ThumbPath(k, n), {{"delay_ms", 700}});
  }
}

class GalleryTest : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    RegisterScenes();
    // An empty scene under this name is enough for a click on a drawing to have somewhere to go.
    SceneManager::Register("DrwingGame", [] {});  // the colouring scene is built elsewhere
    PlayerPrefs::SetString(keys::PlayerIDLumd, "42");
  }

  GalleryBuilder* Open(Kind k) {
    Enter(SceneOf(k));
    return FindObjectOfType<GalleryBuilder>();
  }

  // Runs frames until the builder has nothing left to do.
  static bool Settle(GalleryBuilder* b) {
    // The Ref turns false when the builder is destroyed, so a scene change ends the wait instead
    // of leaving a dangling pointer to be read.
    Ref<GalleryBuilder> ref(b);
    return FramesUntil([ref] { return !ref || ref->settled(); }, 4000);
  }

  // Names come in child order, which the arrival-order test relies on. A missing grid gives the
  // same empty list as a grid without buttons.
  static std::vector<std::string> Buttons() {
    std::vector<std::string> out;
    GameObject* grid = GameObject::Find("Canvas/Gallery/Grid");
    if (!grid) return out;
    for (Transform* t : grid->transform()->children()) out.push_back(t->gameObject()->name);
    return out;
  }

  static GameObject* ButtonNamed(const std::string& n) { return GameObject::Find("Canvas/Gallery/Grid/" + n); }
  static ThumbnailClick* ClickOf(Kind k, GameObject* button) {
    if (!button) return nullptr;
    // A card button carries its click component on its first child, the other kinds on the button
    // itself.
    GameObject* holder = k == Kind::Cards ? button->transform()->GetChild(0)->gameObject() : button;
    return holder->GetComponent<ThumbnailClick>();
  }
  static bool HasPicture(Kind k, GameObject* button) {
    Image* img = ThumbnailImageOf(button, k == Kind::Cards ? 3 : 2);
    return img && img->sprite && img->sprite->texture;
  }
};

// --- the fill rules, one table over the four builders ----------------------------

struct FillCase {
  const char* name;
  Shape shape;
  // Expected buttons (sorted) for a builder; the order rule is checked apart.
  std::function<std::set<std::string>(Kind)> buttons;
  // Null means that no particular line is looked for.
  const char* log = nullptr;     // a line that must be logged
  // Also demands that the catalogue was the single query, so a bad count must stop the builder
  // before it asks for items.
  bool noPictureRequests = false;
};

// The unused parameter gives both helpers the signature that the table's buttons field takes.
std::set<std::string> All3(Kind) { return {"1", "2", "3"}; }
std::set<std::string> None(Kind) { return {}; }

const FillCase kFillCases[] = {
    {"three pictures", {}, All3},
    {"count with spaces", {.count = " 2 ", .pictures = 2}, [](Kind) { return std::set<std::string>{"1", "2"}; }},
    {"count that is not a number", {.count = "three"}, None, "Failed to parse image count from data_string.", true},
    {"count of zero", {.count = "0"}, None, nullptr, true},
    {"catalogue with one record", {.catalogueRecords = 1}, None, nullptr, true},
    {"catalogue server error", {.catalogueDown = true}, None, "Failed to retrieve initial data from the URL. Error: ", true},
    {"empty catalogue", {.catalogueRecords = 0}, None, "No data available in the initial JSON response.", true},
    {"an item fails", {.failItem = 2},
     [](Kind k) { return HasItems(k) ? std::set<std::string>{"1", "3"} : std::set<std::string>{"1", "2", "3"}; }},
    {"an item answers short", {.shortItem = 2},
     [](Kind k) { return HasItems(k) ? std::set<std::string>{"1", "3"} : std::set<std::string>{"1", "2", "3"}; }},
    // A card button stays without its picture; the other galleries spawn nothing.
    {"a thumbnail is missing", {.missingThumb = 2},
     [](Kind k) { return k == Kind::Cards ? std::set<std::string>{"1", "2", "3"} : std::set<std::string>{"1", "3"}; },
     "Failed to load image from URL: "},
};

TEST_F(GalleryTest, FillRulesOverTheFourBuilders) {
  for (const FillCase& c : kFillCases) {
    // One server per case serves the four galleries.
    TestPack& pack = NewPack();
    for (Kind k : kAll) Fill(pack, k, c.shape);
    ASSERT_TRUE(pack.Serve());
    for (Kind k : kAll) {
      SCOPED_TRACE(std::string(c.name) + " / " + NameOf(k));
      World::Get().Reset();
      // Without this, a line logged by the gallery before would satisfy the log check of the next
      // one.
      Log::Clear();
      // The pack lists the requests of all four galleries in one sequence, so the checks below
      // start at the first one made by this gallery.
      const std::size_t before = pack.Requests().size();
      GalleryBuilder* b = Open(k);
      ASSERT_NE(b, nullptr);
      ASSERT_TRUE(Settle(b));
      RunFor(0.3f);  // nothing more arrives late
      std::vector<std::string> names = Buttons();
      EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.buttons(k));
      // The set comparison hides duplicates, so the plain count is compared as well.
      EXPECT_EQ(names.size(), c.buttons(k).size()) << "a button was spawned twice";
      if (c.log) EXPECT_TRUE(Log::Contains(c.log)) << c.log;
      const json all = pack.Requests();
      int queries = 0;
      for (std::size_t i = before; i < all.size(); ++i) {
        const json& r = all[i];
        const std::string path = r.value("path", "");
        // rfind with position 0 can match only at the start, so a result other than 0 means that
        // the path is not below /media/.
        if (c.noPictureRequests) EXPECT_NE(path.rfind("/media/", 0), 0u) << path;
        if (path != "/App/Get.php") continue;
        ++queries;
        // Item queries carry the player; the catalogue does not.
        const std::string q = r.value("query", "");
        // The whole prefix is needed: the drawing catalogue is AppG018-001, so a test for "AppG"
        // alone would take it for an item.
        const bool item = q.find("AppG015-") != std::string::npos || q.find("AppG011-") != std::string::npos;
        EXPECT_EQ(r.contains("lumo"), item) << r.dump();
      }
      if (c.noPictureRequests) EXPECT_EQ(queries, 1) << "only the catalogue was asked";
    }
  }
}

TEST_F(GalleryTest, ButtonsAppearInTheOrderTheirAnswersArrive) {
  for (Kind k : kAll) {
    SCOPED_TRACE(NameOf(k));
    World::Get().Reset();
    TestPack& pack = NewPack();
    Fill(pack, k, {.slow = 1});  // picture 1 answers last
    ASSERT_TRUE(pack.Serve());
    GalleryBuilder* b = Open(k);
    ASSERT_TRUE(Settle(b));
    std::vector<std::string> names = Buttons();
    ASSERT_EQ(names.size(), 3u);
    // Only the last place is fixed. Pictures 2 and 3 are not delayed, so either may come first.
    EXPECT_EQ(names.back(), "1");
  }
}

TEST_F(GalleryTest, CardItemRequestsAreSpacedAFifthOfASecond) {
  TestPack& pack = NewPack();
  Fill(pack, Kind::Cards, {.count = "4", .pictures = 4});
  ASSERT_TRUE(pack.Serve());
  Ref<GalleryBuilder> b(Open(Kind::Cards));
  // Once expected() is 4 the catalogue has been read, and the spacing can be measured from there.
  ASSERT_TRUE(FramesUntil([b] { return b->expected() == 4; }));
  // Frames of no game time let the network move without the clock.
  auto sent = [&](const char* code) {
    for (int i = 0; i < 50; ++i) {
      // Fifty rounds with a real sleep of 2 ms give the network about 100 ms, while the game clock
      // that spaces the requests stands still.
      Frame(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pack.CountCode(code);
  };
  EXPECT_EQ(sent("AppG015-001"), 1);
  EXPECT_EQ(pack.CountCode("AppG015-002"), 0);
  // 0.25 s is past the second request at 0.2 s but short of the third at 0.4 s.
  RunFor(0.25f);
  EXPECT_EQ(sent("AppG015-002"), 1);
  EXPECT_EQ(pack.CountCode("AppG015-003"), 0);
  // The total is now 0.65 s, past both 0.4 s and 0.6 s, so the third and the fourth request are
  // due.
  RunFor(0.4f);
  EXPECT_EQ(sent("AppG015-004"), 1);
}

// A card set whose thumbnail failed still opens its game, but has no done key.
TEST_F(GalleryTest, CardWithoutThumbnailOpensButCannotBeMarked) {
  TestPack& pack = NewPack();
  Fill(pack, Kind::Cards, {.missingThumb = 2});
  const std::string page = "<html>not a picture</html>";
  // Fill left this path empty, so the page can take its place. The download then succeeds but
  // holds nothing that decodes as an image.
  pack.Media(ThumbPath(Kind::Cards, 2), std::vector<uint8_t>(page.begin(), page.end()));  // a page where the picture should be
  ASSERT_TRUE(pack.Serve());
  ASSERT_TRUE(Settle(Open(Kind::Cards)));
  GameObject* two = ButtonNamed("2");
  ASSERT_NE(two, nullptr);
  EXPECT_FALSE(HasPicture(Kind::Cards, two));
  // The cast is unchecked and relies on card buttons carrying this type. A null click stays null
  // and is caught by the next line.
  auto* click = static_cast<GetDataCardThumbnails*>(ClickOf(Kind::Cards, two));
  ASSERT_NE(click, nullptr);
  // The address stays empty when the thumbnail fails, and an empty address cannot be used as a
  // done key.
  EXPECT_EQ(click->CardThmbnails, "");
  EXPECT_EQ(click->_data0, "مجموعة 2");
  EXPECT_TRUE(HasPicture(Kind::Cards, ButtonNamed("1")));
  // Not a blank button: the cards' picture and the set's title stand in.
  Frame();
  GameObject* stand = GameObject::Find("Canvas/Gallery/Grid/2/Card/Picture/Placeholder");
  ASSERT_NE(stand, nullptr);
  EXPECT_TRUE(stand->activeSelf());
  EXPECT_EQ(stand->transform()->Find("Title")->gameObject()->GetComponent<Text>()->text, "مجموعة 2");
  EXPECT_EQ(GameObject::Find("Canvas/Gallery/Grid/1/Card/Picture/Placeholder"), nullptr) << "hidden once the thumbnail came";
}

// --- done marks ---------------------------------------------------------------

TEST_F(GalleryTest, DoneMarksFollowTheStoreOneSecondAfterTheButtonShows) {
  for (Kind k : kAll) {
    SCOPED_TRACE(NameOf(k));
    World::Get().Reset();
    TestPack& pack = NewPack();
    Fill(pack, k, {});
    ASSERT_TRUE(pack.Serve());
    // Picture 2 was finished on an earlier visit: its key is its own address.
    std::string key;
    // Cards and difference are keyed by the thumbnail's address, jigsaw and drawing by that of the
    // full picture. For drawing even the extension differs: 2.png against thumbs/2.jpg.
    switch (k) {
      case Kind::Cards: key = pack.url("/media/" + ThumbPath(k, 2)); break;
      case Kind::Jigsaw: key = pack.url("/media/images/puzzle/2.jpg"); break;
      case Kind::Difference: key = pack.url("/media/" + ThumbPath(k, 2)); break;
      case Kind::Drawing: key = pack.url("/media/images/drawing/2.png"); break;
    }
    // The key contains the server's address, so it can be written only after Serve, and it has to
    // be there before the gallery opens to stand for an earlier visit.
    PlayerPrefs::SetInt(key, 1);
    ASSERT_TRUE(Settle(Open(k)));
    RunFor(1.1f);
    for (const char* n : {"1", "2", "3"}) {
      ThumbnailClick* click = ClickOf(k, ButtonNamed(n));
      ASSERT_NE(click, nullptr) << n;
      const bool done = std::string(n) == "2";
      // Compares both ways: button 2 must have this key and the other two must not.
      EXPECT_EQ(click->DoneKey() == key, done) << n;
      EXPECT_EQ(click->DoneImage->activeSelf(), done) << n;
      EXPECT_EQ(click->NotDoneImage->activeSelf(), !done) << n;
    }
  }
}

TEST_F(GalleryTest, AnEmptyDoneKeyIsNeverWrittenNorShown) {
  PlayerPrefs::SetInt("", 1);  // left by an older version that marked a set without address
  // The stored value is 1 here, so the answer must come from a check on the key itself and not
  // from the store.
  EXPECT_FALSE(IsDone(""));
  EXPECT_FALSE(MarkDone("", "test"));
  PlayerPrefs::DeleteKey("");
  EXPECT_FALSE(PlayerPrefs::HasKey(""));
  // A real address is accepted and reads back as done, so the refusal above concerns the empty
  // key.
  EXPECT_TRUE(MarkDone("http://x/1.jpg", "test"));
  EXPECT_TRUE(IsDone("http://x/1.jpg"));
}

// --- the click table ------------------------------------------------------------

TEST_F(GalleryTest, ClicksStoreTheirPictureAndOpenTheGame) {
  struct Expect {
    Kind kind;
    int androidVersion;
    const char* scene;  // "" stays in the gallery
    std::vector<std::pair<const char*, std::string>> prefs;  // {{BASE}} is the server
  };
  const std::string b = "{{BASE}}";
  // The jigsaw rows show Androidversion choosing the scene: 0 opens PuzzleGame, 1 opens
  // PuzzleGameSquare and 2 opens nothing. Texts served with spaces around them, such as the word
  // and its sound, are expected trimmed.
  const Expect table[] = {
      {Kind::Cards, 0, "CardGame",
       {{keys::SaveCardurl, b + "/media/images/mem_images/thumbs/3.jpg"}, {keys::Data0, "مجموعة 3"},
        {keys::Question, b + "/media/q.mp3"}, {keys::Backcard, b + "/media/back.png"},
        {keys::MusicUrl, b + "/media/sounds/"}, {keys::Imagepath, b + "/media/pairs/3/"},
        {keys::GameCode, "999999960"}, {keys::StudentID, "1"}}},
      {Kind::Jigsaw, 0, "PuzzleGame",
       {{keys::UrlPhoto, b + "/media/images/puzzle/3.jpg"}, {keys::Word, "كلمة"},
        {keys::WordSound, b + "/media/sounds/words/3.mp3"}}},
      {Kind::Jigsaw, 1, "PuzzleGameSquare", {{keys::UrlPhoto, b + "/media/images/puzzle/3.jpg"}}},
      {Kind::Jigsaw, 2, "", {}},
      {Kind::Difference, 0, "DifferanceGame",
       {{keys::Iamge1Difference, b + "/media/images/difference/3_1.jpg"},
        {keys::Iamge2Difference, b + "/media/images/difference/3_2.jpg"},
        {keys::Urlsave, b + "/media/images/difference/thumbs/3.jpg"}, {keys::CoordinateDifferenceGame, "1،2|3،4"}}},
      {Kind::Drawing, 0, "DrwingGame", {{keys::Drawurl, b + "/media/images/drawing/3.png"}}},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(std::string(NameOf(e.kind)) + " Androidversion " + std::to_string(e.androidVersion));
    World::Get().Reset();
    TestPack& pack = NewPack();
    Fill(pack, e.kind, {});
    // Recorded for every row, but only the difference click asks for it. The string is expected in
    // the store exactly as served.
    pack.Record("AppG048-003", {"1،2|3،4"});
    ASSERT_TRUE(pack.Serve());
    PlayerPrefs::SetInt(keys::Androidversion, e.androidVersion);
    const std::string gallery = SceneOf(e.kind);
    ASSERT_TRUE(Settle(Open(e.kind)));
    GameObject* three = ButtonNamed("3");
    ASSERT_NE(three, nullptr);
    three->GetComponent<Button>()->onClick.Invoke();
    Ref<GameObject> gone(three);
    // The button dies with the gallery, so the wait ends when another scene has replaced it. The
    // result is not asserted because the row that stays in the gallery runs to the limit.
    FramesUntil([&] { return !gone; }, 300, 0);  // a while: some clicks open nothing
    EXPECT_EQ(SceneManager::GetActiveScene().name, *e.scene ? std::string(e.scene) : gallery);
    for (const auto& [key, value] : e.prefs) {
      std::string want = value;
      // The placeholder is 8 characters long. It is filled in here because every row has its own
      // pack, whose address the table cannot know.
      if (auto at = want.find("{{BASE}}"); at != std::string::npos) want.replace(at, 8, pack.base());
      EXPECT_EQ(PlayerPrefs::GetString(key), want) << key;
    }
    if (e.kind == Kind::Difference) EXPECT_EQ(pack.CountCode("AppG048-003"), 1);
  }
}

TEST_F(GalleryTest, DifferenceClickStaysWhenTheCoordinatesDoNotCome) {
  struct Case {
    const char* name;
    bool down;
    const char* log;
  };
  for (const Case& c : {Case{"server error", true, "Failed to retrieve coordinate data from the URL. Error: "},
                        Case{"no records", false, "No data available in the coordinate JSON response."}}) {
    SCOPED_TRACE(c.name);
    World::Get().Reset();
    Log::Clear();
    // An earlier value would make the last check fail, and with the key gone its absence shows
    // that the failed click stored nothing.
    PlayerPrefs::DeleteKey(keys::CoordinateDifferenceGame);
    TestPack& pack = NewPack();
    Fill(pack, Kind::Difference, {});
    if (c.down) {
      pack.Record("AppG048-001", {"1،2|3،4"});
      pack.Fault("AppG048-001", {{"status", 500}});
    }  // else: an unknown code answers {"Gdata":[]}
    ASSERT_TRUE(pack.Serve());
    ASSERT_TRUE(Settle(Open(Kind::Difference)));
    auto* click = static_cast<GetDataDiffernceThumbnails*>(ClickOf(Kind::Difference, ButtonNamed("1")));
    click->GetDataThumbanail();
    FramesUntil([&] { return Log::Contains(c.log); }, 600);
    RunFor(0.2f);
    EXPECT_TRUE(Log::Contains(c.log));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "DifferenceScene");
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::CoordinateDifferenceGame));
    // The child can tap again.
    click->GetDataThumbanail();
    // The count going from 1 to 2 proves that the failed attempt did not leave the click locked.
    FramesUntil([&] { return pack.CountCode("AppG048-001") == 2; }, 600);
    EXPECT_EQ(pack.CountCode("AppG048-001"), 2);
  }
}

TEST_F(GalleryTest, JigsawItemsLeaveTheLastAnswerInTheStore) {
  TestPack& pack = NewPack();
  Fill(pack, Kind::Jigsaw, {.slow = 0});
  // Delays the item's query. The slow field would delay the thumbnail for this kind, which would
  // not change the order in which the item answers reach the store.
  pack.Fault("AppG011-002", {{"delay_ms", 500}});  // item 2 answers last
  ASSERT_TRUE(pack.Serve());
  ASSERT_TRUE(Settle(Open(Kind::Jigsaw)));
  // Item answers overwrite the same keys, so the last to arrive remains: item 2 here, although
  // item 3 has the higher number.
  EXPECT_EQ(PlayerPrefs::GetString(keys::UrlPhoto), pack.url("/media/images/puzzle/2.jpg"));
  EXPECT_EQ(PlayerPrefs::GetString(keys::GameCode), "999999960");
  EXPECT_EQ(PlayerPrefs::GetString(keys::StudentID), "1");
}

}  // namespace
}  // namespace lumo::pictures
