// Checks the generated sample pack the way the app's loaders will read it:
// every record answer, served by the real server, has the records its
// loader reads, in the types it reads them, and every address in a record
// leads to a file the server serves.
#include <gtest/gtest.h>
#include <httplib.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "games/letters/scenes/PictureSets.h"
#include "server_process.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The server is started on this same directory, so codes() and file_of() can look at the files on
// disk while served() asks for them over HTTP.
const fs::path kPack = LUMO_PACK_DIR;
// Two bytes in UTF-8, which is why it is a string and not a char, and why split() steps on by the
// separator's size.
const std::string kComma = "\xD8\x8C";  // U+060C ARABIC COMMA

// What a loader does with a record.
enum class Kind {
  text,        // shown or stored as text; must not be empty
  whole,       // decimal, read as a 32-bit signed integer (white space around allowed)
  fraction,    // decimal with ".", read as a float
  media,       // absolute URL of a file on this server
  prefix,      // absolute URL ending in "/", to which the loader appends a name
  letters,     // letter list on U+060C: each item one letter, optionally with tatweel
  sentences,   // U+060C list of sentences of 3 or 4 words on single spaces
  words,       // U+060C list of single words
  titles,      // U+060C list of titles
  limits,      // three whole numbers on U+060C
  points,      // five "x،y" points on "|"
  versions,    // "," list of versions
  video_id,    // an id the video player is given
};

// One row per family of game codes. The pattern has to match the whole code, the owner appears in
// failure messages, and the records are the kinds expected by position. The list is a minimum: an
// answer may carry more records than its row names.
struct Layout {
  std::regex code;
  const char* owner;
  std::vector<Kind> records;
};

using K = Kind;
// Record 1 is the list of right letters and record 2 the letters dealt in play;
// LetterListsLastAWholeGame compares the two.
const std::vector<Kind> kLetterGame = {K::text, K::letters, K::letters, K::whole, K::media, K::media};
const std::vector<Kind> kSpiderLike = {K::text, K::letters, K::letters, K::whole, K::media, K::media};

// Game-code patterns and the records their loaders read, by position.
const std::vector<Layout>& layouts() {
  // Built once, on the first call, because compiling the patterns is slow. No code may match two
  // rows. The letter games stop at 28, so AppG001-028 fits the first row and AppG001-029 fits
  // none.
  static const std::vector<Layout> table = {
      {std::regex("AppG00[1236]-0(0[1-9]|1\\d|2[0-8])"), "balloon, bee, bird, frog", kLetterGame},
      {std::regex("AppG00[59]-0(0[1-9]|1\\d|2[0-8])"), "fishing, robin hood", kLetterGame},
      {std::regex("AppG01[24]-0(0[1-9]|1\\d|2[0-8])"), "superman, mole", kLetterGame},
      {std::regex("AppG004-0(0[1-9]|1\\d|2[0-8])"), "butterfly", {K::text, K::letters, K::letters, K::media, K::media, K::media}},
      {std::regex("AppG007-0(0[1-9]|1\\d|2[0-8])"), "parrot", {K::text, K::letters, K::letters, K::media}},
      {std::regex("AppG008-0(0[1-9]|1\\d|2[0-8])"), "rabbit",
       {K::text, K::letters, K::letters, K::letters, K::letters, K::whole, K::media, K::media}},
      {std::regex("AppG01[03]-0(0[1-9]|1\\d|2[0-8])"), "spider, witch", kSpiderLike},
      {std::regex("AppG016-0(0[1-9]|1\\d|2[0-8])"), "car", {K::text, K::letters, K::letters, K::whole, K::media, K::media}},
      {std::regex("AppData-00[1235]|AppData-006"), "catalogue", {K::text, K::whole}},
      {std::regex("AppG01[79]-\\d{3}"), "exact photo, picture and word",
       {K::text, K::letters, K::letters, K::prefix, K::prefix, K::media}},
      {std::regex("AppG020-\\d{3}"), "train", {K::text, K::sentences, K::words, K::media, K::prefix}},
      {std::regex("AppG011-\\d{3}"), "jigsaw", {K::media, K::text, K::media}},
      {std::regex("AppG015-\\d{3}"), "card set", {K::text, K::media, K::media, K::prefix, K::prefix}},
      {std::regex("AppG018-001"), "drawing", {K::whole, K::prefix}},
      {std::regex("AppData-034"), "difference list", {K::whole, K::prefix}},
      {std::regex("AppG048-\\d{3}"), "difference hot spots", {K::points}},
      {std::regex("AppData-020"), "story list", {K::text, K::whole, K::prefix, K::whole}},
      {std::regex("AppG021-\\d{3}"), "story", {K::whole, K::prefix, K::prefix, K::limits}},
      {std::regex("AppData-04[01]"), "video list", {K::prefix, K::whole, K::whole}},
      {std::regex("AppG04[01]-\\d{3}|AppG051-\\d{3}"), "video item", {K::text, K::text, K::text, K::video_id}},
      {std::regex("AppData-045"), "live stream", {K::media, K::video_id}},
      {std::regex("AppData-050"), "article list", {K::whole, K::prefix, K::titles}},
      {std::regex("AppData-000"), "version query", {K::versions, K::text}},
      {std::regex("AppData-037"), "jumper timing", {K::text, K::fraction, K::fraction}},
      {std::regex("AppData-03[89]"), "ads frequency, review switch", {K::whole}},
  };
  return table;
}

