/*
 * Drives each connection through a state machine: idle, reading, processing, writing, then back to
 * idle, or on to closing, with a lingering phase after a refusal. The loop that accepts a
 * connection keeps it and does all its socket work; a worker fills in the Exchange and hands the
 * connection back through done() and an eventfd. The loops share the listening socket, the counts
 * per client address and the stop flag. bind() must succeed before run(), and run() ends the
 * workers before the loops, because a worker's job calls into its loop.
 */
#include "http_front.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>

namespace lumo::server {

using Clock = std::chrono::steady_clock;

namespace {

constexpr std::size_t kReadChunk = 16 * 1024;
constexpr int kMaxIov = 64;
// Deadlines are checked at this interval, and epoll_wait sleeps up to 100 ms as well, so a timeout
// can take effect up to about 200 ms late.
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
// After a refusal the server reads (and drops) what the client still sends
// for a moment, so that the client sees the answer instead of a reset.
constexpr auto kLinger = std::chrono::milliseconds(2000);
// Lingering ends at whichever comes first, this many bytes or the kLinger deadline.
constexpr std::size_t kLingerBytes = 1 << 20;
// Counted twice after a stop: at 5 s unfinished answers are cut off, at 10 s a loop leaves even if
// workers still hold some of its connections.
constexpr auto kStopGrace = std::chrono::seconds(5);

const char* reason_of(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 414: return "URI Too Long";
    case 431: return "Request Header Fields Too Large";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

// Content-Length includes the newline added here, so a text of 4 bytes is announced as 5. The
// header says close because both callers end the connection after this answer.
std::string plain_answer(int status, const std::string& text, bool retry_after = false) {
  const std::string body = text + "\n";
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason_of(status) +
                    "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nConnection: close\r\n";
  if (retry_after) out += "Retry-After: 1\r\n";
  out += "\r\n";
  return out + body;
}

// For an address family other than these two the result is empty and port keeps the caller's
// value.
std::string numeric_address(const sockaddr_storage& ss, int& port) {
  char buf[INET6_ADDRSTRLEN] = {0};
  if (ss.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&ss);
    inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf);
    port = ntohs(a->sin_port);
  } else if (ss.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&ss);
    inet_ntop(AF_INET6, &a->sin6_addr, buf, sizeof buf);
    port = ntohs(a->sin6_port);
  }
  return buf;
}

// The method and target of a request refused before its head was read, as
// far as they arrived, for the log line.
void first_words(std::string_view in, std::string& method, std::string& target) {
  // Without a line end, find gives npos and min cuts at 2048 bytes. "GET /a HTTP/1.1" yields GET
  // and /a; a line without a space yields up to 32 bytes as the method and leaves the target
  // untouched.
  const std::string_view line = in.substr(0, std::min(in.find("\r\n"), std::size_t(2048)));
  const auto sp = line.find(' ');
  method = std::string(line.substr(0, std::min(sp, std::size_t(32))));
  if (sp != std::string_view::npos) {
    const std::string_view rest = line.substr(sp + 1);
    target = std::string(rest.substr(0, rest.find(' ')));
  }
}

}  // namespace

// --- workers ------------------------------------------------------------------------

class HttpFront::Workers {
public:
  explicit Workers(int n) {
    for (int i = 0; i < std::max(1, n); ++i) threads_.emplace_back([this] { run(); });
  }
  ~Workers() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    cv_.notify_all();
    for (auto& t : threads_) t.join();
  }
  void post(std::function<void()> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    cv_.notify_one();
  }

private:
  void run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // Tested after the wait, so a stopping pool still runs every queued job before its threads
        // end.
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Runs outside the lock, so a job that waits for long does not hold up post() or the other
      // workers.
      job();
    }
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  // Declared last because the threads use the members above as soon as they start.
  std::vector<std::thread> threads_;
};

// --- connections ----------------------------------------------------------------------

struct HttpFront::Connection {
  // In processing, the handler holds the Exchange, which points into this connection, so the
  // connection must be neither freed nor given new input until complete() runs.
  enum class State { idle, reading, processing, writing, lingering };

