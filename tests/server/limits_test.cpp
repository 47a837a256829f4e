// What one client may ask of the server: how long a request may take to
// arrive, how large its head and body may be, how many connections one
// address may hold, and that the server answers everybody else meanwhile.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "server_process.hpp"

namespace fs = std::filesystem;
using namespace std::chrono;
using nlohmann::json;
using lumo::test::RawConnection;
using lumo::test::ServerProcess;
using lumo::test::TempDir;

namespace {

const std::string kServer = lumo::test::server_binary(LUMO_SERVER_BIN);
const fs::path kBasicPack = fs::path(LUMO_TEST_PACKS) / "basic";

std::string status_line(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

class LimitsTest : public ::testing::Test {
protected:
  void start(std::vector<std::string> extra = {}, const fs::path& pack = kBasicPack) {
    std::vector<std::string> args = {"--pack", pack.string(), "--db", (dir_.path() / "s.db").string(),
                                     "--test-endpoints"};
    args.insert(args.end(), extra.begin(), extra.end());
    ASSERT_TRUE(server_.start(kServer, args)) << server_.error();
  }
  std::string exchange(const std::string& request, milliseconds limit = seconds(5)) {
    return lumo::test::raw_exchange(server_.host(), server_.port(), request, limit);
  }
  // The server still answers an ordinary request.
  void expect_serving() {
    httplib::Client c(server_.host(), server_.port());
    c.set_read_timeout(3);
    auto res = c.Get("/");
    ASSERT_TRUE(res) << "the server stopped answering";
    EXPECT_EQ(res->status, 200);
  }

  TempDir dir_;
  ServerProcess server_;
};

TEST_F(LimitsTest, RequestsBeyondTheLimitsAreRefusedBeforeTheyAreRead) {
  start();
  std::string many_headers = "GET / HTTP/1.1\r\nHost: x\r\n";
  for (int i = 0; i < 200; ++i) many_headers += "X-" + std::to_string(i) + ": y\r\n";
  const std::string big_header = "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(40000, 'a') + "\r\n\r\n";
  const std::string form = "data0=x&student_id=1";
  struct Case {
    const char* what;
    std::string request;
    const char* status;
  };
  const Case cases[] = {
      {"too many header lines", many_headers + "\r\n", "431"},
      {"header lines too large", big_header, "431"},
      {"request line too long", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "414"},
      // Two lengths are how a request is smuggled past a proxy that reads the other one.
      {"two equal lengths",
       "POST /api/performance/save HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
       "Content-Length: 20\r\nContent-Length: 20\r\n\r\n" + form,
       "400"},
      {"two different lengths",
       "POST /api/performance/save HTTP/1.1\r\nHost: x\r\nContent-Length: 20\r\nContent-Length: 5\r\n\r\n" + form,
       "400"},
      {"length and chunks",
       "POST /api/performance/save HTTP/1.1\r\nHost: x\r\nContent-Length: 20\r\nTransfer-Encoding: chunked\r\n\r\n"
       "14\r\n" + form + "\r\n0\r\n\r\n",
       "400"},
      {"unknown transfer coding", "POST / HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n\r\n", "501"},
      {"line end without CR", "GET / HTTP/1.1\nHost: x\n\n", "400"},
      {"folded header", "GET / HTTP/1.1\r\nHost: x\r\nX-A: 1\r\n  2\r\n\r\n", "400"},
      {"HTTP/2 request line", "GET / HTTP/2.0\r\nHost: x\r\n\r\n", "505"},
      // Bodies past the route's limit: answered at once, without waiting for the body.
      {"report of 100 MB", "POST /api/performance/save HTTP/1.1\r\nHost: x\r\nContent-Length: 104857600\r\n\r\n",
       "413"},
      {"multipart report of 512 MiB",
       "POST /api/performance/save HTTP/1.1\r\nHost: x\r\nContent-Type: multipart/form-data; boundary=b\r\n"
       "Content-Length: 536870912\r\n\r\n--b\r\n",
       "413"},
      {"text body of 1 GiB to /", "POST / HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\nContent-Length: 1073741824\r\n\r\n",
       "413"},
      {"chunked report past the limit",
       "POST /api/performance/save HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n20000\r\n", "413"},
  };
  for (const Case& c : cases) {
    const auto t0 = steady_clock::now();
    const std::string answer = exchange(c.request);
    EXPECT_NE(status_line(answer).find(std::string(" ") + c.status + " "), std::string::npos)
        << c.what << ": " << status_line(answer);
    EXPECT_LT(steady_clock::now() - t0, seconds(4)) << c.what << ": the server waited for more";
  }
  expect_serving();
  // The refused requests were not taken for reports.
  auto stored = httplib::Client(server_.host(), server_.port()).Get("/test/reports");
  ASSERT_TRUE(stored);
  EXPECT_EQ(json::parse(stored->body), json::array());
}

TEST_F(LimitsTest, AHeaderFloodIsCutOff) {
  start();
  RawConnection flood(server_.host(), server_.port());
  ASSERT_TRUE(flood.connected());
  ASSERT_TRUE(flood.send("GET / HTTP/1.1\r\nHost: x\r\n"));
  // A million headers would be 14 MB; the server stops reading long before.
  std::string chunk;
  for (int i = 0; i < 1000; ++i) chunk += "X-Flood: " + std::to_string(i) + "\r\n";
  for (int i = 0; i < 1000 && flood.send(chunk); ++i) {
  }
  const std::string answer = flood.receive_until("\r\n\r\n", seconds(5));
  EXPECT_EQ(status_line(answer), "HTTP/1.1 431 Request Header Fields Too Large");
  expect_serving();
}

TEST_F(LimitsTest, SlowClientsDoNotHoldUpOthers) {
  start({"--request-timeout", "2"});
  // Clients that send their heads a byte at a time, more of them than the
  // server has worker threads.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 80; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server_.host(), server_.port()));
    ASSERT_TRUE(slow.back()->connected());
    slow.back()->send("GET / HTTP/1.1\r\nX-Slow: ");
  }
  std::atomic<bool> dripping{true};
  std::thread drip([&] {
    while (dripping) {
      for (auto& c : slow) c->send("a");
      std::this_thread::sleep_for(milliseconds(300));
    }
  });
  for (int i = 0; i < 5; ++i) {
    httplib::Client c(server_.host(), server_.port());
    c.set_read_timeout(3);
    auto res = c.Get("/App/Get.php?game_code=AppG001-002&lumo=1");
    ASSERT_TRUE(res) << "request " << i << " was held up by the slow clients";
    EXPECT_EQ(res->status, 200);
  }
  // Their requests never arrive whole: after the deadline each is answered 408 and closed.
  int timed_out = 0;
  for (auto& c : slow) {
    const std::string answer = c->receive_until("\r\n\r\n", seconds(6));
    if (status_line(answer) == "HTTP/1.1 408 Request Timeout") ++timed_out;
  }
  dripping = false;
  drip.join();
  EXPECT_EQ(timed_out, 80);
  expect_serving();
}

TEST_F(LimitsTest, OneAddressHoldsOnlySoManyConnections) {
  start({"--max-client-connections", "10"});
  // 127.0.0.2 is another client on this machine (all of 127/8 is loopback).
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 10; ++i) {
    held.push_back(std::make_unique<RawConnection>(server_.host(), server_.port(), "127.0.0.2"));
    ASSERT_TRUE(held.back()->connected());
  }
  // The server counts a connection once it accepted it; a request on each makes sure it did.
  for (auto& c : held) {
    c->send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_NE(c->receive_until("</html>", seconds(3)).find("200 OK"), std::string::npos);
  }
  RawConnection one_more(server_.host(), server_.port(), "127.0.0.2");
  ASSERT_TRUE(one_more.connected());
  one_more.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(status_line(one_more.receive_until("\r\n", seconds(3))), "HTTP/1.1 503 Service Unavailable");
  expect_serving();  // from 127.0.0.1
  // Once one of them leaves (and the server has seen it go), there is room again.
  held.pop_back();
  std::string after_one_left;
  for (int i = 0; i < 30 && after_one_left != "HTTP/1.1 200 OK"; ++i) {
    std::this_thread::sleep_for(milliseconds(100));
    RawConnection again(server_.host(), server_.port(), "127.0.0.2");
    again.send("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
    after_one_left = status_line(again.receive_until("\r\n", seconds(3)));
  }
  EXPECT_EQ(after_one_left, "HTTP/1.1 200 OK");
}

TEST_F(LimitsTest, TestLogTakesWhateverArrived) {
  start();
  // Broken UTF-8 in a path and in a header once made every later
  // "/test/requests" fail.
  for (const std::string& request : {std::string("GET /caf%FF HTTP/1.1\r\nHost: x\r\n\r\n"),
                                     std::string("GET /caf\xFF\xFE HTTP/1.1\r\nHost: x\r\n\r\n"),
                                     std::string("GET / HTTP/1.1\r\nHost: x\r\nX-Name: \xC3\x28\r\n\r\n")}) {
    EXPECT_FALSE(exchange(request, milliseconds(500)).empty());
  }
  for (int i = 0; i < 2; ++i) {
    auto res = httplib::Client(server_.host(), server_.port()).Get("/test/requests");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const json log = json::parse(res->body, nullptr, false);
    ASSERT_TRUE(log.is_array());
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0]["path"], "/caf\xEF\xBF\xBD");
    EXPECT_EQ(log[2]["headers"]["X-Name"], "\xEF\xBF\xBD(");
  }
}

