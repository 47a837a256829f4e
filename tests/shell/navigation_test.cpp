// Moving between scenes: the main menu's "Androidversion" rule, the cut rule,
// the pager, the scene history, both loading-screen routes, the home
// operations, the arrow-scrolled list and the game-start menus' page exchange
// (against pages served on loopback).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/core/Application.h"
#include "engine/ui/UI.h"
#include "shell/navigation/Navigation.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::shell {
namespace {

using testing::ShellTest;
using testing::SoundCount;

// --- main menu: "Androidversion" ----------------------------------------------------

TEST_F(ShellTest, AndroidVersionFlagFromThePlatformDescription) {
  // The flag is 1 for the versions 5 and 9 and 0 for 10 and 14, so the cases put the boundary
  // between 9 and 10.
  struct Case {
    const char* description;
    std::optional<int> flag;  // none: the key is left as it was
  };
  const Case cases[] = {
      {"Android OS 9 / API-28 (PPR1.180610.011/G960FXXU2CRLI)", 1},
      {"Android OS 10 / API-29 (QP1A.190711.020/G960FXXU7DTAA)", 0},
      {"Android OS 5 / API-21 (LRX21T)", 1},
      {"Android OS 14 / API-34 (UP1A.231005.007)", 0},
      {"Android OS  9  / API-28", 1},           // spaces around the number
      {"Android OS 9/ API-28", 1},              // the cut ends at "/ API"
      {"Android OS 8.1.0 / API-27 (OPM1)", std::nullopt},  // dotted version
      {"Android OS / API-28", std::nullopt},    // nothing between
      {"Android OS 9 API-28", std::nullopt},    // no "/ API" anywhere
      {"Debian GNU/Linux 12 (bookworm) 64bit", std::nullopt},
  };
  // The system name belongs to the whole process, not to the world. It is saved here and put back
  // after the loop so that later tests don't see the last case's text.
  const std::string original = Application::operatingSystem();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    // The rule is checked as a plain function first, then through the component, where "no flag"
    // has to mean that nothing is written.
    EXPECT_EQ(MenuAndroScript::AndroidVersionFlag(c.description), c.flag);
    // The main menu writes it when it starts; an earlier value stays when the cut is not a number.
    World::Get().Reset();
    Log::Clear();
    // 7 is a value the rule can't produce, so finding it afterwards proves the key was left alone.
    // With 0 or 1 a wrong write could pass unnoticed.
    PlayerPrefs::SetInt(keys::Androidversion, 7);
    Application::SetOperatingSystem(c.description);
    GameObject::Create("MenuManager")->AddComponent<MenuAndroScript>();
    Frame();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Androidversion, -1), c.flag.value_or(7));
    EXPECT_TRUE(Log::Contains(c.description)) << "the system's name is logged";
  }
  Application::SetOperatingSystem(original);
}

// getBetween works on strings alone, so this test needs no world and does without the fixture.
TEST(GetBetween, CutRule) {
  struct Case {
    const char* source;
    const char* start;
    const char* end;
    const char* cut;
  };
  // The end marker is searched for only behind the start marker. In "}a{b}" the start is at index
  // 2, so the brace at index 0 doesn't count and the cut is "b". A missing marker gives an empty
  // string, which a caller can't tell from an empty cut such as "x{}y". Nothing is trimmed:
  // spaces, quotes and line breaks stay in the result.
  const Case cases[] = {
      {"abc", "x", "c", ""},           // no start
      {"abc", "a", "x", ""},           // no end
      {"a{b}c}", "{", "}", "b"},       // the first end after the first start
      {"}a{b}", "{", "}", "b"},        // an end before the start is skipped
      {"a}b{c", "{", "}", ""},         // both present, but no end follows the start
      {"x{}y", "{", "}", ""},
      {"{a}{b}", "{", "}", "a"},
      {"Android OS 9 / API-28", "OS", "/ API", " 9 "},
      {"{\"studentId:\" 12}", "studentId:", "}", "\" 12"},
      {"array(1) {\n  [0]=> int(5)\n}", "array(1) {", "}", "\n  [0]=> int(5)\n"},
      {"ABC", "b", "C", ""},           // ordinal: case matters
  };
  for (const Case& c : cases)
    EXPECT_EQ(getBetween(c.source, c.start, c.end), c.cut) << c.source << " / " << c.start << " / " << c.end;
}

