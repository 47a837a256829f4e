// The HTTP client against real servers on loopback, polled like frames.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebRequest.h"

namespace lumo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct Seen {
  std::string method;
  std::string path;
  httplib::Headers headers;
  std::string body;
  httplib::Params params;

  // The value of a request header (names are case-insensitive), "<none>" if absent.
  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? "<none>" : it->second;
  }
};

// An HTTP server in a thread of the test process, with the routes the tests use.
class TestServer {
 public:
  TestServer() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
    // One request per connection: a kept-alive connection would hold the
    // server's stop() for its whole idle time-out.
    server_.set_keep_alive_max_count(1);
    auto record = [this](const httplib::Request& req) {
      std::lock_guard lock(mutex_);
      seen_.push_back({req.method, req.path, req.headers, req.body, req.params});
    };
    server_.Get("/hello", [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_header("X-Lumo", "yes");
      res.set_content(kHello, "text/plain; charset=utf-8");
    });
    server_.Get(R"(/status/(\d+))", [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.status = std::stoi(req.matches[1]);
      res.set_content("body of " + std::string(req.matches[1]), "text/plain");
    });
    server_.Get("/delay", [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      held_ = true;
      SleepUnlessStopped(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
      res.set_content("id " + req.get_param_value("id"), "text/plain");
    });
    // Held like /delay, counting how many are served at once.
    server_.Get("/busy", [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      const int now = ++busy_;
      for (int seen = mostBusy_; now > seen && !mostBusy_.compare_exchange_weak(seen, now);) {
      }
      SleepUnlessStopped(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
      --busy_;
      res.set_content("id " + req.get_param_value("id"), "text/plain");
    });
    server_.Get("/old", [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.status = 301;
      res.set_header("Location", "/new");
      res.set_content("moved", "text/plain");
    });
    server_.Get("/new", [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content("landed", "text/plain");
    });
    server_.Get("/nowhere", [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.status = 301;  // and no Location
      res.set_content("moved", "text/plain");
    });
    // A body of n bytes, with its length announced or sent in chunks without one.
    server_.Get("/bytes", [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      const std::size_t n = std::stoul(req.get_param_value("n"));
      if (req.get_param_value("chunked") != "1") {
        res.set_content(std::string(n, 'x'), "text/plain");
        return;
      }
      res.set_chunked_content_provider("text/plain", [n](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= n) {
          sink.done();
          return true;
        }
        const std::string piece(std::min<std::size_t>(4096, n - offset), 'x');
        return sink.write(piece.data(), piece.size());
      });
    });
    server_.Post("/form", [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      res.set_content("ok", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~TestServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  Seen Last(const std::string& path) {
    std::lock_guard lock(mutex_);
    for (auto it = seen_.rbegin(); it != seen_.rend(); ++it) {
      if (it->path == path) return *it;
    }
    return {};
  }
  // True once a /delay request is being held.
  bool holding() const { return held_; }
  // The most /busy requests served at the same time.
  int mostBusy() const { return mostBusy_; }

  static inline const std::string kHello = [] {
    std::string s;
    for (int i = 0; i < 200; ++i) s += "مرحبا hello " + std::to_string(i) + "\n";
    return s;
  }();

 private:
  void SleepUnlessStopped(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, d, [this] { return stopping_; });
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::atomic<bool> held_{false};
  std::atomic<int> busy_{0}, mostBusy_{0};
  std::vector<Seen> seen_;
};

// Polls the client once per "frame" until `done` holds. Returns the number of
// frames, or -1 after 10 s.
template <typename Done>
int RunFrames(Done done, std::chrono::milliseconds frame = 2ms) {
  auto give_up = Clock::now() + 10s;
  for (int frames = 0;; ++frames) {
    if (done()) return frames;
    if (Clock::now() > give_up) return -1;
    HttpClient::Instance().Poll();
    std::this_thread::sleep_for(frame);
  }
}

bool Finish(const std::shared_ptr<WebRequest>& r) {
  r->Send();
  return RunFrames([&] { return r->IsDone(); }) >= 0;
}

// A loopback port with nothing listening on it.
int ClosedPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(HttpClient::Instance().InFlight(), 0); }
  void TearDown() override { EXPECT_EQ(HttpClient::Instance().InFlight(), 0); }
  TestServer server_;
};

TEST_F(HttpClientTest, GetDeliversBodyHeadersAndIdentifiesTheApp) {
  auto r = WebRequest::Get(server_.Url("/hello"));
  EXPECT_FALSE(r->IsDone());
  EXPECT_EQ(r->result(), WebResult::InProgress);
  ASSERT_TRUE(Finish(r));

  EXPECT_EQ(r->result(), WebResult::Success);
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->error(), "");
  EXPECT_EQ(r->text(), TestServer::kHello);
  EXPECT_EQ(std::string(r->bytes().begin(), r->bytes().end()), TestServer::kHello);
  EXPECT_EQ(r->GetResponseHeader("x-LUMO"), "yes");
  EXPECT_EQ(r->GetResponseHeader("Content-Type"), "text/plain; charset=utf-8");
  EXPECT_EQ(r->GetResponseHeader("No-Such-Header"), "");
  // The server compressed the answer because the client accepts it; the body
  // above is the decoded text.
  std::string encoding = r->GetResponseHeader("Content-Encoding");
  EXPECT_TRUE(encoding == "gzip" || encoding == "br") << encoding;

  Seen seen = server_.Last("/hello");
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.Header("User-Agent"), HttpClient::userAgent());
  EXPECT_TRUE(HttpClient::userAgent().starts_with("LumoWorld/"));
  std::string accept = seen.Header("Accept-Encoding");
  EXPECT_NE(accept.find("gzip"), std::string::npos) << accept;
}

