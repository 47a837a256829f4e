// The content server, tested as the app meets it: the real binary on a free
// loopback port, real HTTP, a real SQLite file.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>

#include <nlohmann/json.hpp>

#include "server_process.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using lumo::test::ServerProcess;
using lumo::test::TempDir;

namespace {

// Resolved during static initialisation, before a test runs, so the tests here all start the same
// binary, whether that is the one built alongside them or the one named in the environment.
const std::string kServer = lumo::test::server_binary(LUMO_SERVER_BIN);
// Root of the packs kept with the tests. Tests read expected bytes straight from here, so a test
// that needs a changed pack builds or copies one inside its own TempDir instead.
const fs::path kPacks = LUMO_TEST_PACKS;

// Binary mode keeps each byte as stored, so the result can be compared with an HTTP body and its
// size used in length checks. A file that can't be opened gives an empty string, which then shows
// up as a mismatch in the caller.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The parent folders are made first because ofstream does not create them. The stream is a
// temporary, so it is flushed and closed when the statement ends and a server started afterwards
// reads the complete file.
void write_file(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// One server on the basic pack for the whole suite; tests that need a
// server of their own (restarts, other packs) start it themselves.
class BasicPack : public ::testing::Test {
protected:
  // The directory has to exist before the server starts, since the database path lies inside it.
  // The request log and the stored reports carry over from one test of this suite to the next, so
  // a test that counts entries must reset the log or look only at the newest ones.
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    server_ = new ServerProcess();
    ASSERT_TRUE(server_->start(kServer, {"--pack", (kPacks / "basic").string(), "--db",
                                         (dir_->path() / "store.db").string(), "--test-endpoints"}))
        << server_->error();
  }
  // The server goes first because its database file lies in the directory that the second delete
  // removes.
  static void TearDownTestSuite() {
    delete server_;
    delete dir_;
  }

  // Each call gives a new client with a connection of its own, so a dropped or broken exchange
  // can't disturb the next request. The five seconds bound a test whose server never answers, and
  // leave ample room for the delayed answers of 300 and 400 ms.
  static httplib::Client client() {
    httplib::Client c(server_->host(), server_->port());
    c.set_read_timeout(5);
    return c;
  }
  // A failed request is reported here, and the empty array lets the caller go on to fail its own
  // size check instead of dereferencing a missing result.
  static json requests() {
    auto res = client().Get("/test/requests");
    EXPECT_TRUE(res);
    return res ? json::parse(res->body) : json::array();
  }
  // The request is written by hand so that the target reaches the server exactly as given, with no
  // encoding or tidying by a client library. Extra headers must be whole lines, each ending in
  // \r\n, because the Connection line follows directly. Asking for close makes the end of the
  // answer visible as the end of the connection.
  static std::string raw_get(const std::string& target, const std::string& headers = "") {
    return lumo::test::raw_exchange(server_->host(), server_->port(),
                                    "GET " + target + " HTTP/1.1\r\nHost: x\r\n" + headers + "Connection: close\r\n\r\n");
  }
  static std::string db_path() { return (dir_->path() / "store.db").string(); }

  // Static because GoogleTest makes a new fixture object for each test, while the server and its
  // directory must last from SetUpTestSuite to TearDownTestSuite.
  static TempDir* dir_;
  static ServerProcess* server_;
};

TempDir* BasicPack::dir_ = nullptr;
ServerProcess* BasicPack::server_ = nullptr;

TEST_F(BasicPack, RecordAnswerIsServedWithTheServersOwnBase) {
  auto res = client().Get("/App/Get.php?game_code=AppG001-002&lumo=42");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(res->body.find("{{BASE}}"), std::string::npos) << res->body;
  const json doc = json::parse(res->body);
  const json& recs = doc["Gdata"];
  ASSERT_EQ(recs.size(), 6u);
  EXPECT_EQ(recs[0]["data_string"], "فرقع البالونات التي عليها حرف الباء");
  EXPECT_EQ(recs[0]["extra"], "ignored by the app");  // served as it stands
  // The blanks around the digit must survive, so the server may not trim strings on their way out.
  EXPECT_EQ(recs[3]["data_string"], " 3 ");
  EXPECT_EQ(recs[4]["data_string"], server_->base_url() + "/media/sounds/a.mp3");
  // The base URL is expected twice in one string, so replacing just the first placeholder of a
  // value would not pass.
  EXPECT_EQ(recs[5]["data_string"], server_->base_url() + "/media/sounds/a.mp3?again=" + server_->base_url());
}

TEST_F(BasicPack, UnknownOrMissingGameCodeAnswersAnEmptyRecordList) {
  for (const char* target : {"/App/Get.php?game_code=AppG999-001&lumo=", "/App/Get.php?game_code=&lumo=7",
                             "/App/Get.php", "/App/Get.php?game_code=..%2Fsettings&lumo="}) {
    auto res = client().Get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 200) << target;
    EXPECT_EQ(json::parse(res->body), json::parse(R"({"Gdata":[]})")) << target;
  }
}

