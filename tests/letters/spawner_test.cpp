// The fifteen spawners as one table: when objects come, which letter each
// takes, what each is handed (its look, its place in the batch, its picture),
// where it is placed; batches come again when asked (or, balloons, by
// themselves); losing focus stops the game.
#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "games/letters/Catalogue.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/spawner/Spawner.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {
namespace {

// A batch container that locks the buttons themselves (the frog's and the exact photo's).
const BatchRow kPlainBatch{.name = "getbtnfromchildren"};

using testing::LettersTest;
using testing::AnswerRowNamed;
using testing::LetterPanelRowNamed;
using testing::LoaderRowNamed;
using testing::SpawnerRowNamed;
using testing::TrackerRowNamed;

// A gtest ASSERT can't be used in a function that returns a value, so an unknown row is reported
// with EXPECT and the first game of the table stands in to keep the reference valid.
const LetterGame& GameOf(const SpawnerRow& row) {
  const LetterGame* g = letters::GameOf(&row);
  EXPECT_TRUE(g) << row.name << " is the spawner of no game";
  return g ? *g : LetterGames().front();
}

std::string Letter(int i) { return "L" + std::to_string(i); }

class SpawnerTest : public LettersTest {
 protected:
  // The pointers belong to the scene Make has built. The next Make resets the world, so a Game is
  // to be used only until then.
  struct Game {
    LetterSpawner* spawner = nullptr;
    LetterTracker* tracker = nullptr;
    GameObject* parent = nullptr;
    std::array<GameObject*, 3> lanes{};
  };

  // Builds a scene around one spawner row and runs its first frame. With the default range of 0
  // objects land exactly on their parent, so positions can be compared for equality.
  Game Make(const SpawnerRow& row, float range = 0) {
    World::Get().Reset();
    std::string letters;
    // Gives "L0،L1،…،L23", joined by the Arabic comma. The separator goes before each item but the
    // first, so there is no empty item at either end.
    for (int i = 0; i < 24; ++i) letters += (i ? "،" : "") + Letter(i);
    // The lists are stored before the scene is entered, so they are already there when the tracker
    // and the spawner start.
    for (const char* key : {keys::AllLettres, keys::Row1, keys::Row2, keys::Row3}) PlayerPrefs::SetString(key, letters);
    PlayerPrefs::SetString(keys::TrueLettres, Letter(0));
    const LetterGame& game = GameOf(row);
    const AnswerRow& button = game.buttons[0];
    Game g;
    EnterScene("SpawnerScene", [&] {
      SoundPlayer({"True answer", "Wrong answer"});
      g.tracker = game.tracker.Add(*GameObject::Create("Tracker"));
      g.parent = GameObject::Create("SpiderParents");
      // The parent is off the origin and its x and y differ, so a position shows both that the
      // parent was used and along which axis an object was moved.
      g.parent->transform()->localPosition = {1, 2, 0};
      g.parent->AddComponent<BatchContainer>(kPlainBatch);
      g.spawner = row.Add(*GameObject::Create("Spawner"));
      g.spawner->arabicCharacter = g.tracker;
      g.spawner->fishesParent = g.parent;
      g.spawner->seaYRange = range;
      Template letter("Letter", [&button](GameObject& root) {
        root.AddComponent<Button>();
        button.Add(root);
      });
      // All three looks share one template. The look handed out can therefore be told only by the
      // button's Order, not by the object itself.
      g.spawner->fish = g.spawner->fish2 = g.spawner->fish3 = letter;
      for (int i = 0; i < 3; ++i) {
        g.lanes[i] = GameObject::Create("Lane" + std::to_string(i + 1));
        g.lanes[i]->transform()->localPosition = {-5, static_cast<float>(i), 0};
      }
      g.spawner->line1 = g.lanes[0];
      g.spawner->line2 = g.lanes[1];
      g.spawner->line3 = g.lanes[2];
      // The second and third parents are lanes 2 and 3, at x -5, while the first is at x 1. The
      // expected river positions depend on these starting points.
      g.spawner->fishesParent2 = g.lanes[1];
      g.spawner->fishesParent3 = g.lanes[2];
    });
    // The spawner's first objects come in this frame: the river test reads its three right after
    // Make, without running another.
    Frame();
    return g;
  }