TEST_F(HttpClientTest, FailuresAreClassifiedWithCodeAndText) {
  struct Case {
    std::string url;
    WebResult result;
    long code;
    std::string error;  // expected text, or a part of it
    std::string body;
  };
  const Case cases[] = {
      {server_.Url("/status/404"), WebResult::ProtocolError, 404, "HTTP/1.1 404 Not Found", "body of 404"},
      {server_.Url("/status/500"), WebResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error",
       "body of 500"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/App/Get.php", WebResult::ConnectionError, 0,
       "onnect", ""},
      {"file:///etc/passwd", WebResult::ConnectionError, 0, "file", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto r = WebRequest::Get(c.url);
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->result(), c.result) << ToString(r->result()) << ": " << r->error();
    EXPECT_EQ(r->responseCode(), c.code);
    if (c.result == WebResult::ProtocolError) {
      EXPECT_EQ(r->error(), c.error);
    } else {
      EXPECT_NE(r->error().find(c.error), std::string::npos) << r->error();
    }
    EXPECT_EQ(r->text(), c.body);
  }
}

TEST_F(HttpClientTest, TimeoutEndsARequestWithAConnectionError) {
  auto r = WebRequest::Get(server_.Url("/delay?ms=5000"));
  r->SetTimeoutSeconds(1);
  ASSERT_TRUE(Finish(r));
  EXPECT_EQ(r->result(), WebResult::ConnectionError);
  EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
}

TEST_F(HttpClientTest, FramesKeepComingWhileTheServerIsSlow) {
  auto r = WebRequest::Get(server_.Url("/delay?ms=1500&id=slow"));
  r->Send();
  int framesWhileHeld = 0;
  Clock::duration longestPoll{};
  auto give_up = Clock::now() + 10s;
  while (!r->IsDone() && Clock::now() < give_up) {
    auto t0 = Clock::now();
    HttpClient::Instance().Poll();
    longestPoll = std::max(longestPoll, Clock::now() - t0);
    if (server_.holding()) ++framesWhileHeld;
    std::this_thread::sleep_for(5ms);
  }
  ASSERT_TRUE(r->IsDone());
  EXPECT_EQ(r->result(), WebResult::Success);
  EXPECT_EQ(r->text(), "id slow");
  // A Poll that waited for the answer would make this a handful of frames and
  // take most of the 1.5 s by itself.
  EXPECT_GT(framesWhileHeld, 50);
  EXPECT_LT(longestPoll, 500ms);
  RecordProperty("frames_while_held", framesWhileHeld);
  RecordProperty("longest_poll_us",
                 static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(longestPoll).count()));
}