TEST_F(BasicPack, RequestLogKeepsWhatTheAppSent) {
  // Earlier tests in the suite have already filled the shared log. Without this reset the indexes
  // 0 to 4 below would not line up with the five requests made here.
  ASSERT_TRUE(client().Post("/test/reset"));
  auto c = client();
  ASSERT_TRUE(c.Get("/App/Get.php?game_code=AppG001-002&lumo=42"));
  ASSERT_TRUE(c.Get("/App/Get.php?game_code=AppG001-002&lumo="));
  // The app reads the site pages with an empty "TOKEN"; a filled one is a
  // credential and is never kept, not even here.
  raw_get("/home", "TOKEN:\r\n");
  ASSERT_TRUE(c.Get("/game/3", {{"TOKEN", "t-1"}}));
  ASSERT_TRUE(c.Post("/api/performance/save", "data0=x&student_id=1", "application/x-www-form-urlencoded"));
  const json log = requests();
  ASSERT_EQ(log.size(), 5u) << log.dump(1);  // the test endpoints themselves are not logged
  EXPECT_EQ(log[0]["lumo"], "42");
  EXPECT_EQ(log[0]["path"], "/App/Get.php");
  EXPECT_EQ(log[1]["query"], "game_code=AppG001-002&lumo=");
  EXPECT_EQ(log[1]["lumo"], "");  // an empty player id is still recorded
  EXPECT_EQ(log[2]["headers"]["TOKEN"], "");
  // A request without the parameter has no such field at all, which keeps it apart from log[1],
  // where the parameter was sent empty.
  EXPECT_FALSE(log[2].contains("lumo"));
  EXPECT_EQ(log[3]["headers"]["TOKEN"], "(redacted)");
  // The whole entry is searched, not just the header, so the token can't survive under another
  // field of the record.
  EXPECT_EQ(log[3].dump().find("t-1"), std::string::npos);
  EXPECT_EQ(log[4]["method"], "POST");
  EXPECT_EQ(log[4]["form"]["data0"], "x");
  EXPECT_EQ(log[4]["form"]["student_id"], "1");
}

TEST_F(BasicPack, FilesAreServedWithTheirContentType) {
  const fs::path pack = kPacks / "basic";
  struct Case {
    const char* path;
    const char* file;
    const char* type;
  };
  // Paths under /media/ map one to one onto the pack, while site pages are asked for without their
  // extension: /game/3 comes from site/game/3.html. The download keeps its .apk ending in both
  // places.
  const Case cases[] = {
      {"/media/sounds/a.mp3", "media/sounds/a.mp3", "audio/mpeg"},
      {"/media/images/a.png", "media/images/a.png", "image/png"},
      {"/media/images/a.jpg", "media/images/a.jpg", "image/jpeg"},
      {"/media/videos/letters/1.mp4", "media/videos/letters/1.mp4", "video/mp4"},
      {"/media/data/x.json", "media/data/x.json", "application/json"},
      {"/media/articles/1.html", "media/articles/1.html", "text/html; charset=utf-8"},
      {"/home", "site/home.html", "text/html; charset=utf-8"},
      {"/game/3", "site/game/3.html", "text/html; charset=utf-8"},
      {"/lumoapp", "site/lumoapp.html", "text/html; charset=utf-8"},
      {"/lumoapp/Download/LumoWorld.apk", "site/lumoapp/Download/LumoWorld.apk",
       "application/vnd.android.package-archive"},
  };
  for (const Case& c : cases) {
    auto res = client().Get(c.path);
    ASSERT_TRUE(res) << c.path;
    EXPECT_EQ(res->status, 200) << c.path;
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type) << c.path;
    EXPECT_EQ(res->body, slurp(pack / c.file)) << c.path;
  }
  auto settings = client().Get("/App/RemoteSettings.json");
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->get_header_value("Content-Type"), "application/json");
  const json doc = json::parse(settings->body);
  EXPECT_EQ(doc["Download"], server_->base_url() + "/lumoapp");
  // The key must match the pack's text byte for byte, including its spelling and the trailing
  // blank.
  EXPECT_EQ(doc["NotifcationTimeMinute "], 30);
  // The last of these is a folder that exists in the pack. It must answer 404 like a missing file,
  // not a listing.
  for (const char* missing : {"/media/sounds/none.mp3", "/nothing", "/media/"}) {
    auto res = client().Get(missing);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404) << missing;
  }
  // The connectivity probe's page answers even though the pack has no site index.
  auto root = client().Get("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->status, 200);
}

TEST_F(BasicPack, HeadAnswersLikeGetWithoutABody) {
  for (const char* path : {"/media/sounds/a.mp3", "/media/videos/letters/1.mp4", "/App/Get.php?game_code=AppG001-002&lumo=",
                           "/App/RemoteSettings.json", "/home", "/lumoapp/Download/LumoWorld.apk", "/",
                           "/media/sounds/none.mp3"}) {
    auto get = client().Get(path);
    auto head = client().Head(path);
    ASSERT_TRUE(get && head) << path;
    EXPECT_EQ(head->status, get->status) << path;
    EXPECT_TRUE(head->body.empty()) << path;
    // The length is checked against the bytes GET really delivered, not against GET's own header,
    // so a wrong length sent by both methods would still be noticed.
    EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(get->body.size())) << path;
    EXPECT_EQ(head->get_header_value("Content-Type"), get->get_header_value("Content-Type")) << path;
  }
  // HEAD of the player-id service must not use up an id.
  auto first = client().Get("/App/GetLumo.php?os=1");
  ASSERT_TRUE(first);
  ASSERT_TRUE(client().Head("/App/GetLumo.php?os=1"));
  auto second = client().Get("/App/GetLumo.php?os=1");
  ASSERT_TRUE(second);
  // If HEAD had taken an id, the second GET would be two ahead of the first instead of one.
  EXPECT_EQ(json::parse(second->body)["id"].get<int>(), json::parse(first->body)["id"].get<int>() + 1);
}

