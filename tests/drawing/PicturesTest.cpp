// The colouring pictures and what is kept of them, against the real content
// server: the random picture, the done mark, turning pages, the picture file
// in the data folder, and the child's saved drawings with their page.
#include <algorithm>
#include <fstream>

#include "drawing/pictures/ImageFile.h"
#include "drawing/pictures/PictureLoaders.h"
#include "drawing/saving/SavedDrawings.h"
#include "engine/media/PictureFile.h"
#include "tests/drawing/DrawingTestSupport.h"

namespace lumo::drawing {
namespace {

using testing::DrawingTest;
using testing::PictureServer;
namespace fs = std::filesystem;

// A start scene with the random picture loader, and a stand-in for the
// colouring scene to see that the loader opened it. Returns the loader,
// asked for a picture.
GetDataJsonDrawing* AskForARandomPicture() {
  // Both names must be registered before the loader runs: it opens the second by name, and the
  // tests tell success from failure by which of the two is active.
  SceneManager::Register("Start", [] { GameObject::Create("Start"); });
  SceneManager::Register("DrwingGame", [] { GameObject::Create("StubBoard"); });
  SceneManager::LoadScene("Start");
  World::Get().Frame(1.0f / 60);
  auto* loader = GameObject::Create("Loader")->AddComponent<GetDataJsonDrawing>();
  World::Get().Frame(1.0f / 60);
  loader->loaddrawgame();
  return loader;
}

// Tries the draw alone first, then the whole way through the content server. A successful query
// leaves the picture's address in drawurl and the size of the set in NbrDrawing, the key that page
// turning depends on.
TEST_F(DrawingTest, TheRandomPictureIsAnyOfTheSetFromFirstToLast) {
  struct Case {
    int count, lowest, highest;
  };
  for (const Case c : {Case{10, 1, 10}, Case{3, 1, 3}, Case{1, 1, 1}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.count);
    // Both start outside the possible range, so the first draw replaces them.
    int lo = 1 << 30, hi = -1;
    // Enough draws to meet both ends of the set. With an even draw from 10 pictures, the chance of
    // missing a given one 3000 times is 0.9 to the power 3000, far too small to make the test
    // flaky. A count of 0 gives 0, which is no picture's number.
    for (int i = 0; i < 3000; ++i) {
      const int n = GetDataJsonDrawing::DrawPicture(c.count);
      lo = std::min(lo, n);
      hi = std::max(hi, n);
    }
    EXPECT_EQ(lo, c.lowest);
    EXPECT_EQ(hi, c.highest) << "the last picture of the set can be drawn";
  }

  AskForARandomPicture();
  ASSERT_TRUE(FramesUntil([] { return SceneManager::GetActiveScene().name == "DrwingGame"; }));
  const std::string url = PlayerPrefs::GetString("drawurl");
  const std::string base = PictureServer::Get().base() + "/media/images/drawing/";
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  // What remains is like "2.png", from which stoi reads 2 and stops at the dot.
  ASSERT_EQ(url.rfind(base, 0), 0u) << url;
  const int n = std::stoi(url.substr(base.size()));
  EXPECT_TRUE(n >= 1 && n <= 3) << url;
  EXPECT_EQ(url.substr(url.size() - 4), ".png");
  EXPECT_EQ(PlayerPrefs::GetInt("NbrDrawing"), 3);
}

// Whatever goes wrong with the answer, the start scene stays and neither key is written, so a
// later scene cannot pick up half a result.
TEST_F(DrawingTest, TheRandomPictureLeavesTheSceneAsItIsWhenTheQueryFails) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
  };
  const std::string records = "records/AppG018-001.json";
  // The first case keeps a valid record and adds only a 500 status, so nothing but the status can
  // make it fail. The others answer normally with content that cannot be used.
  const Case cases[] = {
      {"the server fails", {{records, PictureServer::Records({"3", "x/"})}, {"faults.json", R"({"AppG018-001": {"status": 500}})"}}},
      {"one record", {{records, PictureServer::Records({"3"})}}},
      {"no count", {{records, PictureServer::Records({"three", "x/"})}}},
      {"no pictures", {{records, PictureServer::Records({"0", "x/"})}}},
      {"not a record list", {{records, "<html>busy</html>"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lumo::test::TempDir pack;
    auto server = PictureServer::Serve(pack.path(), c.files);
    Settings::Override("LUMO_CONTENT_URL", server->base_url());
    // The world and the registered scenes are cleared for each case, because AskForARandomPicture
    // registers both scenes and builds its loader anew. The address override comes first so that
    // the new loader asks this case's server.
    World::Get().Reset();
    SceneManager::ClearRegistry();
    GetDataJsonDrawing* loader = AskForARandomPicture();
    FramesUntil([loader] { return !loader->busy; }, 600);
    // A few more frames after the loader has finished, so that a scene change requested at the
    // last moment would show.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Start");
    EXPECT_FALSE(PlayerPrefs::HasKey("drawurl"));
    EXPECT_FALSE(PlayerPrefs::HasKey("NbrDrawing"));
    PictureServer::HangUp(server->base_url());
  }
}

TEST_F(DrawingTest, ThePictureIsMarkedDoneAfterThirtySecondsInTheScene) {
  OpenBoard(2);
  const std::string url = PictureServer::Get().picture(2);
  // Opening the board has already used some of the scene's time, so only the rest is run. That
  // stops at 29 s, and the 1.1 s below lead to 30.1 s, just past the mark.
  RunFor(29 - Time::timeSinceLevelLoad());
  EXPECT_FALSE(PlayerPrefs::HasKey(url)) << "not after 29 s";
  RunFor(1.1f);
  EXPECT_EQ(PlayerPrefs::GetInt(url), 1);

  // Leaving earlier marks nothing.
  PlayerPrefs::DeleteKey(url);
  OpenBoard(2);
  RunFor(10);
  SceneManager::Register("Gallery", [] { GameObject::Create("Gallery"); });
  SceneManager::LoadScene("Gallery");
  // With the 10 s before, this makes 40 s in all, so a timer that outlived its scene would have
  // marked the picture.
  RunFor(30);
  EXPECT_FALSE(PlayerPrefs::HasKey(url));
}

TEST_F(DrawingTest, PagesTurnThroughTheSetAndStopAtItsEnds) {
  // Stored before the board opens, since the pager's list is already expected to hold the whole
  // set right after that.
  PlayerPrefs::SetInt("NbrDrawing", 3);
  OpenBoard(1);
  auto* pager = FindObjectOfType<Getdrawinimg>();
  ASSERT_NE(pager, nullptr);
  ASSERT_EQ(pager->quizList.size(), 4u) << "the opening picture, then the set's three";
  auto parts = [] { return FindObjectOfType<PictureParts>()->parts()->childCount(); };
  auto shown = [] { return FindObjectOfType<PictureParts>()->picture->sprite->texture->name; };
  EXPECT_EQ(parts(), 4);
  // Puts a stroke on the board so that finding none after the page turns proves something.
  Drag(OnPicture({60, 380}), OnPicture({160, 420}));
  ASSERT_EQ(Strokes().size(), 1u);

  struct Step {
    bool next;
    int index;
    int picture;  // 0: nothing new is fetched
  };
  // Index 0 is the opening picture, which here is picture 1 as well, so going back from index 1 to
  // 0 moves the index while the same picture stays. A step past either end leaves the index alone
  // and is marked 0.
  const Step steps[] = {{true, 1, 1}, {true, 2, 2}, {true, 3, 3}, {true, 3, 0},
                        {false, 2, 2}, {false, 1, 1}, {false, 0, 1}, {false, 0, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.next ? "next to " : "back to ") + std::to_string(s.index));
    const std::string before = shown();
    Click(s.next ? "NextPicture" : "PreviousPicture");
    EXPECT_EQ(pager->Indx, s.index);
    if (s.picture == 0) {
      // Leaves time for a fetch that should not have been made to change the picture.
      for (int i = 0; i < 30; ++i) Frame();
      EXPECT_EQ(shown(), before);
      continue;
    }
    const std::string want = PictureServer::Get().picture(s.picture);
    // Waits on the texture's name, which is the address the picture came from. The parts are
    // counted two frames later, once they have been rebuilt.
    ASSERT_TRUE(FramesUntil([&] { return shown() == want; })) << "picture " << s.picture << " never came";
    Frame();
    Frame();
    // Picture 1 has four parts, picture 2 has two and picture 3 has one, so the count also shows
    // that the old parts went away.
    EXPECT_EQ(parts(), s.picture == 1 ? 4 : s.picture == 2 ? 2 : 1);
  }
  EXPECT_TRUE(Strokes().empty()) << "a new picture starts a clean board";

  // Two quick turns: the page turned to last stays, however slow the one before.
  pager->quizList = {PictureServer::Get().picture(1), PictureServer::Get().base() + "/media/images/drawing/slow.png",
                     PictureServer::Get().picture(3)};
  // The last index in the list: 2 for these three entries, just as a set of 3 went with four
  // entries above.
  pager->DrwingNbr = 2;
  pager->Indx = 0;
  pager->nextpage();
  pager->nextpage();
  ASSERT_TRUE(FramesUntil([&] { return shown() == PictureServer::Get().picture(3); }));
  // The sleeps add up to at least 600 ms of real time. Frames alone could run through before the
  // slow picture arrives, and its late arrival is what must not replace picture 3.
  for (int i = 0; i < 40; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  EXPECT_EQ(shown(), PictureServer::Get().picture(3));

  // Without the set's size, the pages do not turn.
  PlayerPrefs::DeleteKey("NbrDrawing");
  OpenBoard(1);
  // The reopened board has a pager of its own, so the earlier pointer must not be used again.
  pager = FindObjectOfType<Getdrawinimg>();
  pager->nextpage();
  EXPECT_EQ(pager->Indx, 0);
  pager->Previouspage();
  EXPECT_EQ(pager->Indx, 0);
}

// One long sequence in which the steps build on each other: the file saved first is replaced,
// loaded back and then cut short. A new step has to leave the image and fileName as the following
// ones expect them.
TEST_F(DrawingTest, ThePictureFileSavesReplacesLoadsAndBlanks) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  GameObject* go = CreateUIObject("Picture", canvas->transform());
  auto* image = go->AddComponent<Image>();
  auto* file = go->AddComponent<ImageUploadDownloadController>();
  file->textureImage = image;
  file->imageURL = PictureServer::Get().picture(1);
  Frame();
  const std::string path = PictureFile::persistentDataPath() + "/drawing.jpg";

  // Files are read and written on a worker; the result shows a few frames later.
  auto logged = [](const char* line) { return FramesUntil([line] { return Log::Contains(line); }); };
  file->OnSaveImageButtonClick();
  // Checked without running a frame, because having no image is noticed at the click and no worker
  // is involved.
  EXPECT_TRUE(Log::Contains("No Image to Save!"));
  file->OnLoadImageFromDiskButtonClick();
  EXPECT_TRUE(logged("File Not Exist!"));

  file->OnLoadImageFromWebButtonClick();
  ASSERT_TRUE(FramesUntil([&] { return image->sprite != nullptr; }));
  EXPECT_EQ(image->rectTransform()->sizeDelta, (Vec2{800, 440})) << "shown at its own size";
  file->OnSaveImageButtonClick();
  EXPECT_TRUE(logged("File Written On Disk!"));
  std::vector<uint8_t> first, second;
  ASSERT_TRUE(ReadFile(path, first));

  // Saving again replaces the file.
  file->imageURL = PictureServer::Get().picture(2);
  // Holding the old sprite keeps its memory in use, so the new one cannot land at the same address
  // and look unchanged in the comparison below.
  std::shared_ptr<Sprite> old = image->sprite;
  file->OnLoadImageFromWebButtonClick();
  ASSERT_TRUE(FramesUntil([&] { return image->sprite != old; }));
  // The first save logged the same line. Left in the log, it would end the wait below before the
  // second file is written.
  Log::Clear();
  file->OnSaveImageButtonClick();
  ASSERT_TRUE(logged("File Written On Disk!"));
  ASSERT_TRUE(ReadFile(path, second));
  EXPECT_NE(first, second);
  // Counts whatever lies beside the picture except the drawings folder, which belongs there. A
  // leftover temporary file would make this 1.
  int others = 0;
  for (const auto& e : fs::directory_iterator(PictureFile::persistentDataPath()))
    if (e.path() != fs::path(path) && e.path().filename() != "drawings") ++others;
  EXPECT_EQ(others, 0) << "no half-written file is left beside it";

  // Blank, then load: the saved picture is back.
  file->OnBlankImageButtonClick();
  EXPECT_EQ(image->sprite, nullptr);
  file->OnLoadImageFromDiskButtonClick();
  ASSERT_TRUE(FramesUntil([&] { return image->sprite != nullptr; }));
  EXPECT_EQ(image->sprite->texture->width(), 800);
  EXPECT_LT(image->sprite->texture->GetPixel(302, 220).r, 0.3f) << "picture 2's box, as saved";

  // A file cut short is not a picture.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(second.data()), 200);
  Log::Clear();
  file->OnLoadImageFromDiskButtonClick();
  // A file that cannot be decoded is reported in the same words as one that is missing.
  EXPECT_TRUE(logged("File Not Exist!"));

  // A write that fails (a folder where the file would go) is an error, never "written".
  file->fileName = "/taken.jpg";
  // The inner folder keeps taken.jpg from being empty, as an empty folder could be removed by a
  // plain delete to make room for the file.
  fs::create_directories(fs::path(PictureFile::persistentDataPath()) / "taken.jpg" / "inside");
  Log::Clear();
  file->OnSaveImageButtonClick();
  EXPECT_TRUE(logged("could not be written"));
  // The failed write must log its error and nothing that claims success, which is why the log was
  // cleared just before the click.
  EXPECT_FALSE(Log::Contains("File Written On Disk!"));
  file->fileName = "/drawing.jpg";

  // A download that fails says why and keeps the picture.
  file->imageURL = PictureServer::Get().picture(9);
  old = image->sprite;
  file->OnLoadImageFromWebButtonClick();
  ASSERT_TRUE(FramesUntil([] { return Log::Contains("Error: "); }));
  // The failed download must leave the very same sprite in place, not an equal copy or a blank.
  EXPECT_EQ(image->sprite, old);

  // File names from the scene stay inside the data folder.
  struct Name {
    const char* name;
    bool allowed;
  };
  for (const Name n : {Name{"/drawing.jpg", true}, Name{"picture.jpg", true}, Name{"/../outside.jpg", false},
                       Name{"/sub/inside.jpg", false}, Name{"/a\\b.jpg", false}, Name{"", false}, Name{"/", false},
                       Name{"/..", false}}) {
    SCOPED_TRACE(n.name);
    // An empty result means the name is refused. One leading slash is optional, so "/drawing.jpg"
    // and "picture.jpg" both land directly in the data folder. After it, a further slash, a
    // backslash, ".." or nothing at all is refused.
    const std::string p = DataFilePath(n.name);
    EXPECT_EQ(!p.empty(), n.allowed);
    if (n.allowed) {
      EXPECT_EQ(fs::path(p).parent_path(), fs::path(PictureFile::persistentDataPath()));
    }
  }
  file->fileName = "/../outside.jpg";
  file->OnSaveImageButtonClick();
  EXPECT_FALSE(fs::exists(fs::path(PictureFile::persistentDataPath()).parent_path() / "outside.jpg"));
}

// Follows one picture through the dialog: nothing to load, keep, blank, load again. After the file
// buttons the test waits for the log line or the rebuilt parts before it reads the message, since
// the file work ends some frames after the click.
TEST_F(DrawingTest, ThePictureFileControlsChangeThePictureOnTheBoardAndSayWhatHappened) {
  OpenBoard(1);
  auto* parts = FindObjectOfType<PictureParts>();
  Text* said = nullptr;
  for (Text* t : FindObjectsOfType<Text>(true))
    if (t->name() == "PictureFileMessage") said = t;
  ASSERT_NE(said, nullptr);
  // Remembered to recognise the picture when it comes back: the same number of parts means the
  // loaded file was split up again.
  const int partsOfPictureOne = parts->parts()->childCount();
  ASSERT_GT(partsOfPictureOne, 0);
  Drag(OnPicture({60, 380}), OnPicture({160, 420}));  // something the child drew

  Click("PictureFile");
  // Held by reference to the end of the test, where it must still exist and merely be inactive:
  // closing hides the dialog and does not destroy it.
  Ref<GameObject> dialog(GameObject::Find("PictureFileDialog"));
  ASSERT_TRUE(dialog);
  Click("PictureFromDevice");
  ASSERT_TRUE(FramesUntil([] { return Log::Contains("File Not Exist!"); }));
  EXPECT_EQ(said->text, "لا توجد صورة محفوظة") << "nothing kept yet";
  ASSERT_EQ(DrawingFiles::List().size(), 1u) << "the drawing was kept before the picture could change";

  Click("KeepPicture");
  ASSERT_TRUE(FramesUntil([] { return Log::Contains("File Written On Disk!"); }));
  EXPECT_EQ(said->text, "حفظنا الصورة!");

  Click("BlankPage");
  Frame();
  Frame();
  EXPECT_EQ(parts->picture->sprite, nullptr) << "a blank page on the board";
  EXPECT_EQ(parts->parts()->childCount(), 0);
  // The stroke is gone from the board, but the copy kept at the earlier click is still in the list
  // of drawings.
  EXPECT_TRUE(Strokes().empty()) << "the board starts afresh on it";
  EXPECT_EQ(said->text, "صفحة بيضاء للرسم!");

  Click("PictureFromDevice");
  ASSERT_TRUE(FramesUntil([&] { return parts->parts()->childCount() == partsOfPictureOne; }));
  EXPECT_EQ(said->text, "عادت الصورة المحفوظة!");
  EXPECT_EQ(parts->picture->rectTransform()->sizeDelta, (Vec2{800, 440})) << "in the board's frame";

  Click("PictureFileClose");
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->activeSelf());
}

// A pixel of a saved drawing (twice the picture's pixels) at a picture pixel.
Color SavedAt(const Texture2D& saved, Vec2 px) { return saved.GetPixel(static_cast<int>(px.x * 2), static_cast<int>(px.y * 2)); }
// Allows about 15 of 255 levels for each colour channel, and ignores alpha.
bool Near(Color a, Color b) { return std::fabs(a.r - b.r) < 0.06f && std::fabs(a.g - b.g) < 0.06f && std::fabs(a.b - b.b) < 0.06f; }

// The order of the steps is the point: red stroke, fill over it, green stroke over the fill. The
// samples are picked where only the right stacking gives the expected colour.
TEST_F(DrawingTest, SavingKeepsTheBoardAsTheChildSeesIt) {
  OpenBoard(1);
  // Reads the expected colour from the tool itself, by its place among the tool's contents: 7 is
  // the blue chosen for the bucket and 4 the green chosen for the pencil.
  auto colour = [this](const char* tool, int index) {
    return ToolNamed(tool)->contents[index]->GetComponent<ToolContent>()->color();
  };
  Click("Red");
  Drag(OnPicture({120, 200}), OnPicture({280, 200}));
  Click("Bucket");
  Click("Blue");
  Tap(OnPicture(testing::kInA));  // covers the red stroke
  Click("Pencil");
  Click("Green");
  Drag(OnPicture({200, 120}), OnPicture({200, 280}));  // drawn over the fill
  Click("SaveDrawing");
  WaitForSave();
  const std::vector<std::string> files = DrawingFiles::List();
  ASSERT_EQ(files.size(), 1u);
  auto saved = PictureFile::Load(files[0]);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->width(), 1600);
  EXPECT_EQ(saved->height(), 880);
  // This point lies on the red stroke's row and 50 pixels away from the green stroke at column
  // 200, so red here would mean the fill went underneath.
  EXPECT_TRUE(Near(SavedAt(*saved, {150, 200}), colour("Bucket", 7))) << "the fill covers the stroke before it";
  EXPECT_TRUE(Near(SavedAt(*saved, {200, 150}), colour("Pencil", 4))) << "the stroke after the fill shows";
  // Column 102 is inside the left outline of box A, which covers columns 100 to 103.
  EXPECT_TRUE(Near(SavedAt(*saved, {102, 250}), Color(0.13f, 0.13f, 0.13f))) << "the outlines stay on top";
  EXPECT_TRUE(Near(SavedAt(*saved, testing::kOnPaper), Color::white()));
  EXPECT_TRUE(PictureFile::Exists(DrawingFiles::ThumbPathOf(files[0])));

