// The server's store, through the server as the app meets it: player ids and
// reports over real HTTP. ctest runs this suite twice, on an SQLite file and
// on a PostgreSQL cluster of its own (see CMakeLists.txt).
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "server_process.hpp"
#include "store_under_test.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using lumo::test::ServerProcess;
using lumo::test::StoreUnderTest;
using lumo::test::TempDir;

namespace {

// Both paths come from macros that the build has to define, so this suite does not compile without
// them. start() passes both of them to every server it launches.
const std::string kServer = lumo::test::server_binary(LUMO_SERVER_BIN);
const fs::path kBasicPack = fs::path(LUMO_TEST_PACKS) / "basic";

// Fixture with one store per test. gtest builds a new object for each TEST_F, so ids and reports
// of one test do not reach another, while several servers within a test share db_. Servers are
// locals of the test body and are destroyed before dir_ and db_.
class ServerStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, so no store is made, and gtest then leaves out the test body
    // as well. An empty reason means the test runs.
    if (const std::string why = StoreUnderTest::skip_reason(); !why.empty()) GTEST_SKIP() << why;
    db_ = StoreUnderTest::fresh(dir_);
  }

  // A server on the store of this test.
  void start(ServerProcess& server, std::vector<std::string> extra = {}) {
    // db_ is the same on each call within a test, which is how a second start() becomes a restart
    // on, or a second process beside, the same store. The test endpoints are switched on because
    // stored_reports() reads through one of them.
    std::vector<std::string> args = {"--pack", kBasicPack.string(), "--db", db_, "--test-endpoints"};
    args.insert(args.end(), extra.begin(), extra.end());
    // A fatal assertion may stand only in a function returning void, so the server is passed in by
    // reference and not returned.
    ASSERT_TRUE(server.start(kServer, args)) << server.error();
  }

  // Call this after start(), since the address is read from the server here. The timeouts turn a
  // server that hangs into a failed request instead of a test that never ends.
  static httplib::Client client(const ServerProcess& s) {
    httplib::Client c(s.host(), s.port());
    c.set_read_timeout(10);
    c.set_connection_timeout(5);
    return c;
  }

  // The id of a GetLumo answer, or -1 when there was no 200 answer.
  static int player_id(httplib::Client& c) {
    auto res = c.Get("/App/GetLumo.php?os=1");
    if (!res || res->status != 200) return -1;
    // With exceptions turned off, a body that is not JSON gives a discarded value. That is no
    // object, so the next line answers -1 for it, the same as for a failed request. The type is
    // tested before indexing because looking up a key in a non-object throws.
    const json doc = json::parse(res->body, nullptr, false);
    return doc.is_object() && doc["id"].is_number_integer() ? doc["id"].get<int>() : -1;
  }

  // Reads back what the store holds, in the order the reports were stored: the tests count on
  // stored[0] being the oldest and stored.back() the newest.
  static json stored_reports(const ServerProcess& s) {
    auto res = client(s).Get("/test/reports");
    // EXPECT and not ASSERT, because this function returns a value. Without an answer the failure
    // is recorded and the caller gets an empty array, over which its loops simply do nothing.
    EXPECT_TRUE(res);
    if (!res) return json::array();
    EXPECT_EQ(res->status, 200) << res->body;
    return json::parse(res->body, nullptr, false);
  }

  // A complete form of thirteen fields. data1 comes first because the tests use it as the label by
  // which they find a report again. Params is a multimap: emplace on the result adds a field, but
  // on a name already present it adds a second value and does not replace the first.
  static httplib::Params report(const std::string& data1, const std::string& data0 = "999999960") {
    return {{"data0", data0}, {"data1", data1}, {"data2", "01:07"}, {"data3", "7"},  {"data4", ""},
            {"data5", ""},    {"data6", ""},    {"data7", ""},      {"data8", ""},   {"data9", "2"},
            {"_token", "N/A"}, {"code", "POST"}, {"student_id", "1"}};
  }

  TempDir dir_;
  std::string db_;
};