TEST_F(HttpClientTest, HeadGetsHeadersWithoutABody) {
  auto r = WebRequest::Head(server_.Url("/hello"));
  ASSERT_TRUE(Finish(r));
  EXPECT_EQ(r->result(), WebResult::Success);
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->GetResponseHeader("X-Lumo"), "yes");
  EXPECT_TRUE(r->bytes().empty());
  EXPECT_EQ(server_.Last("/hello").method, "HEAD");
}

TEST_F(HttpClientTest, PostSendsTheFormUrlEncodedInOrderWithItsHeaders) {
  WebForm form;
  form.AddField("data0", "قطة");
  form.AddField("expr", "a&b=c");
  form.AddField("space", "x y+z");
  form.AddField("score", 42);
  form.AddField("negative", -3);
  form.headers()["X-Child"] = "7";
  auto r = WebRequest::Post(server_.Url("/form"), form);
  ASSERT_TRUE(Finish(r));
  EXPECT_EQ(r->result(), WebResult::Success);

  Seen seen = server_.Last("/form");
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.body, "data0=%D9%82%D8%B7%D8%A9&expr=a%26b%3Dc&space=x+y%2Bz&score=42&negative=-3");
  EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
  // The server decodes what was sent back to the original values.
  std::multimap<std::string, std::string> params(seen.params.begin(), seen.params.end());
  EXPECT_EQ(params, (std::multimap<std::string, std::string>{
                        {"data0", "قطة"}, {"expr", "a&b=c"}, {"space", "x y+z"}, {"score", "42"}, {"negative", "-3"}}));
  EXPECT_EQ(seen.Header("X-Child"), "7");
}

TEST_F(HttpClientTest, RedirectsAreFollowedOrAnsweredPerRequest) {
  struct Case {
    bool follow;
    long code;
    std::string text;
    std::string location;
  };
  for (const Case& c : {Case{true, 200, "landed", ""}, Case{false, 301, "moved", "/new"}}) {
    SCOPED_TRACE(c.follow ? "followed" : "not followed");
    auto r = WebRequest::Get(server_.Url("/old"));
    r->SetFollowRedirects(c.follow);
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->result(), WebResult::Success);
    EXPECT_EQ(r->responseCode(), c.code);
    EXPECT_EQ(r->text(), c.text);
    EXPECT_EQ(r->GetResponseHeader("Location"), c.location);
  }
  // A redirect without a Location cannot be followed: the request failed. Asked
  // not to follow, the redirect is the answer, as above.
  auto r = WebRequest::Get(server_.Url("/nowhere"));
  ASSERT_TRUE(Finish(r));
  EXPECT_EQ(r->result(), WebResult::ProtocolError);
  EXPECT_EQ(r->responseCode(), 301);
  EXPECT_NE(r->error().find("301"), std::string::npos) << r->error();
  r = WebRequest::Get(server_.Url("/nowhere"));
  r->SetFollowRedirects(false);
  ASSERT_TRUE(Finish(r));
  EXPECT_EQ(r->result(), WebResult::Success);
  EXPECT_EQ(r->text(), "moved");
}

