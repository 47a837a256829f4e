// The report upload and its outbox against the real content server: a report
// whose upload fails is kept in the data folder and goes, oldest first, after
// the next successful upload and at the next start; the outbox is bounded and
// a file it cannot read is set aside, not lost.
#include "games/letters/LetterGames.h"
#include "content/Keys.h"
#include "games/common/report/GameStatus.h"
#include "games/common/report/Outbox.h"
#include "games/common/report/Report.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {
namespace {

using testing::ContentServer;
using testing::LettersTest;
using testing::json;
using shell::testing::SoundCount;

Report Numbered(int n) {
  Report r;
  r.data[0] = "999999960";
  r.data[1] = "ب,ت,ب-" + std::to_string(n);  // an answer list no log line may show
  r.data[9] = std::to_string(n % 4);
  r.student_id = "1";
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
  static ContentServer* server_;
};
ContentServer* ReportTest::server_ = nullptr;

TEST_F(ReportTest, AFailedUploadIsKeptAndGoesOldestFirstAfterTheNextSuccess) {
  Settings::Override("LUMO_REPORTING_URL", shell::testing::DeadAddress());
  ReportOutbox& outbox = ReportOutbox::Current();
  SendReport(Numbered(1));
  ASSERT_TRUE(FramesUntil([&] { return outbox.size() == 1; }));
  SendReport(Numbered(2));
  ASSERT_TRUE(FramesUntil([&] { return outbox.size() == 2; }));
  EXPECT_EQ(LinesContaining("the report is kept and sent again later"), 2) << "one line per attempt";
  EXPECT_TRUE(std::filesystem::exists(tmp() / "data" / ReportOutbox::kFileName));

  Settings::Override("LUMO_REPORTING_URL", server_->base());
  const std::size_t before = server_->Reports().size();
  SendReport(Numbered(3));
  ASSERT_TRUE(FramesUntil([&] { return StoredSince(before).size() == 3 && outbox.empty(); }));
  EXPECT_EQ(StoredSince(before), (std::vector<std::string>{Numbered(3).data[1], Numbered(1).data[1], Numbered(2).data[1]}));
  EXPECT_EQ(LinesContaining("Form upload complete! HTTP 200"), 1);
  EXPECT_EQ(LinesContaining("Report outbox: a kept report was sent, HTTP 200"), 2);
  for (int n : {1, 2, 3}) EXPECT_EQ(LinesContaining(Numbered(n).data[1]), 0) << "reports stay out of the log";
  // A fresh outbox on the same folder (the next start) finds nothing left.
  EXPECT_TRUE(ReportOutbox(outbox.path()).empty());
}

TEST_F(ReportTest, KeptReportsGoAtTheNextStartAndStayWhenItFailsAgain) {
  for (int n = 1; n <= 3; ++n) ReportOutbox::Current().Keep(Numbered(n));
  const std::size_t before = server_->Reports().size();

  // The next start, with the network still down: one attempt, nothing lost.
  Settings::Override("LUMO_REPORTING_URL", shell::testing::DeadAddress());
  letters::RegisterScenes();
  Enter("Game");
  RunFor(2.5f);
  EXPECT_EQ(LinesContaining("a kept report could not be sent"), 0) << "the kept reports wait for the app to start";
  ASSERT_TRUE(FramesUntil([&] { return LinesContaining("a kept report could not be sent") == 1; }));
  RunFor(1);
  EXPECT_EQ(LinesContaining("a kept report could not be sent"), 1) << "it stops at the first failure";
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
  EXPECT_EQ(reread.Oldest(), Numbered(static_cast<int>(extra + 1)));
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

}  // namespace
}  // namespace lumo::letters
