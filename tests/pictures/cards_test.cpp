// The memory card scene, as built for the app, against the real content
// server: the deal, the opening show, the turn rules, a whole game, and the
// random card-set loader.
#include <set>

#include "PictureTestSupport.h"
#include "content/Keys.h"
#include "engine/audio/AudioLog.h"
#include "engine/render/Renderer.h"
#include "games/pictures/PictureScenes.h"
#include "games/pictures/cards/MemoryCards.h"
#include "games/pictures/loaders/RandomLoaders.h"
#include "games/pictures/scenes/PicturePanels.h"

namespace lumo::pictures {
namespace {

using testing::SoundCount;
using testing::TestPack;

// Plays the memory card scene by sending pointer events to cards, moving game time on with RunFor,
// and reading the outcome from the scene controller, the cards, the sound log and the stored
// preferences. SetUp serves five pictures and five sounds, writes their addresses to the
// preferences, and then enters the scene. The helpers look cards up by name at the moment of the
// call, so they act on the current scene, while the controller pointer has to be fetched again
// after each Enter, as PlayAGame does. The loader tests at the end build a loader of their own and
// serve it a separate pack.
class CardsTest : public testing::PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    RegisterScenes();
    SoundPlayer({"shuffling-cards-5", "Card-flip-sound-effect", "Wrong answer", "happy-kids", "Click"});
    TestPack& pack = NewPack();
    for (int k = 1; k <= 5; ++k) {
      pack.Picture("pairs/" + std::to_string(k) + ".png", 40, 48, Color(k / 5.0f, 0.5f, 0.5f, 1));
      pack.Media("sounds/" + std::to_string(k) + ".mp3", testing::ToneMp3());
    }
    ASSERT_TRUE(pack.Serve());
    pack_ = &pack;
    PlayerPrefs::SetString(keys::Imagepath, pack.url("/media/pairs/"));
    PlayerPrefs::SetString(keys::MusicUrl, pack.url("/media/sounds/"));
    // Serves as the done key that the whole-game test reads back. The pack holds nothing at this
    // address.
    PlayerPrefs::SetString(keys::SaveCardurl, "http://cards/thumbs/1.jpg");
    Enter("CardGame");
    game = FindObjectOfType<SceneController>();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the controller
    // without checking it for null.
    ASSERT_NE(game, nullptr);
    Frame();
  }

  // Null when no object has that name. Tap and Pairs use the result unchecked, so they need the
  // card scene in place and a number from 1 to 10.
  memorycard* Card(int n) {
    GameObject* go = GameObject::Find("Card" + std::to_string(n));
    return go ? go->GetComponent<memorycard>() : nullptr;
  }
  // Calls the card's own handler with a default event, past the input system and any hit test. A
  // tap that has no effect was therefore refused by the game's rules.
  void Tap(int n) {
    PointerEventData e;
    Card(n)->OnPointerDown(e);
  }
  // Cards in pairs by id, for playing on purpose.
  std::vector<std::vector<int>> Pairs() {
    // The id is the index, so ids must lie in 0 to 4. If cards 2 and 7 share id 3, byId[3] is {2,
    // 7}, lower number first.
    std::vector<std::vector<int>> byId(5);
    for (int n = 1; n <= 10; ++n) byId[Card(n)->id()].push_back(n);
    return byId;
  }
  // Two cards that do not match.
  std::pair<int, int> Mismatch() {
    auto p = Pairs();
    // Ids 0 and 1 differ, so the two cards cannot match. Both must still be in play, which is why
    // callers use this before they find any pair.
    return {p[0][0], p[1][0]};
  }
  void PastTheShow() { RunFor(5.2f); }
  // A fresh game: `mistakes` wrong turns, then the five pairs.
  void PlayAGame(int mistakes) {
    Enter("CardGame");
    game = FindObjectOfType<SceneController>();
    Frame();
    PastTheShow();
    // The same two cards serve for every wrong turn. The wait of 2.1 s outlasts the two seconds
    // they stay up; without it the next taps would be ignored.
    for (int m = 0; m < mistakes; ++m) {
      auto [a, b] = Mismatch();
      Tap(a);
      Tap(b);
      RunFor(2.1f);
    }
    auto pairs = Pairs();
    for (int k = 0; k < 5; ++k) {
      EXPECT_FALSE(game->IsWon) << "won before the last pair";
      Tap(pairs[k][0]);
      Tap(pairs[k][1]);
      // Covers the second before a found pair vanishes. After the fifth pair it also reaches the
      // moment the final panel opens, so callers find the panel already there.
      RunFor(1.05f);
    }
  }