TEST_F(HttpClientTest, BodyLargerThanTheLimitIsStoppedAndNotKept) {
  struct Case {
    std::size_t bytes;
    bool chunked;  // no announced length: only the bytes received tell
    bool accepted;
  };
  const Case cases[] = {{1000, false, true}, {1001, false, false}, {1000, true, true},
                        {1001, true, false}, {3'000'000, true, false}, {3'000'000, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.bytes << (c.chunked ? " chunked" : " with its length"));
    auto r = WebRequest::Get(server_.Url("/bytes?n=" + std::to_string(c.bytes) + (c.chunked ? "&chunked=1" : "")));
    r->SetMaxBodyBytes(1000);
    ASSERT_TRUE(Finish(r));
    if (c.accepted) {
      EXPECT_EQ(r->result(), WebResult::Success);
      EXPECT_EQ(r->text().size(), c.bytes);
      EXPECT_FALSE(r->bodyTooLarge());
    } else {
      EXPECT_EQ(r->result(), WebResult::DataProcessingError);
      EXPECT_TRUE(r->bodyTooLarge());
      EXPECT_EQ(r->error(), "The answer is larger than 1000 bytes");
      EXPECT_TRUE(r->bytes().empty());
    }
  }
}

struct Recorder : DownloadHandler {
  bool accept;
  int* calls;
  std::string* got;
  Recorder(bool a, int* c, std::string* g) : accept(a), calls(c), got(g) {}
  bool OnComplete(const std::vector<uint8_t>& body, std::string& error) override {
    ++*calls;
    got->assign(body.begin(), body.end());
    if (!accept) error = "not a PNG picture";
    return accept;
  }
};

TEST_F(HttpClientTest, DownloadHandlerDecidesTheResultOfASuccessfulAnswer) {
  struct Case {
    std::string path;
    bool accept;
    WebResult result;
    int calls;
    std::string error;
  };
  const Case cases[] = {
      {"/new", true, WebResult::Success, 1, ""},
      {"/new", false, WebResult::DataProcessingError, 1, "not a PNG picture"},
      {"/status/404", true, WebResult::ProtocolError, 0, "HTTP/1.1 404 Not Found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + (c.accept ? " accepted" : " refused"));
    int calls = 0;
    std::string got;
    auto r = WebRequest::Get(server_.Url(c.path));
    r->SetDownloadHandler(std::make_unique<Recorder>(c.accept, &calls, &got));
    ASSERT_NE(r->downloadHandler(), nullptr);
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->result(), c.result);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(r->error(), c.error);
    if (c.calls) {
      EXPECT_EQ(got, "landed");
    }
  }
}

TEST_F(HttpClientTest, ManyRequestsInFlightFinishOutOfOrderEachWithItsOwnAnswer) {
  constexpr int kCount = 8;
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (int i = 0; i < kCount; ++i) {
    // The first sent answers last.
    int ms = (kCount - i) * 60;
    requests.push_back(WebRequest::Get(server_.Url("/delay?ms=" + std::to_string(ms) + "&id=" + std::to_string(i))));
    requests.back()->Send();
    // One send per frame: the test server's listen queue holds only five
    // connections, and a dropped connect is retried a second later.
    HttpClient::Instance().Poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_EQ(HttpClient::Instance().InFlight(), kCount);
  std::vector<int> order;
  ASSERT_GE(RunFrames([&] {
              for (int i = 0; i < kCount; ++i) {
                if (requests[i]->IsDone() && std::find(order.begin(), order.end(), i) == order.end()) {
                  order.push_back(i);
                }
              }
              return static_cast<int>(order.size()) == kCount;
            }),
            0);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(requests[i]->result(), WebResult::Success);
    EXPECT_EQ(requests[i]->text(), "id " + std::to_string(i));
  }
  EXPECT_EQ(order.front(), kCount - 1);
  EXPECT_EQ(order.back(), 0);
}

