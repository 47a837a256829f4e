// The frog, butterfly and parrot scenes as the app builds them, played with
// the pointer as a child plays them: the frog's tongue reaches the fly under
// the finger and it jumps after a catch; the butterfly dragged onto a flower
// answers for it, hides the shape while the next flowers come, and waits for a
// flower that is still growing; the parrot asks for the first shape at once,
// says every fruit's letter (the shapes by their letter's clip) and takes taps
// on the fruit itself, below its stalk. A batch takes one answer.
#include <algorithm>
#include <optional>

#include "content/Keys.h"
#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "games/letters/spawner/Spawner.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/letters/Catalogue.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/tracker/Tracker.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {

using games::GameSceneBuilder;

namespace {

using shell::testing::SoundCount;
using testing::LettersTest;
using testing::SceneTracker;
using testing::AnswerRowNamed;
using testing::Game;
using testing::LetterPanelRowNamed;
using testing::LoaderRowNamed;
using testing::SpawnerRowNamed;
using testing::TrackerRowNamed;

class BatchGamesTest : public LettersTest {
 protected:
  void SetUp() override {
    LettersTest::SetUp();
    EventSystem::Install();
    EventSystem::Get().Reset();
  }
  void TearDown() override {
    Input::FeedPointerButton(0, false);
    LettersTest::TearDown();
  }

  // Enters the game's scene with a set as its loader stores it.
  static void EnterGame(const char* key, const char* all, const char* right) {
    PlayerPrefs::SetString(keys::AllLettres, all);
    PlayerPrefs::SetString(keys::TrueLettres, right);
    PlayerPrefs::SetString(keys::LettreHeader, "ب");
    SoundPlayer({"True answer", "Wrong answer", "رائع", "سنحاول من جديد", "ب", "ت", "ح", "د", "croak", "chirp"});
    const LetterGame* game = LetterGameNamed(key);
    ASSERT_NE(game, nullptr);
    EnterScene(game->scene, *GameSceneBuilder(game->scene));
  }

  static Vec2 ScreenOf(Vec3 world) { return Camera::main()->WorldToScreenPoint(world).xy(); }
  static void PointerTo(Vec3 world) {
    Input::FeedPointerMove(ScreenOf(world));
    Frame();
  }
  static void Tap(Vec3 world) {
    Input::FeedPointerMove(ScreenOf(world));
    Input::FeedPointerButton(0, true);
    Frame();
    Input::FeedPointerButton(0, false);
    Frame();
  }
  // Presses at `from` and slides the finger to `to`, without letting go.
  static void DragTo(Vec3 from, Vec3 to, int frames = 20) {
    Input::FeedPointerMove(ScreenOf(from));
    Input::FeedPointerButton(0, true);
    Frame();
    for (int i = 1; i <= frames; ++i) {
      Input::FeedPointerMove(Vec2::Lerp(ScreenOf(from), ScreenOf(to), static_cast<float>(i) / frames));
      Frame();
    }
  }
  static void Release() {
    Input::FeedPointerButton(0, false);
    Frame();
  }