// --- pager ------------------------------------------------------------------------------

TEST_F(ShellTest, PanelManagerStopsAtBothEnds) {
  // Panels and buttons are linked after AddComponent but before the first frame, and that frame
  // must bring the pager to its first page with Back disabled.
  GameObject* root = GameObject::Create("Pager");
  auto* pager = root->AddComponent<PanelManager>();
  for (int i = 0; i < 3; ++i) pager->panels.push_back(GameObject::Create("Panel" + std::to_string(i + 1)));
  pager->backButton = GameObject::Create("Back")->AddComponent<Button>();
  pager->nextButton = GameObject::Create("Next")->AddComponent<Button>();
  // Every panel is checked, not only the wanted one, so a page that stays active under the next
  // one fails. The button states must agree with the index: Back is off at 0, Next is off at 2.
  auto expectOn = [&](int panel, bool back, bool next) {
    Frame();
    EXPECT_EQ(pager->indx, panel);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pager->panels[i]->activeSelf(), i == panel) << "panel " << i + 1;
    EXPECT_EQ(pager->backButton->interactable, back);
    EXPECT_EQ(pager->nextButton->interactable, next);
  };
  expectOn(0, false, true);
  pager->Next();
  expectOn(1, true, true);
  pager->Next();
  expectOn(2, true, false);
  // Next is called directly here, past the disabled button, so the method itself has to hold the
  // index at 2. Otherwise it would point behind the last of three panels.
  pager->Next();
  expectOn(2, true, false);
  pager->Back();
  expectOn(1, true, true);
  pager->Back();
  expectOn(0, false, true);
  pager->Back();
  expectOn(0, false, true);
}

// --- scene history ------------------------------------------------------------------------

TEST_F(ShellTest, SceneHistoryFollowsEveryLoad) {
  // Only Splash builds a history object, so the later scenes depend on that one surviving their
  // loads, and entering Splash again creates a rival.
  SceneManager::Register("Splash", [] { GameObject::Create("SceneHistory")->AddComponent<SceneManagerScript>(); });
  SceneManager::Register("MainMenuAndro", [] {});
  SceneManager::Register("Hourouf", [] {});
  Enter("Splash");
  Enter("MainMenuAndro");
  SceneManagerScript* history = FindObjectOfType<SceneManagerScript>();
  ASSERT_NE(history, nullptr) << "the history survives scene loads";
  // Each load shifts the current name into the previous one and stores it: from Splash to
  // MainMenuAndro, the previous name becomes "Splash" in the object and in PlayerPrefs alike.
  EXPECT_EQ(history->GetPreviousSceneName(), "Splash");
  EXPECT_EQ(history->GetCurrentSceneName(), "MainMenuAndro");
  EXPECT_EQ(PlayerPrefs::GetString(keys::PreviousSceneName), "Splash");

  Enter("Hourouf");
  EXPECT_EQ(history->GetPreviousSceneName(), "MainMenuAndro");
  EXPECT_EQ(history->GetCurrentSceneName(), "Hourouf");
  EXPECT_EQ(PlayerPrefs::GetString(keys::PreviousSceneName), "MainMenuAndro");

  // The splash again (a retry from "NoInternet"): its new history object goes,
  // the first one goes on.
  Enter("Splash");
  Frame();
  EXPECT_EQ(FindObjectsOfType<SceneManagerScript>(true).size(), 1u);
  ASSERT_EQ(FindObjectOfType<SceneManagerScript>(), history);
  // The surviving object must have recorded this load itself, and the discarded one must not have
  // overwritten the stored name on its way out.
  EXPECT_EQ(history->GetPreviousSceneName(), "Hourouf");
  EXPECT_EQ(history->GetCurrentSceneName(), "Splash");
  EXPECT_EQ(PlayerPrefs::GetString(keys::PreviousSceneName), "Hourouf");
  Enter("MainMenuAndro");
  Enter("Hourouf");

  // Disabled, it stops listening.
  history->SetEnabled(false);
  Enter("MainMenuAndro");
  // The last two loads before it was disabled left MainMenuAndro as previous and Hourouf as
  // current. A listener still attached would have moved Hourouf to previous, so unchanged names
  // show that it was detached.
  EXPECT_EQ(history->GetPreviousSceneName(), "MainMenuAndro");
  EXPECT_EQ(history->GetCurrentSceneName(), "Hourouf");
  EXPECT_EQ(PlayerPrefs::GetString(keys::PreviousSceneName), "MainMenuAndro");
  EXPECT_EQ(FindObjectsOfType<SceneManagerScript>(true).size(), 1u);
}

