// The fifteen trackers as one table: the letter each spawned object takes and
// where the sequence wraps (W), the answer that ends the game (L), the answer
// log's slots (N), the clock; then the members that differ.
#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"
#include "games/letters/tracker/Tracker.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {
namespace {

using testing::LettersTest;
using testing::SceneTracker;
using testing::AnswerRowNamed;
using testing::Game;
using testing::LetterPanelRowNamed;
using testing::LoaderRowNamed;
using testing::SpawnerRowNamed;
using testing::TrackerRowNamed;

// n distinct letters: the alphabet, then letters with a mark.
std::vector<std::string> Letters(int n) {
  // The 28 letters are split at the ASCII comma used in this literal, unlike the stored lists,
  // which Joined builds with the Arabic one.
  const auto alphabet = content::SplitList("ا,ب,ت,ث,ج,ح,خ,د,ذ,ر,ز,س,ش,ص,ض,ط,ظ,ع,غ,ف,ق,ك,ل,م,ن,ه,و,ي", ",");
  std::vector<std::string> out;
  // From the 29th item on the alphabet starts again with a mark added, so items 0 and 28 share a
  // letter but differ as strings. Items stay distinct up to 56, and a shorter list is always the
  // beginning of a longer one.
  for (int i = 0; i < n; ++i) out.push_back(alphabet[i % 28] + (i >= 28 ? "ّ" : ""));
  return out;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string s;
  // The separator goes before each item but the first. An empty list gives an empty string.
  for (std::size_t i = 0; i < items.size(); ++i) s += (i ? std::string(content::kArabicComma) : "") + items[i];
  return s;
}

class TrackerTest : public LettersTest {
 protected:
  struct Scene {
    LetterTracker* tracker = nullptr;
    GameObject* panel = nullptr;
    TextMesh* clock = nullptr;
  };

  // A scene with one tracker of `row`, its panel object and labels.
  Scene Make(const TrackerRow& row) {
    Scene s;
    // Make does not store any letters itself. The tests write their lists to PlayerPrefs first, so
    // that the tracker finds them when it starts.
    EnterScene("TrackerScene", [&] {
      GameObject* go = GameObject::Create(row.name);
      s.tracker = row.Add(*go);
      s.panel = GameObject::Create("Panel");
      s.tracker->FinalPnl = s.panel;
      s.clock = GameObject::Create("Clock")->AddComponent<TextMesh>();
      s.tracker->GlobalTimer = s.clock;
      s.tracker->RightAns = GameObject::Create("Right")->AddComponent<TextMesh>();
      s.tracker->BadAns = GameObject::Create("Bad")->AddComponent<TextMesh>();
      // Only picture trackers pass the cast. They get eight items here, and the length test counts
      // on that number for rows that set no length of their own.
      if (auto* pictures = dynamic_cast<PictureTracker*>(s.tracker)) pictures->Urlss = Joined(Letters(8));
    });
    Frame();
    return s;
  }

