#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include "engine/core/Log.h"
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
  curl_global_init(CURL_GLOBAL_DEFAULT);
  multi_ = curl_multi_init();
  if (!multi_) Log::Error("HTTP client: cannot start libcurl; every request will fail");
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
  CURLMcode rc = curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
  if (rc != CURLM_OK) {
    error = curl_multi_strerror(rc);
    return false;
  }
  ++inFlight_;
  ++sent_;
  return true;
}

void HttpClient::Remove(void* easy) {
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
  --inFlight_;
  ++aborted_;
}

void HttpClient::Poll() {
  if (inFlight_ == 0) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  CURLMcode rc = curl_multi_perform(multi, &running);
  if (rc != CURLM_OK && !performFailing_) {
    Log::Warning(std::string("HTTP client: ") + curl_multi_strerror(rc));
  }
  performFailing_ = rc != CURLM_OK;

  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // The message dies with the handle's removal: take what it says first.
    CURL* easy = msg->easy_handle;
    CURLcode code = msg->data.result;
    WebRequest* request = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &request);
    curl_multi_remove_handle(multi, easy);
    --inFlight_;
    ++completed_;
    if (request) request->Finish(code);
  }
}

}  // namespace lumo