// One answer off the front of what a connection received: its status, its
// headers and the Content-Length bytes of body; `rest` keeps what follows (the
// next answer, when the first said its length right).
struct RawAnswer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};
// Returns false and leaves `rest` untouched while the answer is incomplete, though `a` may already
// hold its status and headers by then. `head_only` is needed for HEAD, whose Content-Length
// describes a body that is never sent.
bool take_answer(std::string& rest, RawAnswer& a, bool head_only = false) {
  const auto end = rest.find("\r\n\r\n");
  if (rest.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return false;
  a = {};
  // "HTTP/1.1 " is nine characters long, so the three status digits sit at positions 9 to 11.
  a.status = std::stoi(rest.substr(9, 3));
  std::size_t pos = rest.find("\r\n") + 2;
  // `end` is where the last header line stops, so that line's own \r\n is found there and `pos`
  // moves to end + 2, which ends the loop. An answer with no headers starts at end + 2 and skips
  // it.
  while (pos < end) {
    const auto eol = rest.find("\r\n", pos);
    std::string line = rest.substr(pos, eol - pos);
    const auto colon = line.find(':');
    std::string name = line.substr(0, colon);
    // std::tolower is undefined for negative values other than EOF, hence the detour through
    // unsigned char where plain char is signed.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    a.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
    pos = eol + 2;
  }
  // Without a Content-Length the body counts as empty, so any body bytes stay in `rest`, where the
  // caller sees them as surplus.
  const std::size_t length = head_only || !a.headers.count("content-length") ? 0 : std::stoull(a.headers["content-length"]);
  if (rest.size() < end + 4 + length) return false;
  a.body = rest.substr(end + 4, length);
  // Exactly the announced bytes are removed. If the server announces too few, the remainder stands
  // in front of the next status line and the next call returns false.
  rest.erase(0, end + 4 + length);
  return true;
}

TEST_F(BasicPack, RangesAreServedAsRfc9110SaysAndKeepTheConnectionInStep) {
  const std::string file = slurp(kPacks / "basic/media/sounds/a.mp3");
  // The numbers in the table below rest on this size: the last valid position is 32, and
  // "bytes=-5" starts at 33 - 5 = 28. A different file needs a new table.
  ASSERT_EQ(file.size(), 33u);
  // The rows cover both ends of the arithmetic. 18446744073709551615 is the largest 64-bit value,
  // so adding one to it to get a length would wrap to 0, and the 24-digit number does not fit in
  // 64 bits at all. As a range's end both are cut to 32; as a start, the first of them gives 416.
  // For 416 the zero offset and length mean that an empty body is expected.
  struct Case {
    const char* range;
    int status;
    const char* content_range;  // "" when none
    std::size_t first, length;  // of the file, for 206 and 200
  } cases[] = {
      {"bytes=4-7", 206, "bytes 4-7/33", 4, 4},
      {"bytes=30-", 206, "bytes 30-32/33", 30, 3},
      {"bytes=32-32", 206, "bytes 32-32/33", 32, 1},
      {"bytes=-5", 206, "bytes 28-32/33", 28, 5},
      {"bytes=-100", 206, "bytes 0-32/33", 0, 33},
      {"bytes=0-99999", 206, "bytes 0-32/33", 0, 33},
      {"bytes=0-18446744073709551615", 206, "bytes 0-32/33", 0, 33},
      {"bytes=5-999999999999999999999999", 206, "bytes 5-32/33", 5, 28},
      {"BYTES=1-2", 206, "bytes 1-2/33", 1, 2},
      {"bytes=99999999-", 416, "bytes */33", 0, 0},
      {"bytes=33-", 416, "bytes */33", 0, 0},
      {"bytes=18446744073709551615-", 416, "bytes */33", 0, 0},
      {"bytes=-0", 416, "bytes */33", 0, 0},
      {"bytes=0-0,5-6", 200, "", 0, 33},  // several ranges: the whole file
      {"bytes=7-4", 200, "", 0, 33},      // not a range: ignored
      {"bytes=abc", 200, "", 0, 33},
      {"bytes=4", 200, "", 0, 33},
      {"items=0-3", 200, "", 0, 33},
      {"bytes=", 200, "", 0, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    // The answer, then a plain request on the same connection: its answer
    // must start where the first one's body ends.
    std::string rest = lumo::test::raw_exchange(
        server_->host(), server_->port(),
        "GET /media/sounds/a.mp3 HTTP/1.1\r\nHost: x\r\nRange: " + std::string(c.range) +
            "\r\n\r\nGET /media/sounds/a.mp3 HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // The first request leaves the connection open and the second asks for close, so both answers
    // arrive in one string and must be taken off in that order.
    RawAnswer a, next;
    ASSERT_TRUE(take_answer(rest, a)) << rest;
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.headers.count("content-range") ? a.headers["content-range"] : "", c.content_range);
    EXPECT_EQ(a.body, file.substr(c.first, c.length));
    ASSERT_TRUE(take_answer(rest, next)) << "the connection is out of step: " << rest;
    EXPECT_EQ(next.status, 200);
    EXPECT_EQ(next.body, file);
    // Bytes left after the second answer would mean that one of the two was longer than it
    // announced.
    EXPECT_EQ(rest, "");
  }

  // A text answer's part is of the text itself, never of a compressed copy.
  const std::string records = client().Get("/App/Get.php?game_code=AppG001-002&lumo=")->body;
  std::string rest = raw_get("/App/Get.php?game_code=AppG001-002&lumo=", "Range: bytes=0-9\r\nAccept-Encoding: gzip, br\r\n");
  RawAnswer a;
  ASSERT_TRUE(take_answer(rest, a)) << rest;
  EXPECT_EQ(a.status, 206);
  // A range cut from compressed data would hold different bytes. With gzip and br both offered,
  // the part must still be the first ten bytes of the plain text.
  EXPECT_EQ(a.headers.count("content-encoding"), 0u);
  EXPECT_EQ(a.body, records.substr(0, 10));
  // HEAD, If-Range (this server gives no validators), a fault and a route
  // that is no file: the whole answer.
  for (const auto& [method, target, extra] :
       {std::tuple{"HEAD", "/media/sounds/a.mp3", ""}, std::tuple{"GET", "/media/sounds/a.mp3", "If-Range: \"x\"\r\n"},
        std::tuple{"GET", "/App/Get.php?game_code=AppData-006&lumo=", ""},
        std::tuple{"GET", "/App/GetLumo.php?os=1", ""}, std::tuple{"GET", "/nothing-here", ""}}) {
    SCOPED_TRACE(target);
    std::string got = lumo::test::raw_exchange(server_->host(), server_->port(),
                                               std::string(method) + " " + target + " HTTP/1.1\r\nHost: x\r\nRange: bytes=2-3\r\n" +
                                                   extra + "Connection: close\r\n\r\n");
    ASSERT_TRUE(take_answer(got, a, std::string(method) == "HEAD")) << got;
    // Only the absence of a partial answer is checked, because the whole answers differ in status:
    // AppData-006 is a 500 fault, for instance, while the sound file is a 200.
    EXPECT_NE(a.status, 206);
    EXPECT_EQ(a.headers.count("content-range"), 0u);
  }
}

TEST_F(BasicPack, FaultsFromThePack) {
  auto c = client();
  auto status = c.Get("/App/Get.php?game_code=AppData-006&lumo=");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->status, 500);

  // Dropped: the client gets no answer at all, and the server carries on.
  auto dropped = client().Get("/App/Get.php?game_code=AppData-007&lumo=");
  EXPECT_FALSE(dropped);
  // This goes over a new connection, so it succeeds only if dropping the previous one left the
  // server itself running.
  auto after = client().Get("/App/Get.php?game_code=AppData-038&lumo=");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 200);
  EXPECT_EQ(json::parse(after->body)["Gdata"][0]["data_string"], "answer of AppData-038");

  // A raw body is served as it stands, even when it is not JSON.
  auto raw = c.Get("/App/Get.php?game_code=AppData-008&lumo=");
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->status, 200);
  EXPECT_EQ(raw->body, R"({"Gdata": [{"data_id": "1", "data_st)");
  // With the exception flag off, a parse failure yields a discarded value instead of throwing.
  // This confirms that the served body really is broken JSON and has not been repaired on the way.
  EXPECT_TRUE(json::parse(raw->body, nullptr, false).is_discarded());

  // A steady clock is used because a change of the system time must not affect the measured wait.
  // Only the lower bound is tested; the client's read timeout is the upper one.
  const auto t0 = std::chrono::steady_clock::now();
  auto delayed = c.Get("/App/Get.php?game_code=AppData-009&lumo=");
  const auto waited = std::chrono::steady_clock::now() - t0;
  ASSERT_TRUE(delayed);
  EXPECT_EQ(delayed->status, 200);
  EXPECT_GE(waited, std::chrono::milliseconds(400));

  // Truncated: the headers promise the whole answer, 20 bytes arrive.
  const std::string full = slurp(kPacks / "basic/records/AppData-010.json");
  // Read raw because an HTTP client would report the short body as a failed request and hide the
  // bytes that did arrive. Comparing with the file's own size works only while that record has no
  // {{BASE}} in it, since the substitution would change the length.
  const std::string cut = raw_get("/App/Get.php?game_code=AppData-010&lumo=");
  const auto split = cut.find("\r\n\r\n");
  ASSERT_NE(split, std::string::npos) << cut;
  EXPECT_NE(cut.find("Content-Length: " + std::to_string(full.size())), std::string::npos) << cut;
  EXPECT_EQ(cut.substr(split + 4), full.substr(0, 20));

  // A fault on a media path, with status and delay together.
  const auto t1 = std::chrono::steady_clock::now();
  auto slow = c.Get("/media/sounds/slow.mp3");
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->status, 503);
  EXPECT_GE(std::chrono::steady_clock::now() - t1, std::chrono::milliseconds(300));

  // The slow request came after the dropped and the truncated one and took at least 300 ms, which
  // gives their log lines time to be written before the log is read.
  const std::string log = server_->log();
  EXPECT_NE(log.find("AppData-007&lumo= dropped"), std::string::npos) << log;
  EXPECT_NE(log.find("AppData-010&lumo= truncated"), std::string::npos) << log;
}

