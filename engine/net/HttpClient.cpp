#include "engine/net/HttpClient.h"


#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"

#ifndef LUMO_VERSION
#define LUMO_VERSION "0"
#endif

namespace lumo {

HttpClient& HttpClient::Instance() {
  // Never destroyed: a request held by some static may be released after
  // other statics are gone, and it still needs the client to let go of it.
  static HttpClient* client = new HttpClient();
  return *client;
}

HttpClient::HttpClient() {
  std::string why;
  const curl::Api* api = curl::Get(&why);
  if (!api) {
    Log::Error("HTTP client: " + why + "; every request will fail");
    return;
  }
  api->global_init(CURL_GLOBAL_DEFAULT);
  multi_ = api->multi_init();
  if (!multi_) {
    Log::Error("HTTP client: cannot start libcurl; every request will fail");
    return;
  }
  curl::Get()->multi_setopt(static_cast<CURLM*>(multi_), CURLMOPT_MAX_HOST_CONNECTIONS, kMaxHostConnections);
}

const std::string& HttpClient::userAgent() {
  static const std::string agent = std::string("LumoWorld/") + LUMO_VERSION;
  return agent;
}

bool HttpClient::Add(void* easy, std::string& error) {
  if (!multi_) {
    error = "HTTP client is not available";
    return false;
  }
  CURLMcode rc = curl::Get()->multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
  if (rc != CURLM_OK) {
    error = curl::Get()->multi_strerror(rc);
    return false;
  }
  ++inFlight_;
  ++sent_;
  return true;
}

void HttpClient::Remove(void* easy) {
  curl::Get()->multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
  --inFlight_;
  ++aborted_;
}

void HttpClient::Collect(WebRequest* request) { collecting_.push_back(request); }

void HttpClient::StopCollecting(WebRequest* request) { std::erase(collecting_, request); }

void HttpClient::CollectFinished() {
  std::erase_if(collecting_, [](WebRequest* r) { return r->CollectHandlerJob(); });
}

bool HttpClient::WaitForActivity(int milliseconds) {
  if (inFlight_ == 0 && !collecting_.empty()) {
    // Only decoding is left: wake as soon as one piece of work is back.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, milliseconds));
    while (std::chrono::steady_clock::now() < until) {
      for (WebRequest* r : collecting_)
        if (r->HandlerJobDone()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
  if (inFlight_ == 0 || !multi_) return false;
  milliseconds = std::max(0, milliseconds);
  const auto start = std::chrono::steady_clock::now();
  int ready = 0;
  // curl_multi_poll waits on the transfers' sockets, and for no longer than
  // libcurl's next timer, so a due retry or time-out ends the wait too.
  CURLMcode rc = curl::Get()->multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, &ready);
  if (rc != CURLM_OK && !pollFailing_) Log::Warning(std::string("HTTP client: waiting failed: ") + curl::Get()->multi_strerror(rc));
  pollFailing_ = rc != CURLM_OK;
  if (rc != CURLM_OK) return false;
  return ready > 0 || std::chrono::steady_clock::now() - start < std::chrono::milliseconds(milliseconds);
}

void HttpClient::Poll() {
  if (!collecting_.empty()) CollectFinished();
  if (inFlight_ == 0) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  CURLMcode rc = curl::Get()->multi_perform(multi, &running);
  if (rc != CURLM_OK && !performFailing_) {
    Log::Warning(std::string("HTTP client: ") + curl::Get()->multi_strerror(rc));
  }
  performFailing_ = rc != CURLM_OK;

  int left = 0;
  while (CURLMsg* msg = curl::Get()->multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // The message dies with the handle's removal: take what it says first.
    CURL* easy = msg->easy_handle;
    CURLcode code = msg->data.result;
    WebRequest* request = nullptr;
    curl::Get()->easy_getinfo(easy, CURLINFO_PRIVATE, &request);
    curl::Get()->multi_remove_handle(multi, easy);
    --inFlight_;
    ++completed_;
    if (request) request->Finish(code);
  }
}

}  // namespace lumo
