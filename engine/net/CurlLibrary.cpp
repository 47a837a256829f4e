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
    bool ok = true;
#define LUMO_CURL_BIND(name, result, args) ok = Bind(lib, "curl_" #name, a.name, e) && ok;
    LUMO_CURL_FUNCTIONS(LUMO_CURL_BIND)
#undef LUMO_CURL_BIND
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
