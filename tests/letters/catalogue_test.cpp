// The catalogue and the record layouts, written once: the pack's layouts
// (content-pack/src/games.json) are the source; the app's loader rows, and
// the pack's README where it shows a layout, must say the same. What must hold for every row of the
// catalogue holds: adding a game changes no test here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "games/letters/Catalogue.h"
#include "games/letters/LetterGames.h"
#include "games/letters/button/AnswerButton.h"
#include "games/letters/exit/SceneExit.h"
#include "games/letters/loader/LetterLoader.h"
#include "games/letters/panel/LetterPanels.h"
#include "games/letters/spawner/Spawner.h"
#include "games/letters/tracker/Tracker.h"
#include "games/common/scene/SceneBuilders.h"

namespace lumo::letters {

using games::GameSceneBuilder;
using games::GameScenesBuiltTwice;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kSource = LUMO_SOURCE_DIR;

// Gives the whole file as raw bytes. A file that cannot be opened yields an empty string and no
// error here; the caller notices later, as json::parse throws on empty input and a search finds
// nothing.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One loader's entry in games.json. The index in `keys` is the record's position in the answer, so
// order counts when layouts are compared.
struct PackLayout {
  std::string prefix;
  std::vector<std::string> keys;
};

// The pack's layouts by loader, from games.json.
std::map<std::string, PackLayout> PackLayouts() {
  json doc = json::parse(Slurp(kSource / "content-pack/src/games.json"));
  std::map<std::string, PackLayout> out;
  // Both lists go into one map keyed by loader name, so a loader listed twice keeps only the later
  // layout.
  for (const char* list : {"letter_games", "picture_games"})
    for (const json& g : doc[list]) out[g["loader"]] = {g["prefix"], g["layout"].get<std::vector<std::string>>()};
  return out;
}

// "0 title, 1 → "TrueLettres", ..." as keys by position.
std::vector<std::string> KeysOf(const std::string& records) {
  std::vector<std::string> keys;
  // The title carries no arrow and no quoted key, so the pattern below cannot find it; it is added
  // by hand as position 0.
  if (records.rfind("0 title", 0) == 0) keys.push_back("data0");
  static const std::regex pair(R"re((\d+) → "(\w+)")re");
  for (std::sregex_iterator it(records.begin(), records.end(), pair), end; it != end; ++it) {
    const std::size_t pos = std::stoul((*it)[1]);
    // The next position must equal the number of keys so far: after the title and 1 the size is 2,
    // so a 3 returns the single text "(position 3 out of order)". That matches no real layout, and
    // the failed comparison prints it as the reason.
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
    const LetterGame* game = GameOf(&row);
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
  // Both patterns must match a whole line; other lines are skipped. The first takes game, loader,
  // prefix and records; the second, for a line such as "| `AppG017-NNN` (bee set) | ... |", takes
  // prefix, game and records.
  static const std::regex letterRow(R"(^\| ([a-z ]+) \(`(GetDataJson\w+)`\) \| `(AppG\d{3}-)` \| (.*) \|$)");
  static const std::regex setRow(R"(^\| `(AppG\d{3}-)NNN` \(([a-z ]+) set\) \| (.*) \|$)");
  std::istringstream lines(readme);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, letterRow)) {
      const std::string game = m[1], loader = m[2], prefix = m[3], records = m[4];
      SCOPED_TRACE(line);
      // A row may say "as bird" in place of its records and then takes the keys of that game,
      // whose row must stand higher up in the README: an unknown word gives an empty list, which
      // fails against a layout that has keys.
      std::vector<std::string> keys = records.rfind("as ", 0) == 0 ? byGame[records.substr(3)] : KeysOf(records);
      byGame[game] = keys;
      ASSERT_TRUE(pack.count(loader)) << "games.json has no " << loader;
      EXPECT_EQ(prefix, pack.at(loader).prefix);
      EXPECT_EQ(keys, pack.at(loader).keys);
      seen.insert(loader);
    } else if (std::regex_match(line, m, setRow)) {
      const std::string prefix = m[1], game = m[2], records = m[3];
      SCOPED_TRACE(line);
      // In "as the bee set" the name starts at 7 and " set" at 10, so three characters are cut
      // out: "bee".
      std::vector<std::string> keys =
          records.rfind("as the ", 0) == 0 ? byGame[records.substr(7, records.find(" set") - 7)] : KeysOf(records);
      byGame[game] = keys;
      // This form of row names no loader, so the prefix picks the layouts to compare and mark as
      // seen. A prefix found nowhere fails nothing here; a picture game left unmarked that way
      // fails after the loop.
      for (const auto& [loader, layout] : pack)
        if (layout.prefix == prefix) {
          EXPECT_EQ(keys, layout.keys);
          seen.insert(loader);
        }
    }
  }
  // The README describes the picture games' sets; a letter game's layout is its games.json entry alone.
  const json doc = json::parse(Slurp(kSource / "content-pack/src/games.json"));
  for (const json& g : doc["picture_games"])
    EXPECT_TRUE(seen.count(g["loader"])) << g["loader"] << " is missing from the README";
}

// Each name of a family is the member of exactly one row.
template <class Row>
void ExpectNamedOnce(const FamilyRows<Row>& rows, const char* family) {
  std::set<std::string> names;
  for (const Row& r : rows) {
    // Stops this family's check before a null name is turned into a std::string, which is
    // undefined. ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_NE(r.name, nullptr) << family;
    EXPECT_TRUE(names.insert(r.name).second) << family << " " << r.name << " is named by two rows";
  }
}

