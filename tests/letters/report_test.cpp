// The report upload and its outbox against the real content server: a report
// is kept in the data folder before its upload starts and leaves it only on
// the server's confirmation; kept reports go one at a time, oldest first,
// after a report is sent, at the next start and after a growing pause; the
// outbox is bounded and a file it cannot read is set aside, not lost. The
// faults of the network between app and server come from a proxy in front
// of the real server (FaultProxy.h), and each case counts what the server
// stored and what the outbox holds.
#include <set>

#include <nlohmann/json.hpp>

#include "games/letters/LetterGames.h"
#include "content/Keys.h"
#include "engine/core/Application.h"
#include "games/common/report/GameStatus.h"
#include "games/common/report/Outbox.h"
#include "games/common/report/Report.h"
#include "engine/ui/UI.h"
#include "shell/settings/GameTitles.h"
#include "shell/settings/PlayHistory.h"
#include "shell/settings/ProgressPage.h"
#include "tests/letters/FaultProxy.h"
#include "tests/letters/LettersTestSupport.h"
#include "tests/common/FramesUntil.h"

namespace lumo::letters {

using games::DBManager;
using games::DBManagerMole;
using games::GameConfig;
using games::GameStatus;
using games::GameStatusmole;
using games::IsConfirmation;
using games::PlayedOn;
using games::PlayedOnKind;
using games::Report;
using games::ReportOutbox;
using games::ReportSender;
using games::SendReport;
using games::StatusUploader;
using games::kFirstRetryPause;
using games::kNoBodyReportingSetting;
using games::kUploadTimeoutSeconds;

namespace {

using testing::ContentServer;
using testing::FaultProxy;
using testing::LettersTest;
using testing::json;
using shell::testing::SoundCount;

Report Numbered(int n) {
  Report r;
  r.data[0] = "999999960";
  r.data[1] = "ب,ت,ب-" + std::to_string(n);  // an answer list no log line may show
  r.data[9] = std::to_string(n % 4);
  r.student_id = "1";
  // Who played what: the outbox keeps these with the report.
  r.player_id = "7";
  r.game = "SceneBird";
  r.played_on = std::to_string(n % 28 + 1);
  r.app_version = "1.0";
  r.ended_at = "2027-01-04T18:20:05+01:00";
  return r;
}

// The report as the app made it, without the id SendReport or the outbox gave it.
Report Fields(Report r) {
  r.report_id.clear();
  return r;
}

class ReportTest : public LettersTest {
 protected:
  static void SetUpTestSuite() { server_ = new ContentServer([](const std::filesystem::path&) {}); }
  static void TearDownTestSuite() { delete server_; }
  void SetUp() override {
    LettersTest::SetUp();
    ASSERT_TRUE(server_->started()) << server_->error();
    EnterScene("Game", [] { GameObject::Create("Ground"); });
  }
  // The answer lists the server stored since `from`, in the order received.
  static std::vector<std::string> StoredSince(std::size_t from) {
    json all = server_->Reports();
    std::vector<std::string> out;
    for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i]["data1"]);
    return out;
  }
  static int LinesContaining(const std::string& text) {
    int n = 0;
    for (const LogLine& l : Log::Lines()) n += l.text.find(text) != std::string::npos;
    return n;
  }
  // How many reports the server stored under `id`.
  static int StoredWithId(const std::string& id) {
    int n = 0;
    for (const json& r : server_->Reports()) n += r.value("report_id", "") == id;
    return n;
  }
  // Frames (a little real time apart) until `done` holds, by a deadline in real time.
  static bool UntilReal(const std::function<bool()>& done, double seconds) {
    return test::FramesUntil(done, 0, seconds);
  }
  static ContentServer* server_;
};
ContentServer* ReportTest::server_ = nullptr;