  // Saving again in the same visit replaces this visit's drawing.
  Drag(OnPicture({450, 400}), OnPicture({650, 400}));
  Click("SaveDrawing");
  WaitForSave();
  ASSERT_EQ(DrawingFiles::List().size(), 1u);
  // Loaded by the path from the first save, so the drawing must also have kept its file name.
  saved = PictureFile::Load(files[0]);
  EXPECT_TRUE(Near(SavedAt(*saved, {550, 400}), colour("Pencil", 4)));
}

// Picture 1 drawn `k` times larger (4 px outlines become 4k px).
std::vector<uint8_t> LargePictureOne(int k) {
  const int w = 800 * k, h = 440 * k;
  Texture2D t(w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 4, 255));
  std::vector<uint8_t>& px = t.mutablePixels();
  auto box = [&](int x0, int y0, int x1, int y1) {
    x0 *= k, y0 *= k, x1 *= k, y1 *= k;
    const int e = 4 * k;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (x < x0 + e || x >= x1 - e || y < y0 + e || y >= y1 - e) {
          uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
          p[0] = p[1] = p[2] = 33;
        }
  };
  box(100, 100, 300, 300);
  box(400, 100, 700, 340);
  // Lies inside the second box, so the picture has four parts: the paper, the first box, the ring
  // between the two and this one.
  box(500, 180, 600, 260);
  return t.EncodeToPNG();
}

