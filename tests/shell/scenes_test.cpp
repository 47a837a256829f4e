// The shell's screens as the app builds them, played with the pointer the way
// a child plays them: the letter page's row of games and its arrows, and the
// tracing board of every letter, tapped and traced by sliding a finger.
#include <cmath>
#include <optional>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/core/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "shell/ShellScenes.h"
#include "shell/letters/LetterPageGames.h"
#include "shell/letters/Letters.h"
#include "shell/letters/tracing/LetterPaths.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::shell {
namespace {

using testing::ShellTest;

class ShellScreensTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    backend_ = HeadlessBackend::Create();
    EventSystem::Get().Reset();
    testing::PointAtDeadServer();
    RegisterScenes();
  }
  void TearDown() override {
    Input::FeedPointerButton(0, false);
    World::Get().Reset();
    backend_.reset();
    ShellTest::TearDown();
  }

  static GameObject* At(const std::string& path) {
    GameObject* canvas = GameObject::Find("Canvas");
    Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  static Vec2 PointOf(GameObject* go) {
    std::optional<Vec2> p = ScreenPointOf(go);
    EXPECT_TRUE(p.has_value()) << go->name << " has no place on screen";
    return p.value_or(Vec2{-1000, -1000});
  }
  // Press and release on the spot, one frame each.
  static void Tap(Vec2 p) {
    Input::FeedPointerMove(p);
    Input::FeedPointerButton(0, true);
    Frame();
    Input::FeedPointerButton(0, false);
    Frame();
  }
  static void Tap(GameObject* go) { Tap(PointOf(go)); }

  // The horizontal extent of an interface object, in world units.
  static std::pair<float, float> Span(GameObject* go) {
    Vec3 corners[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(corners);
    return {std::min(corners[0].x, corners[2].x), std::max(corners[0].x, corners[2].x)};
  }
  // Whether game `name` of the letter page's row shows whole in the row.
  static bool Shows(const std::string& name) {
    auto [left, right] = Span(At("Games"));
    auto [l, r] = Span(At("Games/Content/" + name));
    return l >= left - 0.5f && r <= right + 0.5f;
  }

 private:
  std::unique_ptr<HeadlessBackend> backend_;
};

// --- the letter page's row of games ------------------------------------------------------

TEST_F(ShellScreensTest, GameRowArrowTowardTheHiddenGamesRevealsThem) {
  // The games register their own buttons; the shell alone has none, so the
  // row gets fourteen plain entries, more than the row can show at once.
  const char* names[] = {"Balloon", "Fish", "Bird", "Frog", "Spider", "Superhero", "Witch",
                         "Archer", "Bee", "Butterfly", "Parrot", "Rabbit", "Photo", "Car"};
  ClearLetterPageGames();
  int place = 0;
  for (const char* name : names) RegisterLetterPageGame({name, "icons/game_balloon", name, place++, nullptr});
  PlayerPrefs::SetString(keys::LinkLettre, "002");
  PlayerPrefs::SetString(keys::LettreHeader, "ب");
  Enter("MainScene");
  Frame();
  ASSERT_NE(At("Games"), nullptr);
  // The row starts on its first games, at its right end; the last ones are
  // hidden to the left, where the left arrow points.
  ASSERT_TRUE(Shows("Balloon"));
  ASSERT_FALSE(Shows("Car"));

  // The right arrow points where nothing is hidden: it changes nothing.
  Tap(At("Right"));
  EXPECT_TRUE(Shows("Balloon"));
  EXPECT_FALSE(Shows("Car"));

  int taps = 0;
  while (!Shows("Car") && taps < 10) {
    Tap(At("Left"));
    ++taps;
  }
  EXPECT_TRUE(Shows("Car")) << "the left arrow never brought in the last game";
  EXPECT_FALSE(Shows("Balloon"));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MainScene") << "an arrow tap is not a game tap";

  for (int i = 0; i < taps; ++i) Tap(At("Right"));
  EXPECT_TRUE(Shows("Balloon")) << "the right arrow goes back to the first games";
  ClearLetterPageGames();
}

// --- tracing ------------------------------------------------------------------------------

class TracingBoardTest : public ShellScreensTest {
 protected:
  // Letter `number`'s tracing panel, chosen on the letter table.
  WaypointManager* OpenLetter(int number) {
    // The finger away from the board, as after a tap on the table.
    Input::FeedPointerMove({10, 10});
    Frame();
    if (SceneManager::GetActiveScene().name != "Khati") {
      Enter("Khati");
      Frame();
    }
    auto* table = FindObjectOfType<LettreScripts>();
    EXPECT_NE(table, nullptr);
    if (!table) return nullptr;
    table->showlettre(number);
    Frame();
    GameObject* letter = At("lettrePanel/L" + content::D3(number));
    EXPECT_NE(letter, nullptr);
    EXPECT_TRUE(letter && letter->activeInHierarchy());
    return letter ? letter->GetComponent<WaypointManager>() : nullptr;
  }
  static GameObject* Current(WaypointManager* way) {
    return way->indx < static_cast<int>(way->waypoits.size()) ? way->waypoits[way->indx].get() : nullptr;
  }
  // Runs `trace` on the tracing path of every letter of the table, in turn.
  void ForEveryLetter(const std::function<void(WaypointManager* way, int waypoints)>& trace) {
    const auto& alphabet = LetterPaths::Alphabet();
    for (int number = 1; number <= static_cast<int>(alphabet.size()); ++number) {
      SCOPED_TRACE("letter " + content::D3(number) + " " + alphabet[number - 1]);
      WaypointManager* way = OpenLetter(number);
      ASSERT_NE(way, nullptr);
      ASSERT_GT(way->waypoits.size(), 1u);
      trace(way, static_cast<int>(way->waypoits.size()));
      EXPECT_EQ(way->mSlider->value.get(), 1.0f);
    }
  }
};

// Waypoint targets overlap their neighbours: a tap on one must not also pass
// the next one, which appears under the finger (ج W3, ع W6, س W5 and W10 did).
TEST_F(TracingBoardTest, EachTapPassesOneWaypoint) {
  ForEveryLetter([](WaypointManager* way, int n) {
    for (int k = 0; k < n; ++k) {
      GameObject* w = Current(way);
      ASSERT_NE(w, nullptr);
      ASSERT_EQ(w->name, "W" + std::to_string(k));
      Tap(w);
      Frame();
      ASSERT_EQ(way->indx, k + 1) << "the tap on W" << k << " passed " << way->indx - k << " waypoints";
    }
  });
}

// A finger sliding along the letter, stroke by stroke, passes every waypoint
// and completes the letter. It moves 12 px a frame (about 700 px a second) and
// lifts between strokes.
TEST_F(TracingBoardTest, SlidingAlongEveryLetterCompletesIt) {
  ForEveryLetter([](WaypointManager* way, int n) {
    bool down = false;
    Vec2 finger{0, 0};
    for (int frames = 0; way->indx < n && frames < 4000; ++frames) {
      const Vec2 target = PointOf(Current(way));
      if (!down || Vec2::Distance(finger, target) > 140) {
        // The next stroke: lift, and put the finger down on its start.
        Input::FeedPointerButton(0, false);
        Frame();
        finger = target;
        Input::FeedPointerMove(finger);
        Input::FeedPointerButton(0, true);
        down = true;
      } else {
        const float d = Vec2::Distance(finger, target);
        finger = d <= 12 ? target : Vec2::Lerp(finger, target, 12 / d);
        Input::FeedPointerMove(finger);
      }
      Frame();
    }
    Input::FeedPointerButton(0, false);
    Frame();
    EXPECT_EQ(way->indx, n) << "the finger stopped at W" << way->indx;
  });
}

// --- layout -----------------------------------------------------------------------------

// Where things sit on the 1920 x 1080 reference screen, measured against the
// screen's background (x from the left, y from the top, as in a screenshot).
struct Box2 {
  float left, top, right, bottom;
  bool Inside(const Box2& o) const { return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom; }
  bool Overlaps(const Box2& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};
std::ostream& operator<<(std::ostream& os, const Box2& b) {
  return os << "(" << b.left << ", " << b.top << ") to (" << b.right << ", " << b.bottom << ")";
}

Box2 OnScreen(GameObject* go) {
  Vec3 frame[4], c[4];
  GameObject::Find("Canvas")->transform()->Find("Background")->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(frame);
  go->GetComponent<RectTransform>()->GetWorldCorners(c);
  const float w = frame[2].x - frame[0].x, h = frame[2].y - frame[0].y;
  auto x = [&](float v) { return (v - frame[0].x) / w * 1920; };
  auto y = [&](float v) { return (frame[2].y - v) / h * 1080; };
  return {x(std::min(c[0].x, c[2].x)), y(std::max(c[0].y, c[2].y)), x(std::max(c[0].x, c[2].x)), y(std::min(c[0].y, c[2].y))};
}

// The green of the chalkboard in the letters background.
constexpr Box2 kBoard{200, 140, 1720, 850};

TEST_F(ShellScreensTest, LetterGridsSitInsideTheBoard) {
  for (const char* scene : {"Hourouf", "Khati"}) {
    SCOPED_TRACE(scene);
    PlayerPrefs::SetInt(keys::Rest, 0);
    Enter(scene);
    Frame();
    const std::string grid = std::string(scene) == "Khati" ? "TablePanel/Grid/" : "Grid/";
    for (int i = 1; i <= 28; ++i) {
      GameObject* tile = At(grid + content::D3(i));
      ASSERT_NE(tile, nullptr) << i;
      EXPECT_TRUE(OnScreen(tile).Inside(kBoard)) << "tile " << i << " at " << OnScreen(tile);
    }
  }
}

TEST_F(ShellScreensTest, PanelsAndCharactersLeaveRoomForWhatIsOnThem) {
  Enter("MainMenuAndro");
  Frame();
  // Lumo's antenna reaches the top of his picture.
  EXPECT_FALSE(OnScreen(At("Lumo")).Overlaps(OnScreen(At("Sections/Videos/Label"))))
      << "Lumo " << OnScreen(At("Lumo")) << ", label " << OnScreen(At("Sections/Videos/Label"));

  At("ParentPassCode")->SetActive(true);
  Frame();
  // Clear of the panel's border (its outer 40 px) and of the digit slots.
  const Box2 panel = OnScreen(At("ParentPassCode/Panel"));
  const Box2 inner{panel.left + 40, panel.top + 40, panel.right - 40, panel.bottom - 40};
  const Box2 slot = OnScreen(At("ParentPassCode/Panel/Slot1"));
  for (int n = 1; n <= 9; ++n) {
    const Box2 key = OnScreen(At("ParentPassCode/Panel/Keypad/btn" + std::to_string(n)));
    EXPECT_TRUE(key.Inside(inner)) << "btn" << n << " at " << key << ", panel " << panel;
    EXPECT_GT(key.top, slot.bottom) << "btn" << n;
  }

  // The cheer of a finished letter beside the letter, not on it.
  PlayerPrefs::SetInt(keys::Rest, 1);
  PlayerPrefs::SetInt(keys::LettreInt, 12);
  Enter("Khati");
  Frame();
  EXPECT_FALSE(OnScreen(At("lettrePanel/L012/Cheer/Label")).Overlaps(OnScreen(At("lettrePanel/L012/Box"))));
  EXPECT_TRUE(OnScreen(At("lettrePanel/L012/Cheer")).Inside(kBoard));
}

}  // namespace
}  // namespace lumo::shell