TEST_F(ReportTest, AReportIsKeptBeforeItsUploadAndKeptReportsGoOldestFirst) {
  Settings::Override("LUMO_REPORTING_URL", shell::testing::DeadAddress());
  ReportOutbox& outbox = ReportOutbox::Current();
  SendReport(Numbered(1));
  EXPECT_EQ(outbox.size(), 1u) << "on disk before the upload starts";
  EXPECT_EQ(ReportOutbox(outbox.path()).size(), 1u);
  ASSERT_EQ(outbox.Oldest().report_id.size(), 32u);
  EXPECT_EQ(outbox.Oldest().report_id.find_first_not_of("0123456789abcdef"), std::string::npos);
  ASSERT_TRUE(FramesUntil([&] { return LinesContaining("the report is kept and sent again in 5 s") == 1; }));
  SendReport(Numbered(2));
  // A fresh report cuts the pause short: the oldest goes first, and fails.
  ASSERT_TRUE(FramesUntil([&] { return LinesContaining("the report is kept and sent again in 10 s") == 1; }));
  EXPECT_EQ(outbox.size(), 2u);

  Settings::Override("LUMO_REPORTING_URL", server_->base());
  const std::size_t before = server_->Reports().size();
  SendReport(Numbered(3));
  ASSERT_TRUE(FramesUntil([&] { return StoredSince(before).size() == 3 && outbox.empty(); }));
  EXPECT_EQ(StoredSince(before), (std::vector<std::string>{Numbered(1).data[1], Numbered(2).data[1], Numbered(3).data[1]}));
  EXPECT_EQ(LinesContaining("Form upload complete! HTTP 200"), 3);
  for (int n : {1, 2, 3}) EXPECT_EQ(LinesContaining(Numbered(n).data[1]), 0) << "reports stay out of the log";
  // Three different ids, each stored once.
  std::set<std::string> ids;
  for (std::size_t i = before; i < before + 3; ++i) ids.insert(server_->Reports()[i]["report_id"].get<std::string>());
  EXPECT_EQ(ids.size(), 3u);
  for (std::size_t i = before; i < before + 3; ++i) EXPECT_EQ(StoredWithId(server_->Reports()[i]["report_id"]), 1);
  // A fresh outbox on the same folder (the next start) finds nothing left.
  EXPECT_TRUE(ReportOutbox(outbox.path()).empty());
}

TEST_F(ReportTest, AReportTheServerRefusesStaysKeptAndHoldsUpNoOther) {
  Settings::Override("LUMO_REPORTING_URL", server_->base());
  Report refused = Numbered(1);
  refused.report_id = "not an id!";  // the server answers 400
  ReportOutbox::Current().Keep(refused);
  const std::size_t before = server_->Reports().size();
  SendReport(Numbered(2));
  ASSERT_TRUE(FramesUntil([&] { return LinesContaining("Every kept report was refused") == 1; }));
  EXPECT_EQ(StoredSince(before), std::vector<std::string>{Numbered(2).data[1]});
  ASSERT_EQ(ReportOutbox::Current().size(), 1u);
  EXPECT_EQ(ReportOutbox::Current().Oldest().report_id, "not an id!");
  EXPECT_EQ(LinesContaining("the server refuses this report; it stays kept, and the next one goes"), 1);
  EXPECT_EQ(LinesContaining("sent again in 5 s"), 1) << "the round ends on a pause";
  // After the pause it is tried again, and refused again.
  ASSERT_TRUE(FramesUntil([&] { return LinesContaining("Every kept report was refused") == 2; }));
  EXPECT_EQ(LinesContaining("sent again in 10 s"), 1);
  EXPECT_EQ(ReportOutbox::Current().size(), 1u);
}

TEST_F(ReportTest, KeptReportsGoAtTheNextStartAndStayWhenItFailsAgain) {
  for (int n = 1; n <= 3; ++n) ReportOutbox::Current().Keep(Numbered(n));
  const std::size_t before = server_->Reports().size();

  // The next start, with the network still down: one attempt, nothing lost.
  Settings::Override("LUMO_REPORTING_URL", shell::testing::DeadAddress());
  letters::RegisterScenes();
  Enter("Game");
  RunFor(2.5f);
  EXPECT_EQ(LinesContaining("the report is kept and sent again"), 0) << "the kept reports wait for the app to start";
  ASSERT_TRUE(FramesUntil([&] { return LinesContaining("the report is kept and sent again") == 1; }));
  RunFor(1);
  EXPECT_EQ(LinesContaining("the report is kept and sent again"), 1) << "one at a time: it waits after a failure";
  EXPECT_EQ(ReportOutbox::Current().size(), 3u);

  // And the start after it, with the server there.
  World::Get().Reset();
  Settings::Override("LUMO_REPORTING_URL", server_->base());
  letters::RegisterScenes();
  Enter("Game");
  ASSERT_TRUE(FramesUntil([&] { return StoredSince(before).size() == 3 && ReportOutbox::Current().empty(); }, 6000));
  EXPECT_EQ(StoredSince(before), (std::vector<std::string>{Numbered(1).data[1], Numbered(2).data[1], Numbered(3).data[1]}));
}

