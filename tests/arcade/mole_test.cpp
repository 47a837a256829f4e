// The mole game: its letter table, the target letter, right and wrong
// strikes on its real scene, the end after twelve strikes with the game
// status record as the reporting server stores it, and configuration updates.
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/Keys.h"
#include "engine/core/Application.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/arcade/mole/Mole.h"
#include "server_process.hpp"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::arcade {
namespace {

using json = nlohmann::json;
const std::string kTatweel = "ـ";

std::string TableText() {
  std::ifstream in(std::string(LUMO_SOURCE_DIR) + "/games/arcade/mole/gameContent.json", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class MoleTest : public shell::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::filesystem::create_directories(tmp() / "resources/text/mole");
    std::ofstream(tmp() / "resources/text/mole/gameContent.json") << TableText();
  }
};

TEST(MoleTable, HoldsThe28LettersWithTheirFourFormsAndNames) {
  std::vector<ArabicCharacterMole> t;
  ASSERT_TRUE(ParseArabicCharacters(TableText(), t));
  ASSERT_EQ(t.size(), 28u);
  const std::string alphabet[] = {"ا", "ب", "ت", "ث", "ج", "ح", "خ", "د", "ذ", "ر", "ز", "س", "ش", "ص",
                                  "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "ك", "ل", "م", "ن", "ه", "و", "ي"};
  const std::set<std::string> nonJoining = {"ا", "د", "ذ", "ر", "ز", "و"};
  std::set<std::string> names;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const auto& c = t[i];
    SCOPED_TRACE(c.character1);
    EXPECT_EQ(c.character1, alphabet[i]) << "in alphabet order";
    EXPECT_EQ(c.character4, kTatweel + c.character1);
    if (nonJoining.count(c.character1)) {
      EXPECT_EQ(c.character2, c.character1) << "a letter that does not join on its left";
      EXPECT_EQ(c.character3, kTatweel + c.character1);
    } else {
      EXPECT_EQ(c.character2, c.character1 + kTatweel);
      EXPECT_EQ(c.character3, kTatweel + c.character1 + kTatweel);
    }
    EXPECT_FALSE(c.characterName.empty());
    names.insert(c.characterName);
  }
  EXPECT_EQ(names.size(), 28u);
  EXPECT_EQ(t[23].characterName, "ميم");
  EXPECT_EQ(t[0].characterName, "ألف");
  EXPECT_FALSE(ParseArabicCharacters("{\"arabicCharacters\": 3}", t));
  EXPECT_FALSE(ParseArabicCharacters("not json", t));
  EXPECT_TRUE(t.empty());
}

TEST_F(MoleTest, TargetIsTheLetterNamedInTrueLettresOrThe24thOfTheSortedTable) {
  GameManagerMole game;
  game._arabicCharactersSorted = LetterTableInAlphabetOrder();
  ASSERT_EQ(game._arabicCharactersSorted.size(), 28u);
  SortArabicCharacters(game._arabicCharactersSorted);
  struct {
    std::vector<std::string> right;
    const char* name;
  } cases[] = {{{"ب"}, "باء"}, {{"x", "ش"}, "شين"}, {{"ي"}, "ياء"}, {{"xyz"}, "ميم"}, {{}, "ميم"}, {{"بـ"}, "ميم"}};
  for (const auto& c : cases) EXPECT_EQ(game.GetCharacterOrDefault(c.right).characterName, c.name);
  EXPECT_EQ(NameClipOf("ميم"), "024");
  EXPECT_EQ(NameClipOf("ألف"), "001");
  EXPECT_EQ(NameClipOf("nothing"), "");
  // Matching: a mole's letter against the target's forms.
  const ArabicCharacterMole mim = game.GetCharacterOrDefault({"م"});
  for (const char* s : {"م", "مـ", "ـمـ", "ـم"}) EXPECT_TRUE(ArabicCharacterMole::FromString(s).Matches(mim)) << s;
  for (const char* s : {"ش", "ـش", "N/A", ""}) EXPECT_FALSE(ArabicCharacterMole::FromString(s).Matches(mim)) << s;
}

class MoleGameTest : public MoleTest {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    std::filesystem::create_directories(dir_->path() / "pack/records");
    server_ = new test::ServerProcess;
    started_ = server_->start(LUMO_SERVER_BIN, {"--pack", (dir_->path() / "pack").string(), "--db",
                                                (dir_->path() / "store.db").string(), "--test-endpoints"});
  }
  static void TearDownTestSuite() {
    delete server_;
    delete dir_;
  }
  static json Reports() {
    httplib::Client c(server_->host(), server_->port());
    auto r = c.Get("/test/reports");
    return r && r->status == 200 ? json::parse(r->body, nullptr, false) : json::array();
  }
  void SetUp() override {
    MoleTest::SetUp();
    ASSERT_TRUE(started_) << server_->error();
    Settings::Override("LUMO_REPORTING_URL", server_->base_url());
    SceneManager::Register("MoleGame", &BuildMoleGame);
    PlayerPrefs::SetString(keys::TrueLettres, "م");
    PlayerPrefs::SetString(keys::AllLettres, "م،ش،مـ");
  }
  // The mole that is up now, waiting at most `seconds`.
  static Mole* NextUp(float seconds = 3) {
    Mole* up = nullptr;
    FramesUntil([&] {
      for (Mole* m : FindObjectsOfType<Mole>())
        if (m->isUp() && m->button && m->button->interactable) up = m;
      return up != nullptr;
    }, static_cast<int>(seconds * 60));
    return up;
  }
  static inline test::TempDir* dir_ = nullptr;
  static inline test::ServerProcess* server_ = nullptr;
  static inline bool started_ = false;
};

