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
