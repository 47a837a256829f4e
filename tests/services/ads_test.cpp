// Advertising: the frequency rule, child-directed requests, the events' log
// texts, the frequency fetch against a server on loopback, and the desktop's
// house ad.
#include "engine/core/Scene.h"
#include "engine/ui/UI.h"
#include "services/AdOccasion.h"
#include "services/Ads.h"
#include "services/Panels.h"
#include "tests/services/ServicesTestSupport.h"

namespace lumo::services {
namespace {

using ads::AdFormat;
using testing::LoopbackServer;
using testing::ServicesTest;

// `network` is the headless network that SetUp() installed. A test that installs another one
// leaves this pointer as it was, so it has to call ShowInter() itself instead of Occasion().
class AdsTest : public ServicesTest {
 protected:
  // The controller, initialised with an interstitial and a rewarded ad loaded.
  AdsM* Controller() {
    GameObject* go = GameObject::Create("AdsManager");
    AdsM* ads = go->AddComponent<AdsM>();
    // A failed load ends the wait too, so tests that make loads fail can use this as well. Only
    // the rewarded ad is waited for; a test that depends on the interstitial's load over a slower
    // network waits for that itself.
    EXPECT_TRUE(Until([ads] { return Log::Contains("Rewarded Ad loaded successfully") || Log::Contains("Rewarded Ad failed"); }));
    Frame();
    return ads;
  }
  // One occasion, then the frames an ad needs to open and close.
  void Occasion() {
    // CloseShown() is called whether or not the occasion was due, so it must accept that nothing
    // is open. The second run of frames lets the close event arrive and the next interstitial
    // load, so that the following occasion finds one ready.
    ShowInter();
    RunFor(0.1f);
    network->CloseShown();
    RunFor(0.1f);
  }
};

struct FrequencyCase {
  const char* what;
  int n;                    // "Adsnbrf"; -1: absent
  int occasions;
  std::vector<int> shownAt;  // occasions (from 1) that showed an interstitial
  // AdsM's `indx` after the last occasion: it counts occasions since the last one that was due,
  // and is 0 right after it.
  int counterAfter;
};

// GoogleTest finds this by argument-dependent lookup and names the case in its output instead of
// dumping the struct's bytes.
void PrintTo(const FrequencyCase& c, std::ostream* os) { *os << c.what; }

class FrequencyTest : public AdsTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(FrequencyTest, ShowsOnEveryNthOccasion) {
  const FrequencyCase& c = GetParam();
  // For -1 the key stays unset, as on a first start. It is written before the controller exists,
  // so no occasion runs on another value.
  if (c.n >= 0) PlayerPrefs::SetInt("Adsnbrf", c.n);
  AdsM* ads = Controller();
  std::vector<int> shownAt;
  for (int i = 1; i <= c.occasions; ++i) {
    // shown() only grows during the test, so a larger size after the occasion means that this one
    // opened an ad.
    const std::size_t before = network->shown().size();
    Occasion();
    if (network->shown().size() > before) shownAt.push_back(i);
  }
  EXPECT_EQ(shownAt, c.shownAt);
  EXPECT_EQ(ads->indx, c.counterAfter);
  // 100 is a case of its own: each occasion logs this text and leaves the counter at 0, whereas a
  // frequency of 0 goes on counting without a word.
  if (c.n == 100) EXPECT_EQ(Count("Don't Show Ads"), c.occasions);
}

// With 3, the counter goes 1, 2, 3, shows and returns to 0, does the same at occasion 6, and
// stands at 1 after the seventh. With 0, it is already 1 when first compared, so it never matches
// and ends at 4; an unset key behaves the same.
INSTANTIATE_TEST_SUITE_P(Ads, FrequencyTest,
                         ::testing::Values(FrequencyCase{"every third", 3, 7, {3, 6}, 1},
                                           FrequencyCase{"every one", 1, 3, {1, 2, 3}, 0},
                                           FrequencyCase{"never at 100", 100, 5, {}, 0},
                                           FrequencyCase{"never at 0", 0, 4, {}, 4},
                                           FrequencyCase{"fresh install", -1, 4, {}, 4}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(AdsTest, AnAdDueButNotLoadedUsesUpTheOccasion) {
  PlayerPrefs::SetInt("Adsnbrf", 2);
  // Set before Controller(), because the first interstitial is requested while the controller
  // starts.
  network->FailLoads(AdFormat::Interstitial, ads::AdError{3, "No fill."});
  AdsM* ads = Controller();
  EXPECT_TRUE(Log::Contains("Interstitial ad failed to load Code: 3, Message: No fill."));
  // With a frequency of 2 the first occasion only counts. The second is due, finds no ad, logs
  // that once and still resets the counter, so the next try comes two occasions later and not at
  // the very next one.
  Occasion();
  Occasion();
  EXPECT_TRUE(network->shown().empty());
  EXPECT_EQ(Count("Intersititial ad not ready!!"), 1);
  EXPECT_EQ(ads->indx, 0);
}

TEST_F(AdsTest, ALoweredFrequencyIsPassedUntilRestart) {
  PlayerPrefs::SetInt("Adsnbrf", 5);
  AdsM* ads = Controller();
  for (int i = 0; i < 3; ++i) Occasion();
  PlayerPrefs::SetInt("Adsnbrf", 2);  // read at the next occasion
  // The counter is matched for equality, not for "at least". It stands at 3 when the frequency
  // drops to 2, so it moves on through 4 and 5 up to 13 without a match, and nothing is shown.
  for (int i = 0; i < 10; ++i) Occasion();
  EXPECT_TRUE(network->shown().empty());
  EXPECT_EQ(ads->indx, 13);
}

TEST_F(AdsTest, EveryRequestIsChildDirected) {
  PlayerPrefs::SetInt("Adsnbrf", 1);
  AdsM* ads = Controller();
  for (int i = 0; i < 3; ++i) Occasion();  // each close loads the next interstitial
  ads->ShowRewardedAd();
  RunFor(0.1f);
  network->CloseShown();
  ads->LoadRewardedAd();
  ads->LoadBannerAd();
  RunFor(0.2f);
  const auto& sent = network->sentRequests();
  // Indexed by the value of AdFormat, so the three formats have to be numbered 0 to 2; a further
  // format needs a larger array.
  int formats[3] = {0, 0, 0};
  for (const ads::SentRequest& r : sent) {
    ++formats[static_cast<int>(r.format)];
    EXPECT_EQ(r.configuration.tagForChildDirectedTreatment, ads::ChildDirectedTreatment::True)
        << ads::ToString(r.format) << " request for " << r.unitId;
  }
  // One interstitial from the start and one after each of the three closes make 4. The rewarded ad
  // is not loaded again by its close, so its 2 are the start and the explicit call.
  EXPECT_EQ(formats[static_cast<int>(AdFormat::Interstitial)], 4);
  EXPECT_EQ(formats[static_cast<int>(AdFormat::Rewarded)], 2);
  // The banner was requested last, so sent.back() below is its request; the assertion stops the
  // test if there was none.
  ASSERT_EQ(formats[static_cast<int>(AdFormat::Banner)], 1);
  EXPECT_EQ(sent.back().request.keywords, std::vector<std::string>{ads->bannerKeyword});
  EXPECT_TRUE(network->raisesAdEventsOnMainThread());
}

TEST_F(AdsTest, EventsAreLoggedWithTheirTexts) {
  PlayerPrefs::SetInt("Adsnbrf", 1);
  AdsM* ads = Controller();
  EXPECT_TRUE(Log::Contains("Ads Initialised !!"));
  EXPECT_TRUE(Log::Contains("Attempting to load Rewarded Ad"));
  Occasion();
  // Count() compares whole lines, so a text that is logged twice or with something added fails
  // here.
  for (const char* line : {"Interstitial ad full screen content opened.", "Interstitial ad recorded an impression.",
                           "Interstitial ad paid 0 USD.", "Interstitial ad full screen content closed."})
    EXPECT_EQ(Count(line), 1) << line;
  // A failed show is an error, and the next interstitial is loaded.
  const std::size_t requests = network->sentRequests().size();
  network->FailNextShow(ads::AdError{1, "The ad was not shown."});
  // Called directly and not through Occasion(), since a show that fails leaves no ad to close.
  ShowInter();
  RunFor(0.2f);
  EXPECT_TRUE(Logged(LogLevel::Error,
                     "Interstitial ad failed to open full screen content with error : Code: 1, Message: The ad was not shown."));
  EXPECT_EQ(network->sentRequests().size(), requests + 1);

  // Rewarded: shown, earned (no reward granted), closed and not loaded again.
  ads->ShowRewardedAd();
  RunFor(0.1f);
  network->CloseShown();
  RunFor(0.1f);
  for (const char* line : {"Showing Rewarded Ad", "Rewarded ad full screen content opened.",
                           "Rewarded ad recorded an impression.", "Rewarded ad paid 0 USD.",
                           "Rewarded Ad shown - give reward to player", "Rewarded ad full screen content closed."})
    EXPECT_EQ(Count(line), 1) << line;
  // Still one more than before: neither showing nor closing the rewarded ad sent a request. That
  // is why the next ShowRewardedAd() finds nothing ready and only warns.
  EXPECT_EQ(network->sentRequests().size(), requests + 1);
  ads->ShowRewardedAd();
  EXPECT_TRUE(Logged(LogLevel::Warning, "Attempted to show Rewarded Ad, but it was not ready"));

  // The banner, loaded and failed.
  ads->LoadBannerAd();
  RunFor(0.1f);
  EXPECT_TRUE(Log::Contains("Loading banner Ad !!"));
  EXPECT_TRUE(Log::Contains("Banner view loaded an ad with response : headless banner fill for lumo-house-banner"));
  network->FailLoads(AdFormat::Banner, ads::AdError{2, "Network error."});
  // The second load first destroys the banner that the first one made, then fails, so both texts
  // are expected from this one call.
  ads->LoadBannerAd();
  RunFor(0.1f);
  EXPECT_TRUE(Log::Contains("Destroying banner Ad"));
  EXPECT_TRUE(Logged(LogLevel::Error, "Banner view failed to load an ad with error : Code: 2, Message: Network error."));
  network->FailLoads(AdFormat::Rewarded, ads::AdError{3, "No fill."});
  ads->LoadRewardedAd();
  RunFor(0.1f);
  EXPECT_TRUE(Logged(LogLevel::Error, "Rewarded Ad failed to load with error: Code: 3, Message: No fill."));
}

TEST_F(AdsTest, OneControllerForTheRun) {
  SceneManager::Register("A", [] { GameObject::Create("AdsManager")->AddComponent<AdsM>(); });
  Enter("A");
  Frame();
  AdsM* first = AdsM::instance;
  ASSERT_NE(first, nullptr);
  // A mark on the first controller: a new one starts at 0, so finding 2 after the scene change
  // shows that the count survived along with the object.
  first->indx = 2;
  Enter("A");  // the scene makes another: it goes, the first stays
  Frame();
  EXPECT_EQ(AdsM::instance, first);
  EXPECT_EQ(AdsM::instance->indx, 2);
}

// --- the frequency fetch ---------------------------------------------------------------------------

struct FetchCase {
  const char* what;
  int status;
  const char* body;
  int stored;         // "Adsnbrf" after the fetch (4 before it)
  const char* line;   // logged (prefix)
  LogLevel level;
};

void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.what; }

class AdsNbrTest : public ServicesTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(AdsNbrTest, KeepsTheFrequency) {
  const FetchCase& c = GetParam();
  LoopbackServer server;
  // The handler runs on the server's thread while the test waits. It may hold `c` by reference
  // because the parameter outlives the test body and the server in it.
  server.http().Get("/App/Get.php", [&c](const httplib::Request& req, httplib::Response& res) {
    EXPECT_EQ(req.get_param_value("game_code"), "AppData-038");
    EXPECT_FALSE(req.has_param("lumo"));
    res.status = c.status;
    res.set_content(c.body, "application/json");
  });
  server.Start();
  // The address has to be set before AdsNbr is created, as the component starts its fetch by
  // itself.
  Settings::Override("LUMO_CONTENT_URL", server.base());
  // A value that no case delivers, so a failed fetch that overwrote or cleared the stored
  // frequency would be noticed.
  PlayerPrefs::SetInt("Adsnbrf", 4);
  GameObject::Create("AdsNbr")->AddComponent<AdsNbr>();
  // The wait looks at the text alone and the level is checked afterwards, so a line logged at the
  // wrong level fails at once instead of running into the timeout. Only the start is compared,
  // since the rest of an error line is the detail of that failure.
  ASSERT_TRUE(Until([&c] {
    for (const LogLine& l : Log::Lines())
      if (l.text.rfind(c.line, 0) == 0) return true;
    return false;
  }));
  bool found = false;
  for (const LogLine& l : Log::Lines()) found = found || (l.text.rfind(c.line, 0) == 0 && l.level == c.level);
  EXPECT_TRUE(found);
  EXPECT_EQ(PlayerPrefs::GetInt("Adsnbrf", 0), c.stored);
}

// The number arrives as a JSON string and is stored as an integer, "7" as 7. A text that is not a
// number, an empty list and a body that is not JSON share one error; a bad status has its own. All
// four leave the 4 in place.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdsNbrTest,
    ::testing::Values(
        FetchCase{"a number", 200, R"({"Gdata":[{"data_id":"1","data_string":"7"}]})", 7,
                  "Saved data_string to PlayerPrefs as integer: 7", LogLevel::Info},
        FetchCase{"not a number", 200, R"({"Gdata":[{"data_id":"1","data_string":"seven"}]})", 4,
                  "Error parsing JSON: ", LogLevel::Error},
        FetchCase{"no record", 200, R"({"Gdata":[]})", 4, "Error parsing JSON: ", LogLevel::Error},
        FetchCase{"not a record list", 200, "<html>", 4, "Error parsing JSON: ", LogLevel::Error},
        FetchCase{"server error", 500, "", 4, "Error fetching data: ", LogLevel::Error}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// --- the desktop's house ad ----------------------------------------------------------------------

TEST_F(AdsTest, TheHouseAdClosesOnlyAfterTheDelay) {
  InstallPanels();
  // Replaces the headless network before Controller() runs, so that the first loads already go to
  // the house ads.
  ads::AdNetwork::Install(std::make_unique<ads::StandInAdNetwork>());
  PlayerPrefs::SetInt("Adsnbrf", 1);
  SceneManager::Register("A", [] {});
  SceneManager::Register("Hourouf", [] {});
  Enter("A");
  Controller();
  ASSERT_TRUE(Until([] { return Log::Contains("Interstitial ad loaded !! house ad"); }));
  ShowInter();
  Frame();
  GameObject* panel = GameObject::Find("HouseAd/Panel");
  ASSERT_NE(panel, nullptr);
  // The button exists from the start but is still inactive. It is reached through its parent's
  // transform and kept, as the checks below watch the same object become active.
  Transform* closeAt = panel->transform()->Find("Close");
  ASSERT_NE(closeAt, nullptr);
  GameObject* close = closeAt->gameObject();
  EXPECT_TRUE(GameObject::Find("HouseAd/Panel/Countdown")->activeInHierarchy());
  EXPECT_TRUE(Log::Contains("Interstitial ad full screen content opened."));
  EXPECT_FALSE(close->activeInHierarchy());
  // Stops half a second short of the delay; the 0.6 seconds after the scene change then carry it
  // about 0.1 past. The delay therefore has to go on counting across the change.
  RunFor(ads::StandInAdNetwork::kInterstitialCloseSeconds - 0.5f);
  EXPECT_FALSE(close->activeInHierarchy());
  Enter("Hourouf");  // the ad stays over a scene change
  RunFor(0.6f);
  ASSERT_TRUE(close->activeInHierarchy());
  // Closing also asks for the next interstitial. The number in its log line is 3 because
  // Controller() already made two loads on this network, one interstitial and one rewarded.
  close->GetComponent<Button>()->onClick.Invoke();
  RunFor(0.1f);
  EXPECT_EQ(GameObject::Find("HouseAd"), nullptr);
  EXPECT_TRUE(Log::Contains("Interstitial ad full screen content closed."));
  // The next one is loaded again.
  EXPECT_TRUE(Until([] { return Count("Interstitial ad loaded !! house ad 3 (interstitial, lumo-house-interstitial)") == 1; }));
}

TEST_F(AdsTest, TappingTheHouseAdGoesToItsSection) {
  InstallPanels();
  ads::AdNetwork::Install(std::make_unique<ads::StandInAdNetwork>());
  PlayerPrefs::SetInt("Adsnbrf", 1);
  std::string entered;
  SceneManager::Register("A", [] {});
  for (int i = 0; i < 4; ++i) {
    const std::string scene = CreativeOf(i).scene;
    // `scene` is captured by copy because it ends with each turn of the loop, `entered` by
    // reference because the test reads it at the end.
    SceneManager::Register(scene, [&entered, scene] { entered = scene; });
  }
  Enter("A");
  Controller();
  ASSERT_TRUE(Until([] { return Log::Contains("Interstitial ad loaded !! house ad"); }));
  ShowInter();
  Frame();
  GameObject* ad = GameObject::Find("HouseAd/Panel/Ad");
  ASSERT_NE(ad, nullptr);
  // No waiting for the close button here: a tap closes the ad before the delay is over and enters
  // the advertised scene.
  ad->GetComponent<Button>()->onClick.Invoke();
  RunFor(0.1f);
  EXPECT_TRUE(Log::Contains("Interstitial ad was clicked."));
  EXPECT_TRUE(Log::Contains("Interstitial ad full screen content closed."));
  EXPECT_EQ(entered, CreativeOf(2).scene);  // creatives 0 and 1 went to the first loads
}

}  // namespace
}  // namespace lumo::services