// A PNG header that claims 60000 x 60000 pixels.
std::string HugePng() {
  std::string b = "\x89PNG\r\n\x1a\n";
  // The length is given because the text holds zero bytes, at which a string made from the bare
  // literal would end.
  b += std::string("\0\0\0\x0dIHDR", 8);
  // Width and height, four bytes each with the highest first: 0xEA60 is 60000. At four bytes a
  // pixel that would take 14.4 billion bytes, so the size has to be refused from the header alone.
  for (int i = 0; i < 2; ++i) b += std::string("\0\0\xea\x60", 4);
  b += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
  b += std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  return b;
}

TEST_F(DrawingTest, ALargePictureComesShrunkToTheBoardAndAHugeOneIsRefusedAndTheDrawingIsSavedEither) {
  const std::vector<uint8_t> large = LargePictureOne(5);  // 4000 x 2200
  lumo::test::TempDir dir;
  auto server = testing::PictureServer::Serve(dir.path(), {{"media/large.png", std::string(large.begin(), large.end())},
                                                            {"media/huge.png", HugePng()}});
  // Opens the board on a picture from this test's own server. The address has to be stored before
  // the scene loads.
  auto open = [&](const std::string& path) {
    World::Get().Reset();
    Log::Clear();
    PlayerPrefs::SetString("drawurl", server->base_url() + path);
    drawing::RegisterScenes();
    SceneManager::LoadScene("DrwingGame");
    Frame();
    Frame();
    // The fixture's pointers led into the world that was just reset, so they are looked up again
    // before Click or Strokes is used.
    gm = FindObjectOfType<GameManager>();
    events = FindObjectOfType<UIEvents>();
  };
  open("/media/large.png");
  ASSERT_TRUE(FramesUntil([] {
    auto* p = FindObjectOfType<PictureParts>();
    return p && p->pixels() != nullptr;
  }));
  auto* parts = FindObjectOfType<PictureParts>();
  // 4000 x 2200 shrinks by 2.5 to 1600 x 880. The outlines go from 20 pixels to 8 and still close
  // off the four parts expected below.
  EXPECT_EQ(parts->pixels()->width(), 1600) << "twice the board's 800 x 440, for zooming in";
  EXPECT_EQ(parts->pixels()->height(), 880);
  EXPECT_TRUE(Log::Contains("The picture has 4 parts to colour."));
  Click("Bucket");
  Click("Blue");
  Tap(OnPicture(testing::kInA));
  ASSERT_NE(PartAt(testing::kInA), nullptr);
  Click("SaveDrawing");
  WaitForSave();
  ASSERT_EQ(DrawingFiles::List().size(), 1u) << "the save finishes";
  EXPECT_TRUE(Log::Contains("Drawing saved: "));

  // Too large to decode: refused unread, named in the log; the board is a
  // blank page that can still be drawn on and saved.
  open("/media/huge.png");
  ASSERT_TRUE(FramesUntil([&] { return Log::Contains(server->base_url() + "/media/huge.png"); }));
  EXPECT_TRUE(Log::Contains("over the limit"));
  RunFor(0.3f);
  EXPECT_EQ(FindObjectOfType<PictureParts>()->pixels(), nullptr);
  Drag(OnPicture({60, 380}), OnPicture({160, 420}));
  Click("SaveDrawing");
  WaitForSave();
  // Opening the second picture began a new visit, so this save adds a file where a save in the
  // same visit would have replaced one.
  EXPECT_EQ(DrawingFiles::List().size(), 2u);
  testing::PictureServer::HangUp(server->base_url());
}

