// The fishing game in its own scene: the catch (one fish at a time, a fish at
// the hook caught at once), the bucket, the fisherman's look, the sound board.
#include "content/Keys.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/scenes/Fishing.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/letters/spawner/Spawner.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {

using games::GameSceneBuilder;

namespace {

using testing::LettersTest;

// Fixture for the fishing scene. SetUp builds it and keeps plain pointers to the fisherman, the
// bucket and the tracker, which hold as long as that scene stands. Each test then makes its own
// fish with MakeFish and taps it by calling btnclk, without going through the pointer input.
class FishingTest : public LettersTest {
 protected:
  // The letters are stored before the scene is entered, so they are in place whenever its
  // components first read them.
  void SetUp() override {
    LettersTest::SetUp();
    PlayerPrefs::SetString(keys::AllLettres, "ب،ت،ث");
    PlayerPrefs::SetString(keys::TrueLettres, "ب");
    EnterScene("FishGame", [] {
      SoundPlayer({"True answer", "Wrong answer", "raaii3", "hawelmaraokhra", "fish-reel", "fish-bite", "fish-splash",
                   "fish-in-bucket", "bubble-1", "bubble-2", "bubble-3", "lets-begin"});
      (*GameSceneBuilder("FishGame"))();
    });
    Frame();
    fisherman_ = FindObjectOfType<FishermanManager>();
    bucket_ = FindObjectOfType<BucketManager>();
    tracker_ = FindObjectOfType<LetterTracker>();
    // A fatal failure in SetUp makes googletest skip the test body, so the tests may use these
    // pointers without checking them again.
    ASSERT_TRUE(fisherman_ && bucket_ && tracker_);
    RunFor(0.5f);  // the hook has settled where it hangs
  }

  // A fish from the game's own template at `at`, started.
  Fish* MakeFish(Vec2 at) {
    GameObject* go = FindObjectOfType<LetterSpawner>()->fish.Instantiate({at.x, at.y, 0}, {0, 0, 0});
    ButtonOf(go)->arabicCharacter = tracker_;  // as the spawner hands it
    Frame();
    // This comes after the frame in which the fish starts, so whatever the start did to its depths
    // or its place is overwritten and the fish begins exactly at `at`.
    go->GetComponent<Fish>()->depths.clear();
    go->transform()->SetPosition({at.x, at.y, 0});
    return go->GetComponent<Fish>();
  }
  static AnswerButton* ButtonOf(Fish* f) { return f->GetComponent<AnswerButton>(); }
  static AnswerButton* ButtonOf(GameObject* go) { return go->GetComponent<AnswerButton>(); }
  // Read afresh on each call. A test that needs the earlier place must keep a copy, as the catch
  // moves the hook.
  Vec3 Hook() const { return fisherman_->rodEnd->transform()->position(); }

  FishermanManager* fisherman_ = nullptr;
  BucketManager* bucket_ = nullptr;
  LetterTracker* tracker_ = nullptr;
};

TEST_F(FishingTest, TheSetUpRunsWhenTheSceneStartsAndTheHookHangsBelowTheRod) {
  EXPECT_TRUE(fisherman_->Adio) << "the sound board was found";
  EXPECT_TRUE(fisherman_->animator) << "the fisherman's animator was found";
  EXPECT_FALSE(fisherman_->_catchingFish);
  const Vec3 tip = fisherman_->rodStart->transform()->position();
  EXPECT_NEAR(Hook().x, tip.x, 0.01f);
  EXPECT_NEAR(Hook().y, tip.y - 9, 0.01f);
}

TEST_F(FishingTest, ASecondFishTappedDuringACatchIsCountedAndLockedButSwimsOn) {
  // A Ref turns false once its object is destroyed, so the test can wait for a fish to go without
  // touching a dead pointer.
  Ref<Fish> first(MakeFish({2, 1}));
  Ref<Fish> second(MakeFish({4, -1}));
  Ref<GameObject> firstObject(first->gameObject());
  ButtonOf(first)->btnclk();
  EXPECT_TRUE(fisherman_->_catchingFish);
  ButtonOf(second)->btnclk();
  EXPECT_FALSE(ButtonOf(first)->thisbtn->interactable);
  EXPECT_FALSE(ButtonOf(second)->thisbtn->interactable) << "a refused catch still locks the fish";
  RunFor(0.6f);
  // The test does not choose which letter a fish carries, so only the sum of right and wrong
  // answers is certain.
  EXPECT_EQ(tracker_->Rightres + tracker_->Badres, 2) << "both answers count";
  // Answers are numbered from 1 in the order of the taps. An answer that was not recorded becomes
  // "?" and fails the comparison instead of reading an empty optional.
  EXPECT_EQ(tracker_->playerAnswer(1).value_or("?"), ButtonOf(first)->pStin);
  EXPECT_EQ(tracker_->playerAnswer(2).value_or("?"), ButtonOf(second)->pStin);

  // The first is hooked, pulled in and stored; the second swims on.
  const float startX = second->transform()->position().x;
  ASSERT_TRUE(FramesUntil([&] { return !firstObject; }, 600));
  EXPECT_FALSE(fisherman_->_catchingFish);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->swimming());
  // Fish swim towards smaller x. Having moved more than 0.5 shows that the second was not held up
  // by the first one's catch.
  EXPECT_LT(second->transform()->position().x, startX - 0.5f);
  EXPECT_EQ(bucket_->shownPictures(), 1);
  EXPECT_EQ(AudioLog::Count("fish-in-bucket"), 1);
  const Vec3 tip = fisherman_->rodStart->transform()->position();
  RunFor(0.2f);
  EXPECT_NEAR(Hook().y, tip.y - 9, 0.05f) << "the hook hangs again";