TEST_F(ShellTest, SceneHistoryStartsFromTheStoredName) {
  PlayerPrefs::SetString(keys::PreviousSceneName, "StoryScene");
  auto* history = GameObject::Create("SceneHistory")->AddComponent<SceneManagerScript>();
  // No frame runs before this check, so the stored name must have been read by the time
  // AddComponent returns.
  EXPECT_EQ(history->GetPreviousSceneName(), "StoryScene");
  PlayerPrefs::DeleteKey(keys::PreviousSceneName);
  // The first object has to go before a new one is made, otherwise the new one would be a
  // duplicate beside it. With the key deleted as well, the name falls back to "Main".
  World::Get().Reset();
  history = GameObject::Create("SceneHistory")->AddComponent<SceneManagerScript>();
  EXPECT_EQ(history->GetPreviousSceneName(), "Main");
}

// --- two-hop loader ----------------------------------------------------------------------------

TEST_F(ShellTest, TwoHopLoaderRunsItsActionOnceOnTheLoadingScene) {
  // The scene name alone can't show a second load of the same scene, so the builder counts its
  // runs.
  int gameBuilds = 0;
  SceneManager::Register("Snk", [] {});
  SceneManager::Register("Loading", [] { GameObject::Create("LoaderCallback")->AddComponent<LoaderCallback>(); });
  SceneManager::Register("GameScene", [&gameBuilds] { ++gameBuilds; });
  Enter("Snk");
  // Load only notes the action and asks for "Loading". The first frame then reaches the loading
  // scene, and its LoaderCallback runs the action, so the second frame ends in GameScene.
  Loader::Load(Loader::Scene::GameScene);
  EXPECT_TRUE(Loader::pending());
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
  EXPECT_TRUE(Loader::pending()) << "the action waits for the loading scene's first frame";
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "GameScene");
  EXPECT_FALSE(Loader::pending()) << "the action is cleared once it ran";
  EXPECT_EQ(gameBuilds, 1);

  // Entering "Loading" again on its own goes nowhere: the action is gone.
  Enter("Loading");
  // The scene brings a fresh LoaderCallback, but the earlier one used up the action. Half a second
  // gives a repeated load time to show itself.
  RunFor(0.5f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Loading");
  EXPECT_EQ(gameBuilds, 1);
}

// --- background loader -------------------------------------------------------------------------