// Three attempts on one board: a save that fails, leaving for the drawings page, which fails too,
// and a save that works once the obstacle is gone. The stroke has to survive the first two for the
// third to have something to keep.
TEST_F(DrawingTest, ASaveThatCannotBeWrittenSaysSoAndKeepsTheDrawingOnTheBoard) {
  OpenBoard(1);
  Drag(OnPicture({60, 380}), OnPicture({160, 420}));
  // The drawings folder cannot be made: a file stands where it would be (a
  // full disk or a folder that cannot be written to fail the same way).
  { std::ofstream(DrawingFiles::Folder()) << "in the way"; }
  Click("SaveDrawing");
  WaitForSave();
  EXPECT_TRUE(Log::Contains("The drawing could not be saved: "));
  SaveDrawing* saver = FindObjectOfType<SaveDrawing>();
  GameObject* failed = saver->failedNotice.get();
  ASSERT_NE(failed, nullptr);
  EXPECT_TRUE(failed->activeSelf()) << "the child is told";
  EXPECT_FALSE(saver->savedNotice->activeSelf());
  // Listing has to cope with a plain file in the folder's place and give an empty list.
  EXPECT_TRUE(DrawingFiles::List().empty());
  // Going to "my drawings" tries again, and stays on the board when it fails.
  RunFor(4.0f);
  EXPECT_FALSE(failed->activeSelf()) << "the notice goes after a while";
  Click("MyDrawings");
  WaitForSave();
  // Gives a scene change that should not happen half a second to show itself.
  RunFor(0.5f);
  EXPECT_TRUE(failed->activeSelf());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "DrwingGame");
  EXPECT_FALSE(SceneManager::GetSceneByName("MyDrawings").IsValid());
  EXPECT_EQ(Strokes().size(), 1u) << "the drawing is still on the board";
  // Once the folder can be written again, the same drawing is kept.
  fs::remove(DrawingFiles::Folder());
  Click("SaveDrawing");
  WaitForSave();
  EXPECT_EQ(DrawingFiles::List().size(), 1u);
  EXPECT_TRUE(saver->savedNotice->activeSelf());
  // The second failure put this notice up only about half a second of scene time ago, so it is the
  // successful save that takes it down, not its own timeout.
  EXPECT_FALSE(failed->activeSelf());
}

