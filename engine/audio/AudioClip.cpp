/*
 * Builds audio clips from files, bytes in memory, a live feed or ready-made samples. Files and
 * bytes go through a Decoder and are either decoded whole into the clip or, for streaming, opened
 * just to learn their length. LoadResource chooses between the two by length and shares the result
 * through a cache guarded by a mutex. Loaders that fail return null and write the reason to the
 * caller's error string when one is given.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioFeed.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace lumo {
namespace {

// Labels the samples with the mixer's channels and rate without converting, so it relies on the
// decoder delivering that format.
std::shared_ptr<AudioClip> Whole(audio::Decoder& d, std::string name, std::string* error) {
  std::vector<int16_t> pcm;
  if (!d.ReadAll(pcm, error)) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), AudioSystem::kChannels, AudioSystem::kRate, std::move(pcm));
}

// Gives "tone" for "a/b/tone.wav".
std::string StemOf(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Keys are full paths without the extension, so one entry stands for whichever file type was
// found.
struct ResourceCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};
ResourceCache& Cache() {
  static ResourceCache c;
  return c;
}

}  // namespace

// Any channel count other than 1 is treated as 2, and a rate that is not positive falls back to
// the mixer's.
AudioClip::AudioClip(std::string n, int channels, int frequency, std::vector<int16_t> samples)
    : name(std::move(n)),
      channels_(channels == 1 ? 1 : 2),
      frequency_(frequency > 0 ? frequency : AudioSystem::kRate),
      pcm_(std::move(samples)) {
  // Drops an incomplete last frame: 5 stereo samples become 4, which makes 2 frames.
  pcm_.resize(pcm_.size() - pcm_.size() % channels_);
  frames_ = static_cast<int>(pcm_.size() / channels_);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<int16_t> samples) {
  return std::make_shared<AudioClip>(std::move(name), channels, frequency, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Fed(std::string name, std::shared_ptr<AudioFeed> feed) {
  auto clip = std::make_shared<AudioClip>(std::move(name), AudioSystem::kChannels, AudioSystem::kRate, std::vector<int16_t>{});
  clip->feed_ = std::move(feed);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, std::string* error) {
  std::error_code ec;
  // The error_code form reports a failed lookup as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "no such file: " + path;
    return nullptr;
  }
  std::string why;
  auto d = audio::Decoder::OpenFile(path, &why);
  auto clip = d ? Whole(*d, StemOf(path), &why) : nullptr;
  if (!clip && error) *error = std::string("cannot decode ") + path + ": " + why;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<uint8_t>& encoded, std::string name, std::string* error) {
  if (encoded.empty()) {
    if (error) *error = "empty sound data";
    return nullptr;
  }
  // Decoded from a copy held only while decoding: nothing is left behind when
  // the bytes are not a sound (a server's error page, a file cut short).
  auto bytes = std::make_shared<const std::vector<uint8_t>>(encoded);
  std::string why;
  auto d = audio::Decoder::OpenMemory(bytes, &why);
  auto clip = d ? Whole(*d, std::move(name), &why) : nullptr;
  if (!clip && error) *error = "cannot decode sound: " + why;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Stream(const std::string& path, std::string name, std::string* error) {
  std::string why;
  auto d = audio::Decoder::OpenFile(path, &why);
  // A clip without a positive length is refused, because the frame count is all that is kept from
  // this decoder.
  if (!d || d->frames() <= 0) {
    if (error) *error = std::string("cannot decode ") + path + ": " + (d ? "no audio in the file" : why);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::move(name), AudioSystem::kChannels, AudioSystem::kRate, std::vector<int16_t>{});
  clip->frames_ = static_cast<int>(d->frames());
  // A non-empty path is what makes streamed() true, while pcm() stays empty.
  clip->streamPath_ = path;
  return clip;
}

bool AudioClip::IsSafeResourceName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  // Read as unsigned, so UTF-8 bytes from 0x80 up are not taken for negative values and refused as
  // control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\' || c == 0x7f) return false;
  size_t start = 0;
  // The <= lets a trailing slash produce an empty last part: for "a/" start reaches 2, the size,
  // and the name is refused. "a//b" fails likewise, while "a..b" passes.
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
    // The lock covers only the lookup, so slow decoding does not hold up other threads.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.clips.find(base); it != cache.clips.end()) return it->second;
  }
  for (const char* ext : {".wav", ".ogg", ".mp3"}) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(base + ext, ec)) continue;
    std::string error;
    std::shared_ptr<AudioClip> clip;
    // Music and other long clips stream instead of sitting decoded in memory.
    if (auto probe = audio::Decoder::OpenFile(base + ext, &error);
        probe && probe->frames() > static_cast<int64_t>(kStreamSeconds * AudioSystem::kRate))
      clip = Stream(base + ext, std::string(name), &error);
    else
      clip = LoadFile(base + ext, &error);
    // The first existing file decides: if it cannot be decoded, the remaining extensions are not
    // tried.
    if (!clip) {
      Log::Warning("Audio: " + error);
      return nullptr;
    }
    // LoadFile names a clip by its file stem, so "music/intro" would otherwise be called "intro".
    clip->name = std::string(name);
    std::lock_guard lock(cache.mutex);
    cache.clips[base] = clip;
    return clip;
  }
  // A miss is not cached, so a file added later is found by the next call.
  return nullptr;
}

// Releases only the cache's own references. Clips still held elsewhere live on, and the next load
// reads the file again.
void AudioClip::ClearResourceCache() {
  std::lock_guard lock(Cache().mutex);
  Cache().clips.clear();
}

}  // namespace lumo