TEST_F(ReportTest, TheOutboxKeepsTheNewestFewHundredAcrossARestart) {
  const std::size_t extra = 5;
  for (std::size_t n = 1; n <= ReportOutbox::kCapacity + extra; ++n) ReportOutbox::Current().Keep(Numbered(static_cast<int>(n)));
  ReportOutbox reread(ReportOutbox::Current().path());
  EXPECT_EQ(reread.size(), ReportOutbox::kCapacity);
  EXPECT_EQ(Fields(reread.Oldest()), Numbered(static_cast<int>(extra + 1)));
  EXPECT_FALSE(reread.Oldest().report_id.empty()) << "a report kept without an id gets one when read";
  EXPECT_EQ(ReportOutbox(reread.path()).Oldest().report_id, reread.Oldest().report_id) << "and keeps it";
  EXPECT_EQ(LinesContaining("the oldest was dropped"), static_cast<int>(extra));
}

TEST_F(ReportTest, AnOutboxFileThatCannotBeReadIsSetAsideNotLost) {
  const auto file = tmp() / "data" / ReportOutbox::kFileName;
  testing::WriteFile(file, "[{\"data0\": \"cut sh");
  ReportOutbox outbox(file.string());
  outbox.Keep(Numbered(7));
  EXPECT_EQ(LinesContaining("could not be read"), 1);
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
    if (e.path().filename().string().rfind(std::string(ReportOutbox::kFileName) + ".unreadable-", 0) == 0) {
      ++aside;
      std::ifstream in(e.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(text, "[{\"data0\": \"cut sh");
    }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(ReportOutbox(file.string()).size(), 1u);
}

TEST_F(ReportTest, AGameStatusGoesAsJsonWithTheConfigurationsStudent) {
  Settings::Override("LUMO_REPORTING_URL", server_->base());
  GameConfig config;
  config.studentID = 42;
  config.gameCode = "AppG014-002";
  PlayerPrefs::SetString(keys::GameConfig, config.ToJson());
  PlayerPrefs::SetString(keys::PlayerIDLumd, "4711");
  PlayerPrefs::SetString(keys::LinkLettre, "014");
  EnterScene("Mole", [] {
    GameObject::Create("DB")->AddComponent<DBManagerMole>();
    GameObject::Create("DB2")->AddComponent<DBManagerMole>();  // a second one removes itself
  });
  Frame();
  EXPECT_EQ(FindObjectsOfType<DBManagerMole>().size(), 1u);

  GameStatusmole status;
  status.game_code = "AppG014-002";
  status.answers = {"ب", "ت"};
  status.student_id = 42;
  status.result = 1;
  status.time_period = 31;
  const std::size_t before = server_->Reports().size();
  DBManagerMole::Instance->SaveGameStatus(status);
  json reports;
  ASSERT_TRUE(FramesUntil([&] { return (reports = server_->Reports()).size() == before + 1; }));
  EXPECT_EQ(reports.back()["data0"],
            "{\"game_code\":\"AppG014-002\",\"answers\":[\"ب\",\"ت\"],\"student_id\":42,\"result\":1,\"time_period\":31}");
  EXPECT_EQ(reports.back()["data1"], "");
  EXPECT_EQ(reports.back()["student_id"], "42");
  EXPECT_EQ(reports.back()["report_id"].get<std::string>().size(), 32u);
  EXPECT_EQ(reports.back()["player_id"], "4711");
  EXPECT_EQ(reports.back()["game"], "Mole");
  EXPECT_EQ(reports.back()["played_on"], "014");
  EXPECT_EQ(reports.back()["app_version"], Application::version());
  EXPECT_FALSE(reports.back()["ended_at"].get<std::string>().empty());
  ASSERT_TRUE(FramesUntil([] { return ReportOutbox::Current().empty(); }));
  EXPECT_EQ(LinesContaining("Game status {\"game_code\""), 1);
}

TEST_F(ReportTest, AConfigurationUpdateRestartsTheSceneOnlyWhenItChanges) {
  int builds = 0;
  EnterScene("Mole", [&] {
    ++builds;
    GameObject::Create("DB")->AddComponent<DBManager>();
  });
  Frame();
  ASSERT_EQ(builds, 1);
  const std::string stored = StatusUploader::DefaultConfigJson();
  DBManager::Instance->UpdateGameConfig("  " + stored + "\n");
  Frame();
  EXPECT_EQ(builds, 1) << "the same configuration with spaces around changes nothing";
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::GameConfig));

  GameConfig other;
  other.appearInterval = 3;
  DBManager::Instance->UpdateGameConfig(other.ToJson() + " ");
  Frame();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(PlayerPrefs::GetString(keys::GameConfig, ""), other.ToJson() + " ");
  EXPECT_EQ(StatusUploader::GetConfig().appearInterval, 3);
}

