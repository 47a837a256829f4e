// The rabbit river in its own scene, played with the pointer: only the row in
// front of the rabbit answers, the water is one wrong answer ("Sink"), a
// crossing is one right answer, and six answers end the game.
#include "content/Keys.h"
#include "engine/core/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/panel/LetterPanels.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/letters/scenes/Rabbit.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {

using games::GameSceneBuilder;

namespace {

using testing::LettersTest;

class RabbitTest : public LettersTest {
 protected:
  void SetUp() override {
    LettersTest::SetUp();
    backend_ = HeadlessBackend::Create();
    EventSystem::Get().Reset();
    // Every row alternates a right and a wrong letter.
    for (const char* row : {keys::Row1, keys::Row2, keys::Row3}) PlayerPrefs::SetString(row, "ب،ت");
    PlayerPrefs::SetString(keys::TrueLettres, "ب");
    EnterScene("RabbitGame", [] {
      SoundPlayer({"True answer", "Wrong answer", "raaii3", "hawelmaraokhra", "hop", "splash"});
      (*GameSceneBuilder("RabbitGame"))();
    });
    Frame();
    rabbit_ = FindObjectOfType<PlayerControllerRabbit>();
    river_ = FindObjectOfType<RiverManager>();
    tracker_ = FindObjectOfType<ArabicCharacterRabbit>();
    ASSERT_TRUE(rabbit_ && river_ && tracker_);
  }
  void TearDown() override {
    Input::FeedPointerButton(0, false);
    World::Get().Reset();
    backend_.reset();
    LettersTest::TearDown();
  }

  static void Tap(Vec2 world) {
    Input::FeedPointerMove({(world.x + 9.6f) * 100, (world.y + 5.4f) * 100});
    Input::FeedPointerButton(0, true);
    Frame();
    Input::FeedPointerButton(0, false);
    Frame();
  }
  static Vec2 At(GameObject* go) {
    const Vec3 p = go->transform()->position();
    return {p.x, p.y};
  }
  static GameObject* Row(int r) { return GameObject::Find("World/Row" + std::to_string(r)); }
  // A tile of row `r` showing `letter` well inside the screen, waiting for one to drift in.
  static GameObject* TileOf(int r, const std::string& letter) {
    GameObject* found = nullptr;
    FramesUntil([&] {
      for (Transform* t : Row(r)->transform()->children()) {
        auto* b = t->gameObject()->GetComponent<BtnClickRabbit>();
        const float x = t->position().x;
        if (b && !t->gameObject()->destroyed() && b->pStin == letter && x > -6 && x < 7) found = t->gameObject();
      }
      return found != nullptr;
    }, 1200);
    return found;
  }
  // Taps a tile and waits until its letter was judged.
  void LandOn(int r, const std::string& letter) {
    GameObject* tile = TileOf(r, letter);
    ASSERT_NE(tile, nullptr) << "no " << letter << " on row " << r;
    const int before = tracker_->PlayerRsp;
    Tap(At(tile));
    ASSERT_TRUE(rabbit_->inAir()) << "the rabbit jumps at the tap";
    ASSERT_TRUE(FramesUntil([&] { return tracker_->PlayerRsp == before + 1; }, 120)) << "the tile judged its letter";
  }
  // One crossing; then back on the start bank, unless it ended the game.
  void Cross(bool last = false) {
    const int right = tracker_->Rightres;
    for (int r = 1; r <= 3; ++r) {
      LandOn(r, "ب");
      if (::testing::Test::HasFatalFailure()) return;
      EXPECT_EQ(river_->line, r + 1);
    }
    ASSERT_TRUE(FramesUntil([&] { return tracker_->Rightres == right + 1; }, 300)) << "the far bank counts the crossing";
    if (last) return;
    ASSERT_TRUE(FramesUntil([&] { return river_->line == 1 && rabbit_->CanJump(); }, 300));
  }
  void SinkInTheWater() {
    // Between two tiles of the front row.
    GameObject* tile = TileOf(river_->line, "ب");
    ASSERT_NE(tile, nullptr);
    Tap({At(tile).x - 3.5f, At(tile).y});
    ASSERT_TRUE(rabbit_->inAir());
    ASSERT_TRUE(FramesUntil([&] { return rabbit_->CanJump(); }, 300));
  }