// Three servers follow one another on one store: the first and third are stopped in order, the
// second is killed. seen and last live outside the loop, so each id is compared with those of the
// earlier rounds too.
TEST_F(ServerStoreTest, PlayerIdsStayUniqueAcrossRestartsAndCrashes) {
  std::set<int> seen;
  int last = 0;
  for (int round = 0; round < 3; ++round) {
    ServerProcess server;
    start(server);
    auto c = client(server);
    for (int i = 0; i < 5; ++i) {
      const int id = player_id(c);
      // The -1 of a failed request fails here as well, as last starts at 0 and only grows. After
      // the crash round, last is the highest id that got out before the kill, so the third server
      // has to start above it.
      ASSERT_GT(id, last) << "round " << round;
      EXPECT_TRUE(seen.insert(id).second) << "id " << id << " handed out twice";
      last = id;
    }
    if (round == 1) {
      // Killed while ids are being handed out: every id that was answered
      // stays used.
      std::atomic<bool> go{true};
      std::mutex m;
      std::vector<int> during;
      std::thread load([&] {
        // The thread uses a client of its own, so its requests do not share a connection with the
        // outer loop's client.
        auto lc = client(server);
        while (go) {
          const int id = player_id(lc);
          // This is the usual way out: once the server is killed the next request gets no answer
          // and player_id() gives -1. An id whose answer was lost is not recorded, so nothing is
          // claimed about it.
          if (id < 0) break;
          std::lock_guard<std::mutex> lock(m);
          during.push_back(id);
        }
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      server.kill_now();
      go = false;
      // Joining first is what allows during to be read below without the lock.
      load.join();
      // Without one answered id the round would prove nothing, so an empty list counts as a
      // failure.
      EXPECT_FALSE(during.empty());
      for (int id : during) {
        // These ids must be new against both the earlier rounds and the five taken at the start of
        // this one.
        EXPECT_TRUE(seen.insert(id).second) << "id " << id << " handed out twice";
        last = std::max(last, id);
      }
    } else {
      EXPECT_EQ(server.stop(), 0);
    }
  }
}

// 96 clients each take 8 ids and send 8 reports, so 96 * 8 = 768 of each must come out distinct,
// and each text must be found in the store.
TEST_F(ServerStoreTest, WritesThatArriveTogetherAreAllStored) {
  ServerProcess server;
  start(server);
  // More writers, each on a connection it keeps, than the server has threads
  // that may wait on the store.
  constexpr int kClients = 96, kEach = 8;
  std::mutex m;
  std::vector<int> ids;
  std::vector<std::int64_t> report_ids;
  std::atomic<int> failures{0};
  std::vector<std::thread> clients;
  for (int t = 0; t < kClients; ++t) {
    clients.emplace_back([&, t] {
      auto c = client(server);
      // Keep-alive holds one connection open over all of a client's rounds, so the server faces 96
      // lasting connections and not a series of short ones.
      c.set_keep_alive(true);
      for (int i = 0; i < kEach; ++i) {
        const int id = player_id(c);
        auto res = c.Post("/api/performance/save", report("client " + std::to_string(t) + " report " + std::to_string(i)));
        // The lock is taken after both requests are done. Held around them, it would let one
        // client through at a time and the writes would no longer arrive together.
        std::lock_guard<std::mutex> lock(m);
        // If either request fails, neither id is recorded and the pair counts as one failure.
        if (id < 0 || !res || res->status != 200) {
          ++failures;
          continue;
        }
        ids.push_back(id);
        report_ids.push_back(json::parse(res->body)["id"].get<std::int64_t>());
      }
    });
  }
  // Other clients are served while the writes go on (they once waited for
  // a writer's connection to end).
  for (int i = 0; i < 5; ++i) {
    // A new client each time means a new connection, which has to be accepted while the writers
    // hold theirs. The short read timeout makes waiting behind them show up as a missing answer.
    httplib::Client side(server.host(), server.port());
    side.set_read_timeout(3);
    auto res = side.Get("/App/Get.php?game_code=AppG001-002&lumo=1");
    ASSERT_TRUE(res) << "a reader waited behind the writers";
    EXPECT_EQ(res->status, 200);
  }
  for (auto& t : clients) t.join();
  EXPECT_EQ(failures, 0);
  // A set drops repeats, so a single id given out twice would leave 767 instead of 768.
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), std::size_t(kClients * kEach));
  EXPECT_EQ(std::set<std::int64_t>(report_ids.begin(), report_ids.end()).size(), std::size_t(kClients * kEach));

  const json stored = stored_reports(server);
  // Distinct ids alone do not show that the right content was kept, so each text sent is looked up
  // in what the store returns.
  std::set<std::string> texts;
  for (const json& r : stored) texts.insert(r["data1"].get<std::string>());
  for (int t = 0; t < kClients; ++t) {
    for (int i = 0; i < kEach; ++i) {
      EXPECT_TRUE(texts.count("client " + std::to_string(t) + " report " + std::to_string(i))) << t << "/" << i;
    }
  }
}

