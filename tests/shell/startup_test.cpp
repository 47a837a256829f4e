// The small start-up components: the busy spinner, the per-scene remote switch
// (against a real settings document served on loopback), the timed hop,
// keep-awake and the rendering-compatibility warning.
#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "shell/startup/Startup.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::shell {
namespace {

using testing::LoopbackServer;
using testing::ShellTest;

// --- busy spinner ---------------------------------------------------------------

TEST_F(ShellTest, SpinnerFillsInTwentySteps) {
  GameObject* go = GameObject::Create("Spinner");
  auto* image = go->AddComponent<Image>();
  image->fillAmount = 0.7f;  // whatever the scene authored
  auto* spinner = go->AddComponent<circleloading>();
  // The first step runs when the spinner is created, then one every 0.2 s:
  // 0.05, 0.10, ... 1.0, then again from 0.05.
  std::vector<float> fills{image->fillAmount};
  // Seeded with the current time, so the gap before the second fill is checked like the later
  // ones.
  std::vector<float> times{Time::time};
  // Forty-five fills make two full turns plus five steps, so the wrap from 1.0 back to 0.05 is
  // seen twice. The 44 gaps need about 8.8 s; the limit on Time::time ends the loop if the spinner
  // stalls, and the size check below then fails.
  while (fills.size() < 45 && Time::time < 20) {
    Frame(0.01f);
    if (image->fillAmount != fills.back()) {
      fills.push_back(image->fillAmount);
      times.push_back(Time::time);
    }
  }
  ASSERT_EQ(fills.size(), 45u);
  for (std::size_t step = 0; step < fills.size(); ++step) {
    // Step 19 gives 0.05 * 20 = 1.0 and step 20 gives 0.05 * 1, the start of the next turn.
    const float expected = 0.05f * static_cast<float>(step % 20 + 1);
    EXPECT_NEAR(fills[step], expected, 1e-4f) << "step " << step;
    if (step > 0) {
      // A change is noticed only at a frame boundary, so a gap can be off by one 0.01 s frame; the
      // extra 0.001 absorbs float error.
      EXPECT_NEAR(times[step] - times[step - 1], 0.2f, 0.011f) << "step " << step;
    }
  }
  EXPECT_NEAR(spinner->Pourcentage, fills.back(), 1e-6f);
}

// --- per-scene remote switch ----------------------------------------------------------

struct SwitchCase {
  // Doubles as the suffix of the generated test name, so it must be unique and hold only letters,
  // digits or underscores.
  const char* what;
  int status;              // of the settings document
  const char* body;
  const char* cached;      // a document cached by an earlier run, or null
  bool shown;              // the scene's disabled panel
  const char* line;        // what the switch logs for the origin
};

// GoogleTest finds this by argument lookup and prints the case by its name instead of dumping the
// struct's bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.what; }

class RemoteSwitchTest : public ShellTest, public ::testing::WithParamInterface<SwitchCase> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The handler reads the parameter when a request arrives and captures this, so the server must
    // not outlive the fixture.
    server_.http().Get("/App/RemoteSettings.json", [this](const httplib::Request&, httplib::Response& res) {
      res.status = GetParam().status;
      res.set_content(GetParam().body, "application/json");
    });
    server_.Start();
    Settings::Override("LUMO_SETTINGS_URL", server_.url("/App/RemoteSettings.json"));
    // The scene name is also the key looked up in the settings document. The panel starts
    // inactive, so finding it active later means the manager switched it on. disabledPanel is
    // assigned after AddComponent returns, so RemoteManager cannot rely on it in code that runs
    // during that call.
    SceneManager::Register("MainMenuAndro", [this] {
      GameObject* panel = GameObject::Create("DisabledPanel");
      panel->SetActive(false);
      panel_ = panel;
      GameObject::Create("Manager")->AddComponent<RemoteManager>()->disabledPanel = panel;
    });
  }
  void TearDown() override {
    ShellTest::TearDown();
    server_.Stop();
  }
  LoopbackServer server_;
  Ref<GameObject> panel_;
};

TEST_P(RemoteSwitchTest, SceneNamedTrueShowsItsPanel) {
  const SwitchCase& c = GetParam();
  // The cached document has to be in place before Enter, because the manager that consults the
  // settings is created with the scene.
  if (c.cached) PlayerPrefs::SetString(RemoteSettings::kCacheKey, c.cached);
  Enter("MainMenuAndro");
  // Each origin logs its own line, so this wait also proves which source was used, not just that
  // the fetch ended.
  ASSERT_TRUE(FramesUntil([&] { return Log::Contains(c.line); })) << "the fetch never completed";
  // One more frame, so the checks do not depend on the panel being switched in the same frame as
  // the log line.
  Frame();
  ASSERT_TRUE(panel_);
  EXPECT_EQ(panel_->activeSelf(), c.shown);
  EXPECT_EQ(FindObjectOfType<RemoteManager>()->_isDisabled, c.shown);
}

