// The two picture games in their own scenes against the content server:
// pictures and words by their list entries, the waiting picture between two
// words, a missing picture or word logged while the game goes on (a card
// without its picture shows a plain face with its letter), the target letter
// round by round, and a word list of 8 entries as a game of 8 answers.
#include "content/Keys.h"
#include "content/Query.h"
#include "games/letters/loader/LetterLoader.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/panel/LetterPanels.h"
#include "games/common/scene/SceneBuilders.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {

using games::GameSceneBuilder;

namespace {

using testing::ContentServer;
using testing::LettersTest;
using testing::AnswerRowNamed;
using testing::Game;
using testing::LetterPanelRowNamed;
using testing::LoaderRowNamed;
using testing::SpawnerRowNamed;
using testing::TrackerRowNamed;
using testing::json;

// A 4 x 4 orange PNG.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04\x08\x02\x00\x00"
    "\x00\x26\x93\x09\x29\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xf8\xbf\x40\x03\x8e\x18\x88\xe3\x00\x00\xf1\x22"
    "\x1c\x71\x57\x28\xfa\xee\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

std::string Numbered(int n, const char* ext) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += (i > 1 ? "\xD8\x8C" : "") + std::to_string(i) + "." + ext;
  return out;
}

class PictureGamesTest : public LettersTest {
 protected:
  // Pictures 1 to 8, but 3 and 5 are missing; no word sound is there at all.
  // Catalogues AppX-1 .. AppX-5 that count their sets in ways a loader must refuse.
  static void SetUpTestSuite() {
    server_ = new ContentServer([](const std::filesystem::path& pack) {
      for (int k = 1; k <= 8; ++k)
        if (k != 3 && k != 5) testing::WriteFile(pack / "media" / "pics" / (std::to_string(k) + ".png"), kPng);
      int n = 0;
      for (const char* count : kBadCounts) {
        json doc = {{"Gdata", json::array({{{"data_id", "0"}, {"data_string", "الصور"}}, {{"data_id", "1"}, {"data_string", count}}})}};
        testing::WriteFile(pack / "records" / ("AppX-" + std::to_string(++n) + ".json"), doc.dump());
      }
    });
  }
  static constexpr const char* kBadCounts[] = {"0", "-3", "2.5", "ثلاثة", ""};
  static void TearDownTestSuite() { delete server_; }
  void SetUp() override {
    LettersTest::SetUp();
    ASSERT_TRUE(server_->started()) << server_->error();
    UseServer(server_->base());
    PlayerPrefs::SetString(keys::Imagepath, server_->base() + "/media/pics/");
    PlayerPrefs::SetString(keys::MusicPathpath, server_->base() + "/media/words/");
    PlayerPrefs::SetString(keys::LettreHeader, "ب");
  }
  // `scene` built by the file that registered its builder.
  static void Enter(const char* scene, std::function<void()> settings = {}) {
    EnterScene(scene, [=] {
      SoundPlayer({"True answer", "Wrong answer", "raaii3", "hawelmaraokhra", "happy-kids"});
      (*GameSceneBuilder(scene))();
      if (settings) settings();
    });
    Frame();
  }
  // The answer buttons of the batch on screen, once all of them can be tapped.
  template <class B>
  static std::vector<B*> Batch() {
    std::vector<B*> out;
    FramesUntil([&] {
      out.clear();
      for (B* b : FindObjectsOfType<B>())
        if (b->thisbtn && b->thisbtn->interactable && !b->answered()) out.push_back(b);
      return out.size() == 3;
    }, 600);
    return out;
  }
  // The files asked for under `prefix`, after the first `skip` of them (the
  // server is shared by the suite).
  static std::vector<std::string> Requested(const std::string& prefix, std::size_t skip = 0) {
    std::vector<std::string> paths;
    for (const json& r : server_->Requests()) {
      const std::string p = r.value("path", "");
      if (p.rfind(prefix, 0) == 0) paths.push_back(p.substr(prefix.size()));
    }
    paths.erase(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(std::min(skip, paths.size())));
    return paths;
  }

  static ContentServer* server_;
};
ContentServer* PictureGamesTest::server_ = nullptr;

