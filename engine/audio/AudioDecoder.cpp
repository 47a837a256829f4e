/*
 * Opens a sound through libsndfile, from a path or from bytes in memory, and turns it into
 * interleaved 16-bit stereo at the mixer's rate. Both ways of opening end in Start, which checks
 * the header and works out the length. ReadStereo is the common step below Read and ReadAll: it
 * makes the channels two but keeps the file's rate. Read then converts through a stream kept
 * between calls, while ReadAll collects the clip and converts it in one go. Both move the same
 * file position that Seek sets.
 */
#include "engine/audio/AudioDecoder.h"

#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioSystem.h"

namespace lumo::audio {

struct Decoder::Impl {
  SNDFILE* file = nullptr;
  SF_INFO info{};
  // Bytes in memory, read through libsndfile's virtual I/O.
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  sf_count_t at = 0;
  SF_VIRTUAL_IO io{};
  // File rate or channels other than the mixer's go through SDL's converter.
  SDL_AudioStream* convert = nullptr;
  std::vector<int16_t> raw;

  // The body runs before the members are destroyed, so bytes and io still exist while libsndfile
  // closes the file.
  ~Impl() {
    if (convert) SDL_FreeAudioStream(convert);
    if (file) sf_close(file);
  }

  static sf_count_t Length(void* self) { return static_cast<sf_count_t>(static_cast<Impl*>(self)->bytes->size()); }
  static sf_count_t SeekTo(sf_count_t off, int whence, void* self) {
    auto* m = static_cast<Impl*>(self);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes->size());
    sf_count_t to = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->at + off : size + off;
    // A seek outside the data lands on its edge. This keeps `at` within 0..size, which the
    // subtraction in ReadFrom relies on.
    m->at = std::clamp<sf_count_t>(to, 0, size);
    return m->at;
  }
  static sf_count_t ReadFrom(void* dst, sf_count_t n, void* self) {
    auto* m = static_cast<Impl*>(self);
    const sf_count_t size = static_cast<sf_count_t>(m->bytes->size());
    n = std::min(n, size - m->at);
    // At the end of the data this is 0, which libsndfile takes as end of file.
    if (n <= 0) return 0;
    std::memcpy(dst, m->bytes->data() + m->at, static_cast<size_t>(n));
    m->at += n;
    return n;
  }
  // Fills the write slot of SF_VIRTUAL_IO; the file is opened with SFM_READ only.
  static sf_count_t WriteTo(const void*, sf_count_t, void*) { return 0; }
  static sf_count_t Tell(void* self) { return static_cast<Impl*>(self)->at; }
};

// Defined here because unique_ptr needs the complete Impl to delete it.
Decoder::~Decoder() = default;

std::unique_ptr<Decoder> Decoder::OpenFile(const std::string& path, std::string* error) {
  std::unique_ptr<Decoder> d(new Decoder());
  d->impl_ = std::make_unique<Impl>();
  d->impl_->file = sf_open(path.c_str(), SFM_READ, &d->impl_->info);
  if (!d->impl_->file) {
    // There is no handle after a failed open; with null, libsndfile gives the reason of the last
    // failure.
    if (error) *error = sf_strerror(nullptr);
    return nullptr;
  }
  if (!d->Start(error)) return nullptr;
  return d;
}

std::unique_ptr<Decoder> Decoder::OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string* error) {
  std::unique_ptr<Decoder> d(new Decoder());
  d->impl_ = std::make_unique<Impl>();
  Impl& m = *d->impl_;
  m.bytes = std::move(bytes);
  m.io = {&Impl::Length, &Impl::SeekTo, &Impl::ReadFrom, &Impl::WriteTo, &Impl::Tell};
  // The open already calls the callbacks, so bytes and io must be set before it. &m comes back to
  // them as `self`; Impl is on the heap, so its address holds when the Decoder pointer is moved.
  m.file = sf_open_virtual(&m.io, SFM_READ, &m.info, &m);
  if (!m.file) {
    if (error) *error = sf_strerror(nullptr);
    return nullptr;
  }
  if (!d->Start(error)) return nullptr;
  return d;
}

bool Decoder::Start(std::string* error) {
  Impl& m = *impl_;
  // The rate is a divisor below and the channel count sizes the buffers of ReadStereo. With both
  // valid, 96000 frames at 48000 Hz give frames_ = 96000 * 44100 / 48000 = 88200.
  if (m.info.channels < 1 || m.info.samplerate < 1) {
    if (error) *error = "no audio in the data";
    return false;
  }
  // Compressed formats decode to floats in -1..1, which libsndfile turns into
  // the 16-bit range itself. (SFC_SET_SCALE_FLOAT_INT_READ would first read
  // the whole file to find its peak.)
  frames_ = m.info.frames > 0 ? static_cast<int64_t>(m.info.frames) * AudioSystem::kRate / m.info.samplerate : 0;
  return true;
}