  // It swims off the screen and goes, though it was answered.
  Ref<GameObject> secondObject(second->gameObject());
  const float since = Time::time;
  ASSERT_TRUE(FramesUntil([&] { return !secondObject; }, 60 * 15));
  EXPECT_LT(Time::time - since, 12.0f) << "long before its lifetime of 50 s";
}

TEST_F(FishingTest, AFishWithinReachOfTheHookIsBittenAtOnceAndAnEmptyBucketShowsNothing) {
  const Vec3 h = Hook();
  Fish* near = MakeFish({h.x + 0.3f, h.y + 0.3f});
  // Cleared after the fish is made, so the counts below hold only what the tap and the catch play.
  AudioLog::Clear();
  ButtonOf(near)->btnclk();
  EXPECT_FALSE(near->swimming()) << "bitten in the frame of the tap";
  EXPECT_NEAR(Hook().x, near->transform()->position().x, 1e-3f);
  EXPECT_EQ(AudioLog::Count("fish-bite"), 1);

  // A bucket without pictures takes the fish all the same.
  for (Transform* t : std::vector<Transform*>(bucket_->transform()->children())) Destroy(t->gameObject());
  Frame();
  // Taken while the fish still lives, because `near` dangles once the bucket has taken it.
  Ref<GameObject> object(near->gameObject());
  ASSERT_TRUE(FramesUntil([&] { return !object; }, 600));
  EXPECT_EQ(bucket_->shownPictures(), 0);
  EXPECT_EQ(AudioLog::Count("fish-in-bucket"), 1);
}

TEST_F(FishingTest, TheFishermanLooksTowardsTheFingerAndTheBoardPlaysAtARandomPitch) {
  struct Case {
    float x;
    const char* shown;
  };
  // Front comes last, so the head must also turn back from a side. Each case checks all three
  // poses, so one left showing from the case before fails.
  for (const Case c : {Case{200, "Left"}, Case{1700, "Right"}, Case{960, "Front"}}) {
    SCOPED_TRACE(c.shown);
    Input::FeedPointerMove({c.x, 500});
    RunFor(0.1f);
    GameObject* head = GameObject::Find("World/Fisherman/Head");
    ASSERT_NE(head, nullptr);
    for (const char* pose : {"Left", "Right", "Front"})
      EXPECT_EQ(head->transform()->Find(pose)->gameObject()->activeSelf(), std::string(pose) == c.shown) << pose;
  }
  AudioLog::Clear();
  for (int i = 0; i < 40; ++i) AudioManager2::instance->PlayFishIsPulledOut();
  AudioManager2::instance->PlayNegativeFeedback();
  // Both start outside the pitch range. Without a single fish-reel entry they stay 9 and 0, the
  // first two checks pass, and the spread of -9 fails the third.
  float low = 9, high = 0;
  for (const AudioLogEntry& e : AudioLog::Entries()) {
    if (e.clip != "fish-reel") continue;
    low = std::min(low, e.pitch);
    high = std::max(high, e.pitch);
  }
  EXPECT_GE(low, 0.8f);
  EXPECT_LE(high, 1.3f);
  EXPECT_GT(high - low, 0.2f) << "the pitch varies";
  const AudioLogEntry* voice = AudioLog::Last("hawelmaraokhra");
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(voice->pitch, 1.0f) << "the narrator speaks at pitch 1";
}

}  // namespace
}  // namespace lumo::letters