// Keeps empty items, so the checks on single items also catch a doubled, leading or trailing
// separator: "a||b" on "|" gives "a", "" and "b". An empty text gives one empty item, so the
// result has at least one entry.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = s.find(sep, from)) != std::string::npos; from = at + sep.size()) {
    out.push_back(s.substr(from, at - from));
  }
  out.push_back(s.substr(from));
  return out;
}

// Gives nothing for text that is not a plain decimal and for values outside the 32-bit range: " 12
// " gives 12, while "1.5" and "2147483648" give nullopt. The pattern is matched first because
// std::stoll alone would accept "12abc" as 12.
std::optional<long long> whole(const std::string& s) {
  static const std::regex form(R"(\s*[+-]?\d+\s*)");
  if (!std::regex_match(s, form)) return std::nullopt;
  const long long v = std::stoll(s);
  if (v < INT_MIN || v > INT_MAX) return std::nullopt;
  return v;
}

// The code points of a UTF-8 text (two-byte sequences are all Arabic needs).
std::vector<unsigned> code_points(const std::string& s) {
  std::vector<unsigned> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      i += 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      // Five bits of the lead byte and six of the next. The bytes D8 A8 give 0x18 shifted left by
      // six, which is 0x600, plus 0x28, so U+0628.
      out.push_back(((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu));
      i += 2;
    } else {
      // One mark is added per byte, not per character, so a three-byte sequence becomes three
      // entries and is_letter_item() refuses it. A lead byte cut off at the end of the text also
      // lands here.
      out.push_back(0xFFFD);  // longer sequences are never part of a letter list
      i += 1;
    }
  }
  return out;
}

// One Arabic letter (U+0621..U+063A, U+0641..U+064A), with tatweel (U+0640)
// on either side, as the letter shapes are written.
bool is_letter_item(const std::string& s) {
  // Strips at most one tatweel from each side, and exactly one code point must remain: 0x640,
  // 0x628, 0x640 leaves 0x628 and passes. A lone tatweel leaves nothing and fails, as do two on
  // the same side.
  auto cps = code_points(s);
  if (!cps.empty() && cps.front() == 0x640) cps.erase(cps.begin());
  if (!cps.empty() && cps.back() == 0x640) cps.pop_back();
  if (cps.size() != 1) return false;
  const unsigned c = cps[0];
  // The gap between the two ranges leaves out U+0640 itself, so a tatweel left in the middle is
  // not taken for a letter.
  return (c >= 0x621 && c <= 0x63A) || (c >= 0x641 && c <= 0x64A);
}

// Starts one server for the whole suite and shares it, with one client, among the tests through
// static pointers, because the suite's set-up is static and runs once before the first test. The
// tests send nothing but GET and HEAD requests, so they do not depend on each other's order.
class GeneratedPack : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dir_ = new lumo::test::TempDir();
    server_ = new lumo::test::ServerProcess();
    // The host and port are known only after start() has read them from the server's output, so
    // the client has to be made after this line. The database goes into the temporary directory,
    // which keeps the pack directory free of it.
    ASSERT_TRUE(server_->start(LUMO_SERVER_BIN, {"--pack", kPack.string(), "--db", (dir_->path() / "s.db").string()}))
        << server_->error();
    client_ = new httplib::Client(server_->host(), server_->port());
    // The tests send a great many small requests, and keeping the connection open spares a new one
    // for each.
    client_->set_keep_alive(true);
  }
  static void TearDownTestSuite() {
    // The client goes first, then the server, whose destructor stops the process, and last the
    // directory, so that the database is no longer in use when it is removed.
    delete client_;
    delete server_;
    delete dir_;
  }

  // The name of each file in the records folder, without its extension, is a game code. Directory
  // order is unspecified, so the list is sorted to report failures in the same order on every run.
  static std::vector<std::string> codes() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(kPack / "records")) out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The records of a code as the app gets them (with {{BASE}} replaced).
  static std::vector<std::string> records(const std::string& code) {
    auto res = client_->Get("/App/Get.php?game_code=" + code + "&lumo=1");
    std::vector<std::string> out;
    if (!res || res->status != 200) {
      ADD_FAILURE() << code << ": no answer";
      return out;
    }
    // With exceptions turned off, a body that is not JSON gives a discarded value, which becomes a
    // test failure naming the code. Both error paths return an empty list, so callers that index
    // the result need a size check first.
    const json doc = json::parse(res->body, nullptr, false);
    if (doc.is_discarded() || !doc.contains("Gdata")) {
      ADD_FAILURE() << code << ": not a record list";
      return out;
    }
    // A record without "data_string" still takes its place in the list, so the ones after it do
    // not shift, and the text put there is neither a number nor an address. A "data_string" of
    // another JSON type makes value() throw.
    for (const auto& r : doc["Gdata"]) out.push_back(r.value("data_string", std::string("\x01missing")));
    return out;
  }
  // True when the server serves `url` (one of its own).
  static bool served(const std::string& url) {
    // The base address has no slash at its end. Adding one for the comparison stops a longer port
    // number from passing as this server's, and cutting off only the base leaves a path that
    // starts with "/". HEAD gives the status without sending the file.
    const std::string& base = server_->base_url();
    if (url.rfind(base + "/", 0) != 0) return false;
    auto res = client_->Head(url.substr(base.size()));
    return res && res->status == 200;
  }
  // The address must start with the base address, which is not checked here. The extra 1 drops the
  // slash after it: with the slash, the right side would be an absolute path, and fs::path's "/"
  // operator would then discard kPack.
  static fs::path file_of(const std::string& url) { return kPack / url.substr(server_->base_url().size() + 1); }

  static lumo::test::TempDir* dir_;
  static lumo::test::ServerProcess* server_;
  static httplib::Client* client_;
};