// Makes one drawing by the save button and one by leaving for the page, then walks through grid,
// large view and back. The board's scene must live on behind the page, or the stroke counted at
// the end would be lost.
TEST_F(DrawingTest, MyDrawingsShowsThemNewestFirstWhileTheBoardWaits) {
  OpenBoard(2);
  Drag(OnPicture({60, 380}), OnPicture({160, 420}));
  Click("SaveDrawing");
  WaitForSave();
  OpenBoard(1);  // a new visit
  Drag(OnPicture({60, 380}), OnPicture({160, 420}));
  // Going to "my drawings" keeps the drawing on the board first.
  fs::remove(DrawingFiles::ThumbPathOf(DrawingFiles::List().front()));
  Click("MyDrawings");
  ASSERT_TRUE(FramesUntil([] { return SceneManager::GetActiveScene().name == "MyDrawings"; }));
  const std::vector<std::string> files = DrawingFiles::List();
  // The second file comes from the click on MyDrawings alone, as SaveDrawing was not pressed in
  // this visit.
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(files[0].find("drawing-0002.png"), std::string::npos) << "newest first";

  auto* page = FindObjectOfType<MyDrawings>();
  ASSERT_NE(page, nullptr);
  // Gives null while the entry does not exist yet, so the wait below can ask again frame after
  // frame until the entries and their sprites are there.
  auto thumb = [&](int n) -> Image* {
    Transform* t = page->grid->transform()->Find("Drawing" + std::to_string(n) + "/Picture");
    return t ? t->gameObject()->GetComponent<Image>() : nullptr;
  };
  ASSERT_TRUE(FramesUntil([&] { return thumb(1) && thumb(1)->sprite && thumb(2) && thumb(2)->sprite; }));
  // A quarter of the 1600 pixels of the saved drawing.
  EXPECT_EQ(thumb(1)->sprite->texture->width(), 400);
  EXPECT_TRUE(PictureFile::Exists(DrawingFiles::ThumbPathOf(files[1]))) << "a missing thumbnail is made again";

  Click("Drawing2");
  ASSERT_TRUE(FramesUntil([&] { return page->viewer->activeSelf(); }));
  EXPECT_EQ(page->viewerImage->sprite->texture->width(), 1600);
  RunFor(0.4f);  // it grows into place
  // Its close button stands clear of the page's back arrow.
  auto screenRect = [](const std::string& name) {
    Rect r;
    // Only active objects count. If none has the name, the rectangle stays as it was created,
    // which the check on the close button's width is there to catch.
    for (RectTransform* rt : FindObjectsOfType<RectTransform>())
      if (rt->gameObject()->name == name && rt->gameObject()->activeInHierarchy()) {
        Vec3 c[4];
        rt->GetWorldCorners(c);
        Canvas* canvas = rt->gameObject()->GetComponentInParent<Canvas>();
        const Vec2 a = canvas->WorldToScreen(c[0]), b = canvas->WorldToScreen(c[2]);
        // Corners 0 and 2 are opposite each other. Taking the smaller coordinates and absolute
        // differences gives a proper rectangle whichever way round they come.
        r = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
      }
    return r;
  };
  const Rect close = screenRect("CloseViewer"), back = screenRect("Back");
  ASSERT_GT(close.width, 0);
  // Two rectangles are apart when one ends before the other begins on at least one axis. The
  // comparisons are strict, so edges that touch count as covering.
  EXPECT_TRUE(close.xMax() < back.x || back.xMax() < close.x || close.yMax() < back.y || back.yMax() < close.y)
      << "the close button covers the back arrow";
  Click("Back");
  EXPECT_FALSE(page->viewer->activeSelf()) << "back closes the large drawing first";
  // With the large drawing closed, the same button now leaves the page.
  Click("Back");
  Frame();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "DrwingGame");
  EXPECT_FALSE(SceneManager::GetSceneByName("MyDrawings").IsValid());
  gm = FindObjectOfType<GameManager>();
  // The single stroke of the second visit. A board loaded afresh would have none.
  EXPECT_EQ(Strokes().size(), 1u) << "the board is as it was left";
}

}  // namespace
}  // namespace lumo::drawing