TEST_F(ShellTest, BackgroundLoaderServesOneLoadAndHoldsTheSwitchOnce) {
  SceneManager::Register("Loading", [] {});
  SceneManager::Register("Game", [] { GameObject::Create("GameRoot"); });
  Enter("Loading");
  // No scene built this object: asking for the instance creates it, and later calls must return
  // the same one.
  SingletonLoadLevelAsync* loader = SingletonLoadLevelAsync::Instance();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->gameObject()->name, "SingletonLoadLevelAsync");
  EXPECT_EQ(SingletonLoadLevelAsync::Instance(), loader) << "one instance";
  EXPECT_EQ(loader->FullSmoothProgress(), 0.0f);
  EXPECT_EQ(loader->FullRawProgress(), 0.0f);

  // The refused name must not count as the one load a run allows, since the very next call has to
  // succeed.
  EXPECT_FALSE(loader->LoadLevelAsync("NoSuchScene")) << "an unknown scene starts nothing";
  ASSERT_TRUE(loader->LoadLevelAsync("Game"));
  EXPECT_FALSE(loader->LoadLevelAsync("Game")) << "a second load is refused while one runs";
  // The overload that takes a scene index obeys the same refusal as the one that takes a name.
  EXPECT_FALSE(loader->LoadLevelAsync(0));

  float previous = 0;
  int firstAtEnd = -1;
  int frame = 0;
  // 500 frames of 0.02 s are 10 s, a limit that turns a loader which never switches into a failed
  // test and not an endless one.
  for (; frame < 500 && SceneManager::GetActiveScene().name != "Game"; ++frame) {
    Frame(0.02f);
    const float smooth = loader->FullSmoothProgress();
    // The name is tested again before the checks because the switch happens inside Frame. Leaving
    // here also skips the increment, so frame still holds the number of the frame that switched.
    if (SceneManager::GetActiveScene().name == "Game") break;
    ASSERT_LE(smooth, loader->FullRawProgress() + 1e-6f) << "frame " << frame << ": ahead of the real progress";
    ASSERT_GE(smooth, previous) << "frame " << frame;
    // The reported value is the progress divided by 0.9, so that 0.9 reads as 1. At 1.5 per second
    // a frame of 0.02 s adds at most 0.03, which shows as about 0.033.
    ASSERT_LE(smooth - previous, 1.5f * 0.02f / 0.9f + 1e-5f) << "frame " << frame << ": faster than the smoothing";
    previous = smooth;
    // Only the first frame near 1 is recorded. In that frame the loader clears its flag but keeps
    // holding the switch; the next frame arrives at the end again and releases it, hence the
    // expected difference of exactly one.
    if (firstAtEnd < 0 && std::abs(smooth - 1.0f) < 1e-3f) {
      firstAtEnd = frame;
      EXPECT_FALSE(loader->mIsFirstSmoothProgressEnd) << "the first arrival only clears the flag";
    }
  }
  ASSERT_GE(firstAtEnd, 0) << "the smoothed progress never reached 0.9";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
  EXPECT_EQ(frame, firstAtEnd + 1) << "the switch is released the second time 0.9 is reached";
  // At 0.03 a frame, 0.9 takes 30 frames, so 20 is a loose lower bound that still catches a jump
  // straight to the end.
  EXPECT_GT(firstAtEnd, 20) << "1.5 per second from 0 to 0.9 takes 0.6 s";

  // It survived the switch and still refuses: one load per run.
  ASSERT_EQ(SingletonLoadLevelAsync::Instance(), loader);
  EXPECT_FALSE(loader->LoadLevelAsync("Loading"));
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Game");
}

TEST_F(ShellTest, LoadingScreenBarFollowsTheSmoothedProgress) {
  // Bar and label are linked after AddComponent has returned, so the screen can use them only from
  // its first frame on. The checks therefore begin after one.
  SceneManager::Register("Loading", [] {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* screen = GameObject::Create("Loading")->AddComponent<Loading>();
    screen->bar = CreateUIObject("Bar", canvas->transform())->AddComponent<Image>();
    screen->label = CreateUIObject("Label", canvas->transform())->AddComponent<Text>();
  });
  SceneManager::Register("Game", [] {});
  Enter("Loading");
  Loading* screen = FindObjectOfType<Loading>();
  ASSERT_NE(screen, nullptr);
  Frame();
  EXPECT_EQ(screen->label->text, Loading::kLabel);
  ASSERT_TRUE(SingletonLoadLevelAsync::Instance()->busy()) << "it asked for \"Game\"";
  // Ten frames add at most 0.3 of the 0.9, about a third of the bar, so the value read next should
  // lie well inside 0 and 1.
  for (int i = 0; i < 10; ++i) Frame(0.02f);
  const float shown = screen->bar->fillAmount;
  EXPECT_GT(shown, 0.0f);
  EXPECT_LT(shown, 1.0f);
  // The screen may copy before the loader steps in the same frame: one step behind at most.
  EXPECT_NEAR(shown, SingletonLoadLevelAsync::Instance()->FullSmoothProgress(), 1.5f * 0.02f / 0.9f + 1e-5f);
  // The bar may lag the loader but must not lead it. The tolerance above works in both directions,
  // so this side needs a check of its own.
  EXPECT_LE(shown, SingletonLoadLevelAsync::Instance()->FullSmoothProgress());
  ASSERT_TRUE(FramesUntil([] { return SceneManager::GetActiveScene().name == "Game"; }, 200));
}

