// The fifteen loaders as one table against the real content server: each
// stores its plan from a fixture answer (trimmed as its row says, the identity
// keys first), silences the menu music and opens its start panel; a short, a
// malformed or a failed answer stores nothing and leaves the panel closed. The
// picture games draw their set from the whole catalogue.
#include <set>

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UI.h"
#include "games/letters/Catalogue.h"
#include "games/letters/loader/LetterLoader.h"
#include "games/letters/page/LetterPageEntry.h"
#include "shell/common/Widgets.h"
#include "shell/music/Music.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {
namespace {

using testing::ContentServer;
using testing::json;
using testing::LettersTest;

// Record k of the fixture answer of `loader`: surrounded by white space, so
// that a trimmed key and a key stored as received differ, and naming its
// loader and position. The letter lists make a set that can be played: "ب"
// is the right letter, and every list shows it.
std::string Fixture(const LoaderRow& row, int k) {
  const std::string_view key = row.records[static_cast<std::size_t>(k)].key;
  if (key == keys::SpeedGame) return " 4 ";
  const std::string name = std::string(row.name) + " record " + std::to_string(k);
  if (key == keys::TrueLettres) return "  ب\n";
  for (const char* list : {keys::AllLettres, keys::Row1, keys::Row2, keys::Row3})
    if (key == list) return "  ب،" + name + "\n";
  return "  " + name + "\n";
}

std::string Answer(const std::vector<std::string>& records) {
  json doc;
  doc["Gdata"] = json::array();
  for (std::size_t i = 0; i < records.size(); ++i)
    doc["Gdata"].push_back({{"data_id", std::to_string(i)}, {"data_string", records[i]}});
  return doc.dump();
}

std::vector<std::string> FixtureRecords(const LoaderRow& row, std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < count; ++k) out.push_back(Fixture(row, static_cast<int>(k)));
  return out;
}

// The prefix of each loader's sets, from the catalogue.
std::string PrefixOf(const LoaderRow& row) {
  const LetterGame* g = GameOf(&row);
  EXPECT_TRUE(g) << row.name << " is the loader of no game";
  return g ? g->setPrefix : "";
}

// A set a game cannot be played with: records replaced by key (any JSON value).
struct Unplayable {
  const char* game;
  const char* set;
  std::vector<std::pair<const char*, json>> records;
  const char* logged;
};
const Unplayable kUnplayable[] = {
    {"bird", "006", {{keys::Data0, 5}}, "record 0 is not text"},
    {"bird", "007", {{keys::TrueLettres, nullptr}}, "record 1 is not text"},
    {"bird", "008", {{keys::AllLettres, json::array({"ي"})}}, "record 2 is not text"},
    {"bird", "009", {{keys::AllLettres, ""}}, "\"AllLettres\" has no letter"},
    {"bird", "010", {{keys::AllLettres, " ، "}}, "\"AllLettres\" has no letter"},
    {"bird", "011", {{keys::TrueLettres, "ث"}, {keys::AllLettres, "ب،ت"}}, "none of the right letters of \"TrueLettres\" is in \"AllLettres\""},
    {"butterfly", "006", {{keys::TrueLettres, "ب،ج"}, {keys::AllLettres, "ب،ت"}}, "a letter to find of"},
    {"rabbit", "006", {{keys::TrueLettres, "ب"}, {keys::Row2, "ت،ث"}}, "none of the right letters of \"TrueLettres\" is in \"Row2\""},
};

