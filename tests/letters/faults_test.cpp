// Faults at every query site of the letter games against the real content
// server with fault injection: the set of a letter, the picture games'
// catalogue, the spoken instruction, the letter sound and the report. Each
// case is what the child meets: nothing stored and the start panel closed
// (and the fetch can be tried again), a panel without sound, feedback without
// the letter sound, a report kept for later; a line in the log, never a crash.
#include <functional>

#include "content/Keys.h"
#include "content/Query.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/loader/LetterLoader.h"
#include "games/common/report/Outbox.h"
#include "games/common/report/Report.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {

using games::Report;
using games::ReportOutbox;
using games::SendReport;

namespace {

using testing::ContentServer;
using testing::json;
using testing::LettersTest;
using testing::SceneTracker;
using testing::AnswerRowNamed;
using testing::Game;
using testing::LetterPanelRowNamed;
using testing::LoaderRowNamed;
using testing::SpawnerRowNamed;
using testing::TrackerRowNamed;

std::string Answer(const std::vector<std::string>& records) {
  json doc;
  doc["Gdata"] = json::array();
  for (const std::string& r : records) doc["Gdata"].push_back({{"data_id", ""}, {"data_string", r}});
  return doc.dump();
}

class FaultsTest : public testing::WithServer<> {
 protected:
  static void SetUpTestSuite() {
    StartServer([](const std::filesystem::path& pack) {
      const std::vector<std::string> set = {"فرقع البالونات", "ب", "ب،ت،ث", "3", "{{BASE}}/media/missing.mp3",
                                            "{{BASE}}/media/missing.mp3"};
      // Letter 010 answers well; 011 .. 015 answer with a fault.
      for (const char* letter : {"010", "011", "012", "013", "014"})
        testing::WriteFile(pack / "records" / (std::string("AppG001-") + letter + ".json"), Answer(set));
      testing::WriteFile(pack / "records" / "AppG001-015.json", Answer({set.begin(), set.begin() + 5}));
      testing::WriteFile(pack / "records" / "AppData-002.json", Answer({"الصورة المطابقة", "0"}));
      testing::WriteFile(pack / "records" / "AppData-003.json", Answer({"الصورة والكلمة", "2"}));
      json faults = {
          {"AppG001-011", {{"status", 500}}},
          {"AppG001-012", {{"delay_ms", 1200}}},
          {"AppG001-013", {{"truncate", 30}}},
          {"AppG001-014", {{"body", "<html>maintenance</html>"}, {"content_type", "text/html"}}},
          {"AppData-003", {{"status", 500}}},
          {"/api/performance/save", {{"status", 500}}},
      };
      testing::WriteFile(pack / "faults.json", faults.dump());
    });
  }

  static bool AnyError() {
    for (const LogLine& l : Log::Lines())
      if (l.level == LogLevel::Error) return true;
    return false;
  }

};

TEST_F(FaultsTest, TheSetOfALetter) {
  struct Case {
    const char* fault;
    const char* letter;
    bool refused;
    const char* logged;  // a warning naming what was wrong (null: silent)
  };
  const Case cases[] = {
      {"refused", "010", true, nullptr},
      {"HTTP 500", "011", false, nullptr},
      {"cut short", "013", false, nullptr},
      {"not a record list", "014", false, "The answer is not a record list"},
      {"too few records", "015", false, "GetDataJsonBaloonGame: the answer has no record 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    if (c.refused) Settings::Override("LUMO_CONTENT_URL", shell::testing::DeadAddress());
    LoaderPage p = MakeLoaderPage(LoaderRowNamed("GetDataJsonBaloonGame"), "AppG001-", c.letter);
    FetchAndWait(p);
    EXPECT_FALSE(p.panel->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::Data0));
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::GameCode));
    if (c.logged) {
      EXPECT_TRUE(Logged(LogLevel::Warning, c.logged));
    }
    EXPECT_FALSE(AnyError()) << "a failed fetch is silent";
    // The child can try again: with the server back, the same control opens the panel.
    if (c.refused) {
      UseServer(server_->base());
      LoaderPage again = MakeLoaderPage(LoaderRowNamed("GetDataJsonBaloonGame"), "AppG001-", c.letter);
      FetchAndWait(again);
      EXPECT_TRUE(again.panel->activeSelf());
    }
  }
}