// A gallery sends all its requests in one frame: no more than the limit reach
// one host at once, the rest wait their turn, and every one gets its answer.
TEST_F(HttpClientTest, RequestsBeyondTheConnectionLimitWaitAndAllFinish) {
  constexpr int kCount = 3 * HttpClient::kMaxHostConnections;
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (int i = 0; i < kCount; ++i) {
    requests.push_back(WebRequest::Get(server_.Url("/busy?ms=150&id=" + std::to_string(i))));
    requests.back()->Send();
  }
  EXPECT_EQ(HttpClient::Instance().InFlight(), kCount) << "waiting requests count as in flight";
  const auto start = Clock::now();
  ASSERT_GE(RunFrames([&] {
              return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); });
            }),
            0);
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(requests[i]->result(), WebResult::Success) << i << ": " << requests[i]->error();
    EXPECT_EQ(requests[i]->text(), "id " + std::to_string(i));
  }
  EXPECT_LE(server_.mostBusy(), HttpClient::kMaxHostConnections);
  EXPECT_GE(server_.mostBusy(), 2) << "requests still run side by side";
  // Three rounds of 150 ms at the least: the ones beyond the limit waited.
  EXPECT_GE(Clock::now() - start, 3 * 150ms);
}

// A bare loopback server for one connection that keeps the request exactly as
// it arrived. It answers "ok", or (hanging) never answers and reports when the
// client closes the connection.
class RawServer {
 public:
  explicit RawServer(bool hang) : hang_(hang) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    listen(listen_, 4);
    thread_ = std::thread([this] { Serve(); });
  }
  ~RawServer() {
    if (thread_.joinable()) thread_.join();
    close(listen_);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/home"; }
  bool gotRequest() const { return gotRequest_; }
  // Waits (at most 5 s) for the connection to end.
  bool SawClose() {
    if (thread_.joinable()) thread_.join();
    return sawClose_;
  }
  // The request's header lines, after the serving thread ended.
  std::vector<std::string> HeaderLines() {
    if (thread_.joinable()) thread_.join();
    std::vector<std::string> lines;
    std::size_t end = request_.find("\r\n\r\n");
    for (std::size_t at = request_.find("\r\n") + 2; at < end;) {
      std::size_t next = request_.find("\r\n", at);
      lines.push_back(request_.substr(at, next - at));
      at = next + 2;
    }
    return lines;
  }

 private:
  void Serve() {
    pollfd p{listen_, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) return;
    int c = accept(listen_, nullptr, nullptr);
    char buf[4096];
    auto deadline = Clock::now() + 5s;
    while (Clock::now() < deadline) {
      pollfd q{c, POLLIN, 0};
      if (poll(&q, 1, 50) <= 0) continue;
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) {
        sawClose_ = true;
        break;
      }
      request_.append(buf, static_cast<std::size_t>(n));
      std::size_t end = request_.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      std::size_t length = 0;
      if (auto cl = request_.find("Content-Length: "); cl != std::string::npos && cl < end) {
        length = std::stoul(request_.substr(cl + 16));
      }
      if (request_.size() < end + 4 + length) continue;
      gotRequest_ = true;
      if (!hang_) {
        std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
        send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
        break;
      }
    }
    close(c);
  }

  bool hang_;
  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::string request_;
  std::atomic<bool> gotRequest_{false};
  std::atomic<bool> sawClose_{false};
};