class LoaderTest : public testing::WithServer<> {
 protected:
  // Letter 002 holds every loader's fixture; 003 a short answer, 004 a body
  // that is not a record list, 005 an HTTP 500. Picture catalogues: two sets.
  static void SetUpTestSuite() {
    StartServer([](const std::filesystem::path& pack) {
      json faults = json::object();
      for (const LoaderRow& row : LoaderRows()) {
        const std::string prefix = PrefixOf(row);
        const std::size_t n = row.records.size();
        for (const char* set : {"001", "002", "003", "004", "005"})
          testing::WriteFile(pack / "records" / (prefix + set + ".json"), Answer(FixtureRecords(row, n)));
        testing::WriteFile(pack / "records" / (prefix + "003.json"), Answer(FixtureRecords(row, n - 1)));
        testing::WriteFile(pack / "records" / (prefix + "004.json"), "{\"Gdata\": [{\"data_id\": \"0\", \"data_str");
        faults[prefix + "005"] = {{"status", 500}};
      }
      // Sets from 006 on cannot be played (UnplayableSets below).
      for (const Unplayable& u : kUnplayable) {
        const LetterGame& g = testing::Game(u.game);
        json doc;
        doc["Gdata"] = json::array();
        for (std::size_t k = 0; k < g.loader.records.size(); ++k) {
          json value = Fixture(g.loader, static_cast<int>(k));
          for (const auto& [key, v] : u.records)
            if (std::string_view(g.loader.records[k].key) == key) value = v;
          doc["Gdata"].push_back({{"data_id", std::to_string(k)}, {"data_string", value}});
        }
        testing::WriteFile(pack / "records" / (std::string(g.setPrefix) + u.set + ".json"), doc.dump());
      }
      testing::WriteFile(pack / "records" / "AppData-002.json", Answer({"الصورة المطابقة", "2"}));
      testing::WriteFile(pack / "records" / "AppData-003.json", Answer({"الصورة والكلمة", "1"}));
      testing::WriteFile(pack / "faults.json", faults.dump());
    });
  }

};

TEST_F(LoaderTest, EachLoaderStoresItsRecordsAndOpensItsStartPanel) {
  for (const LoaderRow& row : LoaderRows()) {
    SCOPED_TRACE(row.name);
    LoaderPage p = MakeLoaderPage(row, PrefixOf(row), "002");
    EXPECT_EQ(p.loader->typeName(), row.name);
    EXPECT_TRUE(p.loader->HasOperation(row.fetch));
    EXPECT_TRUE(p.loader->HasOperation(row.load));
    EXPECT_TRUE(FetchAndWait(p)) << "the fetch shows that it runs";
    ASSERT_TRUE(p.panel->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetString(keys::StudentID), "1");
    EXPECT_EQ(PlayerPrefs::GetString(keys::GameCode), row.gameCode);
    for (std::size_t k = 0; k < row.records.size(); ++k) {
      const content::RecordToKey& r = row.records[k];
      const std::string sent = Fixture(row, static_cast<int>(k));
      SCOPED_TRACE(r.key);
      if (r.as == content::StoreAs::WholeIntOrFallback)
        EXPECT_EQ(PlayerPrefs::GetInt(r.key), 4);
      else if (r.as == content::StoreAs::Text)
        EXPECT_EQ(PlayerPrefs::GetString(r.key), sent);
      else
        EXPECT_EQ(PlayerPrefs::GetString(r.key), content::Trim(sent));
      EXPECT_EQ(*p.loader->myDataList.At(r.position), sent) << "the loader keeps the answer";
    }
    EXPECT_FALSE(p.music->musicon);
    EXPECT_EQ(p.music->_audioSource->volume, 0);
    // The request carried the letter as stored and the player parameter.
    if (!row.versionCode) {
      const std::string expected = PrefixOf(row) + "002&lumo=77";
      std::string last;
      for (const json& r : server_->Requests())
        if (r["path"] == "/App/Get.php") last = r["query"];
      EXPECT_EQ(last, "game_code=" + expected);
    }
  }
}

// A record that is not text makes an answer that is not a proper record
// list, and a set whose letters cannot make a game is no set to play: nothing
// is stored, the start panel stays closed, and the loader says why.
TEST_F(LoaderTest, AnAnswerWithARecordThatIsNotTextOrASetThatCannotBePlayedIsRefused) {
  for (const Unplayable& u : kUnplayable) {
    const LetterGame& g = testing::Game(u.game);
    SCOPED_TRACE(std::string(u.game) + " set " + u.set);
    LoaderPage p = MakeLoaderPage(g.loader, g.setPrefix, u.set);
    FetchAndWait(p);
    EXPECT_FALSE(p.panel->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::Data0));
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::TrueLettres));
    EXPECT_FALSE(PlayerPrefs::HasKey(keys::GameCode));
    EXPECT_TRUE(Logged(LogLevel::Warning, std::string(g.loader.name) + ": ")) << "the loader names itself";
    EXPECT_TRUE(Logged(LogLevel::Warning, u.logged)) << u.logged;
  }
}