// --- home operations ----------------------------------------------------------------------------

// The ways back into the galleries, as the picture games' rows register them.
void RegisterGalleryRoads() {
  // Only these three ways back come from a registry. The other three operations in the table below
  // have no row here and still reach their scenes.
  RegisterBackRoad(GoHomeRoad::Puzzle, {.scene = "PuzzlejigsawScene", .unloadFirst = ""});
  RegisterBackRoad(GoHomeRoad::CardScene, {.scene = "CardssScene", .unloadFirst = ""});
  RegisterBackRoad(GoHomeRoad::Drawing, {.scene = "ColoringScene", .unloadFirst = "DrwingGame"});
}

TEST_F(ShellTest, HomeOperationsDestroyTheKeptObjectsAndLoad) {
  // The operation is a pointer to a member function, so one loop can call a different method of
  // GoHome in each case.
  struct Case {
    void (GoHome::*op)();
    const char* target;
    bool nullKept;
  };
  // Only gobackhome leaves the object named "null" alive; the other five destroy it too.
  // "Managers" has to go in all six.
  const Case cases[] = {
      {&GoHome::gobackhome, "MainScene", true},
      {&GoHome::gobackhomekalimat, "SceneKalimat", false},
      {&GoHome::gobackhomeAlaabi, "SceneAlaabi", false},
      {&GoHome::gobackhomePuzzle, "PuzzlejigsawScene", false},
      {&GoHome::gobackhomeCardScene, "CardssScene", false},
      {&GoHome::gohomedrwing, "ColoringScene", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    World::Get().Reset();
    SceneManager::ClearRegistry();
    // DontDestroyOnLoad lets both objects survive an ordinary load. If one is missing afterwards,
    // the operation destroyed it and the scene change did not.
    SceneManager::Register("BirdGame", [] {
      GameObject::Create("Home")->AddComponent<GoHome>();
      // What the game keeps alive across its own reloads.
      DontDestroyOnLoad(GameObject::Create("Managers"));
      // The name is the literal text "null", an ordinary object that can be found by it.
      DontDestroyOnLoad(GameObject::Create("null"));
    });
    for (const char* s : {"MainScene", "SceneKalimat", "SceneAlaabi", "PuzzlejigsawScene", "CardssScene", "ColoringScene"})
      SceneManager::Register(s, [] {});
    RegisterGalleryRoads();
    Enter("BirdGame");
    Frame();  // GoHome finds the kept objects when it starts
    (FindObjectOfType<GoHome>()->*c.op)();
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.target);
    EXPECT_EQ(GameObject::Find("Managers"), nullptr);
    EXPECT_EQ(GameObject::Find("null") != nullptr, c.nullKept);
  }
}

// This passes only while no puzzle road is registered; one left behind by RegisterGalleryRoads
// would change the outcome. The active scene must stay as it is, and the log tells why.
TEST_F(ShellTest, AWayBackNoSectionRegisteredIsLoggedAndGoesNowhere) {
  SceneManager::Register("CardGame", [] { GameObject::Create("Home")->AddComponent<GoHome>(); });
  SceneManager::Register("CardssScene", [] {});
  Enter("CardGame");
  Frame();
  // Clearing just before the call ties the message to this call and not to the scene's start.
  Log::Clear();
  FindObjectOfType<GoHome>()->gobackhomePuzzle();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "CardGame");
  EXPECT_TRUE(Log::Contains("GoHome: no way back registered"));
}