TEST_F(MoleGameTest, MolesFollowTheLetterListStrikesAreJudgedAndTwelveEndTheGameWithItsStatusRecord) {
  Enter("MoleGame");
  Frame();
  auto* game = FindObjectOfType<GameMoleManager>();
  auto* ui = FindObjectOfType<UIManagerMole>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->gameOverThreshold, 12);
  EXPECT_EQ(ui->winCharacterNameTexts[0]->text, "ميم");
  EXPECT_EQ(ui->winCharacterFormsTexts[2]->text, "ـمـ");

  const std::size_t before = Reports().size();
  std::vector<std::string> seen;
  int right = 0, wrong = 0;
  for (int i = 0; i < 12; ++i) {
    Mole* m = NextUp();
    ASSERT_NE(m, nullptr) << "strike " << i;
    seen.push_back(m->GetCharacter().character1);
    const bool isRight = m->GetCharacter().character1 != "ش";
    game->CheckThisMole(m);
    (isRight ? right : wrong) += 1;
    EXPECT_EQ(game->_correctAnswers, right);
    EXPECT_EQ(game->_wrongAnswers, wrong);
    if (i == 0) {
      EXPECT_EQ(ui->correctText->text, "01");
      // A strike that lands after the mole went home only goes into the log.
      RunFor(0.6f);
      ASSERT_FALSE(m->isUp());
      game->CheckThisMole(m);
      EXPECT_EQ(game->_correctAnswers, 1);
      EXPECT_EQ(game->_answersList.size(), 2u);
    }
    if (i < 11) EXPECT_FALSE(ui->_gameIsStopped);
  }
  EXPECT_EQ((std::vector<std::string>(seen.begin(), seen.begin() + 6)),
            (std::vector<std::string>{"م", "ش", "مـ", "م", "ش", "مـ"}))
      << "in the list's order";
  EXPECT_TRUE(ui->_gameIsStopped);
  EXPECT_EQ(ui->correctans, 8);
  EXPECT_EQ(ui->worngans, 4);
  EXPECT_TRUE(ui->endPanel->activeSelf());
  EXPECT_TRUE(ui->winText->activeSelf());

  json reports;
  ASSERT_TRUE(FramesUntil([&] { return (reports = Reports()).size() == before + 1; }));
  json record = json::parse(reports.back()["data0"].get<std::string>());
  EXPECT_EQ(record["game_code"], "undefined");
  EXPECT_EQ(record["result"], 8);
  EXPECT_EQ(record["student_id"], 0);
  EXPECT_EQ(record["answers"].size(), 13u) << "the late strike too";
  EXPECT_EQ(record["answers"][1], "م");
  EXPECT_EQ(reports.back()["student_id"], "0");
  EXPECT_EQ(reports.back()["data0"].get<std::string>().rfind("{\"game_code\":\"undefined\",\"answers\":[", 0), 0u)
      << "the fields in their order";

  // The count-up, in real time (the graded panel stops the game's time): 8 and 4,
  // and the panel's grade (8 right: one star).
  EXPECT_TRUE(FramesUntil([&] { return ui->correctEndText->text == "08" && Time::timeScale == 0; }, 300));
  EXPECT_EQ(ui->correctEndText->text, "08");
  EXPECT_EQ(ui->wrongEndText->text, "04");
  auto* panel = FindObjectOfType<FinalPanelMole>();
  EXPECT_EQ(panel->StarsNbr, 1);
  EXPECT_EQ(panel->BuildReport().data[3], "8");
  EXPECT_EQ(panel->BuildReport().data[1].substr(0, std::string("،م،ش").size()), "،م،ش");
}