  // One answer in the answer buttons' calling order.
  static void Answer(LetterTracker& t, const std::string& letter, bool right) {
    // The letter has to be in place before the calls, because the answer log takes it from
    // currentResponse.
    t.currentResponse = letter;
    t.PlayerResponse();
    t.IncreasePlayerResponse();
    if (right)
      t.IncreaseRightresp();
    else
      t.IncreaseBadresp();
  }
};

TEST_F(TrackerTest, EachObjectTakesTheNextLetterAndTheSequenceWrapsAtW) {
  for (const TrackerRow& row : TrackerRows()) {
    if (std::string_view(row.name) == "ArabicCharacterRabbit") continue;  // three rows: below
    // Five letters and thirty letters try both sides of the limit: the list running out first, and
    // the row's own wrap coming first.
    for (int n : {5, 30}) {
      SCOPED_TRACE(std::string(row.name) + " with " + std::to_string(n) + " letters");
      const auto letters = Letters(n);
      PlayerPrefs::SetString(keys::AllLettres, Joined(letters));
      Scene s = Make(row);
      // A wrap of 0 means the whole list. Otherwise the shorter of the two counts: a wrap of 24
      // gives 5 with five letters and 24 with thirty.
      const int w = row.wrap > 0 ? std::min(row.wrap, n) : n;
      EXPECT_EQ(s.tracker->CurrentCharachter, letters[0]);
      // Goes two objects past the wrap. With w = 5, objects 5, 6 and 7 must take letters 0, 1 and
      // 2 again.
      for (int k = 1; k <= w + 2; ++k) {
        s.tracker->IncreaseAnswerInd();  // the spawner made an object
        Frame();
        ASSERT_EQ(s.tracker->CurrentCharachter, letters[static_cast<std::size_t>(k % w)]) << "object " << k;
        // The index itself must wrap too, not just the letter looked up with it.
        ASSERT_LT(s.tracker->AnswerInd, w);
      }
    }
  }
}

TEST_F(TrackerTest, TheLthAnswerOpensThePanelInItsFrameAndAnswersPastNAreCountedNotLogged) {
  for (const TrackerRow& row : TrackerRows()) {
    SCOPED_TRACE(row.name);
    PlayerPrefs::SetString(keys::AllLettres, Joined(Letters(24)));
    Scene s = Make(row);
    const int length = s.tracker->GameLength();
    ASSERT_EQ(length, row.length ? row.length : 8);  // picture and word: its 8 words
    // One letter for each answer of the game and one more for the answer given after its end.
    const auto letters = Letters(length + 1);
    for (int i = 0; i < length; ++i) {
      EXPECT_FALSE(s.panel->activeSelf()) << "answer " << i;
      // Answers 0, 3, 6 and so on are wrong and the rest right, so the game has to end on the sum
      // of both counts.
      Answer(*s.tracker, letters[static_cast<std::size_t>(i)], i % 3 != 0);
      Frame();
    }
    EXPECT_TRUE(s.panel->activeSelf());
    EXPECT_TRUE(s.tracker->gameOver);
    const std::string time = s.clock->text;
    // Three seconds are enough to change the shown text if the clock were still running.
    RunFor(3);
    EXPECT_EQ(s.clock->text, time) << "the clock stands once the game is over";

    // One answer too many still counts; it is logged only while a slot is left.
    const int right = s.tracker->Rightres;
    Answer(*s.tracker, letters.back(), true);
    EXPECT_EQ(s.tracker->Rightres, right + 1);
    // playerAnswer counts from 1, so the game's last answer is number length and holds
    // letters[length - 1]. The extra answer must not overwrite it.
    EXPECT_EQ(s.tracker->playerAnswer(length).value_or(""), letters[static_cast<std::size_t>(length - 1)]);
    if (row.slots > length)
      EXPECT_EQ(s.tracker->playerAnswer(length + 1).value_or(""), letters.back());
    else
      EXPECT_FALSE(s.tracker->playerAnswer(length + 1).has_value());
    // The report's list has one item per slot.
    const std::string list = s.tracker->AnswerList();
    // Unused slots still take up an item: a log of 10 slots has 9 commas however many answers were
    // given.
    EXPECT_EQ(std::count(list.begin(), list.end(), ','), row.slots - 1);
  }
}

TEST_F(TrackerTest, ClockShowsMinutesWithinTheHourSinceTheSceneLoaded) {
  PlayerPrefs::SetString(keys::AllLettres, Joined(Letters(5)));
  Scene s = Make(TrackerRowNamed("ArabicCharacterBee"));
  struct Case {
    float seconds;
    const char* shown;
  };
  // Parts of a second are dropped, and minutes start again at each full hour: 3661 s is 61 min 1 s
  // and shows as 01:01.
  for (Case c : {Case{0.5f, "00:00"}, Case{67, "01:07"}, Case{3599.5f, "59:59"}, Case{3600, "00:00"}, Case{3661, "01:01"}}) {
    // Moving the load time back stands in for waiting up to an hour. The very short frame after it
    // refreshes the text without pushing the time into the next second.
    Time::levelLoadTime = Time::time - c.seconds;
    Frame(0.0001f);
    EXPECT_EQ(s.clock->text, c.shown) << c.seconds << " s";
  }
}

TEST_F(TrackerTest, RabbitRowsWrapOnTheirOwnAndTheWaterIsOneWrongAnswer) {
  PlayerPrefs::SetString(keys::Row1, Joined(Letters(3)));
  PlayerPrefs::SetString(keys::Row2, Joined(Letters(5)));
  PlayerPrefs::SetString(keys::Row3, "");
  Scene s = Make(TrackerRowNamed("ArabicCharacterRabbit"));
  auto* rabbit = dynamic_cast<ArabicCharacterRabbit*>(s.tracker);
  ASSERT_NE(rabbit, nullptr);
  EXPECT_EQ(SceneTracker(), rabbit);
  // Six steps take the row of three letters round twice and the row of five round once, which
  // shows that the rows keep separate indices.
  for (int k = 1; k <= 6; ++k) {
    rabbit->IncreaseAnswerInd();
    rabbit->IncreaseAnswerInd2();
    rabbit->IncreaseAnswerInd3();
    Frame();
    EXPECT_EQ(rabbit->LetterOfRow(1), Letters(3)[static_cast<std::size_t>(k % 3)]);
    EXPECT_EQ(rabbit->LetterOfRow(2), Letters(5)[static_cast<std::size_t>(k % 5)]);
    EXPECT_EQ(rabbit->LetterOfRow(3), "");  // an empty row is one empty letter
  }

  // Any component will do as the controller here, since the test looks only at whether it gets
  // disabled.
  auto* controller = GameObject::Create("Rabbit")->AddComponent<TextMesh>();
  rabbit->playercontroller = controller;
  // Both kinds of sinking count as one wrong answer and one response each. Sink logs the fixed
  // word "Sink", while SinkLettre logs the letter in currentResponse, which must be set before it.
  rabbit->Sink();
  rabbit->currentResponse = "ب";
  rabbit->SinkLettre();
  EXPECT_EQ(rabbit->Badres, 2);
  EXPECT_EQ(rabbit->PlayerRsp, 2);
  EXPECT_EQ(rabbit->playerAnswer(1).value_or(""), "Sink");
  EXPECT_EQ(rabbit->playerAnswer(2).value_or(""), "ب");
  // Four crossings and two sinks end the game and stop the rabbit.
  rabbit->Rightres = 4;
  // The counter was set directly, so it takes a frame for the tracker to notice that 4 right and 2
  // wrong answers make up the game.
  Frame();
  EXPECT_TRUE(s.panel->activeSelf());
  EXPECT_FALSE(controller->enabled());
}

TEST_F(TrackerTest, ButterflyAndParrotShowTheTargetOfTheirBatch) {
  const auto targets = Letters(4);
  PlayerPrefs::SetString(keys::TrueLettres, Joined(targets));
  PlayerPrefs::SetString(keys::AllLettres, Joined(Letters(12)));
  for (const char* name : {"ArabicCharacterButter", "ArabicCharacterParrot"}) {
    SCOPED_TRACE(name);
    Scene s = Make(TrackerRowNamed(name));
    auto* t = dynamic_cast<TargetLetterTracker*>(s.tracker);
    ASSERT_NE(t, nullptr);
    auto* target = GameObject::Create("Target")->AddComponent<TextMesh>();
    t->CurrentTrueLettre = target;
    for (int batch = 0; batch < 3; ++batch) {
      // The batch number picks the target from the TrueLettres list. The frame after it carries
      // the letter into both trueletr and the label.
      t->indexTrue = batch;
      Frame();
      EXPECT_EQ(t->trueletr, targets[static_cast<std::size_t>(batch)]);
      EXPECT_EQ(target->text, targets[static_cast<std::size_t>(batch)]);
    }
  }
  // The butterfly hides its target and the drag for 3.2 s while an answer plays out.
  Scene s = Make(TrackerRowNamed("ArabicCharacterButter"));
  auto* butter = dynamic_cast<ArabicCharacterButter*>(s.tracker);
  auto* target = GameObject::Create("Target")->AddComponent<TextMesh>();
  butter->CurrentTrueLettre = target;
  GameObject* drag = GameObject::Create("Drag");
  auto* collider = drag->AddComponent<BoxCollider2D>();
  butter->Dragg = drag;
  butter->hidelettre();
  // Hiding works at once, with no frame in between. Only the alpha changes, so the label keeps its
  // text.
  EXPECT_EQ(target->color.a, 0);
  EXPECT_FALSE(collider->enabled());
  // The two checks stand at 3.1 s and 3.3 s, one on each side of the 3.2 s delay.
  RunFor(3.1f);
  EXPECT_FALSE(collider->enabled());
  RunFor(0.2f);
  EXPECT_EQ(target->color.a, 1);
  EXPECT_TRUE(collider->enabled());
}

}  // namespace
}  // namespace lumo::letters
