#pragma once
// libcurl, opened when the app first needs it (or ahead, by Preload, on a
// thread of the start-up) rather than linked: it brings some thirty
// libraries of its own (TLS, Kerberos, LDAP, SSH...) whose loading and
// linking was about a tenth of the time to the desktop app's first frame.
// The calls are libcurl's own, through a table: curl::Get()->easy_setopt(...).
#include <curl/curl.h>

#include <string>

namespace lumo::curl {

struct Api {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
  void (*easy_cleanup)(CURL* easy);
  const char* (*easy_strerror)(CURLcode code);
  CURLM* (*multi_init)();
  CURLMcode (*multi_setopt)(CURLM* multi, CURLMoption option, ...);
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMcode (*multi_poll)(CURLM* multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
  const char* (*multi_strerror)(CURLMcode code);
  curl_slist* (*slist_append)(curl_slist* list, const char* line);
  void (*slist_free_all)(curl_slist* list);
};

// The library, opened on the first call (any thread). Null when it cannot be
// opened; `error` then says why.
const Api* Get(std::string* error = nullptr);
// Opens it now, off the main thread, so that the first request finds it.
void Preload();

}  // namespace lumo::curl