TEST_F(MoleGameTest, LosingFocusStopsTheStopwatchAndTheGamesTime) {
  Enter("MoleGame");
  Frame();
  auto* ui = FindObjectOfType<UIManagerMole>();
  RunFor(2.0f);
  const int before = ui->GetTime();
  Application::ReportFocus(false);
  for (int i = 0; i < 300; ++i) Frame();  // five seconds of real time away
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(ui->GetTime(), before);
  Application::ReportFocus(true);
  Frame();
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_LE(ui->GetTime(), before + 1) << "the time away does not count";
}

TEST_F(MoleGameTest, TheHammerStrikesOneMoleAtATime) {
  Enter("MoleGame");
  auto* hammer = FindObjectOfType<HammerManager>();
  auto moles = FindObjectsOfType<Mole>();
  ASSERT_GE(moles.size(), 2u);
  EXPECT_TRUE(hammer->HitThisMole(moles[0]));
  EXPECT_FALSE(hammer->HitThisMole(moles[1])) << "busy until the impact";
  hammer->HitTheMoleNow();
  EXPECT_TRUE(hammer->HitThisMole(moles[1]));
}

TEST_F(MoleGameTest, AConfigurationUpdateStoresOnlyAConfiguration) {
  int builds = 0;
  SceneManager::Register("Cfg", [&] {
    ++builds;
    GameObject::Create("DB")->AddComponent<games::DBManagerMole>();
  });
  Enter("Cfg");
  ASSERT_EQ(builds, 1);
  auto* db = games::DBManagerMole::Instance.get();
  ASSERT_NE(db, nullptr);
  db->UpdateGameConfig("  " + games::StatusUploader::DefaultConfigJson() + "\n");
  Frame();
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::GameConfig)) << "the same configuration with spaces changes nothing";
  for (const char* bad : {"{\"studentID\": \"seven\"", "not a configuration", "[1,2]", "{\"appearInterval\": \"x\"}"}) {
    db->UpdateGameConfig(bad);
    Frame();
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::GameConfig)) << bad;
    EXPECT_EQ(builds, 1) << bad;
  }
  games::GameConfig other;
  other.appearInterval = 3;
  db->UpdateGameConfig(other.ToJson());
  Frame();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(games::StatusUploader::GetConfig().appearInterval, 3);
  // A stored text that does not parse reads as the defaults.
  PlayerPrefs::SetString(keys::GameConfig, "{broken");
  EXPECT_EQ(games::StatusUploader::GetConfig().appearInterval, 2);
}

}  // namespace
}  // namespace lumo::arcade
