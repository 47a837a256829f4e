// Spot the difference: the coordinate string, the scene as built for the app
// (hot spots placed on both pictures, found on either, the end, the hints and
// their blink) and the random picture loader.
#include <map>

#include "PictureTestSupport.h"
#include "engine/core/Input.h"
#include "games/pictures/PictureScenes.h"
#include "games/pictures/difference/Difference.h"
#include "games/pictures/loaders/RandomLoaders.h"

namespace lumo::pictures {
namespace {

using testing::SoundCount;
using testing::TestPack;

const std::string kComma = "\xD8\x8C";  // the Arabic comma between x and y

TEST(SpotPoints, TheCoordinateStringIsReadStrictly) {
  const Vec2 extent{240, 135};
  {
    SpotPoints p = ParseSpotPoints(DifferanceScpt::kExample, extent);
    ASSERT_TRUE(p.fiveParts);
    ASSERT_TRUE(p.at[2]);
    EXPECT_FLOAT_EQ(p.at[2]->x, 22.46094f);
    EXPECT_FLOAT_EQ(p.at[2]->y, -91.43193f);
    EXPECT_TRUE(p.problems.empty());
  }
  struct Case {
    const char* name;
    std::string text;
    bool fiveParts;
    std::vector<int> missing;  // points that keep their scene place
    std::string problem;
  };
  const std::string ok = "1" + kComma + "2";
  const Case cases[] = {
      {"a point with a plain comma", ok + "|3,4|" + ok + "|" + ok + "|" + ok, true, {1}, "Invalid input format: 3,4"},
      {"four points", ok + "|" + ok + "|" + ok + "|" + ok, false, {0, 1, 2, 3, 4}, "Invalid number of coordinates provided."},
      {"six points", ok + "|" + ok + "|" + ok + "|" + ok + "|" + ok + "|" + ok, false, {0, 1, 2, 3, 4},
       "Invalid number of coordinates provided."},
      {"empty", "", false, {0, 1, 2, 3, 4}, "Invalid number of coordinates provided."},
      {"a word", ok + "|" + ok + "|x" + kComma + "2|" + ok + "|" + ok, true, {2}, "Failed to parse coordinates: x" + kComma + "2"},
      {"a decimal comma", ok + "|" + ok + "|" + ok + "|1,5" + kComma + "2|" + ok, true, {3}, "Failed to parse coordinates: 1,5" + kComma + "2"},
      {"off the picture", ok + "|" + ok + "|" + ok + "|" + ok + "|1e6" + kComma + "0", true, {4},
       "Failed to parse coordinates: 1e6" + kComma + "0"},
      {"not a finite number", "nan" + kComma + "1|" + ok + "|" + ok + "|" + ok + "|" + ok, true, {0},
       "Failed to parse coordinates: nan" + kComma + "1"},
      {"signs and an exponent", "-1.5e1" + kComma + "+2|" + ok + "|" + ok + "|" + ok + "|" + ok, true, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpotPoints p = ParseSpotPoints(c.text, extent);
    EXPECT_EQ(p.fiveParts, c.fiveParts);
    for (int n = 0; n < 5; ++n) {
      const bool miss = std::find(c.missing.begin(), c.missing.end(), n) != c.missing.end();
      EXPECT_EQ(!p.at[static_cast<std::size_t>(n)], miss) << "point " << n + 1;
    }
    if (c.problem.empty()) EXPECT_TRUE(p.problems.empty());
    else ASSERT_EQ(p.problems, std::vector<std::string>{c.problem});
  }
  EXPECT_FLOAT_EQ(ParseSpotPoints("-1.5e1" + kComma + "+2|" + ok + "|" + ok + "|" + ok + "|" + ok, extent).at[0]->x, -15);
}

class DifferenceTest : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    Input::Reset();
    EventSystem::Get().Reset();
    EventSystem::Install();  // taps as the child gives them
    RegisterScenes();
    SoundPlayer({"True answer", "Wrong answer", "happy-kids", "Click", "hint-sparkle", "find-five-differences"});
    TestPack& pack = NewPack();
    pack.Picture("d/1_1.jpg", 96, 54);
    pack.Picture("d/1_2.jpg", 96, 54, Color::Hex(0xFF6B5E));
    ASSERT_TRUE(pack.Serve());
    PlayerPrefs::SetString(keys::Iamge1Difference, pack.url("/media/d/1_1.jpg"));
    PlayerPrefs::SetString(keys::Iamge2Difference, pack.url("/media/d/1_2.jpg"));
    PlayerPrefs::SetString(keys::CoordinateDifferenceGame, DifferanceScpt::kExample);
    PlayerPrefs::SetString(keys::Urlsave, "http://d/thumbs/1.jpg");
    SceneManager::Register("DifferenceScene", [] {});  // the gallery, left as a name
    Enter("DifferanceGame");
    game = FindObjectOfType<DifferanceScpt>();
    ASSERT_NE(game, nullptr);
    Frame();
  }
  static DifferanceButtonScpt* Spot(int picture, int n) {
    GameObject* go = GameObject::Find("Canvas/Picture" + std::to_string(picture) + "/Spot" + std::to_string(n));
    return go ? go->GetComponent<DifferanceButtonScpt>() : nullptr;
  }
  static void Tap(DifferanceButtonScpt* s) { s->ThisBtn->onClick.Invoke(); }
  DifferanceScpt* game = nullptr;
};

TEST_F(DifferenceTest, HotSpotsStandWhereTheStringSaysOnBothPictures) {
  for (int picture : {1, 2}) {
    auto* rt = Spot(picture, 3)->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 22.46094f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, -91.43193f);
  }
  // The two pictures are two downloads and may arrive in either order.
  ASSERT_TRUE(FramesUntil([this] { return game->Image1->texture != nullptr && game->Image2->texture != nullptr; }));
  EXPECT_EQ(game->Image1->texture->width(), 96);
  EXPECT_EQ(game->Image2->texture->width(), 96);
  EXPECT_TRUE(Log::Contains("image updated"));
}

