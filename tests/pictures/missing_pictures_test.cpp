// Games whose pictures do not come, as a child meets them when the server
// goes down mid-game or sends a picture too large to decode: the pictures are
// tried again with a growing pause while the game is open, and after a few
// seconds the game says "no pictures now, come back soon" with the way back.
#include <algorithm>

#include "PictureTestSupport.h"
#include "engine/core/Input.h"
#include "games/pictures/PictureScenes.h"
#include "games/pictures/common/PicturesComing.h"

namespace lumo::pictures {
namespace {

using testing::TestPack;

// A PNG of a few bytes whose header says 60000 x 60000.
std::vector<uint8_t> HugePng() {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t side : {60000u, 60000u})
    for (int shift : {24, 16, 8, 0}) b.push_back(static_cast<uint8_t>(side >> shift));
  for (uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // depth, colour, ..., the CRC (not read)
  for (uint8_t v : {0, 0, 0, 0}) b.push_back(v);
  for (char c : std::string("IEND")) b.push_back(static_cast<uint8_t>(c));
  for (uint8_t v : {0xAE, 0x42, 0x60, 0x82}) b.push_back(v);
  return b;
}

TEST(RetryPause, GrowsAndThenStays) {
  EXPECT_FLOAT_EQ(RetryPause(1), 0.5f);
  EXPECT_FLOAT_EQ(RetryPause(2), 1.0f);
  EXPECT_FLOAT_EQ(RetryPause(3), 2.0f);
  EXPECT_FLOAT_EQ(RetryPause(4), 4.0f);
  EXPECT_FLOAT_EQ(RetryPause(5), 8.0f);
  EXPECT_FLOAT_EQ(RetryPause(40), 8.0f);
}

class MissingPicturesTest : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    Input::Reset();
    EventSystem::Get().Reset();
    EventSystem::Install();  // the way back is tapped as the child taps it
    RegisterScenes();
    for (const char* gallery : {"CardssScene", "PuzzlejigsawScene", "DifferenceScene"})
      SceneManager::Register(gallery, [] {});
    SoundPlayer({"shuffling-cards-5", "Card-flip-sound-effect", "True answer", "Wrong answer", "happy-kids", "Click",
                 "hint-sparkle", "find-five-differences", "build-the-picture"});
  }
  static void TapOn(GameObject* go) {
    ASSERT_NE(go, nullptr);
    ui::UpdateLayout();
    Vec3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    Input::FeedPointerMove(go->GetComponentInParent<Canvas>()->WorldToScreen((c[0] + c[2]) * 0.5f));
    Input::FeedPointerButton(0, true);
    Frame();
    Input::FeedPointerButton(0, false);
    Frame();
  }
  // The pauses the game logged before trying `url` again, in milliseconds.
  static std::vector<int> Pauses(const std::string& url) {
    std::vector<int> out;
    const std::string head = "The picture " + url + " did not come";
    for (const LogLine& l : Log::Lines()) {
      if (l.text.rfind(head, 0) != 0) continue;
      const auto at = l.text.rfind("trying again in ");
      if (at != std::string::npos) out.push_back(std::stoi(l.text.substr(at + 16)));
    }
    return out;
  }
};

