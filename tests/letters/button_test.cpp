// The seventeen answer buttons as one table: the right test (each member's
// trimming, a letter twice in "TrueLettres", the target letter of a batch),
// what a tap records and when, what it locks and removes, the clips heard.
#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/spawner/Spawner.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {
namespace {

// A batch container that locks the buttons themselves (the frog's and the exact photo's).
const BatchRow kPlainBatch{.name = "getbtnfromchildren"};

using shell::testing::SoundCount;
using testing::LettersTest;
using testing::AnswerRowNamed;
using testing::Game;
using testing::LetterPanelRowNamed;
using testing::LoaderRowNamed;
using testing::SpawnerRowNamed;
using testing::TrackerRowNamed;

class ButtonTest : public LettersTest {
 protected:
  struct Object {
    AnswerButton* button = nullptr;
    Button* control = nullptr;
    GameObject* happy = nullptr;
    GameObject* sad = nullptr;
    GameObject* body = nullptr;
    std::vector<LetterTracker*> trackers;
    LetterSpawner* spawner = nullptr;
    std::vector<Button*> batch;  // the other buttons of its batch
  };

  // A scene with every tracker showing `letter`, a batch holder with two
  // other buttons, and one object carrying the answer button of `row`, handed
  // its game's tracker (a button of no game yet, the first game's).
  Object Make(const AnswerRow& row, const std::string& letter, const std::string& right) {
    World::Get().Reset();
    AudioLog::Clear();
    PlayerPrefs::DeleteAll();
    for (const char* key : {keys::AllLettres, keys::Row1}) PlayerPrefs::SetString(key, letter);
    PlayerPrefs::SetString(keys::TrueLettres, right);
    Object o;
    EnterScene("ButtonScene", [&] {
      SoundPlayer({"True answer", "Wrong answer", "رائع", "سنحاول من جديد", "raaii3", "hawelmaraokhra"});
      for (const TrackerRow& t : TrackerRows()) o.trackers.push_back(t.Add(*GameObject::Create(t.name)));
      GameObject* holder = GameObject::Create("SpiderParents");
      holder->AddComponent<BatchContainer>(kPlainBatch);
      o.spawner = SpawnerRowNamed("SpawnManagerBird").Add(*GameObject::Create("Spawner"));
      GameObject* go = GameObject::Create("Letter", holder->transform());
      o.control = go->AddComponent<Button>();
      o.button = row.Add(*go);
      const LetterGame* game = GameOf(&row);
      const std::string own = (game ? *game : LetterGames().front()).tracker.name;
      for (LetterTracker* t : o.trackers)
        if (t->typeName() == own) o.button->arabicCharacter = t;
      o.happy = GameObject::Create("happyStar", go->transform());
      o.sad = GameObject::Create("MadStar", go->transform());
      o.body = GameObject::Create("Body", go->transform());
      o.happy->SetActive(false);
      o.sad->SetActive(false);
      o.button->happyStar = o.happy;
      o.button->MadStar = o.sad;
      o.button->Spider = o.body;
      o.button->letters.push_back(GameObject::Create("Letter1", go->transform())->AddComponent<TextMesh>());
      for (int i = 0; i < 2; ++i)
        o.batch.push_back(GameObject::Create("Other", holder->transform())->AddComponent<Button>());
    });
    Frame();
    Frame();
    for (LetterTracker* t : o.trackers)
      if (auto* target = dynamic_cast<TargetLetterTracker*>(t)) target->trueletr = content::Trim(right);
    return o;
  }