  int fd = -1;
  std::string remote_addr, local_addr;
  int remote_port = 0, local_port = 0;
  State state = State::idle;
  // Its meaning follows the state: end of the idle time, of the request's arrival, of a stalled
  // write or of lingering. It is ignored while processing.
  Clock::time_point deadline;
  Clock::time_point request_started;

  // Begins with the current request; bytes after it belong to later requests that the client sent
  // without waiting for the answer.
  std::string in;
  RequestReader reader;

  Output out;
  bool close_after_write = false;
  bool linger_after_write = false;
  std::size_t lingered = 0;
  std::unique_ptr<Exchange> ex;

  // Remembers an edge-triggered event until recv has emptied the socket. Epoll does not repeat the
  // event, so clearing this too early would leave data unread.
  bool readable = false;
  bool eof = false;     // the client sent everything it will send
  bool broken = false;  // the connection failed both ways
};

// One epoll instance and the connections it accepted. Workers call done(), and stop() calls
// wake(), from other threads; conns_ and dead_ have no lock and belong to the loop's own thread
// while it runs.
class HttpFront::Loop {
public:
  explicit Loop(HttpFront& front) : f_(front) {
    ep_ = epoll_create1(EPOLL_CLOEXEC);
    wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    // The addresses of the two descriptors serve as tags: run() compares them with the event's
    // pointer and takes any other pointer for a Connection.
    ev.data.ptr = &wake_fd_;
    epoll_ctl(ep_, EPOLL_CTL_ADD, wake_fd_, &ev);
    // Every loop waits on the listening socket; EPOLLEXCLUSIVE wakes one of
    // them per new connection.
    epoll_event lev{};
    lev.events = EPOLLIN | EPOLLEXCLUSIVE;
    lev.data.ptr = &f_.listen_fd_;
    epoll_ctl(ep_, EPOLL_CTL_ADD, f_.listen_fd_, &lev);
  }
  ~Loop() {
    for (auto& [p, c] : conns_) close_fd(*c);
    ::close(wake_fd_);
    ::close(ep_);
  }

  // The eventfd adds up its writes and one read resets it, so several calls may cause a single
  // wake-up. That is why take_done() empties the whole list.
  void wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_fd_, &one, sizeof one);
  }

  // A worker finished the exchange of `c`.
  void done(Connection* c) {
    {
      std::lock_guard<std::mutex> lock(done_mutex_);
      done_.push_back(c);
    }
    wake();
  }

  void run() {
    epoll_event events[256];
    auto next_sweep = Clock::now() + kSweepEvery;
    bool listening = true;
    Clock::time_point stop_by{};
    for (;;) {
      // The timeout lets deadlines and the stop flag be checked even when no event arrives.
      const int n = epoll_wait(ep_, events, 256, 100);
      for (int i = 0; i < n; ++i) {
        void* p = events[i].data.ptr;
        if (p == &wake_fd_) {
          std::uint64_t v;
          [[maybe_unused]] ssize_t r = ::read(wake_fd_, &v, sizeof v);
          take_done();
        } else if (p == &f_.listen_fd_) {
          if (listening) accept_some();
        } else {
          auto* c = static_cast<Connection*>(p);
          const std::uint32_t e = events[i].events;
          if (e & (EPOLLIN | EPOLLRDHUP)) c->readable = true;
          // One of these flags alone still leads to a recv, which returns remaining data, the end
          // or the error. Both together count as a connection that can no longer carry an answer.
          if (e & (EPOLLERR | EPOLLHUP)) {
            c->readable = true;
            if ((e & EPOLLHUP) && (e & EPOLLERR)) c->broken = true;
          }
          drive(*c);
        }
      }
      reap();
      const auto now = Clock::now();
      if (f_.stopping_) {
        if (listening) {
          listening = false;
          epoll_ctl(ep_, EPOLL_CTL_DEL, f_.listen_fd_, nullptr);
          stop_by = now + kStopGrace;
        }
        // Idle connections go at once; answers in progress are finished.
        for (auto& [p, c] : conns_) {
          // Requests that have not fully arrived are dropped along with the idle connections.
          // Those in writing get until stop_by, and those in processing are left alone because a
          // worker may be using them.
          if (c->state == Connection::State::idle || c->state == Connection::State::reading ||
              c->state == Connection::State::lingering || now >= stop_by) {
            if (c->state != Connection::State::processing) close_conn(*c);
          }
        }
        reap();
        if (conns_.empty() || (now >= stop_by + kStopGrace)) return;
      }
      if (now >= next_sweep) {
        sweep(now);
        reap();
        next_sweep = now + kSweepEvery;
      }
    }
  }