// This scene creates neither kept object, so GoHome's lookups at start find nothing. The operation
// has to cope with that and still load.
TEST_F(ShellTest, HomeOperationWithoutKeptObjectsStillLoads) {
  SceneManager::Register("CardGame", [] { GameObject::Create("Home")->AddComponent<GoHome>(); });
  SceneManager::Register("CardssScene", [] {});
  RegisterGalleryRoads();
  Enter("CardGame");
  Frame();
  FindObjectOfType<GoHome>()->gobackhomeCardScene();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "CardssScene");
}

// --- arrow-scrolled list -----------------------------------------------------------------------------

TEST_F(ShellTest, ScrollViewArrowsClampAndClick) {
  testing::ShellTest::SoundPlayer({"Click"});
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* list = CreateUIObject("List", canvas->transform());
  // The list is 400 wide and its content 1200, which leaves 800 to scroll. Without such an
  // overflow a normalized position would have no meaning.
  list->GetComponent<RectTransform>()->sizeDelta = {400, 200};
  GameObject* content = CreateUIObject("Content", list->transform());
  content->GetComponent<RectTransform>()->sizeDelta = {1200, 200};
  auto* scroll = list->AddComponent<ScrollRect>();
  scroll->content = content->GetComponent<RectTransform>();
  auto* arrows = list->AddComponent<ScrollViewController>();
  Frame();
  EXPECT_FALSE(scroll->horizontal) << "free horizontal dragging is off";

  struct Case {
    float from;
    bool right;
    float to;
  };
  // One press moves the position by 0.1, limited to the range 0 to 1: 0.3 becomes 0.4 to the
  // right, while 0.95 would become 1.05 and stops at 1. The cases at 1.0 and 0.0 press an arrow
  // that has nowhere to go.
  const Case cases[] = {{0.3f, true, 0.4f}, {0.5f, false, 0.4f}, {0.95f, true, 1.0f}, {1.0f, true, 1.0f},
                        {0.05f, false, 0.0f}, {0.0f, false, 0.0f}};
  int clicks = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << (c.right ? " right" : " left"));
    scroll->horizontalNormalizedPosition = c.from;
    c.right ? arrows->ScrollRight() : arrows->ScrollLeft();
    // A few frames let the scroll view settle before the position is read, and show that it
    // neither drifts nor turns dragging back on.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition.get(), c.to, 1e-3f);
    EXPECT_FALSE(scroll->horizontal);
    // Each press adds exactly one click, including those at an end that move nothing.
    EXPECT_EQ(SoundCount("Click"), ++clicks);
    ASSERT_NE(AudioLog::Last("Click"), nullptr);
    EXPECT_FLOAT_EQ(AudioLog::Last("Click")->volume, 1.0f);
  }
}

// --- game-start menus -----------------------------------------------------------------------------