  // The answer buttons of the batch on screen, by their place in it.
  template <class T>
  static std::vector<T*> Batch() {
    std::vector<T*> out;
    for (T* b : GameObject::Find("SpiderParents")->GetComponentsInChildren<T>()) out.push_back(b);
    std::sort(out.begin(), out.end(), [](T* a, T* b) { return a->LetterPosition < b->LetterPosition; });
    return out;
  }
  static GameObject* Named(const std::string& path) {
    Transform* t = GameObject::Find("World")->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  }
};

TEST_F(BatchGamesTest, TheFrogsTongueReachesTheFlyUnderTheFingerAndTheFrogJumpsAfterACatch) {
  EnterGame("frog", "ت،ث،ب،ظ،ب،ح", "ب");
  RunFor(2.0f);  // three flies, one every 0.4 s, each flying in for 0.9 s
  std::vector<BtnClickFrogGame*> flies = Batch<BtnClickFrogGame>();
  ASSERT_EQ(flies.size(), 3u);
  Animator* frog = Named("Frog")->GetComponent<Animator>();
  GameObject* tongue = Named("Frog/Tongue");
  GameObject* tip = Named("Frog/Tip");

  for (BtnClickFrogGame* fly : flies) {
    SCOPED_TRACE(fly->LetterPosition);
    const std::string pose = "Tang" + std::to_string(fly->LetterPosition + 1);
    PointerTo(fly->transform()->position());
    RunFor(0.2f);
    EXPECT_TRUE(frog->GetBool(pose));
    EXPECT_TRUE(tongue->activeInHierarchy());
    // The tip stops just under this fly, clear of its letter.
    const Vec3 at = tip->transform()->position(), flyAt = fly->transform()->position();
    EXPECT_NEAR(at.x, flyAt.x, 0.3f);
    EXPECT_GT(flyAt.y - at.y, 0.8f);
    EXPECT_LT(flyAt.y - at.y, 1.5f);
    PointerTo({0, -5, 0});
    RunFor(0.1f);
    EXPECT_FALSE(frog->GetBool(pose));
    EXPECT_FALSE(tongue->activeInHierarchy());
  }

  // A catch: the batch locks at once, the frog jumps 1.5 s later for 2 s, and
  // a locked fly draws no tongue.
  Tap(flies[2]->transform()->position());
  EXPECT_EQ(SceneTracker()->Rightres, 1);
  for (BtnClickFrogGame* fly : flies) EXPECT_FALSE(fly->thisbtn->interactable);
  PointerTo(flies[0]->transform()->position());
  RunFor(0.6f);
  EXPECT_FALSE(frog->GetBool("Tang1"));
  EXPECT_FALSE(frog->GetBool("IsJumping"));
  RunFor(1.0f);
  EXPECT_TRUE(frog->GetBool("IsJumping"));
  EXPECT_EQ(SoundCount("croak"), 1);
  RunFor(2.0f);
  EXPECT_FALSE(frog->GetBool("IsJumping"));

  // The next three flies carry the next three letters.
  RunFor(1.0f);
  std::vector<std::string> next;
  for (BtnClickFrogGame* fly : Batch<BtnClickFrogGame>()) next.push_back(fly->pStin);
  EXPECT_EQ(next, (std::vector<std::string>{"ظ", "ب", "ح"}));
}

// A batch takes one answer: once one of its objects was tapped, the others,
// those still flying in among them, take no tap, and one answer asks for one
// next batch. Every batch game whose objects can be tapped before the whole
// batch has come (the parrot's and butterfly's wait for their batch).
TEST_F(BatchGamesTest, ABatchTakesOneAnswerEvenFromAnObjectStillFlyingIn) {
  int played = 0;
  for (const LetterGame& g : LetterGames()) {
    if (g.buttons[0].pattern != AnswerPattern::Batch) continue;
    SCOPED_TRACE(g.key);
    World::Get().Reset();
    EnterGame(g.key, "ب،ت،ث،ج،ح،خ،د،ذ،ر", "ب");
    const std::size_t size = static_cast<std::size_t>(g.spawner.batch);
    // An object that has started (a frame after it came) and can be tapped.
    std::vector<AnswerButton*> seen;
    AnswerButton* first = nullptr;
    ASSERT_TRUE(FramesUntil([&] {
      for (AnswerButton* b : Batch<AnswerButton>())
        if (std::find(seen.begin(), seen.end(), b) != seen.end() && b->thisbtn && b->thisbtn->interactable) first = b;
      seen = Batch<AnswerButton>();
      return first != nullptr || seen.size() == size;
    }, 600));
    if (!first || Batch<AnswerButton>().size() == size) continue;  // nothing can be tapped before the batch is whole
    ++played;
    LetterSpawner* spawner = FindObjectOfType<LetterSpawner>();
    Tap(first->transform()->position());
    ASSERT_EQ(SceneTracker()->PlayerRsp, 1) << "the first tap is an answer";
    ASSERT_TRUE(FramesUntil([&] { return Batch<AnswerButton>().size() == size; }, 600));
    // Held by a reference that knows when the answered batch is cleared away.
    Ref<AnswerButton> last(Batch<AnswerButton>().back());
    Frame();  // it has started
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->thisbtn->interactable) << "an object that came after the answer takes no tap";
    // Taps on it as it flies in, for a second or until the batch is cleared.
    for (int i = 0; i < 30 && last && SceneTracker()->PlayerRsp == 1; ++i) Tap(last->transform()->position());
    EXPECT_EQ(SceneTracker()->PlayerRsp, 1) << "the batch was answered already";
    if (last) EXPECT_FALSE(last->answered());
    RunFor(6);
    EXPECT_EQ(spawner->made(), static_cast<int>(2 * size)) << "one answer, one next batch";
  }
  EXPECT_GE(played, 3) << "frog, bee, bird and the picture games";
}

