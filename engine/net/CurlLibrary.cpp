#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace lumo::curl {

namespace {

struct Loaded {
  Api api{};
  bool ok = false;
  std::string error;
};

template <typename F>
bool Bind(void* lib, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  if (!out && error.empty()) error = std::string("libcurl has no ") + name;
  return out != nullptr;
}

Loaded& Load() {
  static Loaded loaded;
  static std::once_flag once;
  std::call_once(once, [] {
    Loaded& l = loaded;
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      l.error = std::string("cannot open libcurl: ") + (why ? why : "not found");
      return;
    }
    Api& a = l.api;
    std::string& e = l.error;
    bool ok = Bind(lib, "curl_global_init", a.global_init, e);
    ok = Bind(lib, "curl_easy_init", a.easy_init, e) && ok;
    ok = Bind(lib, "curl_easy_setopt", a.easy_setopt, e) && ok;
    ok = Bind(lib, "curl_easy_getinfo", a.easy_getinfo, e) && ok;
    ok = Bind(lib, "curl_easy_cleanup", a.easy_cleanup, e) && ok;
    ok = Bind(lib, "curl_easy_strerror", a.easy_strerror, e) && ok;
    ok = Bind(lib, "curl_multi_init", a.multi_init, e) && ok;
    ok = Bind(lib, "curl_multi_setopt", a.multi_setopt, e) && ok;
    ok = Bind(lib, "curl_multi_add_handle", a.multi_add_handle, e) && ok;
    ok = Bind(lib, "curl_multi_remove_handle", a.multi_remove_handle, e) && ok;
    ok = Bind(lib, "curl_multi_perform", a.multi_perform, e) && ok;
    ok = Bind(lib, "curl_multi_poll", a.multi_poll, e) && ok;
    ok = Bind(lib, "curl_multi_info_read", a.multi_info_read, e) && ok;
    ok = Bind(lib, "curl_multi_strerror", a.multi_strerror, e) && ok;
    ok = Bind(lib, "curl_slist_append", a.slist_append, e) && ok;
    ok = Bind(lib, "curl_slist_free_all", a.slist_free_all, e) && ok;
    l.ok = ok;
  });
  return loaded;
}

}  // namespace

const Api* Get(std::string* error) {
  Loaded& l = Load();
  if (!l.ok && error) *error = l.error;
  return l.ok ? &l.api : nullptr;
}

void Preload() { Load(); }

}  // namespace lumo::curl