// Null until the suite's set-up runs. Deleting a null pointer does nothing, so the tear-down also
// works when the server failed to start and no client was made.
lumo::test::TempDir* GeneratedPack::dir_ = nullptr;
lumo::test::ServerProcess* GeneratedPack::server_ = nullptr;
httplib::Client* GeneratedPack::client_ = nullptr;

TEST_F(GeneratedPack, EveryAnswerHasTheRecordsItsLoaderReads) {
  const auto all = codes();
  // An empty or half-written records folder would let the loop below pass with little or nothing
  // checked, so a minimum is set first.
  ASSERT_GT(all.size(), 400u);
  for (const std::string& code : all) {
    const Layout* layout = nullptr;
    // Runs through the whole table without stopping at a match, since that is how a code covered
    // by two rows is noticed.
    for (const auto& l : layouts()) {
      if (std::regex_match(code, l.code)) {
        EXPECT_EQ(layout, nullptr) << code << " matches two layouts";
        layout = &l;
      }
    }
    // A record file of a new kind fails here until it has a row in layouts().
    if (layout == nullptr) {
      ADD_FAILURE() << code << ": no loader reads this game code";
      continue;
    }
    const auto recs = records(code);
    // Guards the indexing below: recs[i] is read for each position in the row. Being fatal, it
    // ends the test at the first answer that is too short.
    ASSERT_GE(recs.size(), layout->records.size()) << code << " (" << layout->owner << ")";
    for (std::size_t i = 0; i < layout->records.size(); ++i) {
      const std::string& v = recs[i];
      const std::string where = code + " record " + std::to_string(i) + " (" + layout->owner + "): \"" + v + "\"";
      switch (layout->records[i]) {
        case K::text: EXPECT_FALSE(v.empty()) << where; break;
        case K::whole: EXPECT_TRUE(whole(v)) << where; break;
        // No sign, and a dot with digits on both sides: "2" and "0.5" pass, while ".5", "-1" and
        // "0,5" fail.
        case K::fraction: EXPECT_TRUE(std::regex_match(v, std::regex(R"(\d+(\.\d+)?)"))) << where; break;
        case K::media: EXPECT_TRUE(served(v)) << where; break;
        case K::prefix:
          // A prefix is not a file, so it is not requested here; NamesBuiltFromPrefixesAreServed
          // asks for the names built from it.
          EXPECT_EQ(v.rfind(server_->base_url() + "/", 0), 0u) << where;
          EXPECT_EQ(v.back(), '/') << where;
          break;
        case K::letters:
          // An ASCII comma means that the list was written with the wrong separator. It cannot be
          // part of U+060C, whose two bytes are both above 0x7F.
          EXPECT_EQ(v.find(','), std::string::npos) << where;
          for (const auto& item : split(v, kComma)) EXPECT_TRUE(is_letter_item(item)) << where << " item \"" << item << "\"";
          break;
        case K::sentences:
          for (const auto& s : split(v, kComma)) {
            // Splitting on one space turns a double, leading or trailing space into an empty word,
            // which the next check reports. The set then drops repeats, so a sentence that uses
            // the same word twice comes out smaller and fails.
            const auto words = split(s, " ");
            EXPECT_TRUE(words.size() == 3 || words.size() == 4) << where << " sentence \"" << s << "\"";
            for (const auto& w : words) EXPECT_FALSE(w.empty()) << where;
            EXPECT_EQ(std::set<std::string>(words.begin(), words.end()).size(), words.size()) << where;
          }
          break;
        case K::words:
          for (const auto& w : split(v, kComma)) EXPECT_TRUE(!w.empty() && w.find(' ') == std::string::npos) << where;
          break;
        case K::titles:
          for (const auto& t : split(v, kComma)) EXPECT_FALSE(t.empty()) << where;
          break;
        case K::limits: {
          const auto items = split(v, kComma);
          EXPECT_EQ(items.size(), 3u) << where;
          for (const auto& t : items) EXPECT_TRUE(whole(t)) << where;
          break;
        }
        case K::points: {
          const auto pts = split(v, "|");
          EXPECT_EQ(pts.size(), 5u) << where;
          for (const auto& p : pts) {
            // Coordinates may be negative, because they are measured from the centre of the
            // picture.
            const auto xy = split(p, kComma);
            EXPECT_EQ(xy.size(), 2u) << where;
            for (const auto& n : xy) EXPECT_TRUE(std::regex_match(n, std::regex(R"(-?\d+(\.\d+)?)"))) << where;
          }
          break;
        }
        case K::versions:
          EXPECT_NE(split(v, ",").size(), 0u) << where;
          EXPECT_NE(v.find("1.0"), std::string::npos) << where << ": the app's running version 1.0 must be accepted";
          break;
        case K::video_id:
          // Exactly eleven characters, none of which needs escaping in an address, so the id can
          // go into the path below as it is. The same id must also name a video file on this
          // server.
          EXPECT_TRUE(std::regex_match(v, std::regex("[A-Za-z0-9_-]{11}"))) << where;
          EXPECT_TRUE(served(server_->base_url() + "/media/videos/watch/" + v + ".mp4")) << where;
          break;
      }
    }
  }
}