// A bare HTTP/1.1 server on loopback that keeps each request's head as it was
// sent: the page exchange's only header has an empty value, which the test
// library's server drops before a handler sees it.
class RawPageServer {
 public:
  explicit RawPageServer(std::map<std::string, std::string> pages) : pages_(std::move(pages)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // The zeroed address leaves the port at 0, which asks the system for a free one. Tests running
    // side by side therefore don't collide.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // getsockname overwrites addr with the port that was really given. If a step fails, port_
    // stays 0, and requests to base() then fail instead of reaching some other server.
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(listen_, 8) == 0 &&
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
    // The thread starts last, once listen_ and port_ have their final values. It only reads
    // pages_, so those three need no lock.
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawPageServer() {
    // The order matters: the flag ends the loop, join waits until the thread has left it, and only
    // then is the socket closed. Closing first would take the descriptor away while poll may still
    // be using it.
    stop_ = true;
    thread_.join();
    ::close(listen_);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // A copy is returned under the lock because Serve appends from its own thread; a reference could
  // be read in the middle of a reallocation.
  std::vector<std::string> heads() const {
    std::lock_guard<std::mutex> lock(m_);
    return heads_;
  }
  // The value of a header in a request head; null when it was not sent.
  static std::optional<std::string> Header(const std::string& head, const std::string& name) {
    // The search begins at the first line break, so the request line is skipped. For "TOKEN:"
    // followed directly by a line break, colon and eol are neighbours, the substring has length 0
    // and the result is an empty string, not null.
    std::size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string::npos) {
      at += 2;
      std::size_t colon = head.find(':', at), eol = head.find("\r\n", at);
      // A colon beyond eol belongs to a later line, so this line has no header. The blank line
      // that closes the head ends up here too, and the search then runs out.
      if (colon == std::string::npos || eol == std::string::npos || colon > eol) continue;
      // The length check makes the match exact: strncasecmp alone would accept a longer header
      // name that merely begins with the one asked for.
      if (strncasecmp(head.c_str() + at, name.c_str(), name.size()) == 0 && colon - at == name.size())
        return content::Trim(head.substr(colon + 1, eol - colon - 1));
    }
    return std::nullopt;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      // The wait is limited to 20 ms so that the loop looks at stop_ regularly. A blocking accept
      // would leave the destructor stuck in join.
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string head;
      char buf[1024];
      // A head can arrive in several pieces, so reading goes on until the blank line. No body is
      // read, as the exchange sends only GET requests. A peer that closes early ends the loop, and
      // whatever came is still recorded.
      while (head.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<std::size_t>(n));
      }
      // For "GET /home HTTP/1.1" the spaces are at 3 and 9, so the path is the 5 characters from
      // 4. A head without both spaces gives an empty path, which gets the 404.
      const std::size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
      const std::string path = sp1 == std::string::npos || sp2 == std::string::npos ? "" : head.substr(sp1 + 1, sp2 - sp1 - 1);
      {
        // The head is stored before the answer goes out, so a test that has received its page is
        // sure to find the request in heads().
        std::lock_guard<std::mutex> lock(m_);
        heads_.push_back(head);
      }
      auto page = pages_.find(path);
      const std::string body = page == pages_.end() ? "not here" : page->second;
      // The length and "Connection: close" tell the client where the body ends and make it open a
      // new connection for its next request, so one accept corresponds to one head.
      const std::string answer = std::string(page == pages_.end() ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK") +
                                 "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + body;
      ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
      ::close(fd);
    }
  }
  std::map<std::string, std::string> pages_;
  int listen_ = -1;
  int port_ = 0;
  // Written by the destructor's thread and read by the serving thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex m_;
  std::vector<std::string> heads_;
};

// The text from behind studentId: up to the brace is a quoted, padded S-42. Turning the quotes
// into spaces and trimming leaves "S-42".
constexpr const char* kHome = "<p>{\"name\": \"Sara\", studentId:\"  S-42 \"}</p>";
// Here the cut lies between "array(1) {" and the closing brace, so it keeps the line breaks and
// the quotes around the number.
constexpr const char* kGame = "array(1) {\n  [\"studentId\"]=>\n  string(4) \"S-42\"\n}\n";

class PageExchangeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The server is a member and is already running when SetUp begins, so its port is known here.
    // The address has to be set before a menu sends its request.
    Settings::Override("LUMO_SITE_URL", server_.base());
  }
  RawPageServer server_{{{"/home", kHome}, {"/game/3", kGame}}};
};

// Wrapping AddComponent gives each menu type a function of the same signature, so the table can
// hold them side by side as plain pointers.
template <class T>
GameStartMenu* AddMenu(GameObject* go) {
  return go->AddComponent<T>();
}