TEST_F(BasicPack, PathsOutsideThePackAreRefused) {
  for (const char* target :
       {"/media/../settings.json", "/media/%2e%2e/settings.json", "/media/sounds/..%2f..%2f..%2fsettings.json",
        "/media/sounds/%2E%2E/%2E%2E/faults.json", "/media//etc/passwd", "/..%2f..%2f..%2fetc%2fpasswd",
        "/site/../../settings.json", "/media/sounds/..\\..\\settings.json", "/media/./sounds/a.mp3"}) {
    // The targets mix plain, encoded, upper-case, doubled-slash and backslash forms. The last one
    // would stay inside the pack even when resolved, so a dot segment has to be refused for itself
    // and not just for where it leads.
    const std::string answer = raw_get(target);
    ASSERT_FALSE(answer.empty()) << target;
    const std::string status_line = answer.substr(0, answer.find("\r\n"));
    // Either status counts as a refusal. The blanks on both sides make the match fall on the
    // status code and not on digits elsewhere in the line.
    EXPECT_TRUE(status_line.find(" 400 ") != std::string::npos || status_line.find(" 404 ") != std::string::npos)
        << target << ": " << status_line;
    // A refusing status does not show what the body holds, so the answer is also searched for text
    // from the targets; "root:", for one, is how a Unix password file usually begins.
    EXPECT_EQ(answer.find("VersionLumd"), std::string::npos) << target;
    EXPECT_EQ(answer.find("root:"), std::string::npos) << target;
    EXPECT_EQ(answer.find("delay_ms"), std::string::npos) << target;
  }
}