// The round after an answer comes 2 s later, and only while the game goes on:
// answers that come faster than that (the last one among them) start no round
// past the last ("No word 13", "No picture 13", "No target letter 13").
TEST_F(PictureGamesTest, NoRoundComesAfterTheLastAnswerHoweverFastTheAnswersCame) {
  PlayerPrefs::SetString(keys::TrueLettres, "ب،ت،ث،ج،ح،خ،د،ذ،ر،ز،س،ش");
  PlayerPrefs::SetString(keys::AllLettres, "ب،ت،ث");
  for (const char* scene : {"PaWGame", "exactphotoscene"}) {
    SCOPED_TRACE(scene);
    World::Get().Reset();
    Enter(scene, [] {
      if (auto* t = FindObjectOfType<PictureTracker>(true)) {
        t->Urlss = Numbered(12, "mp3");
        t->Texturestring = Numbered(12, "png");
      }
    });
    auto* tracker = FindObjectOfType<PictureTracker>();
    ASSERT_NE(tracker, nullptr);
    ASSERT_EQ(tracker->GameLength(), 12);
    RunFor(1.5f);
    Log::Clear();
    for (int k = 0; k < 12; ++k) {
      tracker->currentResponse = "ب";
      tracker->PlayerResponse();
      tracker->IncreasePlayerResponse();
      tracker->IncreaseRightresp();
    }
    RunReal(3);  // the panel stops the game's time
    EXPECT_TRUE(tracker->gameOver);
    for (const char* past : {"No word 13", "No picture 13", "No target letter 13"})
      EXPECT_FALSE(Log::Contains(past)) << past;
  }
}

TEST_F(PictureGamesTest, PictureAndWordWithEightWordsEndsAfterEightAnswersOnOneStar) {
  const std::size_t wordsBefore = Requested("/media/words/").size(), picturesBefore = Requested("/media/pics/").size();
  PlayerPrefs::SetString(keys::TrueLettres, "ب");
  std::string all;
  for (int round = 0; round < 8; ++round) all += std::string(round ? "\xD8\x8C" : "") + "ت\xD8\x8Cب\xD8\x8Cث";
  PlayerPrefs::SetString(keys::AllLettres, all);
  Enter("PaWGame", [] {
    auto* t = FindObjectOfType<ArabicCharacterPaW>(true);
    t->Urlss = Numbered(8, "mp3");
    t->Texturestring = Numbered(8, "png");
  });
  auto* tracker = FindObjectOfType<ArabicCharacterPaW>();
  ASSERT_NE(tracker, nullptr);
  ASSERT_NE(tracker->ImageWord, nullptr);
  EXPECT_EQ(tracker->GameLength(), 8);
  ASSERT_TRUE(FramesUntil([&] { return tracker->ImageWord->texture != tracker->NullImage; })) << "picture 1";

  for (int round = 1; round <= 8; ++round) {
    SCOPED_TRACE(round);
    std::vector<AnswerButton*> batch = Batch<AnswerButton>();
    ASSERT_EQ(batch.size(), 3u);
    for (AnswerButton* b : batch)
      if (b->pStin == "ب") b->btnclk();
    EXPECT_EQ(tracker->Rightres, round);
    if (round == 8) break;
    // Between two words the easel shows the waiting picture for 2 s.
    EXPECT_EQ(tracker->ImageWord->texture, tracker->NullImage);
    RunFor(1.9f);
    EXPECT_EQ(tracker->ImageWord->texture, tracker->NullImage);
    const bool missing = round + 1 == 3 || round + 1 == 5;
    if (missing) {
      // No picture: logged, and the waiting picture stays; the game goes on.
      ASSERT_TRUE(FramesUntil([&] { return Logged(LogLevel::Error, "/media/pics/" + std::to_string(round + 1) + ".png did not come"); }));
      EXPECT_EQ(tracker->ImageWord->texture, tracker->NullImage);
    } else {
      EXPECT_TRUE(FramesUntil([&] { return tracker->ImageWord->texture != tracker->NullImage; })) << "picture " << round + 1;
    }
  }
  Frame();
  EXPECT_TRUE(tracker->gameOver);
  auto* panel = FindObjectOfType<LetterPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  RunReal(0.7f);
  EXPECT_EQ(panel->StarsNbr, 1) << "8 right of a 12-answer game";
  EXPECT_TRUE(panel->TryAgainText->activeSelf());

  // Each round's word and picture, in order; every word was missing and logged.
  std::vector<std::string> words, pictures;
  for (int k = 1; k <= 8; ++k) {
    words.push_back(std::to_string(k) + ".mp3");
    pictures.push_back(std::to_string(k) + ".png");
  }
  EXPECT_EQ(Requested("/media/words/", wordsBefore), words);
  EXPECT_EQ(Requested("/media/pics/", picturesBefore), pictures);
  EXPECT_TRUE(Logged(LogLevel::Error, "/media/words/8.mp3 did not come"));
}

