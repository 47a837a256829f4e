#pragma once
// Runs every web request of the app on libcurl's multi interface, from the
// frame loop: the engine calls Poll() once per frame. Poll() never waits on the
// network; it moves every transfer as far as the sockets allow right now and
// completes the ones that ended. There are no threads of our own.
#include <cstdint>
#include <string>

namespace lumo {

class WebRequest;

class HttpClient {
 public:
  static HttpClient& Instance();

  void Poll();
  int InFlight() const { return inFlight_; }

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

  void* multi_ = nullptr;
  int inFlight_ = 0;
  uint64_t sent_ = 0;
  uint64_t completed_ = 0;
  uint64_t aborted_ = 0;
  bool performFailing_ = false;
};

}  // namespace lumo
