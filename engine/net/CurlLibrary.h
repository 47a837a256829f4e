#pragma once
// libcurl, opened when the app first needs it (or ahead, by Preload, on a
// thread of the start-up) rather than linked: it brings some thirty
// libraries of its own (TLS, Kerberos, LDAP, SSH...) whose loading and
// linking was about a tenth of the time to the desktop app's first frame.
// The calls are libcurl's own, through a table: curl::Get()->easy_setopt(...).
#include <curl/curl.h>

#include <string>

namespace lumo::curl {

// libcurl's functions the app calls: name (after "curl_"), result, arguments.
#define LUMO_CURL_FUNCTIONS(X)                                                                   \
  X(global_init, CURLcode, (long flags))                                                         \
  X(easy_init, CURL*, ())                                                                        \
  X(easy_setopt, CURLcode, (CURL * easy, CURLoption option, ...))                                \
  X(easy_getinfo, CURLcode, (CURL * easy, CURLINFO info, ...))                                   \
  X(easy_cleanup, void, (CURL * easy))                                                           \
  X(easy_strerror, const char*, (CURLcode code))                                                 \
  X(multi_init, CURLM*, ())                                                                      \
  X(multi_setopt, CURLMcode, (CURLM * multi, CURLMoption option, ...))                           \
  X(multi_add_handle, CURLMcode, (CURLM * multi, CURL * easy))                                   \
  X(multi_remove_handle, CURLMcode, (CURLM * multi, CURL * easy))                                \
  X(multi_perform, CURLMcode, (CURLM * multi, int* running))                                     \
  X(multi_poll, CURLMcode, (CURLM * multi, struct curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready)) \
  X(multi_info_read, CURLMsg*, (CURLM * multi, int* left))                                       \
  X(multi_strerror, const char*, (CURLMcode code))                                               \
  X(slist_append, curl_slist*, (curl_slist * list, const char* line))                            \
  X(slist_free_all, void, (curl_slist * list))

struct Api {
#define LUMO_CURL_FIELD(name, result, args) result(*name) args;
  LUMO_CURL_FUNCTIONS(LUMO_CURL_FIELD)
#undef LUMO_CURL_FIELD
};

// The library, opened on the first call (any thread). Null when it cannot be
// opened; `error` then says why.
const Api* Get(std::string* error = nullptr);
// Opens it now, off the main thread, so that the first request finds it.
void Preload();

}  // namespace lumo::curl