TEST_F(PageExchangeTest, StudentIdIsCutOutOfThePage) {
  struct Case {
    GameStartMenu* (*add)(GameObject*);
    bool requests;
    const char* studentID;
    const char* shown;  // on outputext
  };
  // The five menus differ in three ways: whether they request at all, whether the cut is cleaned,
  // and whether the page is also shown. The last two send nothing and must leave both texts empty.
  const Case cases[] = {
      {&AddMenu<menuscript>, true, "S-42", ""},  // quotes become spaces, then trimmed
      {&AddMenu<menuscriptFrogGame>, true, "\n  [\"studentId\"]=>\n  string(4) \"S-42\"\n", kGame},  // untrimmed
      {&AddMenu<menuscriptSpider>, true, "\n  [\"studentId\"]=>\n  string(4) \"S-42\"\n", kGame},
      {&AddMenu<MainMenuScx>, false, "", ""},
      {&AddMenu<menuuscript>, false, "", ""},
  };
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Menu");
    GameStartMenu* menu = c.add(go);
    SCOPED_TRACE(menu->typeName());
    menu->outputext = CreateUIObject("Output")->AddComponent<Text>();
    Frame();
    // The server keeps its heads across the cases, so each case counts from where the previous one
    // stopped.
    const std::size_t before = server_.heads().size();
    menu->Request();
    ASSERT_TRUE(FramesUntil([&] { return menu->runningCoroutines() == 0; }));
    // The extra time lets a stray second request arrive, and a menu that should send none gets the
    // chance to be caught sending one.
    RunFor(0.1f);
    const std::vector<std::string> heads = server_.heads();
    ASSERT_EQ(heads.size() - before, c.requests ? 1u : 0u);
    EXPECT_EQ(menu->studentID, c.studentID);
    EXPECT_EQ(menu->outputext->text, c.shown);
    if (c.requests) {
      const std::string& head = heads.back();
      // rfind with position 0 tests for a prefix. The space behind the path is part of it, so
      // "/game/3" would not match a request for "/game/30".
      EXPECT_EQ(head.rfind(std::string("GET ") + menu->row().pagePath + " ", 0), 0u) << head;
      // Comparing optionals keeps an empty header apart from a missing one, which would be null.
      EXPECT_EQ(RawPageServer::Header(head, "TOKEN"), std::optional<std::string>("")) << "sent, empty:\n" << head;
      EXPECT_EQ(menu->data, std::string(menu->row().pagePath) == "/home" ? kHome : kGame);
    }
  }
}

TEST_F(PageExchangeTest, SiteDownLeavesAnEmptyId) {
  // This replaces the address set by the fixture, whose server keeps running but receives nothing
  // from this test.
  Settings::Override("LUMO_SITE_URL", testing::DeadAddress());
  auto* menu = GameObject::Create("Menu")->AddComponent<menuscriptSpider>();
  menu->outputext = CreateUIObject("Output")->AddComponent<Text>();
  // The text is filled beforehand because an empty one would prove nothing: the failed request has
  // to overwrite it.
  menu->outputext->text = "authored";
  Frame();
  menu->Request();
  // The coroutine must also finish when there is no answer; one that waited forever would fail
  // here.
  ASSERT_TRUE(FramesUntil([&] { return menu->runningCoroutines() == 0; }));
  EXPECT_EQ(menu->data, "");
  EXPECT_EQ(menu->studentID, "");
  EXPECT_EQ(menu->outputext->text, "");
}

TEST_F(ShellTest, GameStartMenuShowsTheTitleAfterItsDelay) {
  PlayerPrefs::SetString(keys::Data0, "اصطد الحرف ب");
  // The object is active when created, so finding it inactive after a frame shows that the menu
  // hid it.
  GameObject* busy = GameObject::Create("Loading");
  auto* menu = GameObject::Create("Menu")->AddComponent<menuscript>();
  menu->Loading = busy;
  menu->Question = CreateUIObject("Question")->AddComponent<Text>();
  Frame();
  EXPECT_FALSE(busy->activeSelf()) << "the busy overlay is hidden at start";
  // The two waits bracket the delay: the title is still missing after 1.4 s and is there 0.2 s
  // later. Changing the menu's delay means moving both.
  RunFor(1.4f);
  EXPECT_EQ(menu->Question->text, "");
  RunFor(0.2f);
  EXPECT_EQ(menu->Question->text, "اصطد الحرف ب");
  // Starting the game brings back the overlay that was hidden at start.
  menu->StartGame();
  EXPECT_TRUE(busy->activeSelf());
}

}  // namespace
}  // namespace lumo::shell
