#include "engine/render/RasterCache.h"

#include <SDL_image.h>
#include <zstd.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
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
      Write(job.path, job.w, job.h, job.rgba);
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

}  // namespace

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