TEST(CatalogueTest, EveryGameHasAPlaceASceneAndAMemberOfEachFamilyOfItsOwn) {
  const std::size_t n = LetterGames().size();
  ASSERT_GT(n, 0u);
  std::set<std::string> keys, scenes;
  std::set<int> places;
  // The message after << is evaluated only on failure, so [0] is not read from an empty list.
  EXPECT_TRUE(GameScenesBuiltTwice().empty()) << GameScenesBuiltTwice()[0] << " is built by two files";
  for (const LetterGame& g : LetterGames()) {
    SCOPED_TRACE(g.key);
    EXPECT_TRUE(keys.insert(g.key).second) << "one game per key";
    EXPECT_TRUE(scenes.insert(g.scene).second) << "one game per scene";
    // Distinct places, each from 0 to n - 1, must fill the row: with three games only 0, 1 and 2
    // are there to take.
    EXPECT_TRUE(places.insert(g.place).second) << "one game per place";
    EXPECT_GE(g.place, 0);
    EXPECT_LT(g.place, static_cast<int>(n)) << "the letter page's row has no gap";
    // Compared by address: the lookups must return the catalogue's own entry, not an equal one.
    EXPECT_EQ(LetterGameNamed(g.key), &g);
    EXPECT_EQ(LetterGameOfScene(g.scene), &g);
    for (const char* text : {g.label, g.title, g.setPrefix, g.icon}) EXPECT_TRUE(text && *text);
    EXPECT_NE(GameSceneBuilder(g.scene), nullptr) << "no scene file builds " << g.scene;
    EXPECT_TRUE(fs::exists(kSource / "tests/letters/drive" / (std::string(g.key) + ".drive"))) << "no driver script";
    EXPECT_NE(g.buttons[0].name, nullptr) << "a game has at least one answer button";
    for (const void* row : {static_cast<const void*>(&g.loader), static_cast<const void*>(&g.tracker),
                            static_cast<const void*>(&g.spawner), static_cast<const void*>(&g.buttons[0]),
                            static_cast<const void*>(&g.panel)})
      EXPECT_EQ(GameOf(row), &g);
    EXPECT_FALSE(g.loader.records.empty());
    EXPECT_GT(g.tracker.slots, 0);
    EXPECT_FALSE(g.panel.bands.empty());
    if (g.sceneExit) {
      bool found = false;
      for (const SceneExitRow& r : SceneExitRows()) found = found || std::string_view(r.name) == g.sceneExit;
      EXPECT_TRUE(found) << g.sceneExit << " is no scene exit member";
    }
    EXPECT_TRUE(fs::exists(kSource / "assets/sprites" / (std::string(g.icon) + ".svg"))) << g.icon;
    // Described in assets/README.md, or in its own file (tests/assets checks every sprite the same way).
    EXPECT_TRUE(Slurp(kSource / "assets/README.md").find("`" + std::string(g.icon) + "`") != std::string::npos ||
                Slurp(kSource / "assets/sprites" / (std::string(g.icon) + ".svg")).find("<desc>") != std::string::npos)
        << g.icon << " is not listed in assets/README.md, and has no <desc> of its own";
  }
  ExpectNamedOnce(LoaderRows(), "loader");
  ExpectNamedOnce(TrackerRows(), "tracker");
  ExpectNamedOnce(SpawnerRows(), "spawner");
  ExpectNamedOnce(AnswerRows(), "answer button");
  ExpectNamedOnce(LetterPanelRows(), "result panel");
  // Names are unique within a family, so n rows mean as many members as games. Answer buttons are
  // not counted, since a game holds an array of them.
  EXPECT_EQ(LoaderRows().size(), n);
  EXPECT_EQ(TrackerRows().size(), n);
  EXPECT_EQ(SpawnerRows().size(), n);
  EXPECT_EQ(LetterPanelRows().size(), n);
}

TEST(CatalogueTest, EveryGameIsRegisteredAndItsSetsAreInThePack) {
  // Emptied first so that only RegisterScenes can account for a scene found below, and again
  // afterwards so that its registrations do not reach later tests in the same process.
  SceneManager::ClearRegistry();
  RegisterScenes();
  for (const LetterGame& g : LetterGames()) EXPECT_TRUE(SceneManager::IsRegistered(g.scene)) << g.scene;
  SceneManager::ClearRegistry();
  // Every game's sets are in the pack, under its key, prefix and loader (and
  // the catalogue query of the games that draw a set).
  json doc = json::parse(Slurp(kSource / "content-pack/src/games.json"));
  for (const LetterGame& g : LetterGames()) {
    SCOPED_TRACE(g.key);
    const json* entry = nullptr;
    for (const char* list : {"letter_games", "picture_games"})
      for (const json& e : doc[list])
        if (e["key"] == g.key) entry = &e;
    ASSERT_NE(entry, nullptr) << "games.json has no entry for this game";
    EXPECT_EQ((*entry)["prefix"].get<std::string>(), g.setPrefix);
    EXPECT_EQ((*entry)["loader"].get<std::string>(), g.loader.name);
    // A missing "catalogue" and a null versionCode both become an empty string, so a game without
    // a catalogue query passes when neither side has one and fails when just one side does.
    EXPECT_EQ(entry->value("catalogue", std::string()), g.loader.versionCode ? g.loader.versionCode : "");
  }
}

}  // namespace
}  // namespace lumo::letters