TEST_F(BasicPack, ReportsAreStoredVerbatim) {
  // Each part tests a different step: the quote and the SQL catch text pasted into a statement,
  // the Arabic letters catch a broken encoding, and the tag catches missing escaping on the
  // reports page.
  const std::string tricky = "Robert'); DROP TABLE reports;-- \"quoted\" ، ب <b>";
  httplib::Params form = {{"data0", "999999960"}, {"data1", "ب,ت,,"}, {"data2", "01:07"}, {"data3", "7"},
                          {"data4", tricky},      {"data5", ""},      {"data6", ""},       {"data7", ""},
                          {"data8", ""},          {"data9", "2"},     {"_token", "N/A"},   {"code", "POST"},
                          {"student_id", "1"}};
  auto res = client().Post("/api/performance/save", form);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);

  // The app's client may send the same form as multipart.
  httplib::MultipartFormDataItems parts;
  // Only data4 gets a suffix, which tells the two stored copies apart. The empty file name and
  // content type make each part an ordinary form field rather than an upload.
  for (const auto& [k, v] : form) parts.push_back({k, k == "data4" ? tricky + " (multipart)" : v, "", ""});
  auto multi = client().Post("/api/performance/save", parts);
  ASSERT_TRUE(multi);
  EXPECT_EQ(multi->status, 200);

  // A body without any report field is refused and stores nothing.
  auto empty = client().Post("/api/performance/save", "nothing=here", "application/x-www-form-urlencoded");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->status, 400);
  auto get = client().Get("/api/performance/save");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 405);

  auto stored = client().Get("/test/reports");
  ASSERT_TRUE(stored);
  const json reports = json::parse(stored->body);
  // Other tests may have stored reports in the same database, so only a minimum is required and
  // the two reports are found from the end of the list. Had the refused form been stored too, it
  // would take the last place and the checks on `b` would fail.
  ASSERT_GE(reports.size(), 2u);
  const json& a = reports[reports.size() - 2];
  const json& b = reports[reports.size() - 1];
  for (const auto& [k, v] : form) EXPECT_EQ(a[k], k == "data4" ? tricky : v) << k;
  EXPECT_EQ(b["data4"], tricky + " (multipart)");
  EXPECT_EQ(b["_token"], "N/A");
  EXPECT_TRUE(std::regex_match(a["received_at"].get<std::string>(),
                               std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));

  // And in the SQLite file itself, the same text, with the table intact.
  sqlite3* db = nullptr;
  // Opened read-only next to the running server, so the check can't change what it is checking.
  ASSERT_EQ(sqlite3_open_v2(db_path().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT data4, data1, student_id, COUNT(*) OVER () FROM reports WHERE id = ?1",
                               -1, &st, nullptr),
            SQLITE_OK);
  sqlite3_bind_int64(st, 1, a["id"].get<std::int64_t>());
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The column text belongs to the statement and is valid only until the next step or finalize, so
  // it has to be compared before the statement is released.
  EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), tricky);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "ب,ت,,");
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)), "1");
  sqlite3_finalize(st);
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM reports", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The endpoint's list must hold as many entries as the table has rows, so no report is left out
  // of it or listed twice.
  EXPECT_EQ(sqlite3_column_int64(st, 0), static_cast<std::int64_t>(reports.size()));
  // Statements must be finalized before the database is closed; sqlite3_close refuses with
  // SQLITE_BUSY while one is still open.
  sqlite3_finalize(st);
  sqlite3_close(db);

  // The grown-ups' page shows the report, with the text escaped.
  auto page = client().Get("/reports");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(page->body.find("ب,ت,,"), std::string::npos);
  EXPECT_NE(page->body.find("&lt;b&gt;"), std::string::npos);
  EXPECT_EQ(page->body.find("<b>\""), std::string::npos);
  EXPECT_NE(page->body.find("<svg"), std::string::npos);  // the star chart
  EXPECT_NE(page->body.find("★★☆"), std::string::npos);   // two stars
}

