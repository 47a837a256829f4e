// The server's adapter of the HTTP library (server/http_library.hpp) against
// the library installed here: each thing the adapter reaches past the
// library's public surface for is checked by what it must do, so an upgrade
// of the library that changes one of them fails here, by name, instead of
// somewhere in the routes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "http_library.hpp"

namespace {

using lumo::server::LibraryServer;

// One request in memory; what the library writes is kept.
class MemoryStream final : public httplib::Stream {
public:
  explicit MemoryStream(std::string request) : in_(std::move(request)) {}
  bool is_readable() const override { return true; }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    const std::size_t n = std::min(size, in_.size() - pos_);
    std::memcpy(ptr, in_.data() + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    out.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 40000;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = "127.0.0.1";
    port = 8765;
  }
  socket_t socket() const override { return INVALID_SOCKET; }
  std::string out;

private:
  std::string in_;
  std::size_t pos_ = 0;
};

std::string body_of(const std::string& answer) { return answer.substr(answer.find("\r\n\r\n") + 4); }

TEST(HttpLibraryAdapter, AnswersOneRequestFromMemoryWithAProvidedBody) {
  LibraryServer server;
  const std::string text(100000, 'x');
  server.Get("/big", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(text.size(), "text/plain", [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
      return sink.write(text.data() + offset, length);
    });
  });
  MemoryStream strm("GET /big HTTP/1.1\r\nHost: x\r\n\r\n");
  bool closed = false;
  ASSERT_TRUE(server.serve_one(strm, false, closed, [](httplib::Request&) {}));
  EXPECT_FALSE(closed);
  EXPECT_EQ(strm.out.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << strm.out.substr(0, 200);
  // The library writes a provided body only while it thinks its listening
  // socket is open (svr_sock_): without the adapter's socket this is empty.
  EXPECT_EQ(body_of(strm.out), text);
  EXPECT_NE(strm.out.find("Content-Length: 100000\r\n"), std::string::npos);
}

TEST(HttpLibraryAdapter, SetupSeesTheParsedRequestBeforeTheRouteAndCloseIsHonoured) {
  LibraryServer server;
  std::string seen;
  server.Post("/echo", [&](const httplib::Request& req, httplib::Response& res) {
    seen = req.has_header("X-Secret") ? "secret still there" : req.body;
    res.set_content(req.body, "text/plain");
  });
  MemoryStream strm("POST /echo HTTP/1.1\r\nHost: x\r\nX-Secret: 1\r\nContent-Length: 5\r\n\r\nhello");
  bool closed = false;
  ASSERT_TRUE(server.serve_one(strm, true, closed, [](httplib::Request& req) { req.headers.erase("X-Secret"); }));
  EXPECT_EQ(seen, "hello");
  EXPECT_NE(strm.out.find("Connection: close\r\n"), std::string::npos) << "closing after this answer, it says so";
  EXPECT_EQ(body_of(strm.out), "hello");
  // A client that asks for the connection to close is told that it closes.
  MemoryStream asked("GET /echo HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  closed = false;
  server.serve_one(asked, false, closed, [](httplib::Request&) {});
  EXPECT_TRUE(closed);
}

TEST(HttpLibraryAdapter, AProvidedBodyCanBeReplacedByAnotherWhole) {
  httplib::Response res;
  EXPECT_FALSE(lumo::server::has_content_provider(res));
  res.set_content_provider(1000, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return true; });
  EXPECT_TRUE(lumo::server::has_content_provider(res));
  lumo::server::drop_content_provider(res);
  EXPECT_FALSE(lumo::server::has_content_provider(res));

  // Through the library: a route that replaces a provider answers the new body, with its length.
  LibraryServer server;
  server.Get("/swap", [](const httplib::Request&, httplib::Response& r) {
    r.set_content_provider(1000, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
    lumo::server::drop_content_provider(r);
    r.set_content("short", "text/plain");
  });
  MemoryStream strm("GET /swap HTTP/1.1\r\nHost: x\r\n\r\n");
  bool closed = false;
  ASSERT_TRUE(server.serve_one(strm, false, closed, [](httplib::Request&) {}));
  EXPECT_NE(strm.out.find("Content-Length: 5\r\n"), std::string::npos) << strm.out;
  EXPECT_EQ(body_of(strm.out), "short");
}

}  // namespace