TEST_F(GeneratedPack, EveryLetterHasItsSetsAndMedia) {
  // The lambda is called on the spot so that the set can be const. It holds the codes found on
  // disk; the checks against it send no request.
  const std::set<std::string> have = [] {
    auto c = codes();
    return std::set<std::string>(c.begin(), c.end());
  }();
  // Fourteen letter games with 28 letters each, so 392 codes. AppG011 and AppG015 are absent
  // because they are the jigsaw and the card set, whose numbers come from the catalogues below.
  for (const char* prefix : {"AppG001-", "AppG002-", "AppG003-", "AppG004-", "AppG005-", "AppG006-", "AppG007-",
                             "AppG008-", "AppG009-", "AppG010-", "AppG012-", "AppG013-", "AppG014-", "AppG016-"}) {
    for (int n = 1; n <= 28; ++n) {
      char code[16];
      std::snprintf(code, sizeof code, "%s%03d", prefix, n);
      EXPECT_TRUE(have.count(code)) << code;
    }
  }
  const std::string base = server_->base_url();
  for (int n = 1; n <= 28; ++n) {
    EXPECT_TRUE(served(base + "/media/sounds/letters_name/" + std::to_string(n) + ".mp3")) << n;
    EXPECT_TRUE(served(base + "/media/videos/letters/" + std::to_string(n) + ".mp4")) << n;
  }
  // Catalogues: every set from 1 to the count exists, with its gallery thumbnail.
  struct Catalogue {
    const char* code;
    // Position of the count among the catalogue's records: 0 where the answer opens with it, 1
    // where a text or a prefix comes first.
    int count_at;
    // Start of the codes of the announced sets; the set number follows in three digits, so 7 under
    // "AppG020-" is AppG020-007.
    const char* sets;
    // Makes the path of a set's thumbnail from its number. Built from nullptr it is empty and
    // tests false, which skips the check.
    std::function<std::string(int)> thumb;
  };
  // The two thumbnail folders number their files differently: set 1 is "01.jpg" for the puzzles
  // and "1.jpg" for the card sets.
  const Catalogue cats[] = {
      {"AppData-001", 1, "AppG020-", nullptr},
      {"AppData-002", 1, "AppG017-", nullptr},
      {"AppData-003", 1, "AppG019-", nullptr},
      {"AppData-005", 1, "AppG011-", [](int i) { char b[64]; std::snprintf(b, sizeof b, "/media/images/puzzle/thumbs/%02d.jpg", i); return std::string(b); }},
      {"AppData-006", 1, "AppG015-", [](int i) { return "/media/images/mem_images/thumbs/" + std::to_string(i) + ".jpg"; }},
      {"AppData-034", 0, "AppG048-", nullptr},
      {"AppData-020", 1, "AppG021-", nullptr},
      {"AppData-040", 1, "AppG040-", nullptr},
      {"AppData-041", 1, "AppG041-", nullptr},
      {"AppData-050", 0, "AppG051-", nullptr},
  };
  for (const auto& cat : cats) {
    const auto recs = records(cat.code);
    ASSERT_GT(recs.size(), static_cast<std::size_t>(cat.count_at)) << cat.code;
    const int count = static_cast<int>(*whole(recs[cat.count_at]));
    // With a count of 1 that range would be empty; 2 is the smallest count that leaves something
    // to draw, namely set 1.
    EXPECT_GE(count, 2) << cat.code;  // the random loaders draw from 1 to count - 1
    // Checks in one direction: each announced set must exist, but a set numbered above the count
    // is not reported.
    for (int i = 1; i <= count; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "%s%03d", cat.sets, i);
      EXPECT_TRUE(have.count(code)) << cat.code << " announces " << code;
      if (cat.thumb) {
        EXPECT_TRUE(served(base + cat.thumb(i))) << cat.thumb(i);
      }
    }
  }
}

