/*
 * Fills a table of FFmpeg functions through dlopen and dlsym on the first call of Get, then hands
 * out that same table. One missing library or function withholds the whole table, and the first
 * failure met is the reason given. The outcome holds for the process: a failure is not retried.
 */
#include "engine/video/FfmpegLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace lumo::ffmpeg {

namespace {

// Two steps, so that the version macro is expanded before it is quoted: a major of 60 gives "60",
// not the macro's name.
#define LUMO_STR2(x) #x
#define LUMO_STR(x) LUMO_STR2(x)

struct Loaded {
  Api api;
  bool ok = false;
  std::string error;
};

void* Open(const char* soname, std::string& error) {
  void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!lib && error.empty()) {
    const char* why = dlerror();
    error = std::string("cannot open ") + soname + ": " + (why ? why : "unknown reason");
  }
  return lib;
}

// F is deduced from the table's field, so the cast follows FFmpeg's own declaration. A null `lib`
// adds no error: Open has left one by then.
template <class F>
void Find(void* lib, const char* name, F& out, std::string& error) {
  out = lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
  if (lib && !out && error.empty()) error = std::string("FFmpeg has no ") + name;
}

const Loaded& Load() {
  static Loaded loaded;
  static std::once_flag once;
  // Other threads wait here until the first load is finished, so none sees a half-filled table.
  std::call_once(once, [] {
    std::string& e = loaded.error;
    void* util = Open("libavutil.so." LUMO_STR(LIBAVUTIL_VERSION_MAJOR), e);
    void* codec = Open("libavcodec.so." LUMO_STR(LIBAVCODEC_VERSION_MAJOR), e);
    void* format = Open("libavformat.so." LUMO_STR(LIBAVFORMAT_VERSION_MAJOR), e);
    void* swr = Open("libswresample.so." LUMO_STR(LIBSWRESAMPLE_VERSION_MAJOR), e);
    void* sws = Open("libswscale.so." LUMO_STR(LIBSWSCALE_VERSION_MAJOR), e);
    Api& a = loaded.api;
#define LUMO_FIND_UTIL(name) Find(util, #name, a.name, e);
#define LUMO_FIND_CODEC(name) Find(codec, #name, a.name, e);
#define LUMO_FIND_FORMAT(name) Find(format, #name, a.name, e);
#define LUMO_FIND_SWR(name) Find(swr, #name, a.name, e);
#define LUMO_FIND_SWS(name) Find(sws, #name, a.name, e);
    LUMO_FFMPEG_UTIL(LUMO_FIND_UTIL)
    LUMO_FFMPEG_CODEC(LUMO_FIND_CODEC)
    LUMO_FFMPEG_FORMAT(LUMO_FIND_FORMAT)
    LUMO_FFMPEG_SWR(LUMO_FIND_SWR)
    LUMO_FFMPEG_SWS(LUMO_FIND_SWS)
    loaded.ok = e.empty();
  });
  return loaded;
}

}  // namespace

const Api* Get(std::string* error) {
  const Loaded& l = Load();
  if (!l.ok && error) *error = l.error;
  return l.ok ? &l.api : nullptr;
}

}  // namespace lumo::ffmpeg