TEST_F(HttpClientTest, CustomHeadersArriveIncludingAnEmptyOne) {
  // The web site pages are read with an empty "TOKEN" header, set on the
  // request or carried by a form.
  for (bool viaForm : {false, true}) {
    SCOPED_TRACE(viaForm ? "form headers" : "request headers");
    RawServer raw(false);
    std::shared_ptr<WebRequest> r;
    if (viaForm) {
      WebForm form;
      form.AddField("a", 1);
      form.headers()["TOKEN"] = "";
      form.headers()["X-Level"] = "2";
      r = WebRequest::Post(raw.Url(), form);
    } else {
      r = WebRequest::Get(raw.Url());
      r->SetRequestHeader("TOKEN", "");
      r->SetRequestHeader("X-Level", "1");
      r->SetRequestHeader("x-level", "2");  // same header, new value
    }
    ASSERT_TRUE(Finish(r));
    EXPECT_EQ(r->result(), WebResult::Success) << r->error();
    std::vector<std::string> lines = raw.HeaderLines();
    auto count = [&](const std::string& prefix) {
      return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
    };
    EXPECT_EQ(count("TOKEN"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TOKEN:"), 1) << "an empty value, nothing after the colon";
    EXPECT_EQ(count("X-Level:") + count("x-level:"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "X-Level: 2"), 1);
    EXPECT_EQ(r->requestHeaders().size(), 2u);
  }
}

TEST_F(HttpClientTest, AbortingOrDroppingARunningRequestClosesItsConnection) {
  for (bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "owner lets go" : "Abort()");
    RawServer hanging(true);
    auto r = WebRequest::Get(hanging.Url());
    r->Send();
    ASSERT_GE(RunFrames([&] { return hanging.gotRequest(); }), 0);
    EXPECT_EQ(HttpClient::Instance().InFlight(), 1);
    auto completed = HttpClient::Instance().completedCount();
    if (drop) {
      r.reset();
    } else {
      r->Abort();
      EXPECT_TRUE(r->IsDone());
      EXPECT_EQ(r->result(), WebResult::ConnectionError);
      EXPECT_EQ(r->error(), "Request aborted");
    }
    EXPECT_EQ(HttpClient::Instance().InFlight(), 0);
    EXPECT_TRUE(hanging.SawClose());
    // Later frames have nothing left to complete.
    HttpClient::Instance().Poll();
    EXPECT_EQ(HttpClient::Instance().completedCount(), completed);
  }
}

// The scripted driver's lockstep: WaitForActivity blocks on the sockets, wakes
// when the answer comes, and never waits past the time it was given.
TEST_F(HttpClientTest, WaitForActivityWakesForTheAnswerAndWaitsNoLongerThanAsked) {
  HttpClient& http = HttpClient::Instance();
  auto elapsedMs = [](Clock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count();
  };

  // Nothing in flight: nothing to wait for.
  auto t0 = Clock::now();
  EXPECT_FALSE(http.WaitForActivity(2000));
  EXPECT_LT(elapsedMs(t0), 500);

  // An answer 300 ms away ends a 10 s wait; waiting is blocking, not a spin.
  auto r = WebRequest::Get(server_.Url("/delay?ms=300&id=lockstep"));
  r->Send();
  t0 = Clock::now();
  int waits = 0;
  while (!r->IsDone() && elapsedMs(t0) < 20000) {
    http.Poll();
    if (r->IsDone()) break;
    http.WaitForActivity(10000);
    ++waits;
  }
  ASSERT_TRUE(r->IsDone());
  EXPECT_EQ(r->result(), WebResult::Success);
  EXPECT_EQ(r->text(), "id lockstep");
  EXPECT_LT(elapsedMs(t0), 5000) << "the wait did not end when the answer arrived";
  EXPECT_GE(elapsedMs(t0), 250);
  EXPECT_LT(waits, 50) << "WaitForActivity returned without waiting";

  // A server that never answers. No wait lasts longer than asked (libcurl's
  // own timers may end one sooner), and waiting out 500 ms as the driver does,
  // Poll then wait for what is left, takes a handful of calls, not a spin.
  RawServer hanging(true);
  auto h = WebRequest::Get(hanging.Url());
  h->Send();
  ASSERT_GE(RunFrames([&] { return hanging.gotRequest(); }), 0);
  for (int ms : {0, 50, 250}) {
    SCOPED_TRACE(ms);
    http.Poll();
    t0 = Clock::now();
    http.WaitForActivity(ms);
    EXPECT_LT(elapsedMs(t0), ms + 400);
  }
  t0 = Clock::now();
  waits = 0;
  for (long left = 500; left > 0; left = 500 - elapsedMs(t0)) {
    http.Poll();
    http.WaitForActivity(static_cast<int>(left));
    ++waits;
  }
  EXPECT_LT(waits, 20);
  EXPECT_FALSE(h->IsDone());
  h.reset();
  EXPECT_TRUE(hanging.SawClose());
}

}  // namespace
}  // namespace lumo