// The addresses the loaders build from a prefix record lead to files.
TEST_F(GeneratedPack, NamesBuiltFromPrefixesAreServed) {
  // Both ends are included and numbers are not padded: 1 to 3 with ".mp3" asks for 1.mp3, 2.mp3
  // and 3.mp3. When "to" is below "from" nothing is checked.
  auto expect_files = [&](const std::string& prefix, int from, int to, const std::string& suffix, const std::string& what) {
    for (int i = from; i <= to; ++i) EXPECT_TRUE(served(prefix + std::to_string(i) + suffix)) << what << ": " << prefix << i << suffix;
  };
  for (const std::string& code : codes()) {
    const auto r = records(code);
    if (std::regex_match(code, std::regex("AppG01[79]-\\d{3}"))) {
      continue;  // the picture games' names are the app's own lists: below
    } else if (std::regex_match(code, std::regex("AppG020-\\d{3}"))) {
      // One sound per sentence, so the number of sentences in record 1 says how many files the
      // prefix in record 4 must lead to.
      expect_files(r[4], 1, static_cast<int>(split(r[1], kComma).size()), ".mp3", code);
    } else if (std::regex_match(code, std::regex("AppG021-\\d{3}"))) {
      // Record 0 is the number of pages, and each page needs a picture under record 1 and a sound
      // under record 2.
      const int pages = static_cast<int>(*whole(r[0]));
      EXPECT_GE(pages, 2) << code;
      expect_files(r[1], 1, pages, ".jpg", code);
      expect_files(r[2], 1, pages, ".mp3", code);
    } else if (std::regex_match(code, std::regex("AppG015-\\d{3}"))) {
      expect_files(r[3], 1, 5, ".mp3", code);
      expect_files(r[4], 1, 5, ".png", code);
    } else if (code == "AppG018-001" || code == "AppData-034") {
      const int n = static_cast<int>(*whole(r[0]));
      // Both lists have a count in record 0 and a prefix in record 1, with thumbnails one folder
      // below it. The full pictures differ: drawing page 3 is 3.png, while difference pair 3 is
      // 3_1.jpg and 3_2.jpg.
      expect_files(r[1] + "thumbs/", 1, n, ".jpg", code);
      if (code == "AppG018-001") {
        expect_files(r[1], 1, n, ".png", code);
      } else {
        expect_files(r[1], 1, n, "_1.jpg", code);
        expect_files(r[1], 1, n, "_2.jpg", code);
      }
    } else if (code == "AppData-020") {
      expect_files(r[2], 1, static_cast<int>(*whole(r[1])), ".jpg", code);
    } else if (code == "AppData-040" || code == "AppData-041") {
      expect_files(r[0], 1, static_cast<int>(*whole(r[1])), ".jpg", code);
    } else if (code == "AppData-050") {
      const int n = static_cast<int>(*whole(r[0]));
      // The titles are cut at U+060C, so a title containing that comma would count as two and fail
      // here.
      EXPECT_EQ(split(r[2], kComma).size(), static_cast<std::size_t>(n)) << code << ": one title per article";
      expect_files(r[1], 1, n, ".html", code);
    }
  }
}

