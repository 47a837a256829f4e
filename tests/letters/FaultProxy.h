#pragma once
// A small HTTP proxy on loopback in front of the real content server, with a
// fault of the network between the app and it: an upload that is never
// answered, an answer lost after the server stored the report, a 200 that
// does not come from the server (a captive portal), a server that is down.
// One request per connection; the mode can change while the app runs.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumo::letters::testing {

class FaultProxy {
 public:
  enum class Mode {
    Pass,        // the request goes to the server, its answer back
    Silent,      // the request is read, then nothing: no answer, the connection stays open
    LoseAnswer,  // the request goes to the server, which answers; the connection closes before the answer
    Portal,      // "200 OK" with a page of the network's own; the server never hears of it
    EmptyOk,     // "200 OK" with no body; the server never hears of it
    Refuse,      // the connection closes at once (a server that is down)
  };

  FaultProxy(std::string serverHost, int serverPort) : host_(std::move(serverHost)), serverPort_(serverPort) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(listen_, 64) == 0 &&
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      port_ = ntohs(addr.sin_port);
    accepter_ = std::thread([this] { Accept(); });
  }
  ~FaultProxy() {
    stop_ = true;
    accepter_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (std::thread& t : connections_) t.join();
    ::close(listen_);
  }
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  void set(Mode m) { mode_ = m; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Requests that reached the proxy.
  int requests() const { return requests_; }

 private:
  // Reads one whole request or answer (head, then Content-Length bytes); false when the peer closed first.
  bool ReadMessage(int fd, std::string& out) {
    out.clear();
    std::size_t need = std::string::npos;
    char buf[8192];
    while (!stop_) {
      if (need == std::string::npos) {
        const auto end = out.find("\r\n\r\n");
        if (end != std::string::npos) {
          std::size_t length = 0;
          std::string head = out.substr(0, end);
          for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          const auto cl = head.find("\r\ncontent-length:");
          if (cl != std::string::npos) length = std::stoul(head.substr(cl + 17));
          need = end + 4 + length;
        }
      }
      if (need != std::string::npos && out.size() >= need) return true;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) return false;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return false;
  }
  static void WriteAll(int fd, const std::string& s) {
    std::size_t off = 0;
    while (off < s.size()) {
      const ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
      if (n <= 0) return;
      off += static_cast<std::size_t>(n);
    }
  }
  std::string ToServer(const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(serverPort_));
    ::inet_pton(AF_INET, host_.c_str(), &addr.sin_addr);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      WriteAll(fd, request);
      ReadMessage(fd, answer);
    }
    ::close(fd);
    return answer;
  }
  void Serve(int fd) {
    const Mode mode = mode_;
    std::string request;
    if (mode != Mode::Refuse && ReadMessage(fd, request)) {
      ++requests_;
      switch (mode) {
        case Mode::Pass: WriteAll(fd, ToServer(request)); break;
        case Mode::LoseAnswer: ToServer(request); break;
        case Mode::Silent:
          while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 50) > 0) {
              char c;
              if (::read(fd, &c, 1) <= 0) break;  // the client gave up
            }
          }
          break;
        case Mode::Portal: {
          const std::string page = "<html><body>Sign in to the café's Wi-Fi</body></html>";
          WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(page.size()) +
                           "\r\nConnection: close\r\n\r\n" + page);
          break;
        }
        case Mode::EmptyOk: WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"); break;
        case Mode::Refuse: break;
      }
    }
    ::close(fd);
  }
  void Accept() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  std::string host_;
  int serverPort_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<Mode> mode_{Mode::Pass};
  std::atomic<int> requests_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::thread accepter_;
};

}  // namespace lumo::letters::testing