// Three server processes share one store and one of them is killed under load. Two things must
// hold: no id is given out twice across processes, and a report that was confirmed with a 200 is
// in the store.
TEST_F(ServerStoreTest, SeveralServersOnOneStoreLoseNothing) {
  constexpr int kServers = 3;
  ServerProcess servers[kServers];
  for (auto& s : servers) start(s);
  std::mutex m;
  std::vector<int> ids;
  std::set<std::string> answered;  // reports that got a 200 answer
  std::atomic<bool> killed{false};
  std::vector<std::thread> clients;
  for (int t = 0; t < 3 * kServers; ++t) {
    clients.emplace_back([&, t] {
      // Clients are dealt out by remainder: 0, 3 and 6 talk to the first server, 1, 4 and 7 to the
      // second, 2, 5 and 8 to the one that dies. t is captured by value because the loop goes on
      // changing it.
      ServerProcess& s = servers[t % kServers];
      auto c = client(s);
      for (int i = 0; i < 40; ++i) {
        const int id = player_id(c);
        const std::string text = "t" + std::to_string(t) + "-" + std::to_string(i);
        auto res = c.Post("/api/performance/save", report(text));
        std::lock_guard<std::mutex> lock(m);
        if (id >= 0) ids.push_back(id);
        // Only confirmed reports are noted. One that was stored but whose answer was lost in the
        // kill may also be in the store, so the check at the end goes from answered to stored and
        // not the other way.
        if (res && res->status == 200) answered.insert(text);
        if (id < 0 && !killed) ADD_FAILURE() << "a running server failed to answer";
      }
    });
  }
  // One of them dies in the middle of it.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  // Set before the kill, so that a client whose request breaks because of it already finds the
  // flag up and does not report a failure.
  killed = true;
  servers[kServers - 1].kill_now();
  for (auto& t : clients) t.join();

  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "an id was handed out twice";
  std::set<std::string> stored;
  // Read through the first server, which is still running; the last one can no longer answer.
  for (const json& r : stored_reports(servers[0])) stored.insert(r["data1"].get<std::string>());
  for (const std::string& text : answered) EXPECT_TRUE(stored.count(text)) << text << " was answered but not stored";
  // The two surviving servers have 3 clients with 40 reports each, 2 * 3 * 40 = 240, and all of
  // those must be confirmed. What the killed server confirmed comes on top, hence "at least". This
  // also catches a survivor that failed after killed was set.
  EXPECT_GE(answered.size(), std::size_t(2 * 3 * 40));
}