TEST_F(LimitsTest, LargeDocumentsArriveCompressedInTime) {
  // A settings document of 12 MB, as a pack may carry: compressed on the
  // fly at the library's default it took longer than the app waits (30 s).
  const fs::path pack = dir_.path() / "pack";
  fs::copy(kBasicPack, pack, fs::copy_options::recursive);
  {
    std::ofstream out(pack / "settings.json", std::ios::binary);
    out << "{\"Download\": \"{{BASE}}/lumoapp\"";
    for (long long i = 0; i < 340000; ++i) out << ", \"key" << i << "\": \"value " << i * 7919 << " " << i % 97 << "\"";
    out << "}";
  }
  start({}, pack);
  for (const char* encoding : {"br", "gzip", ""}) {
    httplib::Client c(server_.host(), server_.port());
    c.set_read_timeout(10);
    httplib::Headers h;
    if (*encoding != '\0') h.emplace("Accept-Encoding", encoding);
    c.set_decompress(true);
    auto res = c.Get("/App/RemoteSettings.json", h);
    ASSERT_TRUE(res) << encoding << ": no answer within the time";
    EXPECT_EQ(res->status, 200);
    const json doc = json::parse(res->body, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << encoding;
    EXPECT_EQ(doc["Download"], server_.base_url() + "/lumoapp");
    EXPECT_EQ(doc["key339999"], "value " + std::to_string(339999LL * 7919) + " " + std::to_string(339999 % 97));
  }
  // A small answer is compressed at once, and says so.
  const std::string small = exchange(
      "GET /App/Get.php?game_code=AppG001-002&lumo=1 HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n"
      "Connection: close\r\n\r\n");
  EXPECT_NE(small.find("Content-Encoding: gzip"), std::string::npos) << small.substr(0, 300);
  EXPECT_NE(small.find("Vary: Accept-Encoding"), std::string::npos);
  const std::string refused = exchange(
      "GET /App/Get.php?game_code=AppG001-002&lumo=1 HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip;q=0, br;q=0\r\n"
      "Connection: close\r\n\r\n");
  EXPECT_EQ(refused.find("Content-Encoding"), std::string::npos) << refused.substr(0, 300);
}

TEST_F(LimitsTest, RefusedRequestsLogTheirOwnDuration) {
  start();
  std::this_thread::sleep_for(milliseconds(300));
  exchange("GET /x HTTP/1.1\r\nHost: x\r\nno colon here\r\n\r\n", seconds(2));
  exchange("GET /" + std::string(9000, 'b') + " HTTP/1.1\r\nHost: x\r\n\r\n", seconds(2));
  ASSERT_TRUE(lumo::test::wait_for_log(server_, "414"));
  ASSERT_TRUE(lumo::test::wait_for_log(server_, " 400 "));
  const std::string log = server_.log();
  const std::regex line(R"((?:^|\n)\S+ \S+ (400|414) ([0-9.]+)ms)");
  int seen = 0;
  for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
    ++seen;
    EXPECT_LT(std::stod((*it)[2]), 1000.0) << it->str();  // it once showed the time since an earlier request
  }
  EXPECT_EQ(seen, 2) << log;
}

}  // namespace