TEST_F(PictureGamesTest, ACatalogueCountThatIsNotAWholeNumberFromOneOpensNothing) {
  for (const LoaderRow* row : {&LoaderRowNamed("GetDataJsonExactGame"), &LoaderRowNamed("GetDataJsonPaWGame")}) {
    int n = 0;
    for (const char* count : kBadCounts) {
      SCOPED_TRACE(std::string(row->name) + " \"" + count + "\"");
      LoaderPage page = MakeLoaderPage(*row, "AppG017-", "");
      LetterLoader* loader = page.loader;
      GameObject* panel = page.panel;
      const std::size_t sets = Requested("/App/Get.php").size();
      loader->StartCoroutine(loader->GetVersionData(content::GameQuery("AppX-" + std::to_string(++n))));
      // Refused: logged; it must not go on to ask for a set or open the panel.
      const char* refused = "the catalogue's number of sets is not a whole number from 1";
      EXPECT_TRUE(FramesUntil([&] { return Logged(LogLevel::Warning, refused); }, 600));
      RunFor(0.5f);
      EXPECT_FALSE(panel->activeSelf());
      EXPECT_FALSE(PlayerPrefs::HasKey(keys::Data0));
      EXPECT_EQ(Requested("/App/Get.php").size(), sets + 1) << "no set is asked for";
    }
  }
}

TEST_F(PictureGamesTest, ExactPhotoCardsShowTheirOwnPictureOrAPlainFaceWithTheirLetter) {
  PlayerPrefs::SetString(keys::TrueLettres, "ب\xD8\x8Cج");
  PlayerPrefs::SetString(keys::AllLettres, "س\xD8\x8Cب\xD8\x8Cص\xD8\x8Cج\xD8\x8Cس\xD8\x8Cص");
  Enter("exactphotoscene");
  auto* tracker = FindObjectOfType<ArabicCharacterExact>();
  ASSERT_NE(tracker, nullptr);
  GameObject* target = GameObject::Find("Hud/Lettre");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetComponent<Text>()->text, "ب") << "round 1's letter, not the letter page's";

  // Pictures 1, 2 and 3 for the first three cards; picture 3 does not come.
  std::vector<BtnClickExact*> cards = Batch<BtnClickExact>();
  ASSERT_EQ(cards.size(), 3u);
  auto shown = [](BtnClickExact* c) { return c->ImageWord && c->ImageWord->gameObject()->activeSelf(); };
  auto settled = [&](BtnClickExact* c) { return shown(c) || c->plainFace->activeSelf(); };
  ASSERT_TRUE(FramesUntil([&] { return settled(cards[0]) && settled(cards[1]) && settled(cards[2]); }));
  for (BtnClickExact* c : cards) {
    SCOPED_TRACE(c->ImageNbre);
    EXPECT_EQ(c->ImageNbre, c->LetterPosition) << "the first three pictures";
    const bool missing = c->ImageNbre == 2;
    EXPECT_EQ(shown(c), !missing);
    EXPECT_EQ(c->plainFace->activeSelf(), missing);
    EXPECT_EQ(c->letters.front().GetText(), c->pStin) << "every card shows its letter";
  }
  EXPECT_TRUE(Logged(LogLevel::Error, "/media/pics/3.png did not come"));

  Log::Clear();
  const std::size_t wordsBefore = Requested("/media/words/").size();
  BtnClickExact* right = nullptr;
  for (BtnClickExact* c : cards)
    if (c->pStin == "ب") right = c;
  ASSERT_NE(right, nullptr);
  right->btnclk();
  for (BtnClickExact* c : cards) EXPECT_FALSE(c->thisbtn->interactable) << "every card is locked at once";
  EXPECT_TRUE(Logged(LogLevel::Info, "Clicked Button: Card"));
  EXPECT_EQ(tracker->Rightres, 1);
  EXPECT_EQ(target->GetComponent<Text>()->text, "");
  RunFor(2.1f);
  EXPECT_EQ(target->GetComponent<Text>()->text, "ج") << "the next round's letter after 2 s";
  ASSERT_TRUE(FramesUntil([&] { return !Requested("/media/words/", wordsBefore).empty(); }));
  EXPECT_EQ(Requested("/media/words/", wordsBefore), std::vector<std::string>{"1.mp3"}) << "the word of round 1";

  // The second batch: pictures 4, 5 and 6 (the numbers run on); picture 5 does not come.
  cards = Batch<BtnClickExact>();
  ASSERT_EQ(cards.size(), 3u);
  BtnClickExact* without = nullptr;
  for (BtnClickExact* c : cards) {
    EXPECT_EQ(c->ImageNbre, 3 + c->LetterPosition);
    if (c->ImageNbre == 4) without = c;
  }
  ASSERT_NE(without, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return without->plainFace->activeSelf(); }));
  EXPECT_FALSE(without->ImageWord->gameObject()->activeSelf());
  EXPECT_EQ(without->letters.front().GetText(), without->pStin);
  EXPECT_TRUE(without->thisbtn->interactable) << "a plain card can be picked like the others";
}

}  // namespace
}  // namespace lumo::letters
