#pragma once
// Sound files into the mixer's format (AudioSystem::kRate, 16-bit stereo),
// with libsndfile (WAV, OGG Vorbis, MP3, FLAC) and SDL's converter. Works
// without any audio device, so clips decode before (or without) one opens.
//
// A decoder reads a file (or bytes in memory) whole, or bit by bit for
// streaming: long music plays from a small window of decoded frames instead
// of being held decoded in memory. Not thread-safe: one decoder per user.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumo::audio {

class Decoder {
 public:
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Null, with the reason, when the data is not a sound libsndfile reads.
  static std::unique_ptr<Decoder> OpenFile(const std::string& path, std::string* error);
  // `bytes` must outlive the decoder.
  static std::unique_ptr<Decoder> OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string* error);

  // Frames in the mixer's format (an estimate for resampled files).
  int64_t frames() const { return frames_; }
  // Up to `count` frames (interleaved stereo) appended to `out`; fewer at the end.
  int64_t Read(std::vector<int16_t>& out, int64_t count);
  // Everything from the start.
  bool ReadAll(std::vector<int16_t>& out, std::string* error);
  // To frame `frame` of the mixer's format (for resampled files, the nearest
  // file frame); false when the file cannot seek.
  bool Seek(int64_t frame);

 private:
  Decoder() = default;
  bool Start(std::string* error);
  int64_t ReadStereo(std::vector<int16_t>& out, int64_t count);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int64_t frames_ = 0;
};

}  // namespace lumo::audio
