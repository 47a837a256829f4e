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
#include "games/letters/Catalogue.h"
#include "games/letters/loader/LetterLoader.h"
#include "shell/music/Music.h"
#include "tests/letters/LettersTestSupport.h"

namespace lumo::letters {
namespace {

using testing::ContentServer;
using testing::json;
using testing::LettersTest;

// Record k of the fixture answer of `loader`: surrounded by white space, so
// that a trimmed key and a key stored as received differ.
std::string Fixture(const LoaderRow& row, int k) {
  if (row.records[static_cast<std::size_t>(k)].key == std::string_view(keys::SpeedGame)) return " 4 ";
  return "  " + std::string(row.name) + " record " + std::to_string(k) + "\n";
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
      EXPECT_EQ(p.loader->_data[k], sent);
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