// The picture games' file-name lists (the app's scene settings, written once
// in games/letters/scenes/PictureSets.h) name files of every set, one picture
// per card (exact photo) or round (picture and word) and one word per round,
// and the pack's README gives the same lists.
TEST_F(GeneratedPack, PictureGameFileListsNameTheFilesOfEverySetAsTheReadmeSays) {
  namespace sets = lumo::letters::picture_sets;
  struct Game {
    const char* prefix;
    const char* readme;  // its bullet in the README
    const char* textures;
    const char* words;
    // True when there is a picture for each card, false when there is one for each round. With 12
    // rounds of three cards that is 36 names against 12.
    bool picturePerCard;
  };
  const Game games[] = {{"AppG017-", "Exact photo", sets::kExactTexturestring, sets::kExactUrlss, true},
                        {"AppG019-", "Picture and word", sets::kPawTexturestring, sets::kPawUrlss, false}};
  // The README's lists, "1.png،2.png،...،36.png" written out.
  std::ifstream in(fs::path(LUMO_SOURCE_DIR) / "content-pack/README.md");
  // The extra parentheses keep this from being read as a function declaration. A README that
  // cannot be opened gives an empty text, and the search for the bullet then fails the test.
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Keeps "..." in the output as a marker until the next item shows where the run ends. For
  // "1.png", "2.png", "...", "36.png" the marker is taken out, 3.png to 35.png are filled in, and
  // 36.png is added like any other item.
  auto expand = [](const std::string& text) {
    std::vector<std::string> out;
    static const std::regex numbered(R"((\d+)(\.\w+))");
    for (const std::string& item : split(text, kComma)) {
      std::smatch m;
      if (item == "..." && !out.empty()) {
        out.push_back("...");
        continue;
      }
      // When the item after the dots is not numbered, the marker stays in the list and the
      // comparison with the app's list fails.
      if (!out.empty() && out.back() == "..." && std::regex_match(item, m, numbered)) {
        // The marker has to go first, so that the last entry is the item before the dots. That
        // item must be numbered too, since its number starts the run.
        out.pop_back();
        std::smatch last;
        std::regex_match(out.back(), last, numbered);
        for (int n = std::stoi(last[1]) + 1; n < std::stoi(m[1]); ++n) out.push_back(std::to_string(n) + m[2].str());
      }
      out.push_back(item);
    }
    return out;
  };
  for (const Game& g : games) {
    SCOPED_TRACE(g.prefix);
    const auto textures = split(g.textures, kComma), words = split(g.words, kComma);
    const std::size_t bullet = readme.find(std::string("- ") + g.readme + ":");
    ASSERT_NE(bullet, std::string::npos) << "the README has no bullet for " << g.readme;
    // The bullet ends where the next line starting with "- " begins. For the last bullet find()
    // gives npos, and substr() cuts the huge length down to the end of the text.
    const std::string text = readme.substr(bullet, readme.find("\n- ", bullet + 1) - bullet);
    std::smatch m;
    // Takes the first text in backquotes after the name. The match points into `text`, so that
    // string has to stay alive and unchanged while m is used.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("`Texturestring`[^`]*`([^`]+)`")));
    // Comparing vectors also compares the order, so the same names in another order fail.
    EXPECT_EQ(expand(m[1]), textures) << "the README's pictures";
    ASSERT_TRUE(std::regex_search(text, m, std::regex("`Urlss`[^`]*`([^`]+)`")));
    EXPECT_EQ(expand(m[1]), words) << "the README's words";
    int sets_seen = 0;
    for (const std::string& code : codes()) {
      if (code.rfind(g.prefix, 0) != 0) continue;
      ++sets_seen;
      const auto r = records(code);
      ASSERT_GE(r.size(), 5u) << code;
      // Record 1 has one right letter per round, and record 2 lists the cards of all the rounds in
      // a row.
      const auto rounds = split(r[1], kComma), cards = split(r[2], kComma);
      EXPECT_EQ(textures.size(), g.picturePerCard ? cards.size() : rounds.size()) << code;
      EXPECT_EQ(words.size(), rounds.size()) << code;
      for (const std::string& name : textures) EXPECT_TRUE(served(r[4] + name)) << code << ": " << r[4] << name;
      for (const std::string& name : words) EXPECT_TRUE(served(r[3] + name)) << code << ": " << r[3] << name;
    }
    // Without this, a pack that has no set of the game would pass, as the loop would have skipped
    // every code.
    EXPECT_GT(sets_seen, 0);
  }
}

// Letter lists long enough, and right, for a whole game of each kind.
TEST_F(GeneratedPack, LetterListsLastAWholeGame) {
  auto lists = [](const std::string& s) { return split(s, kComma); };
  for (int n = 1; n <= 28; ++n) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%03d", n);
    auto code = [&](const char* prefix) { return std::string(prefix) + suffix; };
    // Batch games: twelve batches, each with a letter that is right.
    for (const auto& [prefix, k] : std::vector<std::pair<const char*, int>>{
             {"AppG001-", 3}, {"AppG002-", 3}, {"AppG003-", 3}, {"AppG006-", 3}}) {
      const auto r = records(code(prefix));
      const auto truth = lists(r[1]);
      const auto all = lists(r[2]);
      // Twelve batches of three read entries 0 to 35, so this also guards the indexing below.
      ASSERT_GE(all.size(), static_cast<std::size_t>(12 * k)) << code(prefix);
      for (int b = 0; b < 12; ++b) {
        int right = 0;
        // The comparison with 0 adds one at most per letter dealt, even when the list of right
        // letters repeats it. Batch b covers entries b * k to b * k + k - 1.
        for (int j = 0; j < k; ++j) right += std::count(truth.begin(), truth.end(), all[b * k + j]) > 0;
        EXPECT_EQ(right, 1) << code(prefix) << " batch " << b;
      }
    }
    // Butterfly and parrot: the target is entry b of "TrueLettres" and sits in batch b.
    for (const auto& [prefix, k] : std::vector<std::pair<const char*, int>>{{"AppG004-", 2}, {"AppG007-", 3}}) {
      const auto r = records(code(prefix));
      const auto truth = lists(r[1]);
      const auto all = lists(r[2]);
      ASSERT_GE(truth.size(), 12u) << code(prefix);
      ASSERT_GE(all.size(), static_cast<std::size_t>(12 * k)) << code(prefix);
      for (int b = 0; b < 12; ++b) {
        // Here the place in the list matters: with k = 2, target 3 must occur exactly once among
        // entries 6 and 7. Finding it in another batch does not count.
        EXPECT_EQ(std::count(all.begin() + b * k, all.begin() + (b + 1) * k, truth[b]), 1) << code(prefix) << " batch " << b;
      }
    }
    // Stream games: 24 letters (the car, superman and witch games count to 24), right ones throughout.
    for (const char* prefix : {"AppG005-", "AppG009-", "AppG010-", "AppG012-", "AppG013-", "AppG016-"}) {
      const auto r = records(code(prefix));
      const auto truth = lists(r[1]);
      const auto all = lists(r[2]);
      EXPECT_GE(all.size(), 24u) << code(prefix);
      // Takes the stream in groups of three, so a list of 24 is checked from 0, 3 and so on up to
      // 21. One or two letters left over at the end form no group and are not checked.
      for (std::size_t start = 0; start + 3 <= all.size(); start += 3) {
        int right = 0;
        for (std::size_t j = start; j < start + 3; ++j) right += std::count(truth.begin(), truth.end(), all[j]) > 0;
        EXPECT_GE(right, 1) << code(prefix) << " letters " << start << ".." << start + 2;
      }
    }
    const auto car = records(code("AppG016-"));
    // The test for a number comes first, so the value is read only when there is one.
    EXPECT_TRUE(whole(car[3]) && *whole(car[3]) >= 1 && *whole(car[3]) <= 5) << "car speed " << car[3];
    // Rabbit: three rows, each with right letters to land on.
    const auto rabbit = records(code("AppG008-"));
    // Records 2 to 4 are the rows. Whole items are compared with record 1, so a shape written with
    // tatweel does not count as the bare letter.
    for (int row = 2; row <= 4; ++row) {
      const auto cells = lists(rabbit[row]);
      EXPECT_GE(cells.size(), 6u);
      EXPECT_GE(std::count(cells.begin(), cells.end(), rabbit[1]), 2) << code("AppG008-") << " row " << row - 1;
    }
    // Mole: the target is the isolated letter; some moles show one of its shapes.
    const auto mole = records(code("AppG014-"));
    EXPECT_EQ(lists(mole[1]).size(), 1u);
    const auto moles = lists(mole[2]);
    EXPECT_GE(moles.size(), 12u);
  }
  // Picture games: each round's right letter is on exactly one of its three cards.
  for (const char* prefix : {"AppG017-", "AppG019-"}) {
    // Looks at the first three sets of each picture game.
    for (int s = 1; s <= 3; ++s) {
      char c[16];
      std::snprintf(c, sizeof c, "%s%03d", prefix, s);
      const auto r = records(c);
      const auto truth = lists(r[1]);
      const auto cards = lists(r[2]);
      ASSERT_EQ(truth.size(), 12u) << c;
      ASSERT_EQ(cards.size(), 36u) << c;
      for (int b = 0; b < 12; ++b) {
        int right = 0;
        for (int j = 0; j < 3; ++j) right += std::count(truth.begin(), truth.end(), cards[b * 3 + j]) > 0;
        // This and the next check work together: one card of the round holds a right letter, and
        // that letter is the round's own rather than another round's. Round 4 covers cards 12 to
        // 14.
        EXPECT_EQ(right, 1) << c << " round " << b;
        EXPECT_EQ(std::count(cards.begin() + b * 3, cards.begin() + b * 3 + 3, truth[b]), 1) << c << " round " << b;
      }
    }
  }
}

