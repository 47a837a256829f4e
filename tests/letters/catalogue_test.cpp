// The catalogue and the record layouts, written once: the pack's layouts
// (content-pack/src/games.json) are the source; the pack's README and the
// app's loader rows must say the same, and every member the catalogue names
// is a row of its family.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "games/letters/Catalogue.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/exit/SceneExit.h"
#include "games/letters/loader/LetterLoader.h"
#include "games/letters/panel/LetterPanels.h"
#include "games/letters/spawner/Spawner.h"
#include "games/letters/tracker/Tracker.h"

namespace lumo::letters {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSource = LUMO_SOURCE_DIR;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct PackLayout {
  std::string prefix;
  std::vector<std::string> keys;
};

// The pack's layouts by loader, from games.json.
std::map<std::string, PackLayout> PackLayouts() {
  json doc = json::parse(Slurp(kSource / "content-pack/src/games.json"));
  std::map<std::string, PackLayout> out;
  for (const char* list : {"letter_games", "picture_games"})
    for (const json& g : doc[list]) out[g["loader"]] = {g["prefix"], g["layout"].get<std::vector<std::string>>()};
  return out;
}

// "0 title, 1 → "TrueLettres", ..." as keys by position.
std::vector<std::string> KeysOf(const std::string& records) {
  std::vector<std::string> keys;
  if (records.rfind("0 title", 0) == 0) keys.push_back("data0");
  static const std::regex pair(R"re((\d+) → "(\w+)")re");
  for (std::sregex_iterator it(records.begin(), records.end(), pair), end; it != end; ++it) {
    const std::size_t pos = std::stoul((*it)[1]);
    if (keys.size() != pos) return {"(position " + std::to_string(pos) + " out of order)"};
    keys.push_back((*it)[2]);
  }
  return keys;
}

TEST(LayoutTest, EveryLoaderRowReadsThePacksLayoutOfItsGameCode) {
  const auto pack = PackLayouts();
  for (const LoaderRow& row : LoaderRows()) {
    SCOPED_TRACE(row.name);
    auto it = pack.find(row.name);
    ASSERT_NE(it, pack.end()) << "games.json has no layout for this loader";
    const LetterGame* game = nullptr;
    for (const LetterGame& g : LetterGames())
      if (std::string_view(g.loader) == row.name) game = &g;
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(it->second.prefix, game->setPrefix);
    std::vector<std::string> keys;
    for (std::size_t k = 0; k < row.records.size(); ++k) {
      EXPECT_EQ(row.records[k].position, static_cast<int>(k));
      keys.emplace_back(row.records[k].key);
    }
    EXPECT_EQ(keys, it->second.keys);
  }
}

TEST(LayoutTest, ThePacksReadmeSaysWhatGamesJsonSays) {
  const auto pack = PackLayouts();
  const std::string readme = Slurp(kSource / "content-pack/README.md");
  std::map<std::string, std::vector<std::string>> byGame;  // README game word -> keys
  std::set<std::string> seen;
  static const std::regex letterRow(R"(^\| ([a-z ]+) \(`(GetDataJson\w+)`\) \| `(AppG\d{3}-)` \| (.*) \|$)");
  static const std::regex setRow(R"(^\| `(AppG\d{3}-)NNN` \(([a-z ]+) set\) \| (.*) \|$)");
  std::istringstream lines(readme);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, letterRow)) {
      const std::string game = m[1], loader = m[2], prefix = m[3], records = m[4];
      SCOPED_TRACE(line);
      std::vector<std::string> keys = records.rfind("as ", 0) == 0 ? byGame[records.substr(3)] : KeysOf(records);
      byGame[game] = keys;
      ASSERT_TRUE(pack.count(loader)) << "games.json has no " << loader;
      EXPECT_EQ(prefix, pack.at(loader).prefix);
      EXPECT_EQ(keys, pack.at(loader).keys);
      seen.insert(loader);
    } else if (std::regex_match(line, m, setRow)) {
      const std::string prefix = m[1], game = m[2], records = m[3];
      SCOPED_TRACE(line);
      std::vector<std::string> keys =
          records.rfind("as the ", 0) == 0 ? byGame[records.substr(7, records.find(" set") - 7)] : KeysOf(records);
      byGame[game] = keys;
      for (const auto& [loader, layout] : pack)
        if (layout.prefix == prefix) {
          EXPECT_EQ(keys, layout.keys);
          seen.insert(loader);
        }
    }
  }
  for (const auto& [loader, layout] : pack) EXPECT_TRUE(seen.count(loader)) << loader << " is missing from the README";
}

TEST(CatalogueTest, EveryGameNamesMembersOfEachFamilyAndAPlaceOfItsOwn) {
  auto hasTracker = [](std::string_view n) {
    for (const TrackerRow& r : TrackerRows())
      if (n == r.name) return true;
    return false;
  };
  std::set<std::string> scenes, trackers;
  std::set<int> places;
  for (const LetterGame& g : LetterGames()) {
    SCOPED_TRACE(g.key);
    EXPECT_TRUE(scenes.insert(g.scene).second) << "one game per scene";
    EXPECT_TRUE(places.insert(g.place).second) << "one game per place";
    EXPECT_EQ(LoaderRowNamed(g.loader).name, std::string(g.loader));
    EXPECT_EQ(LoaderRowNamed(g.loader).scene, std::string(g.scene)) << "the loader loads the game's own scene";
    EXPECT_TRUE(hasTracker(g.tracker));
    EXPECT_TRUE(trackers.insert(g.tracker).second);
    EXPECT_EQ(SpawnerRowNamed(g.spawner).name, std::string(g.spawner));
    EXPECT_EQ(LetterPanelRowNamed(g.panel).name, std::string(g.panel));
    for (const char* b : g.buttons) {
      if (!b) continue;
      EXPECT_EQ(AnswerRowNamed(b).name, std::string(b));
    }
    if (g.sceneExit) {
      EXPECT_EQ(SceneExitRowNamed(g.sceneExit).name, std::string(g.sceneExit));
    }
    EXPECT_NE(g.build, nullptr);
    EXPECT_TRUE(fs::exists(kSource / "assets/sprites" / (std::string(g.icon) + ".svg"))) << g.icon;
  }
  EXPECT_EQ(LetterGames().size(), 15u);
  EXPECT_EQ(*places.begin(), 0);
  EXPECT_EQ(*places.rbegin(), 14);
  // Each family's table has every member of its family.
  EXPECT_EQ(LoaderRows().size(), 15u);
  EXPECT_EQ(TrackerRows().size(), 15u);
  EXPECT_EQ(SpawnerRows().size(), 15u);
  EXPECT_EQ(AnswerRows().size(), 17u);
  EXPECT_EQ(LetterPanelRows().size(), 15u);
  EXPECT_EQ(SceneExitRows().size(), 7u);
}

}  // namespace
}  // namespace lumo::letters