TEST_F(DifferenceTest, FiveFoundOnEitherPictureEndTheGameExactlyOnce) {
  RunFor(3.0f);
  // Spots 1, 3, 5 on the first picture, 2 and 4 on the second, in a mixed order.
  const std::pair<int, int> order[] = {{2, 4}, {1, 1}, {1, 5}, {2, 2}};
  for (auto [picture, n] : order) Tap(Spot(picture, n));
  EXPECT_EQ(game->Ind, 4);
  EXPECT_FALSE(game->FPanel->activeSelf());
  // The twin of a found spot is marked and can no longer be tapped.
  EXPECT_TRUE(Spot(1, 4)->found());
  Tap(Spot(1, 4));
  Tap(Spot(2, 4));
  EXPECT_EQ(game->Ind, 4);
  EXPECT_EQ(SoundCount("True answer"), 4);
  game->falseAudio();  // a tap beside the spots
  EXPECT_EQ(SoundCount("Wrong answer"), 1);
  Tap(Spot(1, 3));
  EXPECT_EQ(game->Ind, 5);
  EXPECT_TRUE(game->FPanel->activeSelf());
  EXPECT_FALSE(game->isTimerRunning);
  const std::string clock = game->timerText->text;
  EXPECT_EQ(clock, "00:03");
  Frame();
  EXPECT_EQ(SoundCount("happy-kids"), 1);
  auto* final = game->FPanel->GetComponent<FinalDifference>();
  EXPECT_EQ(final->timetext->text, clock);
  Tap(Spot(2, 3));
  EXPECT_EQ(game->Ind, 5) << "the game ends once";
  RunFor(1.0f);
  EXPECT_EQ(game->timerText->text, clock);
  // Done: the picture is marked and the gallery opens.
  game->gameObject()->GetComponent<SetGameDone>()->SetLevelDone();
  Frame();
  EXPECT_TRUE(IsDone("http://d/thumbs/1.jpg"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "DifferenceScene");
}

TEST_F(DifferenceTest, TwoHintsOnOneSpotMakeItBlinkOnlyOnce) {
  auto* blink = Spot(1, 1)->GetComponent<ImageFlicker>();
  auto alphaChanges = [&](float seconds) {
    int changes = 0;
    float last = blink->image->color.a;
    const float end = Time::time + seconds;
    while (Time::time < end) {
      Frame(1.0f / 60);
      if (blink->image->color.a != last) ++changes;
      last = blink->image->color.a;
    }
    return changes;
  };
  game->Hint();
  EXPECT_TRUE(blink->isFlickering);
  EXPECT_GE(alphaChanges(3.2f), 10) << "it blinks for three seconds";
  EXPECT_EQ(blink->image->color.a, 0.0f) << "and ends unseen";
  game->Hint();  // the spot is still the first unfound one
  EXPECT_EQ(alphaChanges(1.0f), 0) << "a second hint on the same spot does not blink it again";
  EXPECT_EQ(game->hint, 0);
  EXPECT_TRUE(game->HintBtn->activeSelf());
  RunFor(2.1f);
  EXPECT_FALSE(game->HintBtn->activeSelf()) << "the hint button goes two seconds after the last hint";
}

TEST_F(DifferenceTest, AHintGoesToTheFirstSpotNotYetFound) {
  Tap(Spot(2, 1));  // found on the second picture
  game->Hint();
  EXPECT_FALSE(Spot(1, 1)->GetComponent<ImageFlicker>()->isFlickering);
  EXPECT_TRUE(Spot(1, 2)->GetComponent<ImageFlicker>()->isFlickering);
}

// A tap as the child gives it: the pointer on the drawn centre of an object.
void TapOn(GameObject* go) {
  ASSERT_NE(go, nullptr);
  lumo::ui::UpdateLayout();
  Vec3 c[4];
  go->GetComponent<RectTransform>()->GetWorldCorners(c);
  const Vec2 at = go->GetComponentInParent<Canvas>()->WorldToScreen((c[0] + c[2]) * 0.5f);
  Input::FeedPointerMove(at);
  Input::FeedPointerButton(0, true);
  World::Get().Frame(1.0f / 60);
  Input::FeedPointerButton(0, false);
  World::Get().Frame(1.0f / 60);
}

TEST_F(DifferenceTest, SpotsABadStringCannotPlaceEachGetAPlaceAndTheGameCanBeFinished) {
  struct Case {
    const char* name;
    std::string text;
    std::string logged;
  };
  const Case cases[] = {
      {"two points", "1,2|3,4", "Invalid number of coordinates provided."},
      {"two bad points, three on top of each other", "abc|def|1" + kComma + "2|3" + kComma + "4|5" + kComma + "6",
       "Spot 4 lies on another one"},
      {"empty", "", "Invalid number of coordinates provided."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    PlayerPrefs::DeleteKey("http://d/thumbs/1.jpg");
    PlayerPrefs::SetString(keys::CoordinateDifferenceGame, c.text);
    Enter("DifferanceGame");
    Frame();
    game = FindObjectOfType<DifferanceScpt>();
    EXPECT_TRUE(Log::Contains(c.logged));
    // Every spot has a place of its own on the picture, its twin the same one.
    std::vector<Vec2> at;
    for (int n = 1; n <= 5; ++n) {
      const Vec2 p = Spot(1, n)->GetComponent<RectTransform>()->anchoredPosition;
      EXPECT_EQ(Spot(2, n)->GetComponent<RectTransform>()->anchoredPosition, p);
      EXPECT_LE(std::abs(p.x), 240 - 32);
      EXPECT_LE(std::abs(p.y), 135 - 32);
      for (Vec2 q : at) EXPECT_TRUE(std::abs(p.x - q.x) >= 64 || std::abs(p.y - q.y) >= 64) << "spot " << n;
      at.push_back(p);
    }
    // Tapped where they are drawn, on either picture, all five are found.
    for (int n = 1; n <= 5; ++n) TapOn(Spot(n % 2 + 1, n)->gameObject());
    EXPECT_EQ(game->Ind, 5);
    EXPECT_TRUE(game->FPanel->activeSelf());
    EXPECT_TRUE(IsDone("http://d/thumbs/1.jpg")) << "found all five: the picture is done";
  }
}

TEST_F(DifferenceTest, TheEndPanelCoversTheBarAndTheFinishedPictureStaysDoneWhicheverWayTheChildLeaves) {
  for (int n = 1; n <= 5; ++n) Tap(Spot(1, n));
  ASSERT_TRUE(game->FPanel->activeSelf());
  EXPECT_TRUE(IsDone("http://d/thumbs/1.jpg")) << "marked when the fifth was found";
  // The back arrow lies under the panel: a tap on it reaches the panel.
  TapOn(GameObject::Find("Canvas/Back"));
  RunFor(0.3f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "DifferanceGame");
  // Leaving some other way (the device's back key, the home button) keeps it.
  Enter("DifferenceScene");
  EXPECT_TRUE(IsDone("http://d/thumbs/1.jpg"));
}

// --- the random picture loader -----------------------------------------------------------

TEST_F(DifferenceTest, TheRandomLoaderDrawsEveryPictureAlike) {
  // The draw itself, over many turns: 1 to 3, each about a third.
  std::map<int, int> drawn;
  for (int i = 0; i < 3000; ++i) ++drawn[RandomPictureLoader::Draw(3)];
  ASSERT_EQ(drawn.size(), 3u);
  for (int n = 1; n <= 3; ++n) EXPECT_NEAR(drawn[n], 1000, 120) << n;
  EXPECT_EQ(RandomPictureLoader::Draw(0), 0);

  // And the loader's road: catalogue, pictures, coordinates, the game.
  TestPack& pack = NewPack();
  pack.Record("AppData-034", {"1", "http://d/"});
  pack.Record("AppG048-001", {"5" + kComma + "6|1" + kComma + "1|1" + kComma + "1|1" + kComma + "1|1" + kComma + "1"});
  ASSERT_TRUE(pack.Serve());
  World::Get().Reset();
  auto* loader = GameObject::Create("Loader")->AddComponent<Getjsondatadiference>();
  loader->GetGameData();
  ASSERT_TRUE(FramesUntil([] { return SceneManager::GetActiveScene().name == "DifferanceGame"; }));
  EXPECT_EQ(PlayerPrefs::GetString(keys::Iamge1Difference), "http://d/1_1.jpg");
  EXPECT_EQ(PlayerPrefs::GetString(keys::Iamge2Difference), "http://d/1_2.jpg");
  EXPECT_EQ(PlayerPrefs::GetString(keys::CurrentDifferentImage), "001");
  EXPECT_EQ(PlayerPrefs::GetString(keys::Urlsave), "http://d/thumbs/1.jpg") << "the loader leaves urlsave alone";
  EXPECT_TRUE(Log::Contains("Coordinate data stored successfully!"));
  for (const auto& r : pack.Requests()) EXPECT_TRUE(r.contains("lumo"));
}

TEST_F(DifferenceTest, TheRandomLoaderLogsAndStaysOnABadCount) {
  TestPack& pack = NewPack();
  pack.Record("AppData-034", {"lots", "http://d/"});
  ASSERT_TRUE(pack.Serve());
  World::Get().Reset();
  auto* loader = GameObject::Create("Loader")->AddComponent<Getjsondatadiference>();
  loader->GetGameData();
  ASSERT_TRUE(FramesUntil([] { return Log::Contains("Failed to convert data_string to int."); }));
  RunFor(0.2f);
  EXPECT_EQ(pack.CountCode("AppG048-001"), 0);
}

}  // namespace
}  // namespace lumo::pictures