// Pixels are packed row by row with no padding, three bytes each, so pixel (x, y) starts at (y * w
// + x) * 3.
struct Image {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
};

std::optional<Image> load_image(const fs::path& p) {
  SDL_Surface* s = IMG_Load(p.c_str());
  if (s == nullptr) return std::nullopt;
  // JPEG and PNG files decode to different pixel formats; converting both to three bytes in the
  // order red, green, blue lets the tests index them alike. The first surface is freed before the
  // result is tested, so it does not leak on either path.
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(s);
  if (rgb == nullptr) return std::nullopt;
  Image img;
  img.w = rgb->w;
  img.h = rgb->h;
  img.rgb.resize(static_cast<std::size_t>(img.w * img.h * 3));
  for (int y = 0; y < img.h; ++y) {
    // Rows are copied one by one because SDL may pad them: the pitch can be larger than the width
    // times 3, and one large copy would then slant the picture.
    std::memcpy(&img.rgb[static_cast<std::size_t>(y * img.w * 3)], static_cast<unsigned char*>(rgb->pixels) + y * rgb->pitch,
                static_cast<std::size_t>(img.w * 3));
  }
  SDL_FreeSurface(rgb);
  return img;
}

TEST_F(GeneratedPack, PicturesHaveTheSizesTheGamesExpect) {
  for (int n = 1; n <= static_cast<int>(*whole(records("AppData-005")[1])); ++n) {
    // Pads the number to three digits by hand, 7 to "007" and 12 to "012", which holds for counts
    // below 100.
    const auto rec = records("AppG011-" + std::string(n < 10 ? "00" : "0") + std::to_string(n));
    const auto img = load_image(file_of(rec[0]));
    ASSERT_TRUE(img) << rec[0];
    EXPECT_EQ(img->w, 960) << rec[0];  // the tray jigsaw cuts a fixed 960 x 540 rectangle
    EXPECT_EQ(img->h, 540) << rec[0];
  }
  const auto drawing = records("AppG018-001");
  for (int n = 1; n <= static_cast<int>(*whole(drawing[0])); ++n) {
    const auto img = load_image(file_of(drawing[1] + std::to_string(n) + ".png"));
    ASSERT_TRUE(img) << n;
    // The ratio is compared by cross-multiplying, which avoids rounding: 800 * 11 and 440 * 20 are
    // both 8800. Larger pages of the same shape pass too.
    EXPECT_EQ(img->w * 11, img->h * 20) << "colouring page " << n << " is not 800:440";
  }
}

