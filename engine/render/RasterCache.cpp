#include "engine/render/RasterCache.h"

#include <SDL_image.h>
#include <zstd.h>

#include <cctype>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/Settings.h"
#include "engine/render/Texture.h"

namespace lumo::rastercache {
namespace {

// Version 2: the pixels are stored with their edge colour spread (Texture2D::SpreadEdgeColour).
constexpr char kMagic[8] = {'L', 'U', 'M', 'O', 'R', 'A', 'S', '2'};
struct Header {
  char magic[8];
  uint32_t width, height;
  uint64_t bytes;
};

// One thread that writes files in order; it waits for work for the whole run.
struct Writer {
  struct Job {
    std::string path;
    int w, h;
    std::vector<uint8_t> rgba;
  };
  std::mutex mutex;
  std::condition_variable wake, idle;
  std::deque<Job> jobs;
  bool busy = false;
  bool started = false;

  void Add(Job job) {
    std::lock_guard lock(mutex);
    jobs.push_back(std::move(job));
    if (!started) {
      started = true;
      std::thread([this] { Loop(); }).detach();
    }
    wake.notify_one();
  }
  void Loop() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return !jobs.empty(); });
        job = std::move(jobs.front());
        jobs.pop_front();
        busy = true;
      }
      if (job.w == 0) {  // a plain file (the warm start's list)
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(job.path).parent_path(), ec);
        WriteFileAtomic(job.path, job.rgba);
      } else {
        Write(job.path, job.w, job.h, job.rgba);
      }
      std::lock_guard lock(mutex);
      busy = false;
      idle.notify_all();
    }
  }
  void Flush() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return jobs.empty() && !busy; });
  }
};

Writer& TheWriter() {
  static Writer* w = new Writer();  // lives for the run: its thread never ends
  return *w;
}

// The warm start's state: the files listed last time, unpacked ahead on a
// thread, and the files read this time until the first frame was shown.
struct WarmUp {
  struct Entry {
    int w = 0, h = 0;
    enum { Waiting, Unpacking, Ready } state = Waiting;
    std::vector<uint8_t> rgba;
  };
  struct Listed {
    std::string path;
    int w, h;
  };
  std::mutex mutex;
  std::condition_variable ready;
  std::map<std::string, Entry> entries;  // taken out by Read
  std::vector<Listed> listed, seen;
  bool started = false, recording = false, done = false;
  std::string list;  // the file it was read from and is written to
  int64_t seenBytes = 0;
};

WarmUp& TheWarmUp() {
  static WarmUp* w = new WarmUp();  // its thread may outlive main's return
  return *w;
}

// Not more than this much is listed: the warm start is for the first screen.
constexpr int64_t kWarmUpBytes = 64 << 20;

// One list per first scene: a start straight into a game (the driver, a
// test) must not leave the next ordinary start unpacking that game's pictures.
std::string ListPath(const std::string& firstScene) {
  std::string name;
  for (char c : firstScene) name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  return Settings::cacheDir() + "/first-frame-" + name + ".list";
}

bool Unpack(const std::string& path, int width, int height, std::vector<uint8_t>& rgba);

// Takes the pixels of `path` from the warm start: true with them in `rgba`;
// false when the warm start does not have them (then the caller unpacks).
bool TakeWarm(const std::string& path, int width, int height, std::vector<uint8_t>& rgba) {
  WarmUp& warm = TheWarmUp();
  std::unique_lock lock(warm.mutex);
  auto it = warm.entries.find(path);
  if (it == warm.entries.end()) return false;
  if (it->second.state == WarmUp::Entry::Unpacking)
    warm.ready.wait(lock, [&] { return it->second.state != WarmUp::Entry::Unpacking; });
  const bool ok = it->second.state == WarmUp::Entry::Ready && it->second.w == width && it->second.h == height &&
                  !it->second.rgba.empty();
  if (ok) rgba = std::move(it->second.rgba);
  warm.entries.erase(it);  // waiting or unusable: the caller unpacks it itself
  return ok;
}

// Notes a file read before the first frame was shown, for the next start's list.
void Seen(const std::string& path, int width, int height) {
  WarmUp& warm = TheWarmUp();
  std::lock_guard lock(warm.mutex);
  if (!warm.recording || warm.seenBytes >= kWarmUpBytes) return;
  warm.seen.push_back({path, width, height});
  warm.seenBytes += static_cast<int64_t>(width) * height * 4;
}

void RunWarmUp() {
  WarmUp& warm = TheWarmUp();
  for (std::size_t i = 0;; ++i) {
    std::string path;
    int w = 0, h = 0;
    {
      std::lock_guard lock(warm.mutex);
      if (warm.done || i >= warm.listed.size()) return;
      path = warm.listed[i].path;
      auto it = warm.entries.find(path);
      if (it == warm.entries.end() || it->second.state != WarmUp::Entry::Waiting) continue;  // taken already
      it->second.state = WarmUp::Entry::Unpacking;
      w = it->second.w;
      h = it->second.h;
    }
    std::vector<uint8_t> rgba;
    const bool ok = Unpack(path, w, h, rgba);
    std::lock_guard lock(warm.mutex);
    auto it = warm.entries.find(path);
    it->second.state = WarmUp::Entry::Ready;
    if (ok && !warm.done) it->second.rgba = std::move(rgba);
    warm.ready.notify_all();
  }
}

}  // namespace