TEST_F(MissingPicturesTest, EachGameTriesAgainThenSaysComeBackSoonWithTheWayBack) {
  struct Game {
    const char* scene;
    const char* gallery;
    std::function<std::string(TestPack&, const std::string& path)> point;  // the keys at `path`; the url tried
  };
  const Game games[] = {
      {"CardGame", "CardssScene",
       [](TestPack& p, const std::string& path) {
         PlayerPrefs::SetString(keys::Imagepath, p.url("/media/" + path + "/"));
         PlayerPrefs::SetString(keys::MusicUrl, p.url("/media/sounds/"));
         return p.url("/media/" + path + "/1.png");
       }},
      {"PuzzleGame", "PuzzlejigsawScene",
       [](TestPack& p, const std::string& path) {
         PlayerPrefs::SetString(keys::UrlPhoto, p.url("/media/" + path + "/1.png"));
         return p.url("/media/" + path + "/1.png");
       }},
      {"PuzzleGameSquare", "PuzzlejigsawScene",
       [](TestPack& p, const std::string& path) {
         PlayerPrefs::SetString(keys::UrlPhoto, p.url("/media/" + path + "/1.png"));
         return p.url("/media/" + path + "/1.png");
       }},
      {"DifferanceGame", "DifferenceScene",
       [](TestPack& p, const std::string& path) {
         PlayerPrefs::SetString(keys::Iamge1Difference, p.url("/media/" + path + "/1.png"));
         PlayerPrefs::SetString(keys::Iamge2Difference, p.url("/media/" + path + "/2.png"));
         PlayerPrefs::SetString(keys::CoordinateDifferenceGame, "");
         return p.url("/media/" + path + "/1.png");
       }},
  };
  struct Fault {
    const char* name;
    const char* path;  // under /media/
    const char* logged;
  };
  const Fault faults[] = {{"the server does not have them", "gone", "404"},
                          {"too large to decode", "huge", "60000 x 60000 pixels, over the limit"}};
  for (const Game& g : games) {
    for (const Fault& f : faults) {
      SCOPED_TRACE(std::string(g.scene) + ": " + f.name);
      World::Get().Reset();
      Log::Clear();
      TestPack& pack = NewPack();
      for (int k = 1; k <= 5; ++k) pack.Media("huge/" + std::to_string(k) + ".png", HugePng());
      ASSERT_TRUE(pack.Serve());
      const std::string url = g.point(pack, f.path);
      Enter(g.scene);
      auto* watch = FindObjectOfType<PicturesComing>();
      ASSERT_NE(watch, nullptr);
      std::string line;
      ASSERT_TRUE(FramesUntil([&] {
        for (const LogLine& l : Log::Lines())
          if (l.level == LogLevel::Error && l.text.find(f.logged) != std::string::npos) line = l.text;
        return !line.empty();
      })) << "the first failure is logged";
      // Whichever picture failed first, its line names its address.
      if (std::string(f.path) == "huge") EXPECT_NE(line.find(pack.url("/media/huge/")), std::string::npos) << line;
      RunFor(2.5f);
      EXPECT_FALSE(watch->screenShown()) << "not at once: the pictures may still come";
      ASSERT_TRUE(FramesUntil([&] { return watch->screenShown(); }));
      // Tried again meanwhile, each pause longer than the one before (two
      // parts of a game may wait for the same picture: their pauses interleave,
      // but each longer pause comes first after a shorter one).
      auto first = [&](int ms) {
        const std::vector<int> p = Pauses(url);
        return std::find(p.begin(), p.end(), ms) - p.begin();
      };
      ASSERT_TRUE(FramesUntil([&] { return first(2000) < static_cast<long>(Pauses(url).size()); }));
      EXPECT_EQ(first(500), 0);
      EXPECT_LT(first(500), first(1000));
      EXPECT_LT(first(1000), first(2000));
      // The screen covers the game, its back arrow included; its own button leaves.
      TapOn(GameObject::Find("Canvas/NoPictures/Panel/Back"));
      Frame();
      EXPECT_EQ(SceneManager::GetActiveScene().name, g.gallery);
    }
  }
}

// Pictures that come late (the server answered again): the screen goes and the game goes on.
TEST_F(MissingPicturesTest, PicturesThatComeAfterAllTakeTheScreenAway) {
  TestPack& pack = NewPack();
  pack.Picture("d/1_1.jpg", 96, 54);
  pack.Picture("d/1_2.jpg", 96, 54);
  ASSERT_TRUE(pack.Serve());
  PlayerPrefs::SetString(keys::Iamge1Difference, pack.url("/media/d/1_1.jpg"));
  PlayerPrefs::SetString(keys::Iamge2Difference, pack.url("/media/d/1_2.jpg"));
  Enter("DifferanceGame");
  auto* watch = FindObjectOfType<PicturesComing>();
  // As if the two downloads had been failing for long.
  watch->Waiting();
  watch->Failed();
  RunFor(3.1f);
  ASSERT_TRUE(watch->screenShown());
  watch->Arrived();
  ASSERT_TRUE(FramesUntil([&] { return watch->missing() == 0; }));
  Frame();
  EXPECT_FALSE(watch->screenShown());
}

}  // namespace
}  // namespace lumo::pictures