  SceneController* game = nullptr;
  TestPack* pack_ = nullptr;
};

TEST_F(CardsTest, TenCardsInTwoRowsOfFiveInDealOrder) {
  std::multiset<int> ids;
  const Vec3 first = Card(1)->transform()->position();
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 2; ++r) {
      // Numbers run up a column before moving to the next one: c = 3, r = 1 is card 8, expected 9
      // to the right of card 1 and 4 above it.
      memorycard* card = Card(c * 2 + r + 1);
      ASSERT_NE(card, nullptr);
      ids.insert(card->id());
      const Vec3 p = card->transform()->position();
      EXPECT_NEAR(p.x - first.x, 3.0f * c, 1e-4);
      EXPECT_NEAR(p.y - first.y, 4.0f * r, 1e-4);
    }
  // A multiset keeps duplicates, so this proves that each id was dealt exactly twice without
  // fixing the shuffled order.
  EXPECT_EQ(ids, (std::multiset<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}));
  EXPECT_EQ(game->cards().size(), 10u);
  // Each face is the picture of its pair.
  ASSERT_TRUE(FramesUntil([&] { return pack_->Count("/media/pairs/5.png") >= 2; }));
}

TEST_F(CardsTest, TapsDuringTheOpeningShowAreIgnored) {
  RunFor(1.0f);  // before 2 s: the cards cannot be played yet
  Tap(1);
  EXPECT_TRUE(Card(1)->faceDown());
  RunFor(1.5f);  // 2 s to 5 s: every card is face up
  EXPECT_FALSE(Card(1)->faceDown());
  Tap(1);
  // 1.0 + 1.5 + 2.7 makes 5.2 s since SetUp, just past the end of the show.
  RunFor(2.7f);  // after 5 s: face down again, and the tap above did nothing
  EXPECT_TRUE(Card(1)->faceDown());
  // Zero also shows that the show's own turning of the cards does not play the flip sound.
  EXPECT_EQ(SoundCount("Card-flip-sound-effect"), 0);
  EXPECT_EQ(SoundCount("shuffling-cards-5"), 20) << "every card plays the riffle twice";
  Tap(1);
  EXPECT_FALSE(Card(1)->faceDown());
  EXPECT_EQ(SoundCount("Card-flip-sound-effect"), 1);
}

TEST_F(CardsTest, TurnsTakeTwoCardsAndNoMore) {
  PastTheShow();
  auto [a, b] = Mismatch();
  // Id 2 matches neither of the mismatched cards (ids 0 and 1) nor the pair of id 3 found later,
  // so this card can stand as the outsider in both halves.
  const int third = Pairs()[2][0];
  Tap(a);
  Tap(a);  // the same card again: nothing
  // With one card up the turn is still open, so canReveal stays true until the second card is
  // taken.
  EXPECT_TRUE(game->canReveal());
  EXPECT_EQ(SoundCount("Card-flip-sound-effect"), 1);
  Tap(b);
  EXPECT_FALSE(game->canReveal());
  Tap(third);  // a third card while two are up: ignored
  EXPECT_TRUE(Card(third)->faceDown());
  EXPECT_EQ(SoundCount("Wrong answer"), 1);
  RunFor(1.9f);
  EXPECT_FALSE(Card(a)->faceDown());
  RunFor(0.2f);  // two seconds after a mismatch both turn back
  EXPECT_TRUE(Card(a)->faceDown());
  EXPECT_TRUE(Card(b)->faceDown());
  EXPECT_EQ(game->Mistakes, 1);
  // Four taps have been made so far but clicks is 1: it counts turns of two cards, not taps.
  EXPECT_EQ(game->clicks, 1);

  // A pair: the third card stays ignored through the second before it vanishes.
  auto pair = Pairs()[3];
  Tap(pair[0]);
  Tap(pair[1]);
  EXPECT_EQ(game->score(), 1);
  RunFor(0.5f);
  Tap(third);
  EXPECT_TRUE(Card(third)->faceDown());
  RunFor(0.6f);
  EXPECT_TRUE(Card(pair[0])->hidden());
  EXPECT_EQ(Card(pair[0])->GetComponent<SpriteRenderer>()->color.a, 0.0f);
  Tap(pair[0]);  // a found card cannot be turned again
  EXPECT_TRUE(game->canReveal());
  EXPECT_EQ(game->Mistakes, 1);
  // The pair's word is fetched and played.
  ASSERT_TRUE(FramesUntil([] { return Log::Contains("Audio is playing."); })) << [] {
    // gtest evaluates a streamed message only on failure, so the log is gathered only when the
    // wait runs out.
    std::string all;
    for (const auto& l : Log::Lines()) all += l.text + "\n";
    return all;
  }();
  // Ids start at 0 and sound files at 1, so a pair with id 3 plays 4.mp3.
  EXPECT_EQ(pack_->Count("/media/sounds/" + std::to_string(Card(pair[0])->id() + 1) + ".mp3"), 1);
}