void StartWarmUp(const std::string& firstScene) {
  WarmUp& warm = TheWarmUp();
  {
    std::lock_guard lock(warm.mutex);
    if (warm.started) return;
    warm.started = warm.recording = true;
    warm.list = ListPath(firstScene);
    std::ifstream in(warm.list);
    int64_t bytes = 0;
    // Only files of this installation's folders: a list left by another
    // build (another resource folder) would unpack pictures nobody asks for.
    const std::vector<std::string> folders = Folders();
    auto ours = [&](const std::string& path) {
      for (const std::string& f : folders)
        if (path.size() > f.size() + 1 && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/' &&
            path.find('/', f.size() + 1) == std::string::npos)
          return true;
      return false;
    };
    for (std::string line; std::getline(in, line);) {
      std::istringstream fields(line);
      WarmUp::Listed l{};
      if (!(fields >> l.w >> l.h) || l.w <= 0 || l.h <= 0 || !std::getline(fields >> std::ws, l.path) ||
          l.path.empty() || warm.entries.count(l.path) || !ours(l.path))
        continue;
      bytes += static_cast<int64_t>(l.w) * l.h * 4;
      if (bytes > kWarmUpBytes) break;
      warm.listed.push_back(l);
      warm.entries[l.path] = {l.w, l.h};
    }
    if (warm.listed.empty()) return;
  }
  std::thread(RunWarmUp).detach();
}

void WarmUpDone() {
  WarmUp& warm = TheWarmUp();
  std::string text;
  {
    std::lock_guard lock(warm.mutex);
    if (!warm.recording) return;
    warm.recording = false;
    warm.done = true;
    // What was not asked for goes (a file being unpacked frees its pixels when it is done).
    for (auto it = warm.entries.begin(); it != warm.entries.end();)
      it = it->second.state == WarmUp::Entry::Unpacking ? std::next(it) : warm.entries.erase(it);
    bool same = warm.seen.size() == warm.listed.size();
    for (std::size_t i = 0; same && i < warm.seen.size(); ++i)
      same = warm.seen[i].path == warm.listed[i].path && warm.seen[i].w == warm.listed[i].w &&
             warm.seen[i].h == warm.listed[i].h;
    if (same) return;
    for (const WarmUp::Listed& l : warm.seen) text += std::to_string(l.w) + " " + std::to_string(l.h) + " " + l.path + "\n";
    warm.seen.clear();
    warm.seen.shrink_to_fit();
  }
  TheWriter().Add({warm.list, 0, 0, std::vector<uint8_t>(text.begin(), text.end())});
}

uint64_t Hash(const std::vector<uint8_t>& bytes) {
  // FNV-1a over the bytes, seeded with the rasteriser's version and the file format.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
  for (uint8_t b : {uint8_t{SDL_IMAGE_MAJOR_VERSION}, uint8_t{SDL_IMAGE_MINOR_VERSION}, uint8_t{SDL_IMAGE_PATCHLEVEL}, uint8_t{1}})
    mix(b);
  for (uint8_t b : bytes) mix(b);
  return h;
}

std::string FileName(const std::string& name, int width, int height, uint64_t hash) {
  std::string stem = name;
  for (char& c : stem)
    if (c == '/' || c == '\\') c = '~';
  char tail[64];
  std::snprintf(tail, sizeof tail, "@%dx%d-%016llx.zst", width, height, static_cast<unsigned long long>(hash));
  return stem + tail;
}

std::string RunTimeFolder() { return Settings::cacheDir() + "/sprites"; }

std::vector<std::string> Folders() { return {Settings::resourceDir() + "/sprite-cache", RunTimeFolder()}; }

bool Read(const std::string& path, int width, int height, std::vector<uint8_t>& rgba) {
  if (!TakeWarm(path, width, height, rgba) && !Unpack(path, width, height, rgba)) return false;
  Seen(path, width, height);
  return true;
}

namespace {

bool Unpack(const std::string& path, int width, int height, std::vector<uint8_t>& rgba) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
  const uint64_t want = static_cast<uint64_t>(width) * height * 4;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.width != static_cast<uint32_t>(width) ||
      h.height != static_cast<uint32_t>(height) || h.bytes != want)
    return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg() - static_cast<std::streamoff>(sizeof h);
  if (size <= 0) return false;
  std::vector<char> packed(static_cast<std::size_t>(size));
  in.seekg(sizeof h);
  if (!in.read(packed.data(), size)) return false;
  rgba.resize(want);
  const size_t n = ZSTD_decompress(rgba.data(), rgba.size(), packed.data(), packed.size());
  if (ZSTD_isError(n) || n != want) {
    rgba.clear();
    return false;
  }
  return true;
}

}  // namespace

bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.width = static_cast<uint32_t>(width);
  h.height = static_cast<uint32_t>(height);
  h.bytes = rgba.size();
  std::vector<uint8_t> out(sizeof h + ZSTD_compressBound(rgba.size()));
  std::memcpy(out.data(), &h, sizeof h);
  const size_t n = ZSTD_compress(out.data() + sizeof h, out.size() - sizeof h, rgba.data(), rgba.size(), 1);
  if (ZSTD_isError(n)) {
    if (error) *error = ZSTD_getErrorName(n);
    return false;
  }
  out.resize(sizeof h + n);
  return WriteFileAtomic(path, out, error);
}

void WriteLater(std::string path, int width, int height, std::vector<uint8_t> rgba) {
  TheWriter().Add({std::move(path), width, height, std::move(rgba)});
}

void Flush() { TheWriter().Flush(); }

}  // namespace lumo::rastercache