TEST_F(ServerStoreTest, ReportsPageShowsWhateverWasStored) {
  // What a report carries is outside input: JSON of other shapes than the
  // games write, broken UTF-8, markup. None of it may break the page, now
  // or after a restart.
  const std::vector<std::string> data0s = {
      R"({"game_code":5})",
      R"({"game_code":null,"answers":"x","time_period":[1,2],"result":{"right":3}})",
      R"({"game_code":["a"],"answers":[1,{"b":2},null]})",
      "{not json",
      "caf\xC3",
      "<script>alert(1)</script>",
  };
  {
    // The block ends this server before the next one starts, so the second look at the page comes
    // from a process that has only the store to go by.
    ServerProcess server;
    start(server);
    auto c = client(server);
    for (const std::string& d : data0s) {
      auto res = c.Post("/api/performance/save", report("x", d));
      ASSERT_TRUE(res);
      // Odd content is no reason to refuse a report: each one is accepted with a 200, and coping
      // with it is left to the page.
      ASSERT_EQ(res->status, 200) << d;
    }
    auto page = c.Get("/reports");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200) << page->body;
    EXPECT_NE(page->body.find("<td>5</td>"), std::string::npos);          // the number shown as text
    // A game_code that is a list is shown as its JSON text, with the quotes escaped.
    EXPECT_NE(page->body.find("[&quot;a&quot;]"), std::string::npos);
    EXPECT_NE(page->body.find("&lt;script&gt;"), std::string::npos);
    // The page as a whole must hold no plain script tag, so this check also fails if the page is
    // ever given a script element written that way.
    EXPECT_EQ(page->body.find("<script>"), std::string::npos);
    // \xC3 opens a two-byte UTF-8 character that never gets its second byte. The bytes EF BF BD
    // are U+FFFD in UTF-8.
    EXPECT_NE(page->body.find("caf\xEF\xBF\xBD"), std::string::npos);     // broken UTF-8 as U+FFFD
    EXPECT_EQ(server.stop(), 0);
  }
  ServerProcess again;
  start(again);
  auto page = client(again).Get("/reports");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  const json stored = stored_reports(again);
  ASSERT_EQ(stored.size(), data0s.size());
  // Text that is valid UTF-8 comes back unchanged, whatever its JSON looks like. The fifth entry,
  // index 4, is the one with the broken byte and comes back with the replacement character.
  EXPECT_EQ(stored[0]["data0"], data0s[0]);
  EXPECT_EQ(stored[4]["data0"], "caf\xEF\xBF\xBD");
}

// Sends the same kind of report as a URL-encoded form and as a multipart form, then one with a
// field that is too long. The first two must be stored with their text intact, the third must
// leave nothing behind.
TEST_F(ServerStoreTest, OnlyTheThirteenFieldsAreStoredEachBounded) {
  ServerProcess server;
  start(server);
  auto c = client(server);
  // Quotes, a semicolon, SQL comment dashes, Arabic characters and markup in one value: it has to
  // come back exactly as sent, neither run as SQL nor escaped on the way in.
  const std::string tricky = "Robert'); DROP TABLE reports;-- \"quoted\" ، ب <b>";
  httplib::Params form = report(tricky);
  form.emplace("extra", "not a report field");
  auto res = c.Post("/api/performance/save", form);
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  httplib::MultipartFormDataItems parts;
  // The four values are name, content, file name and content type. The last two stay empty, so
  // each part is a plain field and not an uploaded file.
  for (const auto& [k, v] : report(tricky + " (multipart)")) parts.push_back({k, v, "", ""});
  auto multi = c.Post("/api/performance/save", parts);
  ASSERT_TRUE(multi);
  ASSERT_EQ(multi->status, 200);

  // A field longer than any report writes is refused whole, not cut (also
  // in a multipart form, which the library once read without a bound).
  httplib::MultipartFormDataItems long_parts;
  for (const auto& [k, v] : report(std::string(20000, 'x'))) long_parts.push_back({k, v, "", ""});
  auto long_field = c.Post("/api/performance/save", long_parts);
  ASSERT_TRUE(long_field);
  EXPECT_EQ(long_field->status, 413);

  const json stored = stored_reports(server);
  // Two and not three: the report answered with 413 left no row.
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]["data1"], tricky);
  EXPECT_EQ(stored[1]["data1"], tricky + " (multipart)");
  EXPECT_EQ(stored[0]["_token"], "N/A");
  EXPECT_FALSE(stored[0].contains("extra"));
}