int64_t Decoder::ReadStereo(std::vector<int16_t>& out, int64_t count) {
  // The file's own rate, its channels made two: mono doubled, beyond two the first two.
  Impl& m = *impl_;
  const int ch = m.info.channels;
  const size_t base = out.size();
  if (ch == 2) {
    out.resize(base + static_cast<size_t>(count) * 2);
    // Room is made for the full count first and cut to what came: 100 frames of 4096 asked leave
    // 200 new samples. A negative result counts as the end.
    const sf_count_t n = std::max<sf_count_t>(0, sf_readf_short(m.file, out.data() + base, count));
    out.resize(base + static_cast<size_t>(n) * 2);
    return n;
  }
  m.raw.resize(static_cast<size_t>(count) * ch);
  const sf_count_t n = std::max<sf_count_t>(0, sf_readf_short(m.file, m.raw.data(), count));
  out.resize(base + static_cast<size_t>(n) * 2);
  for (sf_count_t f = 0; f < n; ++f) {
    // With 6 channels, frame 2 starts at sample 12, and samples 12 and 13 become left and right.
    const int16_t* src = &m.raw[static_cast<size_t>(f) * ch];
    out[base + f * 2] = src[0];
    out[base + f * 2 + 1] = ch == 1 ? src[0] : src[1];
  }
  return n;
}

int64_t Decoder::Read(std::vector<int16_t>& out, int64_t count) {
  Impl& m = *impl_;
  if (m.info.samplerate == AudioSystem::kRate) return ReadStereo(out, count);
  // Another rate, bit by bit (streaming): through SDL's audio stream.
  constexpr int kBytesPerFrame = 2 * static_cast<int>(sizeof(int16_t));
  // Made on the first read that needs it. Its input is already stereo, so only the rate changes.
  if (!m.convert) {
    m.convert = SDL_NewAudioStream(AUDIO_S16SYS, 2, m.info.samplerate, AUDIO_S16SYS, 2, AudioSystem::kRate);
    if (!m.convert) return 0;
  }
  int64_t got = 0;
  std::vector<int16_t> chunk;
  while (got < count) {
    int avail = SDL_AudioStreamAvailable(m.convert) / kBytesPerFrame;
    // Read the file only when nothing converted is waiting. The converter may hold samples back,
    // so a put can yield no frames yet and the loop goes round again.
    if (avail == 0) {
      chunk.clear();
      if (ReadStereo(chunk, 4096) > 0) {
        SDL_AudioStreamPut(m.convert, chunk.data(), static_cast<int>(chunk.size() * sizeof(int16_t)));
        continue;
      }
      // The file has ended: flushing brings out the tail the converter still holds. If that gives
      // nothing either, the sound is over.
      SDL_AudioStreamFlush(m.convert);
      avail = SDL_AudioStreamAvailable(m.convert) / kBytesPerFrame;
      if (avail == 0) break;
    }
    const int take = static_cast<int>(std::min<int64_t>(avail, count - got));
    const size_t base = out.size();
    out.resize(base + static_cast<size_t>(take) * 2);
    const int frames = std::max(0, SDL_AudioStreamGet(m.convert, out.data() + base, take * kBytesPerFrame)) / kBytesPerFrame;
    out.resize(base + static_cast<size_t>(frames) * 2);
    got += frames;
    // Without this, a failing converter that still reports frames would keep the loop turning.
    if (frames == 0) break;
  }
  return got;
}

bool Decoder::ReadAll(std::vector<int16_t>& out, std::string* error) {
  Impl& m = *impl_;
  out.clear();
  // The frame count is only a hint for the reserve; the loop stops when a read brings nothing.
  out.reserve(static_cast<size_t>(std::max<int64_t>(0, m.info.frames) + 1024) * 2);
  while (ReadStereo(out, 16384) > 0) {
  }
  if (out.empty()) {
    if (error) *error = "no audio in the data";
    return false;
  }
  if (m.info.samplerate == AudioSystem::kRate) return true;
  // The whole clip at once, so that its end is converted too.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, m.info.samplerate, AUDIO_S16SYS, 2, AudioSystem::kRate) < 0) {
    if (error) *error = std::string("cannot convert the sound: ") + SDL_GetError();
    return false;
  }
  const int bytes = static_cast<int>(out.size() * sizeof(int16_t));
  // SDL converts in place, so the buffer must hold the largest intermediate size, len * len_mult.
  // The 2 extra samples are one spare stereo frame.
  std::vector<int16_t> buf(static_cast<size_t>(bytes) * cvt.len_mult / sizeof(int16_t) + 2);
  std::memcpy(buf.data(), out.data(), static_cast<size_t>(bytes));
  cvt.buf = reinterpret_cast<Uint8*>(buf.data());
  cvt.len = bytes;
  if (SDL_ConvertAudio(&cvt) != 0) {
    if (error) *error = std::string("cannot convert the sound: ") + SDL_GetError();
    return false;
  }
  buf.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
  // Drops an odd last sample, so that the result is whole stereo frames.
  buf.resize(buf.size() - buf.size() % 2);
  out = std::move(buf);
  return true;
}

bool Decoder::Seek(int64_t frame) {
  Impl& m = *impl_;
  const sf_count_t to = static_cast<sf_count_t>(frame * m.info.samplerate / AudioSystem::kRate);
  // Converted frames from before the seek would otherwise be the first ones the next Read returns.
  if (m.convert) SDL_AudioStreamClear(m.convert);
  return sf_seek(m.file, to, SEEK_SET) >= 0;
}

}  // namespace lumo::audio