// Each pair of pictures differs in five places, and each hot spot marks one of them.
TEST_F(GeneratedPack, DifferenceHotSpotsMarkTheDifferences) {
  const auto list = records("AppData-034");
  const int count = static_cast<int>(*whole(list[0]));
  for (int n = 1; n <= count; ++n) {
    const auto a = load_image(file_of(list[1] + std::to_string(n) + "_1.jpg"));
    const auto b = load_image(file_of(list[1] + std::to_string(n) + "_2.jpg"));
    ASSERT_TRUE(a && b) << n;
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    // Cells of 8 x 8 pixels in which the pictures clearly differ.
    const int cell = 8, cw = a->w / cell, ch = a->h / cell;
    std::vector<int> marked(static_cast<std::size_t>(cw * ch), 0);
    for (int y = 0; y < ch * cell; ++y) {
      for (int x = 0; x < cw * cell; ++x) {
        const std::size_t i = static_cast<std::size_t>((y * a->w + x) * 3);
        const int d = std::abs(a->rgb[i] - b->rgb[i]) + std::abs(a->rgb[i + 1] - b->rgb[i + 1]) +
                      std::abs(a->rgb[i + 2] - b->rgb[i + 2]);
        // JPEG compression leaves small differences between pictures even where they show the same
        // thing, so a pixel counts only above a total of 90 over its three channels: 30 in each is
        // not enough, 31 in each is.
        if (d > 90) marked[static_cast<std::size_t>((y / cell) * cw + x / cell)]++;
      }
    }
    // Group changed cells into regions (cells up to two apart belong together).
    std::vector<int> region(marked.size(), -1);
    // Corners in cells, not pixels, with x1 and y1 still inside the box.
    struct Box { int x0, y0, x1, y1; };
    std::vector<Box> boxes;
    for (int start = 0; start < cw * ch; ++start) {
      // A cell counts as changed from four differing pixels out of its 64, which drops stray ones.
      // Cells that already have a region are passed over, so each region gives one box.
      if (marked[static_cast<std::size_t>(start)] < 4 || region[static_cast<std::size_t>(start)] >= 0) continue;
      const int id = static_cast<int>(boxes.size());
      // Starts inside out, so the first cell taken from the list sets all four corners.
      Box box{cw, ch, -1, -1};
      std::vector<int> todo = {start};
      // A cell is marked when it is put on the list, not when it is taken off, so none is listed
      // twice and the loop ends.
      region[static_cast<std::size_t>(start)] = id;
      while (!todo.empty()) {
        const int c = todo.back();
        todo.pop_back();
        const int cx = c % cw, cy = c / cw;
        box = {std::min(box.x0, cx), std::min(box.y0, cy), std::max(box.x1, cx), std::max(box.y1, cy)};
        // Reaching two cells bridges a gap of one unchanged cell: columns 10 and 12 join, 10 and
        // 13 do not unless a cell between them links them.
        for (int dy = -2; dy <= 2; ++dy) {
          for (int dx = -2; dx <= 2; ++dx) {
            const int nx = cx + dx, ny = cy + dy;
            if (nx < 0 || ny < 0 || nx >= cw || ny >= ch) continue;
            const std::size_t k = static_cast<std::size_t>(ny * cw + nx);
            if (marked[k] >= 4 && region[k] < 0) {
              region[k] = id;
              todo.push_back(ny * cw + nx);
            }
          }
        }
      }
      boxes.push_back(box);
    }
    EXPECT_EQ(boxes.size(), 5u) << "picture " << n << " differs in " << boxes.size() << " places";
    // Hot spots are in a 480 x 270 frame centred on the picture, y up.
    const auto points = split(records("AppG048-00" + std::to_string(n))[0], "|");
    ASSERT_EQ(points.size(), 5u);
    std::vector<int> hits(boxes.size(), 0);
    for (const auto& p : points) {
      const auto xy = split(p, kComma);
      // A unit of the frame is two pixels of a 960 x 540 picture, whose centre is (480, 270). The
      // point x = -100, y = 50 lands on pixel (280, 170), with y turned over because image rows
      // count downwards.
      const double px = 480 + 2 * std::stod(xy[0]), py = 270 - 2 * std::stod(xy[1]);
      int inside = 0;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& bx = boxes[i];
        // The box is widened by one cell on each side. Columns 10 to 14 cover pixels 80 to 119,
        // and a spot from 72 to 128 is accepted.
        if (px >= bx.x0 * cell - cell && px <= (bx.x1 + 2) * cell && py >= bx.y0 * cell - cell &&
            py <= (bx.y1 + 2) * cell) {
          ++inside;
          ++hits[i];
        }
      }
      EXPECT_EQ(inside, 1) << "picture " << n << ": hot spot " << p << " is in " << inside << " changed places";
    }
    // Together with the check above this pairs spots and places one to one; two spots on the same
    // place would each pass that check but give two hits here.
    for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i], 1) << "picture " << n << ": changed place " << i;
  }
}

}  // namespace