// Two servers on one store receive repeats of a report one after another, then many copies at
// once. The report_id decides whether an arrival is new, so the rule has to hold in the store they
// share and not just within one process.
TEST_F(ServerStoreTest, AReportIsStoredOncePerIdAndARepeatGetsTheSameConfirmation) {
  constexpr int kServers = 2;
  ServerProcess servers[kServers];
  for (auto& s : servers) start(s);
  auto c = client(servers[0]);
  // Builds the form for a given id. Equal arguments give equal forms, so a repeat is the same
  // report sent again.
  auto with_id = [&](const std::string& text, const std::string& id) {
    httplib::Params form = report(text);
    form.emplace("report_id", id);
    return form;
  };
  const std::string a = "0123456789abcdef0123456789abcdef";
  auto first = c.Post("/api/performance/save", with_id("first", a));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  const json ack = json::parse(first->body);
  EXPECT_EQ(ack["status"], "stored");
  // Sent again (its answer was lost), to this server or another on the store.
  for (int i = 0; i < 2; ++i) {
    // The first repeat goes to the server that took the original, the second to the other one,
    // which has not seen this id itself.
    auto again = client(servers[i % kServers]).Post("/api/performance/save", with_id("first", a));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    // The whole body is compared, so a repeat must get the first answer back in every part and not
    // merely another success.
    EXPECT_EQ(again->body, first->body);
  }
  // Many copies of one report at once, through both servers: one commit may
  // carry several of them, or two processes race for the same id.
  const std::string b = "fedcba9876543210fedcba9876543210";
  std::mutex m;
  std::set<std::string> answers;
  std::vector<std::thread> senders;
  for (int t = 0; t < 12; ++t) {
    senders.emplace_back([&, t] {
      // The twelve copies are split six and six between the servers, each sent by its own thread
      // and client.
      auto res = client(servers[t % kServers]).Post("/api/performance/save", with_id("raced", b));
      std::lock_guard<std::mutex> lock(m);
      if (res && res->status == 200) {
        // Equal bodies fall together in the set, so one entry at the end means that each confirmed
        // copy got the same answer.
        answers.insert(res->body);
      } else {
        ADD_FAILURE() << "a copy was not confirmed: " << (res ? res->body : "no answer");
      }
    });
  }
  for (auto& t : senders) t.join();
  EXPECT_EQ(answers.size(), 1u) << "every copy gets the same confirmation";
  // Without an id (an older app) every arrival is a report; a bad id is refused.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(c.Post("/api/performance/save", report("no id"))->status, 200);
  // An id with spaces and punctuation, one with quotes and SQL, and one with a line break are each
  // answered with 400.
  for (const char* bad : {"not an id!", "\"'; DROP TABLE reports;--", "x\ny"}) {
    auto res = c.Post("/api/performance/save", with_id("bad", bad));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << bad;
  }
  // Here the characters are fine and only the length is at fault: 65, where the accepted ids in
  // this test have 32.
  EXPECT_EQ(c.Post("/api/performance/save", with_id("long", std::string(65, 'a')))->status, 400);

  std::map<std::string, int> by_text;
  for (const json& r : stored_reports(servers[0])) ++by_text[r["data1"].get<std::string>()];
  // Comparing the whole map also shows that none of the refused reports was stored, as "bad" or
  // "long" would be an extra key. Two reports without an id stay two rows although their content
  // is the same.
  EXPECT_EQ(by_text, (std::map<std::string, int>{{"first", 1}, {"raced", 1}, {"no id", 2}}));
  const json stored = stored_reports(servers[1]);
  // Read through the second server this time. The first report carries its id, while the last one,
  // sent without an id, shows an empty string.
  EXPECT_EQ(stored[0]["report_id"], a);
  EXPECT_EQ(stored.back()["report_id"], "");
}

