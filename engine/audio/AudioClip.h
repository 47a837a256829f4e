#pragma once
// Decoded sound. An AudioClip holds 16-bit PCM, interleaved when it has two
// channels, ready for the mixer. Clips decoded from files or downloads are in
// the mixer's own format (AudioSystem::kRate, stereo); clips made with Create
// keep the rate and channels they were made with. The samples never change
// once the clip exists, so the mixer can read them from its own thread.
//
// A fed clip (Fed) has no samples of its own: its voice plays what a producer
// thread writes into its AudioFeed as it plays (a video's sound, a live
// stream's), however long that goes on. Its length is unknown (0); it ends
// when the feed is ended and played out, and it is sought through the feed's
// producer (AudioFeed::Flush), not by the source it plays on.
//
// Long built-in clips (music) stream: the clip holds the file's name and
// length, pcm() is empty, and each voice playing it decodes a small window
// of frames as it goes (a few tens of kilobytes instead of megabytes).
// Decoding needs no audio device.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class AudioFeed;

class AudioClip {
 public:
  // WAV, OGG Vorbis or MP3 from a file. Null, with the reason in `error`, when
  // the file is missing or is not a sound.
  static std::shared_ptr<AudioClip> LoadFile(const std::string& path, std::string* error = nullptr);
  // The same from bytes in memory (a download).
  static std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& encoded, std::string name,
                                           std::string* error = nullptr);
  // A clip of the app's built-in resources by name: <resources>/clips/<name>.wav,
  // .ogg or .mp3, the first that exists. The name may hold sub-folders
  // ("al7roof/ب") but never leaves the clips folder: absolute names, "..",
  // backslashes and control characters are refused. Decoded once per run and
  // shared (clips longer than kStreamSeconds stream); null when there is no
  // such clip.
  static std::shared_ptr<AudioClip> LoadResource(std::string_view name);
  static void ClearResourceCache();
  // Whether `name` is acceptable to LoadResource.
  static bool IsSafeResourceName(std::string_view name);
  static constexpr float kStreamSeconds = 8.0f;
  // A clip that streams from `path` (in the mixer's format once decoded).
  static std::shared_ptr<AudioClip> Stream(const std::string& path, std::string name, std::string* error = nullptr);

  // A clip that plays what `feed` is given, in the mixer's format.
  static std::shared_ptr<AudioClip> Fed(std::string name, std::shared_ptr<AudioFeed> feed);

  // PCM made by code (tests, generated tones): `samples` interleaved, channels 1 or 2.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<int16_t> samples);

  std::string name;

  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Length in sample frames (one frame holds every channel's sample).
  int samples() const { return frames_; }
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
  // Empty for a streamed clip.
  const std::vector<int16_t>& pcm() const { return pcm_; }
  bool streamed() const { return !streamPath_.empty(); }
  const std::string& streamPath() const { return streamPath_; }
  // The feed of a fed clip, else null.
  AudioFeed* feed() const { return feed_.get(); }

  AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);

 private:
  int channels_ = 2;
  int frequency_ = 44100;
  int frames_ = 0;
  std::vector<int16_t> pcm_;
  std::string streamPath_;
  std::shared_ptr<AudioFeed> feed_;
};

}  // namespace lumo
