// The story and video thumbnails with their versioned device cache: the cache
// decision against a real folder, a list visited again, a file cut short, a
// kill in the middle of a write, and the retry while offline.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "PictureTestSupport.h"
#include "content/Keys.h"
#include "engine/media/PictureFile.h"
#include "engine/ui/UI.h"
#include "games/pictures/gallery/ThumbnailCache.h"

namespace lumo::pictures {
namespace {

namespace fs = std::filesystem;
using testing::TestPack;

class CacheTest : public testing::PictureTest {
 protected:
  // Moves the device data folder into the test's temporary folder, where the tests also build and
  // check cache paths by hand.
  void SetUp() override {
    PictureTest::SetUp();
    Settings::Override("LUMO_DATA_DIR", (tmp() / "data").string());
  }

  // A list and one button named `name` carrying the thumbnail component T.
  template <class T>
  T* Button(const std::string& name, ThumbnailList*& list, const std::string& stroylink, int versionS, int currentVersion) {
    // A null list is created here and handed back through the reference, so a second call with the
    // same variable adds a button to the same list. The link and versions are overwritten on each
    // call, for earlier buttons of that list too.
    if (!list) {
      list = GameObject::Create("List")->AddComponent<ThumbnailList>();
      list->Folder = "Songs";
    }
    list->Stroylink = stroylink;
    list->versionS = versionS;
    list->currentVersion = currentVersion;
    GameObject* b = CreateUIObject(name);
    // The button stays inactive while it is wired, so the thumbnail becomes active only once its
    // image, list and marks are in place.
    b->SetActive(false);
    auto* image = b->AddComponent<RawImage>();
    auto* t = b->AddComponent<T>();
    t->ImageWord = image;
    t->_getStories = list;
    // Only story thumbnails carry their own folder name and the done marks; video files land in
    // the list's folder, "Songs".
    if constexpr (std::is_same_v<T, GetStoriThumbnail>) {
      t->FolderName = "Stories";
      t->DoneImage = GameObject::Create("Done");
      t->NotDoneImage = GameObject::Create("NotDone");
    }
    b->SetActive(true);
    return t;
  }

