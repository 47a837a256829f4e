#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace lumo {
namespace {

// SDL_mixer decodes into the open device's format: 16-bit stereo at kRate.
std::shared_ptr<AudioClip> FromChunk(Mix_Chunk* chunk, std::string name) {
  const size_t count = chunk->alen / sizeof(int16_t);
  std::vector<int16_t> pcm(count - count % AudioSystem::kChannels);
  if (!pcm.empty()) std::memcpy(pcm.data(), chunk->abuf, pcm.size() * sizeof(int16_t));
  Mix_FreeChunk(chunk);
  return std::make_shared<AudioClip>(std::move(name), AudioSystem::kChannels, AudioSystem::kRate, std::move(pcm));
}

std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

struct ResourceCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};
ResourceCache& Cache() {
  static ResourceCache c;
  return c;
}

}  // namespace

AudioClip::AudioClip(std::string n, int channels, int frequency, std::vector<int16_t> samples)
    : name(std::move(n)),
      channels_(channels == 1 ? 1 : 2),
      frequency_(frequency > 0 ? frequency : AudioSystem::kRate),
      pcm_(std::move(samples)) {
  pcm_.resize(pcm_.size() - pcm_.size() % channels_);
  frames_ = static_cast<int>(pcm_.size() / channels_);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<int16_t> samples) {
  return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
  if (!AudioSystem::Get().EnsureOpen()) {
    if (error) *error = "no audio device to decode with";
    return nullptr;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "no such file: " + path;
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (!chunk) {
    if (error) *error = std::string("cannot decode ") + path + ": " + Mix_GetError();
    return nullptr;
  }
  return FromChunk(chunk, StemOf(path));
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<uint8_t>& encoded, std::string name, std::string* error) {
  if (encoded.empty()) {
    if (error) *error = "empty sound data";
    return nullptr;
  }
  if (!AudioSystem::Get().EnsureOpen()) {
    if (error) *error = "no audio device to decode with";
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size())), 1);
  if (!chunk) {
    if (error) *error = std::string("cannot decode sound: ") + Mix_GetError();
    return nullptr;
  }
  if (chunk->alen == 0) {
    Mix_FreeChunk(chunk);
    if (error) *error = "cannot decode sound: no audio in the data";
    return nullptr;
  }
  return FromChunk(chunk, std::move(name));
}

bool AudioClip::IsSafeResourceName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\' || c == 0x7f) return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(std::string_view name) {
  if (!IsSafeResourceName(name)) return nullptr;
  auto& cache = Cache();
  const std::string base = Settings::resourceDir() + "/clips/" + std::string(name);
  {
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.clips.find(base); it != cache.clips.end()) return it->second;
  }
  for (const char* ext : {".wav", ".ogg", ".mp3"}) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(base + ext, ec)) continue;
    std::string error;
    auto clip = LoadFile(base + ext, &error);
    if (!clip) {
      Log::Warning("Audio: " + error);
      return nullptr;
    }
    clip->name = std::string(name);
    std::lock_guard lock(cache.mutex);
    cache.clips[base] = clip;
    return clip;
  }
  return nullptr;
}

void AudioClip::ClearResourceCache() {
  std::lock_guard lock(Cache().mutex);
  Cache().clips.clear();
}

}  // namespace lumo