private:
  void accept_some() {
    // The limit keeps a burst of new clients from starving existing connections. The listening
    // socket is level-triggered, so epoll reports again whatever is left in its queue.
    for (int i = 0; i < 64; ++i) {
      sockaddr_storage ss{};
      socklen_t len = sizeof ss;
      const int fd = ::accept4(f_.listen_fd_, reinterpret_cast<sockaddr*>(&ss), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;  // nothing more to accept now (or no descriptors left: try again later)
      auto c = std::make_unique<Connection>();
      c->fd = fd;
      c->reader = RequestReader([this](const RequestHead& h) { return f_.handler_.plan(h); }, f_.settings_.framing);
      c->remote_addr = numeric_address(ss, c->remote_port);
      // A refused connection is closed directly and not through close_fd(), which would release a
      // slot that was not granted.
      if (!f_.admit(c->remote_addr)) {
        f_.counters_.refused_busy++;
        const std::string answer = plain_answer(503, "too many connections; try again", true);
        [[maybe_unused]] ssize_t n = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        ::close(fd);
        f_.log_.line(log_line("-", "-", "503", 0.0, "too many connections from " + c->remote_addr));
        continue;
      }
      f_.counters_.accepted++;
      int yes = 1;
      // Sends small answers at once instead of holding them back until earlier data is
      // acknowledged.
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      sockaddr_storage local{};
      socklen_t local_len = sizeof local;
      if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_len) == 0) {
        c->local_addr = numeric_address(local, c->local_port);
      }
      c->state = Connection::State::idle;
      c->deadline = Clock::now() + f_.settings_.idle_timeout;
      epoll_event ev{};
      // Registered once for both directions, so a change of state needs no epoll call. If data has
      // arrived before the registration, epoll reports it right away.
      ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
      ev.data.ptr = c.get();
      Connection* raw = c.get();
      // Stored before it is registered, so that on failure close_conn() and reap() can dispose of
      // it in the usual way.
      conns_.emplace(raw, std::move(c));
      if (epoll_ctl(ep_, EPOLL_CTL_ADD, fd, &ev) != 0) {
        close_conn(*raw);
        continue;
      }
    }
  }

  void take_done() {
    std::vector<Connection*> list;
    {
      std::lock_guard<std::mutex> lock(done_mutex_);
      // Takes the list in one step, so workers are not blocked while the answers are being sent.
      list.swap(done_);
    }
    for (Connection* c : list) {
      complete(*c);
      drive(*c);
    }
  }

  // Moves the connection on as far as it goes without waiting.
  void drive(Connection& c) {
    // A closed connection stays in memory until reap(), so a later event or finished job in the
    // same round can still reach it here.
    if (c.fd < 0) return;
    for (;;) {
      switch (c.state) {
        case Connection::State::idle:
        case Connection::State::reading: {
          if (c.broken) return close_conn(c);
          // Buffered bytes are tried before the socket. If two requests arrive in one packet, the
          // second is found here after the first answer, though no new event announces it.
          if (frame(c)) continue;
          if (c.readable && !c.eof) {
            if (!read_in(c)) return close_conn(c);
            continue;
          }
          // The client is done sending and no whole request is left.
          if (c.eof) return close_conn(c);
          return;
        }
        case Connection::State::processing:
          return;
        case Connection::State::writing: {
          if (!flush(c)) return close_conn(c);
          // The socket is full; the connection stays in writing until epoll reports room.
          if (!c.out.empty()) return;
          if (c.close_after_write) {
            // Lingering first shuts down the sending side, so the client sees the answer end while
            // its remaining bytes are still being read.
            if (!c.linger_after_write || c.broken) return close_conn(c);
            ::shutdown(c.fd, SHUT_WR);
            c.state = Connection::State::lingering;
            c.deadline = Clock::now() + kLinger;
            continue;
          }
          c.state = Connection::State::idle;
          c.deadline = Clock::now() + f_.settings_.idle_timeout;
          continue;
        }
        case Connection::State::lingering: {
          char buf[kReadChunk];
          for (;;) {
            const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
            if (n > 0) {
              c.lingered += static_cast<std::size_t>(n);
              // 64 full reads of 16 KiB make exactly 1 MiB and still pass; the next byte closes
              // the connection.
              if (c.lingered > kLingerBytes) return close_conn(c);
              continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
              c.readable = false;
              return;
            }
            if (n < 0 && errno == EINTR) continue;
            return close_conn(c);
          }
        }
      }
    }
  }

  // Reads once; false when the connection failed.
  bool read_in(Connection& c) {
    char buf[kReadChunk];
    ssize_t n;
    do {
      n = ::recv(c.fd, buf, sizeof buf, 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
      c.in.append(buf, static_cast<std::size_t>(n));
      // A short read took everything there was; edge-triggered epoll tells
      // again when more comes.
      if (static_cast<std::size_t>(n) < sizeof buf) c.readable = false;
      return true;
    }
    // The end of input is not a failure: drive() calls frame() once more, so whole requests
    // already in the buffer are still answered.
    if (n == 0) {
      c.eof = true;
      c.readable = false;
      return true;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      c.readable = false;
      return true;
    }
    return false;
  }

  // Looks at what arrived; true when the connection moved to another state.
  bool frame(Connection& c) {
    if (c.state == Connection::State::idle) {
      // What is skipped here does not start the request clock. The deadline is then set once and
      // later reads do not extend it, so with the default 10000 ms a client sending one byte a
      // second is refused after 10 s.
      RequestReader::skip_blank_lines(c.in);
      if (c.in.empty()) return false;
      const auto now = Clock::now();
      c.state = Connection::State::reading;
      c.request_started = now;
      c.deadline = now + f_.settings_.request_timeout;
    }
    switch (c.reader.advance(c.in)) {
      case RequestReader::Step::refused:
        refuse(c, c.reader.status(), c.reader.why());
        return true;
      case RequestReader::Step::need_more:
        // A client that asked for this interim answer holds its body back until it comes. The
        // state stays reading, and the minus 1 leaves out the string's closing NUL.
        if (c.reader.take_continue()) {
          static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
          [[maybe_unused]] ssize_t n = ::send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
        }
        return false;
      case RequestReader::Step::ready:
        dispatch(c);
        return true;
    }
    return false;
  }

  void dispatch(Connection& c) {
    auto ex = std::make_unique<Exchange>();
    // A view into the input buffer, and head points into the reader. Both hold because drive()
    // does nothing while processing and complete() alters them only after serve() has returned.
    ex->request = std::string_view(c.in).substr(0, c.reader.size());
    ex->head = &c.reader.head();
    ex->remote_addr = c.remote_addr;
    ex->remote_port = c.remote_port;
    ex->local_addr = c.local_addr;
    ex->local_port = c.local_port;
    ex->started = c.request_started;
    // During a stop the connection closes after this answer instead of going back to idle.
    ex->close_requested = f_.stopping_;
    c.ex = std::move(ex);
    c.state = Connection::State::processing;
    f_.counters_.requests++;
    if (c.reader.plan().may_block) {
      // The raw pointer stays valid, because close_conn() and sweep() do not close a connection in
      // processing.
      Connection* cp = &c;
      f_.workers_->post([this, cp] {
        f_.handler_.serve(*cp->ex);
        done(cp);
      });
      return;
    }
    // Runs on the loop's own thread, so a handler that waited here would stall all the loop's
    // connections.
    f_.handler_.serve(*c.ex);
    complete(c);
  }

  // The routes are done with the exchange: queue its answer.
  void complete(Connection& c) {
    if (c.fd < 0 || !c.ex) return;
    std::unique_ptr<Exchange> ex = std::move(c.ex);
    // Needs the reader's size and so comes before its reset. Bytes beyond that size start the next
    // request and are kept.
    c.in.erase(0, c.reader.size());
    // A large request's buffer is not kept for the idle life of the connection.
    if (c.in.capacity() > 64 * 1024 && c.in.size() < 16 * 1024) c.in.shrink_to_fit();
    c.reader.reset();
    // Must change before close_conn() below, which would only mark a connection in processing as
    // broken.
    c.state = Connection::State::writing;
    if (ex->taken_over != nullptr && std::strcmp(ex->taken_over, "dropped") == 0) {
      return close_conn(c);
    }
    // Raw output goes out exactly as the handler wrote it, with the close marking its end.
    if (ex->taken_over != nullptr) {
      c.out.append(ex->raw);
      c.close_after_write = true;
    } else {
      c.out = std::move(ex->out);
      c.close_after_write = ex->close_after || ex->close_requested;
    }
    c.linger_after_write = false;
    c.deadline = Clock::now() + f_.settings_.write_timeout;
  }

  // Answers with `status` and ends the connection; the rest of what the
  // client sends is not read as requests.
  void refuse(Connection& c, int status, std::string why) {
    std::string method, target;
    if (c.reader.has_head()) {
      method = c.reader.head().method;
      target = c.reader.head().target;
    } else {
      first_words(c.in, method, target);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - c.request_started).count();
    f_.log_.line(log_line(method, target, std::to_string(status), ms, why));
    // Cleared only now, because the log line needed the head or the raw bytes. The reason was
    // passed by value and outlives the reader's reset.
    c.in.clear();
    c.reader.reset();
    c.out.clear();
    std::string text;
    // For these statuses the client gets a fixed sentence while the log keeps the details, such as
    // the timeout in milliseconds.
    switch (status) {
      case 408: text = "the request did not arrive in time"; break;
      case 413: text = "the request body is larger than this address takes"; break;
      case 414: text = "the request target is too long"; break;
      case 431: text = "the request headers are too large"; break;
      default: text = why;
    }
    c.out.append(plain_answer(status, text));
    c.close_after_write = true;
    c.linger_after_write = true;
    c.state = Connection::State::writing;
    c.deadline = Clock::now() + f_.settings_.write_timeout;
  }

  // Sends what it can; false when the connection failed.
  bool flush(Connection& c) {
    while (!c.out.empty()) {
      iovec iov[kMaxIov];
      msghdr msg{};
      msg.msg_iov = iov;
      msg.msg_iovlen = static_cast<std::size_t>(c.out.gather(iov, kMaxIov));
      const ssize_t n = ::sendmsg(c.fd, &msg, MSG_NOSIGNAL);
      if (n > 0) {
        // The kernel may take only part of the data, so exactly the bytes sent are removed and the
        // next round gathers from there.
        c.out.consume(static_cast<std::size_t>(n));
        // Each successful send renews the deadline, so a long answer may take more than
        // write_timeout in total as long as it keeps moving.
        c.deadline = Clock::now() + f_.settings_.write_timeout;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;  // EPOLLOUT brings us back
      return false;
    }
    return true;
  }

  void sweep(Clock::time_point now) {
    // Closing connections inside this loop is possible because close_conn() only lists them in
    // dead_; conns_ itself shrinks later, in reap().
    for (auto& [p, cp] : conns_) {
      Connection& c = *cp;
      if (c.fd < 0 || c.state == Connection::State::processing || now < c.deadline) continue;
      if (c.state == Connection::State::reading) {
        f_.counters_.timed_out++;
        refuse(c, 408, "request did not arrive within " +
                           std::to_string(f_.settings_.request_timeout.count()) + "ms");
        // Sends the refusal right away, since the socket may already be writable and would then
        // give no new edge to wait for.
        drive(c);
      } else {
        close_conn(c);
      }
    }
  }

  void close_fd(Connection& c) {
    if (c.fd < 0) return;
    ::close(c.fd);
    // Marks the connection closed, so a second call returns early and its slot is released just
    // once.
    c.fd = -1;
    f_.release(c.remote_addr);
  }

  // Closes now, frees at the end of the event batch (events for it may follow).
  void close_conn(Connection& c) {
    if (c.state == Connection::State::processing) {
      c.broken = true;  // the worker's answer is thrown away when it comes back
      return;
    }
    if (c.fd < 0) return;
    epoll_ctl(ep_, EPOLL_CTL_DEL, c.fd, nullptr);
    close_fd(c);
    dead_.push_back(&c);
  }

  void reap() {
    for (Connection* c : dead_) conns_.erase(c);
    dead_.clear();
  }

  HttpFront& f_;
  int ep_ = -1;
  int wake_fd_ = -1;
  // Epoll and the workers hold raw pointers, so each Connection has its own allocation and does
  // not move when the map grows.
  std::unordered_map<Connection*, std::unique_ptr<Connection>> conns_;
  std::mutex done_mutex_;
  std::vector<Connection*> done_;
  std::vector<Connection*> dead_;
};

// --- the front ------------------------------------------------------------------------

HttpFront::HttpFront(FrontSettings settings, RequestHandler& handler, LogSink& log)
    : settings_(std::move(settings)), handler_(handler), log_(log) {}

// After a completed run() the loops and workers are already gone and the listening socket is what
// remains.
HttpFront::~HttpFront() {
  loops_.clear();
  workers_.reset();
  if (listen_fd_ >= 0) ::close(listen_fd_);
}

int HttpFront::bind(std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* res = nullptr;
  const std::string port = std::to_string(settings_.port);
  if (const int rc = getaddrinfo(settings_.bind_address.c_str(), port.c_str(), &hints, &res); rc != 0) {
    error = std::string("cannot resolve ") + settings_.bind_address + ": " + gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  // Tries the resolved addresses in order and keeps the first one that can both bind and listen.
  for (addrinfo* ai = res; ai != nullptr && fd < 0; ai = ai->ai_next) {
    fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) continue;
    // Address reuse only: port sharing would let a second server start on a
    // port this one holds instead of failing.
    int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, ai->ai_addr, ai->ai_addrlen) != 0 || ::listen(fd, 4096) != 0) {
      error = std::strerror(errno);
      ::close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(res);
  if (fd < 0) return -1;
  listen_fd_ = fd;
  sockaddr_storage ss{};
  socklen_t len = sizeof ss;
  // Asks the system for the actual port, which differs from the setting when that is 0.
  getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len);
  int bound = 0;
  numeric_address(ss, bound);
  return bound;
}

