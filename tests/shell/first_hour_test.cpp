// What a new user meets in the first hour, scene by scene as the app builds
// them (every section registered): what is drawn in front of what, where
// pictures and badges sit, and the back key closing the panel on top first.
#include <cmath>
#include <optional>

#include "app/Scenes.h"
#include "content/Keys.h"
#include "engine/core/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "games/letters/actors/Flyer.h"
#include "shell/navigation/SectionLinks.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::shell {
namespace {

using testing::ShellTest;

class FirstHourTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    backend_ = HeadlessBackend::Create();
    EventSystem::Get().Reset();
    testing::PointAtDeadServer();
    app::RegisterScenes();
  }
  void TearDown() override {
    World::Get().Reset();
    backend_.reset();
    ShellTest::TearDown();
  }

 private:
  std::unique_ptr<HeadlessBackend> backend_;
};

// --- the balloon game's sky ------------------------------------------------------------

TEST_F(FirstHourTest, CloudsDriftBehindTheBalloons) {
  PlayerPrefs::SetString(keys::TrueLettres, "ب");
  PlayerPrefs::SetString(keys::AllLettres, "ب،ت،ث");
  Enter("BaloonGame");
  RunFor(0.5f);
  GameObject* sky = GameObject::Find("Clouds");
  ASSERT_NE(sky, nullptr);
  auto* clouds = sky->GetComponent<Canvas>();
  // Drawn with the world, by its order: an overlay would cover every balloon.
  EXPECT_FALSE(clouds->isOverlay()) << "the clouds are drawn over the whole game";
  int balloons = 0;
  for (SpriteRenderer* r : FindObjectsOfType<SpriteRenderer>()) {
    if (r->gameObject()->name.rfind("Sp", 0) != 0) continue;  // a balloon's look
    ++balloons;
    EXPECT_LT(clouds->sortOrder(), r->sortOrder());
  }
  EXPECT_GT(balloons, 0);
}

// --- the games section and its galleries -------------------------------------------------

TEST_F(FirstHourTest, TheGamesSectionsLabelsAreDarkOnItsCreamFloor) {
  Enter("SceneAlaabi");
  Frame();
  int labels = 0;
  for (Text* t : FindObjectsOfType<Text>()) {
    if (t->gameObject()->name != "Label" || !t->transform()->parent()->gameObject()->GetComponent<Button>()) continue;
    ++labels;
    const float light = 0.3f * t->color.r + 0.59f * t->color.g + 0.11f * t->color.b;
    EXPECT_LT(light, 0.5f) << t->text << " is too light to read on cream";
  }
  EXPECT_GE(labels, 4);
}

TEST_F(FirstHourTest, AGalleryOfFewPicturesShowsThemBigInTheMiddle) {
  Enter("DifferenceScene");
  Frame();
  GameObject* view = GameObject::Find("Canvas/Gallery");
  ASSERT_NE(view, nullptr);
  Transform* grid = view->transform()->Find("Grid");
  // Three thumbnails, as the sample pack's gallery holds.
  for (int i = 0; i < 3; ++i) {
    GameObject* thumb = CreateUIObject("Thumb" + std::to_string(i), grid);
    thumb->GetComponent<RectTransform>()->sizeDelta = {380, 285};
  }
  for (int i = 0; i < 3; ++i) Frame();
  Vec3 v[4], first[4];
  view->GetComponent<RectTransform>()->GetWorldCorners(v);
  grid->Find("Thumb0")->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(first);
  const float viewMiddle = (v[0].y + v[1].y) / 2, thumbMiddle = (first[0].y + first[1].y) / 2;
  const float viewHeight = v[1].y - v[0].y;
  EXPECT_NEAR(thumbMiddle, viewMiddle, viewHeight * 0.1f) << "one row of pictures sits in the middle, not under the title";
  EXPECT_GT(first[2].x - first[0].x, 380 * 1.2f * (viewHeight / 800) * 0.99f) << "and bigger than in a full gallery";
}

// --- the frog game -------------------------------------------------------------------

TEST_F(FirstHourTest, NoFlyCrossesTheFrogGamesLetterBadge) {
  PlayerPrefs::SetString(keys::TrueLettres, "ب");
  PlayerPrefs::SetString(keys::AllLettres, "ب،ت،ث");
  Enter("FrogGame");
  Frame();
  GameObject* badge = nullptr;
  for (RectTransform* rt : FindObjectsOfType<RectTransform>())
    if (rt->gameObject()->name == "LetterTile") badge = rt->gameObject();
  ASSERT_NE(badge, nullptr);
  const std::optional<Vec2> b = ScreenPointOf(badge);
  ASSERT_TRUE(b.has_value());
  const Vec2 badgeHalf = badge->GetComponent<RectTransform>()->sizeDelta * 0.5f;
  const float flyHalf = 120;  // a fly is 2.4 units (240 reference pixels) wide and high
  int seen = 0, crossings = 0;
  // Batches come, one fly of each is caught, and they fly off, again and again.
  const float end = Time::time + 20;
  float nextCatch = Time::time + 2.5f;
  while (Time::time < end) {
    Frame();
    if (Time::time >= nextCatch) {
      nextCatch = Time::time + 2.5f;
      for (Button* fly : FindObjectsOfType<Button>())
        if (fly->gameObject()->GetComponent<letters::Flyer>() && fly->interactable) {
          fly->onClick.Invoke();
          break;
        }
    }
    for (letters::Flyer* fly : FindObjectsOfType<letters::Flyer>()) {
      const std::optional<Vec2> f = ScreenPointOf(fly->gameObject());
      if (!f) continue;
      ++seen;
      if (std::abs(f->x - b->x) < badgeHalf.x + flyHalf && std::abs(f->y - b->y) < badgeHalf.y + flyHalf) {
        ++crossings;
        ADD_FAILURE() << "a fly at " << f->x << "," << f->y << " (world " << fly->transform()->position().x << "," << fly->transform()->position().y << "), the badge at " << b->x << "," << b->y;
      }
    }
  }
  EXPECT_GT(seen, 0) << "no fly came";
  EXPECT_EQ(crossings, 0) << "frames in which a fly covers the letter badge";
}

}  // namespace
}  // namespace lumo::shell
