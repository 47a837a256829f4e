// The train game on its real scene: the set-up of each sentence length, the
// wrong taps, the end after six sentences (or a shorter set), the bands of
// its panel and the replay through "Reload".
#include "content/Keys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Text.h"
#include "games/arcade/ArcadeScenes.h"
#include "games/arcade/train/Train.h"
#include "shell/ShellScenes.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::arcade {
namespace {

// Plays the train game on its built scene, feeding it sentences and distractor words through the
// preferences and tapping the word buttons that are showing. Play comes first: it stores both
// lists, enters the scene, waits for the first sentence and returns the manager. CompleteSentence
// then taps one sentence through and waits for the next, so a test can chain calls and read the
// manager's counters in between.
class TrainTest : public shell::testing::ShellTest {
 protected:
  // Sentences are separated by the Arabic comma and their words by spaces; the distractor at a
  // given position belongs to the sentence at that position. Both lists must be stored before
  // Enter, so that the scene finds them when it starts.
  TrainManager* Play(const std::string& sentences, const std::string& distractors) {
    SceneManager::Register("TrainGame", &BuildTrainGame);
    PlayerPrefs::SetString(keys::TrueLettres, sentences);
    PlayerPrefs::SetString(keys::AllLettres, distractors);
    Enter("TrainGame");
    RunFor(2.3f + 1.1f);  // the first sentence, and its buttons have their words
    return FindObjectOfType<TrainManager>();
  }
  static std::vector<ButtonWordClik*> Shown() {
    std::vector<ButtonWordClik*> v;
    for (auto* b : FindObjectsOfType<ButtonWordClik>())
      if (b->gameObject()->activeInHierarchy()) v.push_back(b);
    return v;
  }
  static int WagonsShown(TrainManager* m) {
    int n = 0;
    // Adds 1 for an active wagon and 0 for a hidden one or an empty slot.
    for (auto& w : m->Wagons) n += w && w->activeSelf();
    return n;
  }
  // Returns the first showing button with this word, or null if there is none.
  static ButtonWordClik* ShowingWord(const std::string& word) {
    for (auto* b : Shown())
      if (b->thisword == word) return b;
    return nullptr;
  }
  // Taps the sentence's words in order, then lets the train go out and come back.
  void CompleteSentence(TrainManager* m) {
    // A copy, so that the loop does not depend on the manager's list staying unchanged during the
    // taps.
    const std::vector<std::string> words = m->WordinSentenseList;
    for (const std::string& w : words) {
      ButtonWordClik* b = ShowingWord(w);
      // A failed ASSERT leaves only this helper; the calling test carries on.
      ASSERT_NE(b, nullptr) << w;
      b->SelectWord();
      Frame();
    }
    RunFor(1.1f + 4.6f + 1.1f);
  }
};

TEST_F(TrainTest, EverySentenceLengthFromOneToFiveIsSetUpAndALongerOneIsLeftOut) {
  TrainManager* m = Play("ا،ا ب،ا ب ت،ا ب ت ث ج ح،ا ب ت ث،ا ب ت ث ج", "س،ص،ض،ط،ظ،غ");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->SentensesList.size(), 5u) << "the six-word sentence is left out";
  // The six-word sentence is fourth, so the fourth distractor, "ط", goes too; otherwise later
  // sentences would be paired with the wrong word.
  EXPECT_EQ(m->WrongAnswers, (std::vector<std::string>{"س", "ص", "ض", "ظ", "غ"})) << "its distractor with it";
  EXPECT_EQ(m->gameLength, 5);
  for (int n : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(m->Clicks, n);
    EXPECT_EQ(static_cast<int>(Shown().size()), n + 1) << "the words and the distractor";
    EXPECT_EQ(WagonsShown(m), n);
    // Ordre is the zero-based place of the current sentence and also picks its distractor.
    EXPECT_NE(ShowingWord(m->WrongAnswers[static_cast<std::size_t>(m->Ordre)]), nullptr);
    CompleteSentence(m);
  }
  EXPECT_EQ(m->RightResp, 5);
  EXPECT_TRUE(m->gameOver) << "a short set ends after its last sentence";
  EXPECT_TRUE(m->FinalPanel->activeSelf());
  EXPECT_EQ(m->WrongResp, 0);
  EXPECT_TRUE(m->AllWrongAnswers.empty());
}