// A test that crashes takes its server with it: the server runs tied to the
// process that started it.
TEST(ServerProcessLife, AServerDiesWithTheTestThatStartedIt) {
  TempDir dir;
  int ports[2];
  ASSERT_EQ(pipe(ports), 0);
  // The child starts the server, which makes the child and not this process the one whose death
  // must end it. The port comes back through the pipe because the two processes share no memory
  // after the fork.
  const pid_t test = fork();
  if (test == 0) {  // the test that crashes
    ServerProcess server;
    int port = server.start(kServer, {"--pack", (kPacks / "basic").string(), "--db", (dir.path() / "s.db").string()})
                   ? server.port()
                   : 0;
    (void)!write(ports[1], &port, sizeof port);
    // SIGKILL can't be caught, so neither the ServerProcess nor the child's copy of `dir` is
    // destroyed. The directory therefore remains until this process removes it, and nothing but
    // the tie between the processes can end the server.
    raise(SIGKILL);  // no destructor, no teardown
  }
  // This process must give up its own writing end, or the read below could wait for ever for data
  // if the child died before sending a port.
  close(ports[1]);
  int port = 0;
  ASSERT_EQ(read(ports[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  close(ports[0]);
  // The child sends 0 when its server did not start, so that failure is caught here and isn't
  // mistaken for a server that has gone.
  ASSERT_GT(port, 0);
  int status = 0;
  // Besides reaping the child, this makes sure that it is dead before the polling begins.
  waitpid(test, &status, 0);
  // Nothing answers on its port any more, soon.
  bool gone = false;
  // The pauses add up to at most 200 x 25 ms = 5 s, plus the time of the attempts themselves. An
  // HTTP answer of whatever status counts as alive; only a request that gets none ends the loop.
  for (int i = 0; i < 200 && !gone; ++i) {
    httplib::Client c("127.0.0.1", port);
    c.set_connection_timeout(0, 200000);
    gone = !c.Get("/");
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_TRUE(gone) << "the server on port " << port << " outlived its test";
}

TEST(ServerTestEndpoints, AbsentWithoutTheFlag) {
  TempDir dir;
  ServerProcess server;
  ASSERT_TRUE(server.start(kServer, {"--pack", (kPacks / "basic").string(), "--db", (dir.path() / "s.db").string()}))
      << server.error();
  httplib::Client c(server.host(), server.port());
  for (const char* path : {"/test/requests", "/test/reports"}) {
    auto res = c.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404) << path;
  }
  auto reset = c.Post("/test/reset");
  ASSERT_TRUE(reset);
  // Only success is ruled out, so the test does not depend on which error an unrouted POST
  // receives.
  EXPECT_NE(reset->status, 200);
}

TEST(ServerPack, MalformedAnswersAreServedAsTheyStand) {
  TempDir dir;
  ServerProcess server;
  ASSERT_TRUE(server.start(kServer, {"--pack", (kPacks / "malformed").string(), "--db", (dir.path() / "s.db").string()}))
      << server.error();
  httplib::Client c(server.host(), server.port());
  auto bad = c.Get("/App/Get.php?game_code=AppData-006&lumo=");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 200);
  // Status 200 and the file's exact bytes: the malformed record is reported in the log, not turned
  // into an error for the client.
  EXPECT_EQ(bad->body, slurp(kPacks / "malformed/records/AppData-006.json"));
  auto empty = c.Get("/App/Get.php?game_code=AppData-002&lumo=");
  ASSERT_TRUE(empty);
  EXPECT_EQ(json::parse(empty->body)["Gdata"], json::array());
  const std::string log = server.log();
  EXPECT_NE(log.find("AppData-006.json is not a record list"), std::string::npos) << log;
  // An empty record list is a valid answer, so it must not raise the warning that the malformed
  // file gets.
  EXPECT_EQ(log.find("AppData-002.json is not"), std::string::npos) << log;
}

TEST(ServerPack, BaseUrlPointsTheAnswersElsewhere) {
  // A deployment that serves /media/ from a CDN names it for {{BASE}}.
  TempDir dir;
  ServerProcess server;
  ASSERT_TRUE(server.start(kServer, {"--pack", (kPacks / "basic").string(), "--db", (dir.path() / "s.db").string(),
                                     "--base-url", "https://cdn.example.org/"}))
      << server.error();
  httplib::Client c(server.host(), server.port());
  auto records = c.Get("/App/Get.php?game_code=AppG001-002&lumo=1");
  ASSERT_TRUE(records);
  // The base was given with a trailing slash, yet just one slash stands before "media", so the
  // server drops it before joining the two.
  EXPECT_EQ(json::parse(records->body)["Gdata"][4]["data_string"], "https://cdn.example.org/media/sounds/a.mp3");
  auto settings = c.Get("/App/RemoteSettings.json");
  ASSERT_TRUE(settings);
  EXPECT_EQ(json::parse(settings->body)["Download"], "https://cdn.example.org/lumoapp");
  // "cdn" is no full URL. The exit code 2 sets a bad argument apart from a refused pack or
  // database, which end with 1.
  const auto bad = lumo::test::run_to_exit(kServer, {"--pack", (kPacks / "basic").string(), "--base-url", "cdn"});
  EXPECT_EQ(bad.exit_code, 2);
}

TEST(ServerPack, LinksOutOfThePackAreNotServed) {
  TempDir dir;
  const fs::path pack = dir.path() / "pack";
  // Links are added below, so the test works on a copy and the shared pack stays as it is for the
  // other tests.
  fs::copy(kPacks / "basic", pack, fs::copy_options::recursive);
  write_file(dir.path() / "secret.txt", "outside the pack\n");
  fs::create_symlink(dir.path() / "secret.txt", pack / "media/escape.txt");
  // Here the link is a folder in the middle of the requested path. Checking only the last
  // component would miss it, since secret.txt is itself an ordinary file.
  fs::create_symlink(dir.path(), pack / "media/up");
  // A relative link is resolved from its own folder, so this one leads to media/sounds/a.mp3
  // inside the pack and must still be served. The rule is about where a link ends, not about links
  // as such.
  fs::create_symlink("sounds/a.mp3", pack / "media/alias.mp3");
  ServerProcess server;
  ASSERT_TRUE(server.start(kServer, {"--pack", pack.string(), "--db", (dir.path() / "s.db").string()})) << server.error();
  httplib::Client c(server.host(), server.port());
  for (const char* path : {"/media/escape.txt", "/media/up/secret.txt"}) {
    auto res = c.Get(path);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404) << path;
    EXPECT_EQ(res->body.find("outside the pack"), std::string::npos);
  }
  auto inside = c.Get("/media/alias.mp3");
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->status, 200);
  EXPECT_EQ(inside->body, slurp(kPacks / "basic/media/sounds/a.mp3"));
  EXPECT_NE(server.log().find("escape.txt is a link that leads out of the pack"), std::string::npos) << server.log();
}