TEST(ReportConfirmation, OnlyTheServersAcknowledgementConfirms) {
  const std::string ack = "{\"status\":\"stored\",\"id\":118}";
  struct Case {
    long status;
    std::string body;
    bool noBodyServer, confirmed;
  } cases[] = {
      {200, ack, false, true},
      {201, ack, false, true},
      {200, "<html>Sign in to the Wi-Fi</html>", false, false},
      {200, "", false, false},
      {200, "", true, true},
      {204, "", true, true},
      {200, "<html>Sign in to the Wi-Fi</html>", true, false},
      {500, ack, false, false},
      {302, ack, false, false},
      {200, "{\"status\":\"stored\"}", false, false},
      {200, "{\"status\":\"error\",\"id\":1}", false, false},
      {200, "{\"status\":\"stored\",\"id\":\"1\"}", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsConfirmation(c.status, c.body, c.noBodyServer), c.confirmed) << c.status << " " << c.body << " " << c.noBodyServer;
}

// --- faults of the network, through a proxy in front of the real server ----------------

class DeliveryTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    proxy_ = std::make_unique<FaultProxy>(server_->host(), server_->port());
    Settings::Override("LUMO_REPORTING_URL", proxy_->base());
  }
  void TearDown() override {
    World::Get().Reset();  // the sender lets go of its requests before the proxy closes
    proxy_.reset();
    ReportTest::TearDown();
  }
  // Sends a report and returns the id it was given.
  static std::string Send(int n) {
    SendReport(Numbered(n));
    const Report& kept = ReportOutbox::Current().Oldest();
    return kept.report_id;
  }
  std::unique_ptr<FaultProxy> proxy_;
};

TEST_F(DeliveryTest, AnUploadNeverAnsweredFailsAtItsTimeLimitAndTheReportStays) {
  proxy_->set(FaultProxy::Mode::Silent);
  const std::string id = Send(1);
  ASSERT_TRUE(UntilReal([&] { return proxy_->requests() == 1; }, 10));
  EXPECT_EQ(ReportOutbox(ReportOutbox::Current().path()).size(), 1u) << "kept on disk while the upload hangs";
  // The app may be closed here: the report is in the outbox. Left open, the
  // upload fails at its limit.
  ASSERT_TRUE(UntilReal([&] { return LinesContaining("the report is kept and sent again") == 1; },
                        kUploadTimeoutSeconds + 15));
  EXPECT_TRUE(Logged(LogLevel::Error, "imed out")) << Log::Lines().back().text;
  EXPECT_EQ(StoredWithId(id), 0);
  EXPECT_EQ(ReportOutbox::Current().size(), 1u);

  proxy_->set(FaultProxy::Mode::Pass);
  ASSERT_TRUE(UntilReal([&] { return ReportOutbox::Current().empty(); }, 30)) << "sent again after the pause";
  EXPECT_EQ(StoredWithId(id), 1);
}