  static int Answers(const Object& o, bool right) {
    int n = 0;
    for (LetterTracker* t : o.trackers) n += right ? t->Rightres : t->Badres;
    return n;
  }
};

TEST_F(ButtonTest, TheRightTestTrimsWhereTheMemberDoesAndCountsADoubleEntryOnce) {
  for (const AnswerRow& row : AnswerRows()) {
    SCOPED_TRACE(row.name);
    struct Case {
      std::string letter;
      bool right;
    };
    // "TrueLettres" holds ب twice and " ت " with its spaces, trimmed only as a whole.
    const Case cases[] = {{"ب", true}, {" ب ", row.trims}, {"ت", false}};
    for (const Case& c : cases) {
      Object o = Make(row, c.letter, row.rightIsTarget ? "ب" : "ب، ت ،ب");
      EXPECT_EQ(o.button->pStin, row.trims ? content::Trim(c.letter) : c.letter);
      EXPECT_EQ(o.button->IsRight(), c.right) << "\"" << c.letter << "\"";
      if (row.pattern == AnswerPattern::Landing) continue;  // the rabbit lands: its own test
      o.button->btnclk();
      RunFor(1);
      if (row.pattern == AnswerPattern::Dropped) {
        EXPECT_EQ(Answers(o, c.right), 1);
        continue;
      }
      EXPECT_EQ(Answers(o, true), c.right ? 1 : 0);
      EXPECT_EQ(Answers(o, false), c.right ? 0 : 1);
      EXPECT_EQ(o.happy->activeSelf(), c.right);
      EXPECT_EQ(o.sad->activeSelf(), !c.right);
      EXPECT_EQ(SoundCount(c.right ? "True answer" : "Wrong answer"), 1);
      const char* clip = c.right ? row.praise : row.encourage;
      if (clip) {
        EXPECT_EQ(SoundCount(clip), 1);
      }
    }
  }
}

TEST_F(ButtonTest, ATapIsRecordedOnceAfterTheMembersDelayAndTheObjectGoesAfterItsOwn) {
  for (const AnswerRow& row : AnswerRows()) {
    if (row.pattern == AnswerPattern::Landing || row.pattern == AnswerPattern::Dropped) continue;
    for (bool right : {true, false}) {
      SCOPED_TRACE(std::string(row.name) + (right ? " right" : " wrong"));
      Object o = Make(row, right ? "ب" : "ت", "ب");
      Ref<GameObject> object(o.button->gameObject());
      o.control->interactable = true;  // staggered members become interactive later
      o.button->btnclk();
      o.button->btnclk();  // a second tap does nothing
      EXPECT_FALSE(o.control->interactable);
      const float delay = row.pattern == AnswerPattern::Stream ? (right ? row.trueDelay : row.falseDelay) : 0;
      if (delay > 0) {
        RunFor(delay - 0.05f);
        EXPECT_EQ(Answers(o, true) + Answers(o, false), 0) << "the answer plays out after " << delay << " s";
      }
      RunFor(delay > 0 ? 0.1f : 0.05f);
      const float elapsed = delay > 0 ? delay + 0.05f : 0.05f;  // since the tap
      EXPECT_EQ(Answers(o, right), 1);
      EXPECT_EQ(Answers(o, !right), 0);
      LetterTracker* own = nullptr;
      for (LetterTracker* t : o.trackers)
        if (t->PlayerRsp == 1) own = t;
      ASSERT_NE(own, nullptr);
      EXPECT_EQ(own->playerAnswer(1).value_or(""), right ? "ب" : "ت");
      EXPECT_EQ(o.body->activeSelf(), row.keepsBody);
      const float gone = right ? row.destroyRight : row.destroyWrong;
      if (row.pattern == AnswerPattern::Batch) {
        // The batch is locked, the next one asked for, the batch removed.
        for (Button* b : o.batch) EXPECT_FALSE(b->interactable);
        EXPECT_TRUE(o.spawner->IsInvoking("Spawn3flies"));
      }
      if (gone > 0) {
        RunFor(delay + gone - elapsed - 0.1f);
        EXPECT_TRUE(object);
        RunFor(0.2f);
        EXPECT_FALSE(object);
      } else {
        RunFor(3);
        EXPECT_TRUE(object) << "it stays";
      }
    }
  }
}

TEST_F(ButtonTest, ButterflyTapsWaitForTheDropAndPictureWordStopsEncouragingAtTheEnd) {
  Object butter = Make(AnswerRowNamed("BtnClickButter"), "ب", "ب");
  RunFor(3);
  EXPECT_TRUE(butter.control->interactable);
  PlayerPrefs::SetInt(keys::Activvk, 1);
  butter.button->btnclk();
  RunFor(1);
  EXPECT_EQ(Answers(butter, true), 0);
  EXPECT_TRUE(butter.control->interactable);
  PlayerPrefs::SetInt(keys::Activvk, 0);
  butter.button->btnclk();
  RunFor(1);
  EXPECT_EQ(Answers(butter, true), 1);

  for (int before : {10, 11}) {
    SCOPED_TRACE(before);
    Object paw = Make(AnswerRowNamed("BtnClickPaW"), "ت", "ب");
    paw.button->Playerresponse = before;
    paw.button->btnclk();
    RunFor(0.5f);
    EXPECT_EQ(SoundCount("Wrong answer"), 1);
    EXPECT_EQ(SoundCount("hawelmaraokhra"), before <= 10 ? 1 : 0);
  }
}

}  // namespace
}  // namespace lumo::letters