// On the letter page a refused set is a fetch that opened nothing: the game's
// button shakes, as for a failed fetch, and the start panel stays closed.
TEST_F(LoaderTest, TheLetterPageButtonShakesForASetThatCannotBePlayed) {
  for (const char* set : {"006", "011", "002"}) {
    SCOPED_TRACE(set);
    const LetterGame& g = testing::Game("bird");
    World::Get().Reset();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString(keys::LinkLettre, set);
    PlayerPrefs::SetString(keys::PlayerIDLumd, "77");
    GameObject* button = nullptr;
    std::function<void()> tap;
    EnterScene("MainScene", [&] {
      Transform* canvas = shell::ui::MakeCanvas("Canvas")->transform();
      button = shell::ui::MakeButton(g.scene, canvas, g.icon, {shell::ui::kCenter, {0, 0}, {240, 240}}, [] {})->gameObject();
      tap = BuildLetterPageEntry(g, canvas, button);
    });
    Frame();
    auto* loader = FindObjectOfType<LetterLoader>();
    ASSERT_NE(loader, nullptr);
    tap();
    ASSERT_TRUE(FramesUntil([&] { return !loader->busy(); }, 5000));
    float turned = 0;
    for (int i = 0; i < 10; ++i) {
      Frame();
      turned = std::max(turned, std::abs(button->transform()->localEulerAngles.z));
    }
    const bool playable = std::string_view(set) == "002";
    EXPECT_EQ(loader->startPanel->activeSelf(), playable);
    EXPECT_EQ(turned > 1, !playable) << "the button shakes when nothing opened";
  }
}

TEST_F(LoaderTest, AShortMalformedOrFailedAnswerStoresNothingAndLeavesThePanelClosed) {
  for (const char* letter : {"003", "004", "005"}) {
    for (const LoaderRow& row : LoaderRows()) {
      if (row.versionCode) continue;  // their sets are drawn: below
      SCOPED_TRACE(std::string(row.name) + " letter " + letter);
      LoaderPage p = MakeLoaderPage(row, PrefixOf(row), letter);
      PlayerPrefs::SetString(keys::Data0, "before");
      p.music->_audioSource->volume = 0.3f;
      FetchAndWait(p);
      EXPECT_FALSE(p.panel->activeSelf());
      EXPECT_EQ(PlayerPrefs::GetString(keys::Data0), "before");
      EXPECT_FALSE(PlayerPrefs::HasKey(keys::GameCode));
      EXPECT_FALSE(PlayerPrefs::HasKey(keys::TrueLettres));
      EXPECT_TRUE(p.music->musicon);
      EXPECT_GT(p.music->_audioSource->volume, 0) << "the music plays on";
    }
  }
}

TEST_F(LoaderTest, PictureGamesDrawEverySetOfTheirCatalogue) {
  // AppData-002 holds 2 sets: both are drawn; AppData-003 holds 1: always set 001.
  for (const LoaderRow& row : LoaderRows()) {
    if (!row.versionCode) continue;
    SCOPED_TRACE(row.name);
    std::set<std::string> drawn;
    for (int i = 0; i < 24; ++i) {
      LoaderPage p = MakeLoaderPage(row, PrefixOf(row), "");
      FetchAndWait(p);
      ASSERT_TRUE(p.panel->activeSelf());
      drawn.insert(p.loader->CurrentLettre);
      EXPECT_EQ(p.loader->jsonURL, content::GameQuery(PrefixOf(row)) + p.loader->CurrentLettre);
    }
    if (std::string_view(row.versionCode) == "AppData-002")
      EXPECT_EQ(drawn, (std::set<std::string>{"001", "002"}));
    else
      EXPECT_EQ(drawn, (std::set<std::string>{"001"}));
  }
}

}  // namespace
}  // namespace lumo::letters