TEST_F(DeliveryTest, AnAnswerLostAfterTheStoreMakesNoSecondCopy) {
  proxy_->set(FaultProxy::Mode::LoseAnswer);
  const std::string id = Send(1);
  ASSERT_TRUE(UntilReal([&] { return LinesContaining("the report is kept and sent again") == 1; }, 20));
  EXPECT_EQ(StoredWithId(id), 1) << "the server has it; the app cannot know";
  EXPECT_EQ(ReportOutbox::Current().size(), 1u);

  // The next report (after the network is back) takes the kept one along, first.
  proxy_->set(FaultProxy::Mode::Pass);
  SendReport(Numbered(2));
  ASSERT_TRUE(UntilReal([&] { return ReportOutbox::Current().empty(); }, 20));
  EXPECT_EQ(StoredWithId(id), 1) << "sent twice, stored once";
  const json all = server_->Reports();
  EXPECT_EQ(all.back()["data1"], Numbered(2).data[1]);
  EXPECT_EQ(all[all.size() - 2]["report_id"], id);
  EXPECT_EQ(LinesContaining("Form upload complete! HTTP 200"), 2);
}

TEST_F(DeliveryTest, A200ThatIsNotTheServersKeepsTheReportUnlessTheServerIsNamedBodiless) {
  proxy_->set(FaultProxy::Mode::Portal);
  const std::string id = Send(1);
  ASSERT_TRUE(UntilReal([&] { return LinesContaining("not its confirmation (HTTP 200") == 1; }, 20));
  EXPECT_EQ(ReportOutbox::Current().size(), 1u);
  EXPECT_EQ(StoredWithId(id), 0);

  // An empty 200 is no confirmation either, until the setting names this reporting server.
  proxy_->set(FaultProxy::Mode::EmptyOk);
  ReportSender::Get().SendKept();
  ASSERT_TRUE(UntilReal([&] { return LinesContaining("not its confirmation (HTTP 200, 0 bytes)") == 1; }, 20));
  EXPECT_EQ(ReportOutbox::Current().size(), 1u);
  Settings::Override(kNoBodyReportingSetting, proxy_->base() + "/");
  proxy_->set(FaultProxy::Mode::Portal);
  ReportSender::Get().SendKept();
  ASSERT_TRUE(UntilReal([&] { return LinesContaining("not its confirmation (HTTP 200") == 3; }, 20))
      << "a page of the network's own is still no confirmation";
  proxy_->set(FaultProxy::Mode::EmptyOk);
  ReportSender::Get().SendKept();
  ASSERT_TRUE(UntilReal([&] { return ReportOutbox::Current().empty(); }, 20));
}

TEST_F(DeliveryTest, AServerBackWhileTheAppRunsGetsTheReportAfterAGrowingPause) {
  proxy_->set(FaultProxy::Mode::Refuse);
  const std::string id = Send(1);
  ASSERT_TRUE(UntilReal([&] { return LinesContaining("the report is kept and sent again in 5 s") == 1; }, 20));
  ASSERT_TRUE(UntilReal([&] { return LinesContaining("the report is kept and sent again in 10 s") == 1; }, 20));
  EXPECT_EQ(proxy_->requests(), 0);
  EXPECT_FLOAT_EQ(ReportSender::Get().nextPause(), 20);
  // The server comes back; nothing else happens in the app.
  proxy_->set(FaultProxy::Mode::Pass);
  ASSERT_TRUE(UntilReal([&] { return ReportOutbox::Current().empty(); }, 30));
  EXPECT_EQ(StoredWithId(id), 1);
  EXPECT_FLOAT_EQ(ReportSender::Get().nextPause(), kFirstRetryPause) << "a success starts the pauses over";
  EXPECT_FALSE(ReportSender::Get().sendingKept());
}

TEST_F(DeliveryTest, ThePauseStopsGrowingAtFiveMinutes) {
  proxy_->set(FaultProxy::Mode::Refuse);
  Send(1);
  std::vector<float> pauses;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(UntilReal([&] { return LinesContaining("the report is kept and sent again") == i + 1; }, 20));
    pauses.push_back(ReportSender::Get().nextPause());
    ReportSender::Get().SendKept();  // cut the pause short
  }
  EXPECT_EQ(pauses, (std::vector<float>{10, 20, 40, 80, 160, 300, 300, 300, 300}));
  EXPECT_EQ(LinesContaining("sent again in 300 s"), 3);
  EXPECT_EQ(ReportOutbox::Current().size(), 1u);
}

}  // namespace
}  // namespace lumo::letters