TEST_F(CardsTest, AWholeGameCountsOneMistakePerFailedTurnAndEndsOnThePanel) {
  for (int mistakes : {0, 3}) {
    SCOPED_TRACE(mistakes);
    PlayAGame(mistakes);
    EXPECT_TRUE(game->IsWon);
    EXPECT_EQ(game->Mistakes, mistakes);
    // Every turn counts, right or wrong: three mistakes and five pairs give 8.
    EXPECT_EQ(game->clicks, 5 + mistakes);
    EXPECT_TRUE(game->finalpanel->activeSelf()) << "the panel opens a second after the last pair";
    const std::string clock = game->GlobalTimer->text;
    const float timer = game->timer;
    RunFor(2.0f);
    EXPECT_EQ(game->GlobalTimer->text, clock) << "the clocks stop when the game is won";
    EXPECT_EQ(game->timer, timer);
    EXPECT_TRUE(IsDone("http://cards/thumbs/1.jpg")) << "the set is marked done when the panel opens";
  }
}

// The panel grades by the non-matching pairs and sends the report on its send control.
TEST_F(CardsTest, ThePanelGradesByMistakesAndTheServerStoresTheReport) {
  struct Case {
    int mistakes, stars;
    const char* text;
  };
  PlayerPrefs::SetString(keys::GameCode, "999999960");
  PlayerPrefs::SetString(keys::StudentID, "1");
  int sent = 0;
  for (const Case& c : {Case{0, 3, "Perfect"}, Case{1, 3, "Perfect"}, Case{2, 2, "Good"}, Case{5, 1, "TryAgainText"}}) {
    SCOPED_TRACE(c.mistakes);
    PlayAGame(c.mistakes);
    auto* panel = FindObjectOfType<FinalPanelCard>();
    ASSERT_NE(panel, nullptr);
    RunFor(1.8f);  // graded after 0.5 s, the stars one after another
    int stars = 0;
    // Each active star adds 1, so the sum can be compared with the grade.
    for (GameObject* s : {panel->Star1.get(), panel->Star2.get(), panel->Star3.get()}) stars += s->activeSelf();
    EXPECT_EQ(stars, c.stars);
    EXPECT_EQ(panel->StarsNbr, c.stars);
    for (GameObject* t : {panel->TryAgainText.get(), panel->Good.get(), panel->Perfect.get()})
      EXPECT_EQ(t->activeSelf(), t->name == c.text) << t->name;
    GameObject* send = GameObject::Find("Canvas/FinalPanelCard/Panel/Send");
    ASSERT_NE(send, nullptr);
    send->GetComponent<Button>()->onClick.Invoke();
    ++sent;
    // The pack keeps the reports of all rounds. Waiting for the count to reach the number sent
    // makes sure that back() is this round's report.
    ASSERT_TRUE(FramesUntil([&] { return static_cast<int>(pack_->Reports().size()) == sent; }, 2000));
    const auto report = pack_->Reports().back();
    EXPECT_EQ(report["data0"], "");
    EXPECT_EQ(report["data1"], "999999960");
    EXPECT_EQ(report["data2"], "1");
    EXPECT_EQ(report["data3"], std::to_string(c.mistakes));
    EXPECT_EQ(report["data4"], game->GlobalTimer->text);
    EXPECT_EQ(report["data9"], std::to_string(c.stars));
    EXPECT_EQ(report["student_id"], "1");
  }
}