TEST_F(TrainTest, WrongTapsCountEachTimeButListTheSentenceOnceAndSixSentencesEndTheGame) {
  TrainManager* m = Play("ا ب ت،ث ج ح،خ د ذ،ر ز س،ش ص ض،ط ظ ع،غ ف ق", "ك،ل،م،ن،ه،و،ي");
  ASSERT_NE(m, nullptr);
  ShowingWord("ك")->SelectWord();
  ShowingWord("ك")->SelectWord();
  ShowingWord("ت")->SelectWord();  // the last word, before its turn
  Frame();
  EXPECT_EQ(m->WrongResp, 3);
  EXPECT_EQ(m->WrongResult, std::vector<std::string>{"ا ب ت"});
  EXPECT_EQ(m->AllWrongAnsw->text, "ا ب ت");
  EXPECT_EQ(m->wordOrder, 0);
  CompleteSentence(m);
  ShowingWord("ل")->SelectWord();
  Frame();
  EXPECT_EQ(m->AllWrongAnsw->text, "ا ب ت,ث ج ح");
  // One sentence is already done, so five more make six of the seven supplied.
  for (int i = 1; i < 6; ++i) CompleteSentence(m);
  EXPECT_EQ(m->RightResp, 6);
  EXPECT_TRUE(m->gameOver);
  EXPECT_TRUE(m->FinalPanel->activeSelf());
  RunFor(6);
  EXPECT_EQ(m->Ordre, 6) << "no seventh sentence";
  EXPECT_FALSE(m->buttons->activeSelf());

  // The panel: four wrong taps give no star and "try again"; its report carries them.
  auto* panel = m->FinalPanel->GetComponent<FinalPanelTrain>();
  RunFor(1.5f);
  EXPECT_EQ(panel->StarsNbr, 0);
  EXPECT_TRUE(panel->TryAgainText->activeSelf());
  EXPECT_FALSE(panel->Star1->activeSelf());
  const games::Report r = panel->BuildReport();
  // Three wrong taps on the first sentence and one on the second make 4; the next field lists
  // those two sentences.
  EXPECT_EQ(r.data[2], "4");
  EXPECT_EQ(r.data[3], "ا ب ت,ث ج ح");
}

TEST_F(TrainTest, BandsByWrongTaps) {
  struct {
    int wrong, stars;
  } cases[] = {{0, 3}, {1, 2}, {2, 1}, {3, 1}, {4, 0}, {9, 0}};
  // A lower count is better here: 0 gives three stars, 1 gives two, 2 or 3 give one, and 4 or more
  // give none.
  for (auto c : cases) EXPECT_EQ(games::StarsFor(FinalPanelTrain::kRow.bands, c.wrong), c.stars) << c.wrong;
  // Both names are also in the asset test's list of required clips, so a rename has to reach both
  // places.
  EXPECT_STREQ(FinalPanelTrain::kRow.cheer[0], "hawelmaraokhra");
  EXPECT_STREQ(FinalPanelTrain::kRow.cheer[3], "raaii3");
}

TEST_F(TrainTest, PlayAgainGoesThroughReloadBackToTheTrain) {
  shell::RegisterScenes();
  RegisterScenes();  // the train's rows, with its hop "Reload"
  TrainManager* m = Play("ا ب،ت ث", "ج،ح");
  std::vector<std::string> loaded;
  // Subscribed after Play, so the first load of the scene is not in the list.
  Subscription s = SceneManager::sceneLoaded().Subscribe([&](const Scene& sc, LoadSceneMode) { loaded.push_back(sc.name); });
  CompleteSentence(m);
  CompleteSentence(m);
  ASSERT_TRUE(m->gameOver);
  m->FinalPanel->GetComponent<FinalPanelTrain>()->Replay();
  RunFor(0.5f);
  EXPECT_EQ(loaded, (std::vector<std::string>{"Reload", "TrainGame"}));
  // The replay loads the scene anew, so the manager is looked up again instead of using m.
  TrainManager* again = FindObjectOfType<TrainManager>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->RightResp, 0);
}

TEST_F(TrainTest, TheSetIsDrawnFromOneToTheCount) {
  std::set<int> drawn;
  // With even draws, the chance that 500 of them miss one of ten numbers is negligible.
  for (int i = 0; i < 500; ++i) drawn.insert(GetDataJsonTrainGame::Draw(10));
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(GetDataJsonTrainGame::Draw(1), 1);
  // Sets count from 1, so 0 can stand for an empty choice.
  EXPECT_EQ(GetDataJsonTrainGame::Draw(0), 0);
}

}  // namespace
}  // namespace lumo::arcade