  // The answer buttons made so far, in the order they were made.
  static std::vector<AnswerButton*> Made() {
    std::vector<AnswerButton*> out;
    // Destroyed buttons can still turn up in the search. Skipping them lets callers take back() as
    // the newest living one.
    for (AnswerButton* b : FindObjectsOfType<AnswerButton>(true))
      if (!b->gameObject()->destroyed()) out.push_back(b);
    return out;
  }
};

TEST_F(SpawnerTest, BatchesComeInTurnAndEachObjectTakesTheNextLetter) {
  for (const SpawnerRow& row : SpawnerRows()) {
    if (row.kind != SpawnKind::Batch) continue;
    SCOPED_TRACE(row.name);
    Game g = Make(row);
    // Object i comes i gaps after the first; the index moves on after each.
    RunFor(row.gap / 2);
    // Counts are read halfway between two objects, so a frame more or less does not matter. With a
    // gap of 1 s, object 1 comes at 0 and is counted at 0.5, object 2 at 1 and 1.5.
    for (int i = 1; i <= row.batch; ++i) {
      EXPECT_EQ(g.spawner->made(), i) << "half a gap after object " << i;
      RunFor(row.gap);
    }
    RunFor(1);
    // The loop ended half a gap after one more object would have been due, and a further second
    // has passed, so a surplus object would show here.
    ASSERT_EQ(g.spawner->made(), row.batch) << "one batch until the child answers";
    std::vector<AnswerButton*> batch = Made();
    // Fatal, because the loop below indexes batch up to row.batch.
    ASSERT_EQ(batch.size(), static_cast<std::size_t>(row.batch));
    for (int i = 0; i < row.batch; ++i) {
      EXPECT_EQ(batch[i]->pStin, Letter(i)) << "object " << i;
      // Rows that don't hand out the place leave it at 0 for every object.
      EXPECT_EQ(batch[i]->LetterPosition, row.handsPosition ? i : 0);
      EXPECT_EQ(batch[i]->transform()->position(), Vec3(1, 2, 0)) << "no offset with a range of 0";
      if (row.pictureNumbers) {
        EXPECT_EQ(batch[i]->ImageNbre, i);
      }
    }
    EXPECT_EQ(g.tracker->AnswerInd, row.batch);

    // The next batch: asked for by the tapped button, or (balloons) by itself
    // once every balloon was answered or floated away.
    if (row.refillsWhenDone) {
      // The Ref turns false once its object is gone, so the wait ends in the frame the balloon
      // made last disappears. The delay to the next batch is measured from there.
      Ref<GameObject> last(batch.back()->gameObject());
      while (last) Frame();  // the last balloon floats away
    } else {
      g.spawner->SpwnflyAfterDelay();
    }
    // Brackets the delay by 0.1 s on both sides: for a delay of 2 s nothing new may exist at 1.9
    // s, and the first object must at 2.1 s.
    RunFor(row.nextBatch - 0.1f);
    EXPECT_EQ(g.spawner->made(), row.batch);
    RunFor(0.2f);
    EXPECT_EQ(g.spawner->made(), row.batch + 1);
  }
}

TEST_F(SpawnerTest, StreamsHandOutTheirLooksInTurnOnTheirClock) {
  for (const SpawnerRow& row : SpawnerRows()) {
    if (row.kind != SpawnKind::Stream) continue;
    SCOPED_TRACE(row.name);
    Game g = Make(row, 0.5f);
    // A row without looks counts as one, which keeps the divisor of i % looks above zero.
    const int looks = row.looks > 0 ? row.looks : 1;
    // Seven objects go past the end of a short cycle: three looks give Order 0, 1, 2, 0, 1, 2, 0.
    for (int i = 0; i < 7; ++i) {
      Frame();  // the newest object starts
      EXPECT_EQ(g.spawner->made(), i + 1) << "one object every " << g.spawner->spawnRate << " s";
      AnswerButton* newest = Made().back();
      if (row.looks > 0) {
        EXPECT_EQ(newest->Order, i % looks) << "object " << i;
      }
      EXPECT_EQ(newest->pStin, Letter(i)) << "object " << i;
      const Vec3 p = newest->transform()->position();
      // Takes the parent's (1, 2) off again. For a row that moves objects up and down, y 2.3 gives
      // 0.3 across, and x must still be exactly 1.
      const float across = row.offsetOnY ? p.y - 2 : p.x - 1;
      const float along = row.offsetOnY ? p.x - 1 : p.y - 2;
      EXPECT_LE(std::abs(across), 0.5f + 1e-4f);
      EXPECT_EQ(along, 0) << "the offset goes " << (row.offsetOnY ? "up and down" : "sideways") << " only";
      // Together with the Frame at the top of the loop this makes one whole spawn period, so each
      // pass starts just as the next object is due.
      RunFor(static_cast<float>(g.spawner->spawnRate) - 1.0f / 60);
    }
  }
}

TEST_F(SpawnerTest, CarsTakeTheLanesInTurnAndRiverRowsShareOneDistance) {
  Game car = Make(SpawnerRowNamed("SpawnManager"));
  RunFor(6.1f);  // cars at 0, 2, 4 and 6 s
  std::vector<GameObject*> lanes;
  for (AnswerButton* b : Made()) lanes.push_back(b->transform()->parent()->gameObject());
  // The fourth car is back in lane 1. The lanes are compared before the next Make, which resets
  // the world they belong to.
  EXPECT_EQ(lanes, (std::vector<GameObject*>{car.lanes[0], car.lanes[1], car.lanes[2], car.lanes[0]}));

  const Game river = Make(SpawnerRowNamed("SpawnManagerRabbit"));
  std::vector<float> offsets;
  for (AnswerButton* b : Made()) offsets.push_back(b->transform()->position().x);
  // Rows 1, 2 and 3 start at x 1, -5 and -5, moved along by 5, 7 and 10.
  EXPECT_EQ(offsets, (std::vector<float>{6, 2, 5}));
  EXPECT_EQ(river.spawner->Distance, 12);
}

TEST_F(SpawnerTest, LosingFocusStopsTheGamesThatHandleIt) {
  for (const SpawnerRow& row : SpawnerRows()) {
    SCOPED_TRACE(row.name);
    Make(row);
    MusicPlayer* music = AudioManager::instance()->music();
    // 0.7 is neither silence nor full volume, so a game that leaves the music alone can be told
    // from one that mutes or resets it.
    music->volume = 0.7f;
    Application::ReportFocus(false);
    Frame();
    EXPECT_EQ(Time::timeScale, row.focus == FocusPause::None ? 1 : 0);
    EXPECT_EQ(music->volume, row.focus == FocusPause::TimeAndMusic ? 0 : 0.7f);
    Application::ReportFocus(true);
    Frame();
    EXPECT_EQ(Time::timeScale, 1);
    // A game that muted the music brings it back at the row's own focusMusic level, not at the 0.7
    // it had before.
    EXPECT_EQ(music->volume, row.focus == FocusPause::TimeAndMusic ? row.focusMusic : 0.7f);
  }
}

}  // namespace
}  // namespace lumo::letters