namespace lumo::letters {
namespace {

// The app's own history, which the grown-ups' progress page reads: every
// report sent adds an entry at once, whether or not the server is there
// (history_kill.sh kills the app while it records one).
TEST_F(ReportTest, EveryReportSentGoesIntoThePlayHistoryThatTheProgressPageShows) {
  Settings::Override("LUMO_REPORTING_URL", shell::testing::DeadAddress());  // the server down
  PlayerPrefs::SetString(keys::GameConfig, GameConfig{}.ToJson());
  const std::vector<std::tuple<const char*, const char*>> played = {{"002", "1"}, {"002", "3"}, {"003", "2"}};
  for (const auto& [letter, stars] : played) {
    PlayerPrefs::SetString(keys::LinkLettre, letter);
    Report r = Numbered(1);
    r.played_on.clear();
    r.game.clear();
    r.played_on = PlayedOn(PlayedOnKind::Letter);
    r.data[9] = stars;
    SendReport(r);
  }
  StatusUploader().SaveGameStatus(GameStatus{});  // a status record: no stars
  const std::vector<shell::PlayedGame> history = shell::PlayHistory();
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history[0].game, "Game");
  EXPECT_EQ(history[0].played_on, "002");
  EXPECT_EQ(history[1].stars, 3);
  EXPECT_EQ(history[3].stars, -1);
  EXPECT_FALSE(history[0].ended_at.empty());

  // The page: ب best three stars, latest three; ت two; ا not played. The
  // last games by the title their area registered, the letter and the day in
  // words; a game's time that is no date leaves the day out.
  shell::RegisterGameTitle("Game", "لعبة التجربة");
  shell::RegisterGameTitle("FrogGame", "لعبة الضفدع");
  {
    const std::string stored = PlayerPrefs::GetString(shell::kPlayHistoryKey, "");
    nlohmann::json all = nlohmann::json::parse(stored);
    all[1]["ended_at"] = "2027-13-04T10:00:00+01:00";
    all[2]["ended_at"] = "2027-03-09T23:59:00-05:00";
    all[2]["game"] = "FrogGame";  // ت in another game
    PlayerPrefs::SetString(shell::kPlayHistoryKey, all.dump());
  }
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* page = shell::MakeProgressPage(canvas->transform());
  page->SetActive(true);
  auto* progress = page->GetComponentInChildren<shell::ProgressPage>();
  ASSERT_NE(progress, nullptr);
  progress->Refresh();
  Frame();
  Transform* content = progress->content->transform();
  // Each star is named by what it shows ("Full2", "Empty3").
  EXPECT_TRUE(content->Find("Letter2/Best/Full3"));
  EXPECT_TRUE(content->Find("Letter2/Latest/Full3"));
  EXPECT_TRUE(content->Find("Letter3/Best/Full2"));
  EXPECT_TRUE(content->Find("Letter3/Best/Empty3"));
  EXPECT_FALSE(content->Find("Letter1/Best")) << "a letter not played shows no stars";
  EXPECT_FALSE(content->Find("Stars1")) << "the last game (a status record) gives no stars";
  EXPECT_TRUE(content->Find("Stars2/Full2"));
  EXPECT_TRUE(content->Find("Stars2/Empty3"));
  ASSERT_TRUE(content->Find("Game2") && content->Find("Game3"));
  EXPECT_EQ(content->Find("Game2")->gameObject()->GetComponent<Text>()->text, "لعبة الضفدع، حرف ت، 9 مارس 2027");
  EXPECT_EQ(content->Find("Game3")->gameObject()->GetComponent<Text>()->text, "لعبة التجربة، حرف ب") << "month 13 is no date";
  EXPECT_TRUE(content->Find("Game1"));
  EXPECT_TRUE(content->Find("Game4"));
  EXPECT_FALSE(content->Find("Game5"));