TEST_F(BatchGamesTest, TheButterflyDroppedOnAFlowerAnswersForItAndWaitsForAFlowerStillGrowing) {
  EnterGame("butterfly", "ل،ب،يـ،بـ،ـبـ،ـلـ", "ب،بـ،ـبـ");
  GameObject* piece = Named("Butterfly");
  ASSERT_NE(piece, nullptr);
  auto* target = piece->GetComponentInChildren<TextMesh>();
  auto* hit = piece->GetComponent<Collider2D>();
  const Vec3 home = piece->transform()->position();
  RunFor(3.0f);  // both flowers have grown and can take the butterfly
  EXPECT_EQ(target->text, "ب");

  // Let go over nothing: it flutters back to where it was picked up.
  DragTo(home, {0, -3.5f, 0});
  Release();
  RunFor(0.6f);
  EXPECT_LT(Vec3::Distance(piece->transform()->position(), home), 0.01f);

  std::vector<BtnClickButter*> flowers = Batch<BtnClickButter>();
  ASSERT_EQ(flowers.size(), 2u);
  ASSERT_EQ(flowers[1]->pStin, "ب");
  DragTo(home, flowers[1]->transform()->position());
  LetterTracker* butter = SceneTracker();
  EXPECT_EQ(butter->Rightres, 1);
  EXPECT_EQ(butter->playerAnswer(1), "ب");
  EXPECT_LT(Vec3::Distance(piece->transform()->position(), home), 0.01f);
  // The shape hides and the butterfly cannot be picked up while the batch changes.
  EXPECT_EQ(target->color.a, 0.0f);
  EXPECT_FALSE(hit->enabled());
  Release();
  RunFor(3.3f);
  EXPECT_EQ(target->text, "بـ");
  EXPECT_EQ(target->color.a, 1.0f);
  EXPECT_TRUE(hit->enabled());

  // The next batch's first flower (يـ) is still growing: held over it, the
  // butterfly waits, and answers once the flower is ready (2.5 s after it came).
  RunFor(0.3f);
  flowers = Batch<BtnClickButter>();
  ASSERT_EQ(flowers.size(), 2u);
  ASSERT_FALSE(flowers[0]->thisbtn->interactable);
  DragTo(home, flowers[0]->transform()->position());
  RunFor(1.2f);
  EXPECT_EQ(butter->Badres, 0);
  RunFor(0.5f);
  EXPECT_EQ(butter->Badres, 1);
  EXPECT_EQ(butter->playerAnswer(2), "يـ");
  Release();
}

TEST_F(BatchGamesTest, TheParrotSaysEveryFruitsLetterAndAFruitIsTappedBelowItsStalk) {
  EnterGame("parrot", "ب،ح،د،تـ،بـ،حـ", "ب،بـ");
  Frame();
  auto* bubble = Named("Bubble/CurrentTrueLettre")->GetComponent<TextMesh>();
  EXPECT_EQ(bubble->text, "ب");  // the first shape from the start

  // The fruits come 1.2 s apart and each says its letter; none can be tapped
  // before the last one has come.
  RunFor(2.0f);
  std::vector<AnswerButton*> fruits = Batch<AnswerButton>();
  ASSERT_EQ(fruits.size(), 2u);
  for (AnswerButton* f : fruits) EXPECT_FALSE(f->thisbtn->interactable);
  RunFor(0.9f);
  fruits = Batch<AnswerButton>();
  ASSERT_EQ(fruits.size(), 3u);
  for (const char* clip : {"ب", "ح", "د"}) EXPECT_EQ(SoundCount(clip), 1) << clip;
  for (AnswerButton* f : fruits) EXPECT_TRUE(f->thisbtn->interactable);

  // A tap on the fruit itself, far below the vine where it hangs.
  GameObject* body = fruits[0]->transform()->Find("Body")->gameObject();
  ASSERT_GT(fruits[0]->transform()->position().y - body->transform()->position().y, 2.5f);
  Tap(body->transform()->position());
  EXPECT_EQ(SceneTracker()->Rightres, 1);
  RunFor(0.1f);
  EXPECT_EQ(SoundCount("chirp"), 1);

  // The next batch asks for the next shape, and its shapes are said by their letters.
  RunFor(3.0f);
  EXPECT_EQ(bubble->text, "بـ");
  RunFor(2.5f);
  EXPECT_EQ(SoundCount("ت"), 1);
  EXPECT_EQ(SoundCount("ب"), 2);
  EXPECT_EQ(SoundCount("ح"), 2);
}

}  // namespace
}  // namespace lumo::letters