  static bool Shown(CachedThumbnail* t) { return t->ImageWord && t->ImageWord->texture != nullptr; }
  // Waits until the thumbnail shows something (or gives up).
  static bool UntilShown(CachedThumbnail* t) {
    // The Ref turns false once the component is destroyed, so the wait never touches a dead
    // thumbnail.
    Ref<CachedThumbnail> r(t);
    return FramesUntil([r] { return r && Shown(r.get()); }, 2000);
  }
};

TEST_F(CacheTest, TheDecisionReadsTheRealFolder) {
  const std::string file = cache::FileOf("Stories", "3");
  EXPECT_EQ(file, (tmp() / "data" / "Stories" / "3.jpg").string());
  EXPECT_EQ(cache::Decide(file, 2, 2), cache::Decision::Download) << "no file yet";
  Texture2D t(8, 8);
  ASSERT_TRUE(cache::Write(t, file));
  EXPECT_EQ(cache::Decide(file, 2, 2), cache::Decision::ReadFile);
  EXPECT_EQ(cache::Decide(file, 3, 2), cache::Decision::ReplaceFile);
  // A missing file means Download even when the versions differ, since there is nothing to
  // replace.
  EXPECT_EQ(cache::Decide(cache::FileOf("Stories", "4"), 3, 2), cache::Decision::Download);
}

// Stories and videos: a list opened again with the same version reads every
// thumbnail from the device; a new version fetches each one again.
TEST_F(CacheTest, AListOpenedAgainReadsItsFilesUntilTheVersionChanges) {
  struct Row {
    const char* name;
    bool story;
    const char* folder;
  };
  for (const Row& row : {Row{"story", true, "Stories"}, Row{"video", false, "Songs"}}) {
    SCOPED_TRACE(row.name);
    World::Get().Reset();
    // Both rows wait for the same log message, so a line left by the story row would end the video
    // row's wait too early.
    Log::Clear();
    TestPack& pack = NewPack();
    pack.Picture("images/list/4.jpg", 64, 36, Color::Hex(0xFF6B5E));
    ASSERT_TRUE(pack.Serve());
    const std::string base = pack.url("/media/images/list/");
    const std::string file = (tmp() / "data" / row.folder / "4.jpg").string();
    auto visit = [&](int versionS, int currentVersion) -> CachedThumbnail* {
      // Each visit starts from an empty world with a new list and button, so downloads() counts
      // for that visit alone while the files on disk carry over.
      World::Get().Reset();
      ThumbnailList* list = nullptr;
      CachedThumbnail* t = row.story ? static_cast<CachedThumbnail*>(Button<GetStoriThumbnail>("4", list, base, versionS, currentVersion))
                                     : Button<GetVIdeoThumbnail>("4", list, base, versionS, currentVersion);
      EXPECT_TRUE(UntilShown(t));
      return t;
    };

    CachedThumbnail* first = visit(3, 3);
    EXPECT_EQ(first->lastDecision(), cache::Decision::Download);
    EXPECT_EQ(first->url, base + "4.jpg");
    EXPECT_EQ(first->Isdar, "004");
    // The picture may be on screen before its file is written, so the test waits for the log line
    // before reading the file.
    ASSERT_TRUE(FramesUntil([&] { return Log::Contains("File Written On Disk!"); }));
    ASSERT_NE(cache::Read(file), nullptr) << "a whole picture on the device";
    EXPECT_EQ(pack.Count("/media/images/list/4.jpg"), 1);

    CachedThumbnail* second = visit(3, 3);
    EXPECT_EQ(second->lastDecision(), cache::Decision::ReadFile);
    EXPECT_EQ(second->downloads(), 0);
    EXPECT_EQ(second->ImageWord->texture->width(), 64);
    EXPECT_EQ(pack.Count("/media/images/list/4.jpg"), 1) << "no request for a cached thumbnail";

    // Cleared so that "file Deleted" can only come from the third visit. A story logs it when
    // replacing its file and a video does not, yet both fetch again, taking the count from 1 to 2.
    Log::Clear();
    CachedThumbnail* third = visit(4, 3);
    EXPECT_EQ(third->lastDecision(), cache::Decision::ReplaceFile);
    EXPECT_EQ(Log::Contains("file Deleted"), row.story);
    EXPECT_EQ(pack.Count("/media/images/list/4.jpg"), 2);
  }
}

TEST_F(CacheTest, AStoryButtonShowsTheDoneMarkOfItsThumbnail) {
  TestPack& pack = NewPack();
  pack.Picture("images/list/2.jpg");
  ASSERT_TRUE(pack.Serve());
  // The done mark is stored under the picture's full URL. Button "3" has no such entry, and no
  // picture in the pack either, and must still show the not-done mark.
  PlayerPrefs::SetInt(pack.url("/media/images/list/2.jpg"), 1);
  ThumbnailList* list = nullptr;
  auto* done = Button<GetStoriThumbnail>("2", list, pack.url("/media/images/list/"), 1, 1);
  auto* notDone = Button<GetStoriThumbnail>("3", list, pack.url("/media/images/list/"), 1, 1);
  RunFor(0.2f);
  EXPECT_TRUE(done->DoneImage->activeSelf());
  EXPECT_FALSE(done->NotDoneImage->activeSelf());
  EXPECT_FALSE(notDone->DoneImage->activeSelf());
  EXPECT_TRUE(notDone->NotDoneImage->activeSelf());
  done->SaveurlName();
  EXPECT_EQ(PlayerPrefs::GetString(keys::UrlStoryName), pack.url("/media/images/list/2.jpg"));
}

TEST_F(CacheTest, AFileCutShortIsFetchedAgainInsteadOfShownHalf) {
  TestPack& pack = NewPack();
  pack.Picture("images/list/5.jpg", 64, 36);
  ASSERT_TRUE(pack.Serve());
  const std::string file = cache::FileOf("Stories", "5");
  ASSERT_TRUE(PictureFile::CreateFolder((tmp() / "data" / "Stories").string()));
  std::vector<uint8_t> whole = testing::EncodedPicture(".jpg", 64, 36, Color::Hex(0x7CCB3A));
  // Writes only the first half of a valid JPEG. The versions are equal, so a whole file would be
  // read without any request; the single request counted below shows that the cut one was refused.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(whole.data()), whole.size() / 2);
  ThumbnailList* list = nullptr;
  auto* t = Button<GetStoriThumbnail>("5", list, pack.url("/media/images/list/"), 1, 1);
  ASSERT_TRUE(UntilShown(t));
  EXPECT_EQ(pack.Count("/media/images/list/5.jpg"), 1);
  ASSERT_TRUE(FramesUntil([&] { return Log::Contains("File Written On Disk!"); }));
  EXPECT_NE(cache::Read(file), nullptr);
}

// A kill at any moment of a cache write leaves the old picture or the new one.
TEST_F(CacheTest, AKillDuringAWriteNeverLeavesHalfAFile) {
  const std::string file = cache::FileOf("Stories", "9");
  ASSERT_TRUE(PictureFile::CreateFolder((tmp() / "data" / "Stories").string()));
  // Big enough that a write takes a while.
  Texture2D a(900, 900), b(900, 900);
  for (int y = 0; y < 900; ++y)
    for (int x = 0; x < 900; ++x) {
      // Patterns compress far worse than a flat colour, which keeps the files large. Both pictures
      // are 900 wide, so the width check accepts either one.
      a.SetPixel(x, y, Color((x * 7 % 255) / 255.0f, (y * 3 % 255) / 255.0f, 0.5f, 1));
      b.SetPixel(x, y, Color(0.2f, (x * y % 255) / 255.0f, (y % 255) / 255.0f, 1));
    }
  // A whole file must exist before the first fork, so that a kill during the very first write
  // still leaves an old picture to read.
  ASSERT_TRUE(cache::Write(a, file));
  for (int round = 0; round < 12; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child rewrites the file with the two pictures in turn and has no way out of the loop;
      // only the kill ends it.
      for (int i = 0;; ++i) cache::Write(i % 2 ? a : b, file);
      _exit(0);
    }
    // The delay grows from 5 to 82 ms over the 12 rounds, so the kills land at different points of
    // the writes.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 7));
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing is still writing when the file is read, and
    // no zombie is left behind.
    waitpid(child, &status, 0);
    std::string why;
    auto back = cache::Read(file, &why);
    ASSERT_NE(back, nullptr) << "round " << round << ": " << why;
    EXPECT_EQ(back->width(), 900);
  }
}

// Offline, a thumbnail tries again with a growing pause, and stops when its
// scene is left.
TEST_F(CacheTest, OfflineRetriesWaitLongerEachTimeAndStopWithTheScene) {
  const float expected[] = {1, 2, 4, 8, 16, 30, 30, 30};
  // The pause doubles from 1 s and is capped at 30 s: the sixth would be 32 and becomes 30.
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(cache::RetryPause(i + 1), expected[i]) << i;

  ThumbnailList* list = nullptr;
  Ref<GetStoriThumbnail> t(Button<GetStoriThumbnail>("1", list, shell::testing::DeadAddress() + "/", 1, 1));
  // Advances engine time in steps of 1/30 s, much faster than real time. The short real sleep
  // gives failed connections time to be reported between frames.
  auto runFor = [](float seconds) {
    const float end = Time::unscaledTime + seconds;
    while (Time::unscaledTime < end) {
      Frame(1.0f / 30);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  };
  // Tries at about 0.1 s, then 1, 2, 4, 8, 16 and 30 s after each failure.
  runFor(30);
  // With pauses of 1, 2, 4 and 8 s the tries fall near 0.1, 1.1, 3.1, 7.1 and 15.1 s, which makes
  // five. The next two come near 31 and 61 s, so seven by 70 s. The margin of one allows for the
  // time a failure takes to arrive.
  EXPECT_NEAR(t->downloads(), 5, 1) << "not a busy loop";
  runFor(40);
  EXPECT_NEAR(t->downloads(), 7, 1);
  Destroy(t->gameObject());
  // The object is gone only after a frame has run, so the Ref and the request count are checked
  // after it.
  Frame();
  EXPECT_TRUE(!t);
  const uint64_t sent = HttpClient::Instance().sentCount();
  // 65 s is more than twice the longest pause, so a retry that outlived the button would have sent
  // something by then.
  runFor(65);
  EXPECT_EQ(HttpClient::Instance().sentCount(), sent) << "the retries died with the button";
}

}  // namespace
}  // namespace lumo::pictures