TEST_F(ServerStoreTest, AStoreMadeBeforeReportIdsKeepsItsReportsAndStoresOncePerIdFromThenOn) {
  // The two tables as a server without report ids made them, with one report.
  std::string columns, values;
  // Builds the matching column and value lists in one pass, each entry with a leading comma so it
  // can follow the fixed columns. data0 gives ", data0 TEXT NOT NULL" and ", ''"; data1 gets
  // 'old', by which the row is recognised later.
  for (const char* f : {"data0", "data1", "data2", "data3", "data4", "data5", "data6", "data7", "data8", "data9", "_token",
                        "code", "student_id"}) {
    columns += std::string(", ") + f + " TEXT NOT NULL";
    values += std::string(", '") + (std::string(f) == "data1" ? "old" : "") + "'";
  }
  const bool pg = StoreUnderTest::is_postgres();
  // The two databases write an automatically numbered key differently; the rest of the schema text
  // is the same for both.
  const std::string key = pg ? "bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
  const std::string old_schema =
      "CREATE TABLE players (id " + key + ", issued_at TEXT NOT NULL, os TEXT NOT NULL DEFAULT '', remote_addr TEXT NOT NULL DEFAULT '');"
      "CREATE TABLE reports (id " + key + ", received_at TEXT NOT NULL, remote_addr TEXT NOT NULL DEFAULT ''" + columns + ");"
      "CREATE INDEX reports_by_student ON reports (student_id, id);"
      "INSERT INTO reports (received_at, remote_addr, data0, data1, data2, data3, data4, data5, data6, data7, data8, data9, _token, code, student_id)"
      " VALUES ('2026-01-01T00:00:00.000Z', '127.0.0.1'" + values + ");";
  if (pg) {
    // The old tables have to be in place before the first server opens the store, so they are made
    // directly through the database library. Here db_ is a connection string, in the other branch
    // a file name.
    PGconn* conn = PQconnectdb(db_.c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PGresult* r = PQexec(conn, old_schema.c_str());
    // PQexec runs the statements as one transaction and returns the result of the last one, or of
    // the one that failed. EXPECT lets the cleanup below still run after a failure.
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
  } else {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, old_schema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  for (int run = 0; run < 2; ++run) {  // the first start adds the column; the second finds it there
    ServerProcess server;
    start(server);
    auto c = client(server);
    httplib::Params form = report("new");
    // Both runs send the same id. The first stores the report, the second is a repeat, so the
    // count stays at two: the old report and one new one.
    form.emplace("report_id", "00000000000000000000000000000001");
    auto res = c.Post("/api/performance/save", form);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    const json stored = stored_reports(server);
    ASSERT_EQ(stored.size(), 2u) << stored.dump();
    EXPECT_EQ(stored[0]["data1"], "old");
    // The old row was written before the column existed, and reads as an empty id.
    EXPECT_EQ(stored[0]["report_id"], "");
    EXPECT_EQ(stored[1]["data1"], "new");
  }
}

// The same approach one step later: these tables already have report_id and its unique index but
// lack the five origin fields. Old rows must survive, their ids must still block repeats, and new
// reports must keep their origin.
TEST_F(ServerStoreTest, AStoreMadeBeforeTheOriginFieldsKeepsItsReportsAndStoresThemFromThenOn) {
  // The tables as the previous server made them (report ids, no origin fields), with one report.
  std::string columns, values;
  for (const char* f : {"data0", "data1", "data2", "data3", "data4", "data5", "data6", "data7", "data8", "data9", "_token",
                        "code", "student_id"}) {
    columns += std::string(", ") + f + " TEXT NOT NULL";
    values += std::string(", '") + (std::string(f) == "data1" ? "old" : "") + "'";
  }
  const bool pg = StoreUnderTest::is_postgres();
  const std::string key = pg ? "bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY AUTOINCREMENT";
  const std::string old_id = "0000000000000000000000000000000a";
  const std::string old_schema =
      "CREATE TABLE players (id " + key + ", issued_at TEXT NOT NULL, os TEXT NOT NULL DEFAULT '', remote_addr TEXT NOT NULL DEFAULT '');"
      "CREATE TABLE reports (id " + key + ", received_at TEXT NOT NULL, remote_addr TEXT NOT NULL DEFAULT ''" + columns +
      ", report_id TEXT);"
      "CREATE INDEX reports_by_student ON reports (student_id, id);"
      "CREATE UNIQUE INDEX reports_by_report_id ON reports (report_id);"
      "INSERT INTO reports (received_at, remote_addr, data0, data1, data2, data3, data4, data5, data6, data7, data8, data9, _token, code, student_id, report_id)"
      " VALUES ('2026-01-01T00:00:00.000Z', '127.0.0.1'" + values + ", '" + old_id + "');";
  if (pg) {
    PGconn* conn = PQconnectdb(db_.c_str());
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PGresult* r = PQexec(conn, old_schema.c_str());
    EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(conn);
    PQclear(r);
    PQfinish(conn);
  } else {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(db_.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, old_schema.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  const std::map<std::string, std::string> origin = {{"player_id", "17"},
                                                     {"game", "SceneBird"},
                                                     {"played_on", "003"},
                                                     {"app_version", "1.0"},
                                                     {"ended_at", "2027-01-04T18:20:05+01:00"}};
  for (int run = 0; run < 2; ++run) {  // the first start adds the columns; the second finds them there
    ServerProcess server;
    start(server);
    auto c = client(server);
    httplib::Params with = report("new");
    // The run number ends the id, so each run stores a new report here, unlike the repeat of
    // old_id further down.
    with.emplace("report_id", "0000000000000000000000000000000" + std::to_string(run));
    for (const auto& [name, value] : origin) with.emplace(name, value);
    ASSERT_EQ(c.Post("/api/performance/save", with)->status, 200);
    ASSERT_EQ(c.Post("/api/performance/save", report("without"))->status, 200);
    // The old report's id still holds: it is not stored twice.
    httplib::Params again = report("old");
    again.emplace("report_id", old_id);
    ASSERT_EQ(c.Post("/api/performance/save", again)->status, 200);

    const json stored = stored_reports(server);
    // Each run adds two rows, one with the fields and one without; the repeat of the old report
    // adds none. That gives 1 + 2 = 3 after the first run and 3 + 2 = 5 after the second.
    ASSERT_EQ(stored.size(), 3u + 2u * static_cast<std::size_t>(run)) << stored.dump();
    EXPECT_EQ(stored[0]["data1"], "old");
    EXPECT_EQ(stored[0]["report_id"], old_id);
    for (const auto& [name, value] : origin) {
      EXPECT_EQ(stored[0][name], "") << name;
      // The repeat left no row, so the last two rows are this run's: second to last the report
      // with the origin fields, last the one without.
      EXPECT_EQ(stored[stored.size() - 2][name], value) << name;
      EXPECT_EQ(stored.back()[name], "") << name << ": a report without them is stored as before";
    }
    EXPECT_EQ(stored.back()["data1"], "without");
  }
}

// Fills the store with known games of two children and checks the figures on their pages against
// that table, then restarts the server to see that names and pages come from the store.
TEST_F(ServerStoreTest, TheChildPagesShowEachChildsGamesLettersAndDaysAndKeepTheirNames) {
  ServerProcess server;
  start(server);
  auto c = client(server);
  // One row of test input. answers is sent as data1 and stars as data9; the other members go into
  // the added fields. They are all text because that is how a form carries them.
  struct Played {
    const char* child;
    const char* game;
    const char* letter;
    const char* answers;
    const char* stars;
    const char* ended;
  };
  // Two children, three games; one report whose added fields are not what the app writes.
  const std::vector<Played> table = {
      {"101", "SceneBird", "002", "ب,ب,ت,ب", "1", "2027-01-02T10:00:00+01:00"},
      {"101", "SceneBird", "002", "ب,ب,ب,ب", "3", "2027-01-03T10:00:00+01:00"},
      {"101", "SceneFrog", "003", "ت,ث,ث", "2", "2027-01-03T11:00:00+01:00"},
      {"202", "Mole", "001", "ا,ل", "0", "2027-01-04T09:00:00+01:00"},
      {"202", "SceneBird", "<b>x</b>", "ا", "2", "not a time"},
  };
  for (const Played& p : table) {
    httplib::Params form = report(p.answers);
    // report() already sets data9 to "2", and emplace would leave that value beside the new one,
    // so the old entry is removed first.
    form.erase("data9");
    form.emplace("data9", p.stars);
    form.emplace("player_id", p.child);
    form.emplace("game", p.game);
    form.emplace("played_on", p.letter);
    form.emplace("ended_at", p.ended);
    ASSERT_EQ(c.Post("/api/performance/save", form)->status, 200);
  }
  ASSERT_EQ(c.Post("/api/performance/save", report("no child"))->status, 200);  // an older app's report

  auto list = c.Get("/reports");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->status, 200);
  EXPECT_NE(list->body.find("href=\"/reports?child=101\""), std::string::npos);
  EXPECT_NE(list->body.find("href=\"/reports?child=202\""), std::string::npos);
  EXPECT_NE(list->body.find("no child"), std::string::npos) << "every report is still listed";

  // A name given on the page is kept on the server, also across a restart.
  auto named = c.Post("/reports/name", httplib::Params{{"child", "101"}, {"name", " سارة "}});
  ASSERT_TRUE(named);
  EXPECT_EQ(named->status, 303);

  auto page = c.Get("/reports?child=101");
  ASSERT_TRUE(page);
  ASSERT_EQ(page->status, 200);
  const std::string& b = page->body;
  EXPECT_NE(b.find("<h1>سارة</h1>"), std::string::npos);
  // Per game: the bird twice, best three stars, latest three; the frog once.
  EXPECT_NE(b.find("<td>SceneBird</td><td><span class=\"bar \" style=\"width:160px\"></span> 2</td>"
                   "<td class=\"stars\">★★★</td><td class=\"stars\">★★★</td>"),
            std::string::npos)
      << b;
  // The letters: ب played twice (best three, latest three), ت once, ا not yet.
  EXPECT_NE(b.find("<div class=\"letter played\"><b>ب</b><div class=\"stars\" title=\"أفضل\">★★★</div>"
                   "<div class=\"stars\" title=\"آخر\">★★★</div><small>2 مرة</small>"),
            std::string::npos);
  EXPECT_NE(b.find("<div class=\"letter\"><b>ا</b><small class=\"none\">لم يُلعب بعد</small>"), std::string::npos);
  // By day, by the device's day. Letters to practise: the ones whose games had the most wrong answers
  // (two in the ت game, one in the ب games), most first.
  EXPECT_NE(b.find("<td>2027-01-03</td><td><span class=\"bar \" style=\"width:160px\"></span> 2</td>"), std::string::npos);
  EXPECT_NE(b.find("<td>2027-01-02</td>"), std::string::npos);
  // The wrong answers are those that differ from the letter of the game. For ب, "ب,ب,ت,ب" has one
  // and "ب,ب,ب,ب" none, together 1; for ت, "ت,ث,ث" has two.
  EXPECT_NE(b.find("<ul id=\"practice\"><li><b>ت</b>: 2 إجابة خاطئة</li><li><b>ب</b>: 1 إجابة خاطئة</li></ul>"),
            std::string::npos);
  EXPECT_EQ(b.find("Mole"), std::string::npos) << "the other child's games are not on this page";

  ServerProcess again;
  // The first server is stopped before the second starts, so the pages below come from a process
  // that was not running when the reports and the name came in.
  EXPECT_EQ(server.stop(), 0);
  start(again);
  auto other = client(again).Get("/reports?child=202");
  ASSERT_TRUE(other);
  EXPECT_NE(other->body.find("Mole"), std::string::npos);
  EXPECT_NE(other->body.find("&lt;b&gt;x&lt;/b&gt;"), std::string::npos) << "an unreadable letter is shown as text";
  EXPECT_NE(other->body.find("<td>not a time</td>"), std::string::npos) << "and a time that is none as its text";
  EXPECT_EQ(other->body.find("<b>x</b>"), std::string::npos);
  auto list2 = client(again).Get("/reports");
  // The name stands in the list as the text of a link, which shows that it outlived the restart.
  EXPECT_NE(list2->body.find(">سارة</a>"), std::string::npos);
  auto csv = client(again).Get("/reports/csv?child=101");
  ASSERT_TRUE(csv);
  EXPECT_EQ(csv->status, 200);
  // Counting line breaks works because none of this child's fields contains one. The last row ends
  // in a line break too, so 1 header and 3 reports give 4, and a report of the other child would
  // raise the count.
  EXPECT_EQ(std::count(csv->body.begin(), csv->body.end(), '\n'), 4) << csv->body;  // a header and three reports
}

}  // namespace