  std::unique_ptr<HeadlessBackend> backend_;
  PlayerControllerRabbit* rabbit_ = nullptr;
  RiverManager* river_ = nullptr;
  ArabicCharacterRabbit* tracker_ = nullptr;
};

TEST_F(RabbitTest, OnlyTheRowInFrontOfTheRabbitAnswers) {
  GameObject* far = TileOf(2, "ب");
  ASSERT_NE(far, nullptr);
  EXPECT_FALSE(far->GetComponent<Button>()->interactable);
  Tap(At(far));
  EXPECT_FALSE(rabbit_->inAir()) << "a tile of another row does nothing";
  Tap({At(far).x - 3.5f, At(far).y});
  EXPECT_FALSE(rabbit_->inAir()) << "nor does the water of another row";
  RunFor(1);
  EXPECT_EQ(tracker_->PlayerRsp, 0);

  GameObject* near = TileOf(1, "ب");
  ASSERT_NE(near, nullptr);
  EXPECT_TRUE(near->GetComponent<Button>()->interactable);
  Tap(At(near));
  EXPECT_TRUE(rabbit_->inAir());
  // While its letter is judged the rabbit stays put, and its row stands still.
  ASSERT_TRUE(FramesUntil([&] { return rabbit_->standingOn() == near; }, 60));
  const float x = At(near).x;
  GameObject* other = TileOf(1, "ت");
  if (other) Tap(At(other));
  EXPECT_FALSE(rabbit_->inAir());
  RunFor(0.3f);
  EXPECT_FLOAT_EQ(At(near).x, x);
  RunFor(0.5f);
  EXPECT_EQ(river_->line, 2);
  EXPECT_EQ(tracker_->Rightres, 0) << "a right tile is counted at the far bank";
  EXPECT_EQ(tracker_->playerAnswer(1).value_or(""), "ب");
}

TEST_F(RabbitTest, TheWaterIsExactlyOneWrongAnswerAndTheRowsWaitForTheRabbitToLeaveIt) {
  GameObject* tile = TileOf(1, "ب");
  ASSERT_NE(tile, nullptr);
  Tap({At(tile).x - 3.5f, At(tile).y});
  ASSERT_TRUE(FramesUntil([&] { return !rabbit_->inAir(); }, 60));
  RunFor(0.2f);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(Row(r)->GetComponent<MovingTiles>()->Speed, 0) << "row " << r;
  EXPECT_EQ(tracker_->Badres, 0) << "the answer comes as the rabbit goes under";
  RunFor(1.5f);
  EXPECT_EQ(tracker_->Badres, 1);
  EXPECT_EQ(tracker_->playerAnswer(1).value_or(""), "Sink");
  EXPECT_EQ(river_->line, 1);
  EXPECT_NEAR(At(rabbit_->gameObject()).y, rabbit_->IntialPos_y, 1e-3f);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(Row(r)->GetComponent<MovingTiles>()->Speed, 2) << "row " << r;
  RunFor(3);
  EXPECT_EQ(tracker_->Badres, 1) << "one fall, one wrong answer";
  EXPECT_EQ(tracker_->PlayerRsp, 1);
}

TEST_F(RabbitTest, FourCrossingsAndTwoSinksEndTheGame) {
  Cross();
  LandOn(1, "ت");  // a wrong tile sinks the rabbit
  ASSERT_TRUE(FramesUntil([&] { return rabbit_->CanJump(); }, 300));
  EXPECT_EQ(tracker_->Badres, 1);
  EXPECT_EQ(river_->line, 1);
  Cross();
  Cross();
  SinkInTheWater();
  EXPECT_EQ(tracker_->Badres, 2);
  EXPECT_FALSE(tracker_->gameOver);
  Cross(true);
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  Frame();
  EXPECT_EQ(tracker_->Rightres, 4);
  EXPECT_TRUE(tracker_->gameOver);
  EXPECT_FALSE(rabbit_->enabled()) << "the rabbit stops answering";
  auto* panel = FindObjectOfType<LetterPanel>(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  RunReal(0.7f);
  EXPECT_EQ(panel->StarsNbr, 2);
  // The log: three tiles a crossing, the wrong tile, the water.
  EXPECT_EQ(tracker_->playerAnswer(4).value_or(""), "ت");
  EXPECT_EQ(tracker_->playerAnswer(11).value_or(""), "Sink");
  EXPECT_EQ(tracker_->PlayerRsp, 14);
}

}  // namespace
}  // namespace lumo::letters