TEST_F(FaultsTest, ASlowSetOpensThePanelWhenItArrivesAndShowsThatItLoadsMeanwhile) {
  LoaderPage p = MakeLoaderPage(LoaderRowNamed("GetDataJsonBaloonGame"), "AppG001-", "012");
  p.loader->CallOperation(p.loader->row().fetch);
  RunFor(0.5f);
  EXPECT_TRUE(p.loader->busy());
  EXPECT_FALSE(p.panel->activeSelf());
  ASSERT_TRUE(FramesUntil([&] { return !p.loader->busy(); }, 5000));
  Frame();
  EXPECT_TRUE(p.panel->activeSelf());
}

TEST_F(FaultsTest, ThePictureGamesCatalogue) {
  // A count of 0 is malformed (logged); an HTTP 500 is silent. Neither opens the panel.
  for (auto [loader, logged] : {std::pair{"GetDataJsonExactGame", true}, std::pair{"GetDataJsonPaWGame", false}}) {
    SCOPED_TRACE(loader);
    LoaderPage p = MakeLoaderPage(LoaderRowNamed(loader), "AppG017-", "");
    FetchAndWait(p);
    EXPECT_FALSE(p.panel->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::Data0));
    EXPECT_EQ(Logged(LogLevel::Warning, "the catalogue's number of sets is not a whole number from 1"), logged);
    EXPECT_EQ(server_->Requests().back()["query"], std::string("game_code=") +
                                                       (std::string_view(loader) == "GetDataJsonExactGame" ? "AppData-002" : "AppData-003") +
                                                       "&lumo=77")
        << "no set is asked for";
  }
}

TEST_F(FaultsTest, TheSpokenInstructionAndTheLetterSound) {
  // The instruction is missing (404): the panel opens without sound, logged.
  LoaderPage p = MakeLoaderPage(LoaderRowNamed("GetDataJsonBaloonGame"), "AppG001-", "010");
  FetchAndWait(p);
  ASSERT_TRUE(p.panel->activeSelf());
  ASSERT_TRUE(FramesUntil([&] { return Logged(LogLevel::Warning, "The instruction"); }));
  EXPECT_FALSE(p.panel->GetComponent<AudioSource>()->isPlaying());

  // The letter sound is missing: the right answer is counted all the same.
  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "refused" : "404");
    World::Get().Reset();
    Log::Clear();
    PlayerPrefs::SetString(keys::ThisLettre,
                           refused ? shell::testing::DeadAddress() + "/x.mp3" : server_->base() + "/media/missing.mp3");
    PlayerPrefs::SetString(keys::AllLettres, "ب");
    PlayerPrefs::SetString(keys::TrueLettres, "ب");
    AnswerButton* button = nullptr;
    EnterScene("BirdGame", [&] {
      SoundPlayer({"True answer", "رائع"});
      LetterTracker* tracker = Game("bird").tracker.Add(*GameObject::Create("Tracker"));
      GameObject* go = GameObject::Create("Bird");
      go->AddComponent<Button>();
      go->AddComponent<AudioSource>()->playOnAwake = false;
      button = Game("bird").buttons[0].Add(*go);
      button->arabicCharacter = tracker;
      button->audioSource = go->GetComponent<AudioSource>();
    });
    Frame();
    Frame();
    button->btnclk();
    ASSERT_TRUE(FramesUntil([&] {
      return refused ? Logged(LogLevel::Error, "onnect") : Logged(LogLevel::Warning, "The letter sound");
    }));
    EXPECT_EQ(SceneTracker()->Rightres, 1);
    EXPECT_FALSE(Log::Contains("Audio is playing."));
  }
}

TEST_F(FaultsTest, AReportTheServerRefusesIsKept) {
  EnterScene("Game", [] { GameObject::Create("Ground"); });
  Report r;
  r.data[0] = "999999960";
  r.student_id = "1";
  SendReport(r);
  ASSERT_TRUE(FramesUntil([] { return Logged(LogLevel::Error, "500"); }));
  ASSERT_EQ(ReportOutbox::Current().size(), 1u);
  Report kept = ReportOutbox::Current().Oldest();
  kept.report_id.clear();
  // The sender filled who played what; the rest is the report as sent.
  EXPECT_EQ(kept.game, "Game");
  r.player_id = kept.player_id;
  r.game = kept.game;
  r.app_version = kept.app_version;
  r.ended_at = kept.ended_at;
  EXPECT_EQ(kept, r);
}

}  // namespace
}  // namespace lumo::letters