void HttpFront::run() {
  int n = settings_.loops;
  // 8 cores give 2 loops, 12 give 3, and 32 give 8, cut to 4. An unknown count is reported as 0
  // and gives 2.
  if (n <= 0) n = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 4, 2u, 4u));
  {
    // The flag is checked and the loops are created under the lock stop() takes, so a stop either
    // prevents the start or finds every loop to wake.
    std::lock_guard<std::mutex> lock(loops_mutex_);
    if (stopping_) return;
    workers_ = std::make_unique<Workers>(settings_.workers);
    for (int i = 0; i < n; ++i) loops_.push_back(std::make_unique<Loop>(*this));
  }
  std::vector<std::thread> threads;
  for (int i = 1; i < n; ++i) threads.emplace_back([this, i] { loops_[static_cast<std::size_t>(i)]->run(); });
  // The first loop runs on the calling thread, so run() blocks until serving ends.
  loops_[0]->run();
  for (auto& t : threads) t.join();
  // Workers finish what they hold before the loops that own the connections go.
  workers_.reset();
  // Keeps stop() from waking a loop while it is being destroyed.
  std::lock_guard<std::mutex> lock(loops_mutex_);
  loops_.clear();
}

void HttpFront::stop() {
  std::lock_guard<std::mutex> lock(loops_mutex_);
  stopping_ = true;
  for (auto& l : loops_) l->wake();
}

bool HttpFront::admit(const std::string& addr) {
  std::lock_guard<std::mutex> lock(clients_mutex_);
  if (open_connections_ >= settings_.max_connections) return false;
  std::size_t& n = clients_[addr];
  // Returning here leaves no zero entry in the map: the cap is at least 1, so n was already that
  // high. With a cap of 256, the 257th connection is refused.
  if (settings_.max_client_connections > 0 && n >= settings_.max_client_connections) return false;
  ++n;
  ++open_connections_;
  return true;
}

void HttpFront::release(const std::string& addr) {
  std::lock_guard<std::mutex> lock(clients_mutex_);
  auto it = clients_.find(addr);
  if (it == clients_.end()) return;
  --open_connections_;
  // Removing an address at zero keeps the map limited to clients with open connections.
  if (--it->second == 0) clients_.erase(it);
}

}  // namespace lumo::server