TEST(ServerPack, UnreadablePacksAreRefusedNamingTheFile) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;  // relative path -> content
    const char* named;                         // what the message must name
  };
  // A valid record, put into each pack but the first, so that the refusal can only come from the
  // settings or faults file beside it.
  const std::string record = R"({"Gdata": [{"data_id": "1", "data_string": "3"}]})";
  // "stauts" is misspelled on purpose: an unknown field has to stop the start, not be skipped, or
  // a fault with a typing error would quietly do nothing. The last case has a proper field name
  // but gives the number as text.
  const Case cases[] = {
      {"no records folder", {{"settings.json", "{}"}}, "records"},
      {"settings not JSON", {{"records/AppData-038.json", record}, {"settings.json", "{\"Ads\": 3,"}}, "settings.json"},
      {"settings not flat",
       {{"records/AppData-038.json", record}, {"settings.json", R"({"Ads": {"every": 3}})"}},
       "setting \"Ads\""},
      {"faults not JSON", {{"records/AppData-038.json", record}, {"faults.json", "{"}}, "faults.json"},
      {"fault with an unknown field",
       {{"records/AppData-038.json", record}, {"faults.json", R"({"AppData-038": {"stauts": 500}})"}},
       "unknown field \"stauts\""},
      {"fault with a bad status",
       {{"records/AppData-038.json", record}, {"faults.json", R"({"AppData-038": {"status": "500"}})"}},
       "\"status\" must be a whole number"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path pack = dir.path() / "pack";
    fs::create_directories(pack);
    for (const auto& [rel, text] : c.files) write_file(pack / rel, text);
    // The server is expected to end by itself. If it accepted the pack and kept running, it would
    // be killed at the time limit and give -1 instead of 1.
    const auto r = lumo::test::run_to_exit(kServer, {"--pack", pack.string(), "--db", (dir.path() / "s.db").string(),
                                                    "--port", "0"});
    EXPECT_EQ(r.exit_code, 1) << c.name << ": " << r.err;
    EXPECT_EQ(r.out.find("listening"), std::string::npos) << c.name;
    EXPECT_NE(r.err.find("pack refused"), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << c.name << ": " << r.err;
    // Cases that name a file must show its full path in the pack. The others name a folder,
    // setting or field, which has no such path to look for.
    if (std::string(c.named).find(".json") != std::string::npos) {
      EXPECT_NE(r.err.find((pack / c.named).string()), std::string::npos) << c.name << ": " << r.err;
    }
  }
  const auto missing = lumo::test::run_to_exit(kServer, {"--pack", "/nonexistent/pack", "--port", "0"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("/nonexistent/pack"), std::string::npos) << missing.err;
}

// The games' titles only dress the reports page: a titles file that cannot be
// read is warned about and the page shows scene names; a title that is no
// text leaves its scene by name.
TEST(ServerPack, GameTitlesNameTheGamesOnAChildsPageOrAreWarnedAbout) {
  struct Case {
    const char* name;
    const char* titles;  // game-titles.json (null: none)
    const char* bee;     // how the bee game must show
    const char* frog;
    bool warned;
  };
  // A scene with a title shows that title and keeps its scene name in the attribute; one without
  // shows the name itself. The number 7 costs only the frog its title and gives no warning, while
  // broken JSON or a list discards the whole file with one. A missing file is normal and stays
  // silent.
  const Case cases[] = {
      {"titles", R"({"BeeGame": "لعبة النحلة", "FrogGame": "لعبة الضفدع"})",
       R"(<bdi title="BeeGame">لعبة النحلة</bdi>)", R"(<bdi title="FrogGame">لعبة الضفدع</bdi>)", false},
      {"a title that is no text", R"({"BeeGame": "لعبة النحلة", "FrogGame": 7})",
       R"(<bdi title="BeeGame">لعبة النحلة</bdi>)", R"(<bdi class="scene" dir="ltr">FrogGame</bdi>)", false},
      {"not JSON", R"({"BeeGame": "لعبة)", R"(<bdi class="scene" dir="ltr">BeeGame</bdi>)",
       R"(<bdi class="scene" dir="ltr">FrogGame</bdi>)", true},
      {"a list", R"(["BeeGame"])", R"(<bdi class="scene" dir="ltr">BeeGame</bdi>)",
       R"(<bdi class="scene" dir="ltr">FrogGame</bdi>)", true},
      {"no file", nullptr, R"(<bdi class="scene" dir="ltr">BeeGame</bdi>)",
       R"(<bdi class="scene" dir="ltr">FrogGame</bdi>)", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const fs::path pack = dir.path() / "pack";
    // An empty records folder is enough for a pack to be accepted, whereas a missing one is
    // refused.
    fs::create_directories(pack / "records");
    if (c.titles) write_file(pack / "game-titles.json", c.titles);
    ServerProcess server;
    ASSERT_TRUE(server.start(kServer, {"--pack", pack.string(), "--db", (dir.path() / "s.db").string()}))
        << c.name << ": " << server.error();
    httplib::Client http(server.host(), server.port());
    for (const char* game : {"BeeGame", "FrogGame"}) {
      // One report per game is stored for player 7, the child whose page is read below, so both
      // games must appear there. The database is new for each case, so names from an earlier case
      // can't satisfy the search.
      const std::string form = std::string("data9=2&student_id=1&player_id=7&played_on=002&game=") + game;
      auto res = http.Post("/api/performance/save", form, "application/x-www-form-urlencoded");
      ASSERT_TRUE(res && res->status == 200) << c.name;
    }
    auto page = http.Get("/reports?child=7");
    ASSERT_TRUE(page && page->status == 200) << c.name;
    EXPECT_NE(page->body.find(c.bee), std::string::npos) << c.name;
    EXPECT_NE(page->body.find(c.frog), std::string::npos) << c.name;
    const bool warned = server.log().find("game-titles.json is not a JSON object") != std::string::npos;
    EXPECT_EQ(warned, c.warned) << c.name << ": " << server.log();
  }
}

TEST(ServerStore, ADatabaseThatIsNotOursIsLeftAlone) {
  TempDir dir;
  const fs::path db = dir.path() / "notes.db";
  write_file(db, "these are somebody's notes, not a database\n");
  const auto r = lumo::test::run_to_exit(kServer, {"--pack", (kPacks / "basic").string(), "--db", db.string(),
                                                  "--port", "0"});
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.err.find(db.string()), std::string::npos) << r.err;
  // Refusing to start is not enough: the file must also keep its exact content, so the server may
  // not create tables in it or replace it first.
  EXPECT_EQ(slurp(db), "these are somebody's notes, not a database\n");
}

// The reports page's rule, and the test endpoints kept to this machine, over
// a real off-loopback address (see netns_probe.cpp).
TEST(ServerReportsPage, KeyRuleOffLoopback) {
  struct Case {
    std::string key;
    std::map<std::string, std::string> expected;
  };
  // Without a key, remote readers get 403 whatever they send. With one, a missing or wrong key
  // gives 401 and the right key is accepted as either Basic or Bearer. Loopback needs no key in
  // either case, and the test endpoints answer 404 to a remote address even when a key is set.
  const Case cases[] = {
      {"", {{"loopback", "200"}, {"remote-no-key", "403"}, {"remote-wrong-key", "403"},
            {"remote-basic-key", "403"}, {"remote-bearer-key", "403"}, {"key-in-log", "no"},
            {"loopback-test-requests", "200"}, {"remote-test-requests", "404"}}},
      {"s3cret-Key", {{"loopback", "200"}, {"remote-no-key", "401"}, {"remote-wrong-key", "401"},
                      {"remote-basic-key", "200"}, {"remote-bearer-key", "200"}, {"key-in-log", "no"},
                      {"loopback-test-requests", "200"}, {"remote-test-requests", "404"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<std::string> args = {kServer, (kPacks / "basic").string(), (dir.path() / "s.db").string()};
    // The key is the last positional argument and is left out altogether when empty, so the first
    // case runs without one instead of with an empty one.
    if (!c.key.empty()) args.push_back(c.key);
    const auto r = lumo::test::run_to_exit(LUMO_NETNS_PROBE, args);
    // Exit code 77 means that the machine can't provide the network setup. The skip leaves the
    // test at once, so the remaining cases are not tried either.
    if (r.exit_code == 77) GTEST_SKIP() << "no network namespace here: " << r.out;
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::map<std::string, std::string> got;
    std::istringstream lines(r.out);
    for (std::string name, value; lines >> name >> value;) got[name] = value;
    // A name the probe did not print is added by the lookup with an empty value, so a missing
    // result fails the comparison just as a wrong one does.
    for (const auto& [name, want] : c.expected) EXPECT_EQ(got[name], want) << "key '" << c.key << "', " << name;
  }
}

}  // namespace