  // The tabs choose the games the grid counts: every game (the first, on the
  // right), then each letter game by its title, the latest played first.
  auto label = [&](const char* tab) {
    Transform* t = progress->content->transform()->Find(std::string("Tabs/") + tab + "/Label");
    return t ? t->gameObject()->GetComponent<Text>()->text : std::string("(none)");
  };
  EXPECT_EQ(label("All"), "كل الألعاب");
  EXPECT_EQ(label("FrogGame"), "لعبة الضفدع");
  EXPECT_EQ(label("Game"), "لعبة التجربة");
  auto x = [&](const char* tab) {
    return progress->content->transform()->Find(std::string("Tabs/") + tab)->gameObject()->GetComponent<RectTransform>()
        ->anchoredPosition.x;
  };
  EXPECT_GT(x("All"), x("Game")) << "every game first, on the right";
  EXPECT_GT(x("Game"), x("FrogGame")) << "the status record, the latest, was in Game";
  auto tap = [&](const char* tab) {
    Transform* t = progress->content->transform()->Find(std::string("Tabs/") + tab);
    ASSERT_TRUE(t) << tab;
    PointerEventData finger;
    t->gameObject()->GetComponent<Button>()->OnPointerClick(finger);
    Frame();  // the page drawn before goes at the end of the frame
  };
  struct Choice {
    const char* tab;
    std::vector<const char*> shown, hidden;
  };
  const std::vector<Choice> choices = {
      {"FrogGame", {"Letter3/Best/Full2", "Letter3/Latest/Full2"}, {"Letter2/Best"}},
      {"Game", {"Letter2/Best/Full3", "Letter2/Latest/Full3"}, {"Letter3/Best"}},
      {"All", {"Letter2/Best/Full3", "Letter3/Best/Full2"}, {"Letter1/Best"}},
  };
  for (const Choice& c : choices) {
    tap(c.tab);
    Transform* now = progress->content->transform();
    for (const char* path : c.shown) EXPECT_TRUE(now->Find(path)) << c.tab << ": " << path;
    for (const char* path : c.hidden) EXPECT_FALSE(now->Find(path)) << c.tab << ": " << path;
    EXPECT_TRUE(now->Find("Game4")) << "the last games stay those of every game";
  }
  // The choice holds when the page opens again, and goes back to every game
  // once its game is no longer in the history.
  tap("FrogGame");
  progress->Refresh();
  Frame();
  EXPECT_EQ(progress->chosen(), "FrogGame");
  EXPECT_FALSE(progress->content->transform()->Find("Letter2/Best"));
  {
    nlohmann::json all = nlohmann::json::parse(PlayerPrefs::GetString(shell::kPlayHistoryKey, ""));
    all[2]["game"] = "Game";
    PlayerPrefs::SetString(shell::kPlayHistoryKey, all.dump());
  }
  progress->Refresh();
  Frame();
  EXPECT_EQ(progress->chosen(), "");
  EXPECT_FALSE(progress->content->transform()->Find("Tabs/FrogGame"));
  EXPECT_TRUE(progress->content->transform()->Find("Letter3/Best/Full2"));

  // More letter games than tabs fit: the last tab pages through the rest.
  {
    nlohmann::json all = nlohmann::json::array();
    for (int i = 1; i <= 8; ++i)
      all.push_back({{"game", "Game" + std::to_string(i)}, {"played_on", "00" + std::to_string(i)}, {"stars", 2},
                     {"ended_at", ""}});
    PlayerPrefs::SetString(shell::kPlayHistoryKey, all.dump());
  }
  progress->Choose("");
  Frame();
  Transform* tabs = progress->content->transform()->Find("Tabs");
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->childCount(), shell::ProgressPage::kTabsShown);
  EXPECT_TRUE(tabs->Find("Game8") && tabs->Find("Game5") && !tabs->Find("Game4")) << "the latest played first";
  tap("More");
  tabs = progress->content->transform()->Find("Tabs");
  EXPECT_TRUE(tabs->Find("Game3") && tabs->Find("Game1") && tabs->Find("All"));
  tap("Game1");
  EXPECT_TRUE(progress->content->transform()->Find("Letter1/Best/Full2"));
  tap("More");  // Game1's tab is paged away: the legend still names it
  EXPECT_FALSE(progress->content->transform()->Find("Tabs/Game1"));
  EXPECT_EQ(progress->content->transform()->Find("Legend")->gameObject()->GetComponent<Text>()->text,
            "النجوم في Game1: الكبيرة أفضل نتيجة، والصغيرة آخر مرة.");
  EXPECT_FALSE(progress->content->transform()->Find("Letter8/Best"));
}

}  // namespace
}  // namespace lumo::letters