constexpr const char* kFresh = "New settings loaded this session; update values accordingly.";
constexpr const char* kCached = "No settings loaded this session; using cached values from a previous session.";
constexpr const char* kDefaults = "No settings loaded this session; using default values.";

// A key missing from the chosen document counts as false. In notAnObject the request succeeds with
// valid JSON, but an array cannot hold settings, so the defaults apply just as when the server
// answers 500 with no cache.
INSTANTIATE_TEST_SUITE_P(
    Origins, RemoteSwitchTest,
    ::testing::Values(
        SwitchCase{"true", 200, R"({"MainMenuAndro": true, "Hourouf": false})", nullptr, true, kFresh},
        SwitchCase{"false", 200, R"({"MainMenuAndro": false, "Hourouf": true})", nullptr, false, kFresh},
        SwitchCase{"absent", 200, R"({"Hourouf": true, "VersionLumd": "1.0"})", nullptr, false, kFresh},
        SwitchCase{"cachedTrue", 500, "down", R"({"MainMenuAndro": true})", true, kCached},
        SwitchCase{"cachedAbsent", 500, "down", R"({"Ads": 3})", false, kCached},
        SwitchCase{"defaults", 500, "down", nullptr, false, kDefaults},
        SwitchCase{"notAnObject", 200, "[true]", nullptr, false, kDefaults}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.what); });

// --- timed hop ------------------------------------------------------------------------

TEST_F(ShellTest, LogoHopsAfterItsSleepTime) {
  struct Case {
    float sleepTime;  // < 0: the default
    const char* next;
    const char* endsIn;
  };
  const Case cases[] = {
      {-1, "MainMenuAndro", "MainMenuAndro"},  // default 5 s
      {2.0f, "Hourouf", "Hourouf"},
      {1.0f, "", "Drawing"},  // no next scene: it stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    // The previous pass left its scene active and its builders registered; both go before the next
    // case sets up its own.
    World::Get().Reset();
    SceneManager::ClearRegistry();
    SceneManager::Register("Drawing", [c] {
      auto* logo = GameObject::Create("Logo")->AddComponent<Logo>();
      // Left untouched for a negative value, so the component's own default is what gets timed.
      if (c.sleepTime >= 0) logo->sleepTime = c.sleepTime;
      logo->nextSceneName = c.next;
    });
    SceneManager::Register("MainMenuAndro", [] {});
    SceneManager::Register("Hourouf", [] {});
    Enter("Drawing");
    const float wait = c.sleepTime >= 0 ? c.sleepTime : 5.0f;
    // The hop is bracketed by 0.1 s on both sides: for a sleep of 2 s the scene must still be
    // Drawing at 1.9 s and Hourouf at 2.1 s.
    RunFor(wait - 0.1f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Drawing") << "too early";
    RunFor(0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.endsIn);
  }
}

// --- keep awake, compatibility warning --------------------------------------------------

TEST_F(ShellTest, NeversleepUndoesAPauseAndKeepsTheScreenOn) {
  Time::timeScale = 0;  // a pause left by the previous scene
  Screen::SetSleepTimeout(Screen::SystemSetting);
  GameObject::Create("Awake")->AddComponent<neversleep>();
  // This single frame runs with the time scale at 0, so the component must do its work without
  // scaled time advancing.
  Frame();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
}

TEST_F(ShellTest, CompatibilityWarningUnlessTheMaskIsAsAuthored) {
  struct Case {
    bool mask;
    float cutoff;
    bool warned;
  };
  // Just 0.2 passes: 0.19999 already warns, so the component's tolerance must be tighter than
  // 0.00001. With no mask the cutoff is reported as 0 and the warning shows.
  const Case cases[] = {{true, 0.2f, false}, {true, 0.5f, true}, {true, 0.0f, true}, {true, 0.19999f, true}, {false, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mask " << c.mask << " cutoff " << c.cutoff);
    World::Get().Reset();
    GameObject* panel = GameObject::Create("ComptabilityPAnel");
    panel->SetActive(false);
    GameObject* go = GameObject::Create("Mask");
    // The mask goes on before the checker, so it is already there whenever the checker first looks
    // for it.
    if (c.mask) go->AddComponent<SpriteMask>()->alphaCutoff = c.cutoff;
    go->AddComponent<checkcomptability>()->ComptabilityPAnel = panel;
    Frame();
    EXPECT_EQ(panel->activeSelf(), c.warned);
    EXPECT_FLOAT_EQ(go->GetComponent<checkcomptability>()->Cutoffvalue, c.mask ? c.cutoff : 0.0f);
  }
}

}  // namespace
}  // namespace lumo::shell
