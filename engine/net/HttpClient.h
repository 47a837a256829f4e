#pragma once
// Runs every web request of the app on libcurl's multi interface, from the
// frame loop: the engine calls Poll() once per frame. Poll() never waits on the
// network; it moves every transfer as far as the sockets allow right now and
// completes the ones that ended. There are no threads of our own.
#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

class WebRequest;

class HttpClient {
 public:
  static HttpClient& Instance();

  // Connections open at once to one host (host and port). Requests beyond it
  // wait in the client, in the order sent, for a connection to come free, and
  // finished connections are kept open for the next request. A gallery sends
  // a hundred requests at once; a connection each would take every worker of
  // a small server and leave later requests waiting on idle kept-alive
  // connections, for seconds. Eight fills a gallery fastest against the
  // sample server (bench/pictures/FIGURES.md).
  static constexpr long kMaxHostConnections = 8;

  void Poll();
  // Transfers running, and finished ones whose download handler still works
  // on a worker thread (decoding a picture).
  int InFlight() const { return inFlight_ + static_cast<int>(collecting_.size()); }

  // For the scripted driver only: blocks up to `milliseconds` until some
  // transfer has socket activity or one of libcurl's own timers is due
  // (connect retries, time-outs), whichever comes first; returns at once when
  // nothing is in flight. It moves no transfer itself: call Poll() afterwards.
  // The driver runs frames faster than real time and, while requests are in
  // flight, waits here up to one frame of real time so that simulated time
  // never outruns the network. The app's own frame loop must NEVER call it:
  // a frame there does not wait on the network.
  // Returns true when it woke before the time was up.
  bool WaitForActivity(int milliseconds);

  // Debug counters since start.
  uint64_t sentCount() const { return sent_; }
  uint64_t completedCount() const { return completed_; }
  uint64_t abortedCount() const { return aborted_; }

  // "LumoWorld/<version>"
  static const std::string& userAgent();

 private:
  friend class WebRequest;
  HttpClient();
  ~HttpClient() = delete;  // lives for the whole run; requests may outlive statics

  bool Add(void* easy, std::string& error);
  void Remove(void* easy);
  // Requests whose handler works off the main thread; Poll hands their result over.
  void Collect(WebRequest* request);
  void StopCollecting(WebRequest* request);
  void CollectFinished();

  void* multi_ = nullptr;
  int inFlight_ = 0;
  std::vector<WebRequest*> collecting_;
  uint64_t sent_ = 0;
  uint64_t completed_ = 0;
  uint64_t aborted_ = 0;
  bool performFailing_ = false;
  bool pollFailing_ = false;
};

}  // namespace lumo