// --- the random card-set loader ------------------------------------------------------

TEST_F(CardsTest, TheRandomLoaderReachesEverySetAndStoresIt) {
  struct Case {
    int count;
    std::set<std::string> reachable;
  };
  for (const Case& c : {Case{1, {"AppG015-001"}}, Case{3, {"AppG015-001", "AppG015-002", "AppG015-003"}}}) {
    SCOPED_TRACE(c.count);
    TestPack& pack = NewPack();
    pack.Record("AppData-006", {"بطاقات", std::to_string(c.count)});
    for (int n = 1; n <= c.count; ++n)
      pack.Record("AppG015-" + content::D3(n), {"عنوان " + std::to_string(n), " q ", " b ", " m ", " i "});
    ASSERT_TRUE(pack.Serve());
    World::Get().Reset();
    auto* loader = GameObject::Create("Loader")->AddComponent<GetDataJsonCardGame>();
    GameObject* panel = GameObject::Create("StartCardGamePanel");
    panel->SetActive(false);
    loader->StartCardGamePanel = panel;
    std::set<std::string> seen;
    // Stops as soon as all sets were seen. If three sets are drawn alike, the chance of missing a
    // given one in 40 rounds is (2/3)^40, below one in ten million.
    for (int round = 0; round < 40 && seen != c.reachable; ++round) {
      // The open panel is the sign that a round is over, so it is closed first; otherwise the wait
      // would end at once on the previous round's panel.
      panel->SetActive(false);
      loader->GetDataTrainGame();
      ASSERT_TRUE(FramesUntil([&] { return panel->activeSelf(); }));
      seen.insert("AppG015-" + loader->CurrentLettre);
      EXPECT_EQ(PlayerPrefs::GetString(keys::Data0), "عنوان " + std::to_string(loader->isdar));
    }
    EXPECT_EQ(seen, c.reachable) << "the last set is reached too";
    // Served as " q " with spaces around it, so this also checks that the loader trims what it
    // stores.
    EXPECT_EQ(PlayerPrefs::GetString(keys::Question), "q");
    EXPECT_EQ(PlayerPrefs::GetString(keys::Imagepath), "i");
    EXPECT_EQ(PlayerPrefs::GetString(keys::GameCode), "999999960");
    for (const auto& r : pack.Requests()) EXPECT_TRUE(r.contains("lumo")) << "both queries carry the player";
  }
}

TEST_F(CardsTest, TheRandomLoaderDoesNothingWhenTheServerFails) {
  TestPack& pack = NewPack();
  pack.Record("AppData-006", {"بطاقات", "2"});
  pack.Fault("AppData-006", {{"status", 503}});
  ASSERT_TRUE(pack.Serve());
  World::Get().Reset();
  // Removed beforehand so that finding the key afterwards could only mean that the loader wrote
  // it.
  PlayerPrefs::DeleteKey(keys::Data0);
  auto* loader = GameObject::Create("Loader")->AddComponent<GetDataJsonCardGame>();
  GameObject* panel = GameObject::Create("StartCardGamePanel");
  panel->SetActive(false);
  loader->StartCardGamePanel = panel;
  loader->GetDataTrainGame();
  // The panel is expected to stay closed here, so the wait watches busy() instead.
  ASSERT_TRUE(FramesUntil([&] { return !loader->busy(); }));
  RunFor(0.3f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::Data0));
  EXPECT_EQ(pack.CountCode("AppG015-001") + pack.CountCode("AppG015-002"), 0);
}

}  // namespace
}  // namespace lumo::pictures
