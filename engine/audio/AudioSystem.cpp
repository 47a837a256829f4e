#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioFeed.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace lumo {

namespace detail {
void SyncAudioSources();  // AudioSource.cpp
}

namespace {
constexpr int kDeviceBufferFrames = 1024;
constexpr int kChunkFrames = 2048;
constexpr float kMaxPitch = 3.0f;
}  // namespace

// ALSA writes its own error lines to standard error while SDL looks for a
// device (eight of them on a machine without a sound card), before the app's
// own "playing silently". They are kept here instead, and summed up in one
// line when no device opens. SDL loads the library itself; the handler is set
// on the same, already loaded copy.
namespace alsa {
std::mutex mutex;
std::string last;
int count = 0;

void Handler(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  std::lock_guard lock(mutex);
  ++count;
  last = text;
}

void QuietLibrary() {
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;  // no ALSA: nothing to quiet
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&Handler);
}

// "N messages ... the last: ..." or empty when it said nothing.
std::string Summary() {
  std::lock_guard lock(mutex);
  if (count == 0) return "";
  return std::to_string(count) + " message" + (count == 1 ? "" : "s") + " of the sound library (ALSA) left out; the last: " + last;
}
}  // namespace alsa

AudioSystem& AudioSystem::Get() {
  static AudioSystem* system = new AudioSystem();  // lives for the run; the device thread may outlast statics
  return *system;
}

bool AudioSystem::Init(AudioBackend backend) {
  if (open_ && (backend_ == backend || (backend == AudioBackend::Desktop && wantDevice_))) return true;
  if (open_) Shutdown();
  // Mixing starts at once, from the frame loop; a desktop device takes over
  // when it has opened (AdoptDevice).
  backend_ = AudioBackend::Headless;
  open_ = true;
  wantDevice_ = backend == AudioBackend::Desktop;
  pendingFrames_ = 0;
  InstallHook();
  return true;
}

void AudioSystem::OpenDevice() {
  // On its own thread: trying sound servers and drivers that are not there
  // takes long, and the frames go on meanwhile.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  alsa::QuietLibrary();
  bool owned = false;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      deviceError_ = SDL_GetError();
      deviceState_ = 3;
      return;
    }
    owned = true;
  }
  SDL_AudioSpec want{}, got{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = kChannels;
  want.samples = kDeviceBufferFrames;
  want.callback = &AudioSystem::DeviceCallback;
  want.userdata = this;
  // No allowed changes: SDL converts to the device, so the mixer always sees
  // 44.1 kHz 16-bit stereo.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (id == 0) {
    deviceError_ = SDL_GetError();
    // Left as it is: quitting and starting audio again costs more than it saves.
    sdlAudioOwned_ = owned;
    deviceState_ = 3;
    return;
  }
  device_ = id;
  sdlAudioOwned_ = owned;
  deviceState_ = 2;
}

void AudioSystem::AdoptDevice() {
  const int state = deviceState_.load();
  if (state == 1 || state == 0) return;
  if (deviceThread_.joinable()) deviceThread_.join();
  wantDevice_ = false;
  if (state == 3) {
    Log::Warning("Audio: no sound device (" + deviceError_ + "); playing silently");
    if (const std::string said = alsa::Summary(); !said.empty()) Log::Info("Audio: " + said);
    deviceState_ = 0;
    return;
  }
  {
    std::lock_guard lock(mutex_);
    backend_ = AudioBackend::Desktop;
  }
  SDL_PauseAudioDevice(device_, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  Log::Info(std::string("Audio: playing on ") + (driver ? driver : "?"));
}

void AudioSystem::Shutdown() {
  if (!open_) return;
  if (deviceThread_.joinable()) deviceThread_.join();
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (sdlAudioOwned_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioOwned_ = false;
  }
  deviceState_ = 0;
  wantDevice_ = false;
  backend_ = AudioBackend::Headless;
  open_ = false;
  std::lock_guard lock(mutex_);
  voices_.clear();
}

bool AudioSystem::EnsureOpen() { return open_ || Init(AudioBackend::Headless); }

void AudioSystem::InstallHook() {
  if (hookInstalled_) return;
  hookInstalled_ = true;
  // After the frame's code ran: push source settings, then (headless) mix the
  // real time the frame lasted. The desktop device is asked for once a frame
  // is on screen, so it never delays the first one.
  World::Get().AddHook(FramePhase::EndOfFrame, 50, "audio", [this] {
    detail::SyncAudioSources();
    if (wantDevice_ && deviceState_ == 0 && Time::frameCount >= 2) {
      deviceState_ = 1;
      deviceThread_ = std::thread([this] { OpenDevice(); });
    }
    if (wantDevice_ && deviceState_ >= 2) AdoptDevice();
    if (open_ && backend_ == AudioBackend::Headless) Advance(Time::unscaledDeltaTime);
  });
}

// ---------------------------------------------------------------------------
// Voices

const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

// A window of decoded frames of a streamed clip, moving along as the voice
// plays; a jump back (a loop, a seek) starts decoding again from there.
struct AudioSystem::Stream {
  static constexpr int64_t kChunk = 4096;  // frames decoded at a time
  std::unique_ptr<audio::Decoder> decoder;
  std::vector<int16_t> window;  // stereo frames from `first` on
  int64_t first = 0;
  int64_t total = 0;

  // Frame k (two samples); silence past the end.
  const int16_t* At(int64_t k) {
    static const int16_t kSilence[2] = {0, 0};
    for (int guard = 0; guard < 64; ++guard) {
      const int64_t have = static_cast<int64_t>(window.size() / 2);
      if (k >= first && k < first + have) return &window[static_cast<size_t>(k - first) * 2];
      if (k < 0 || k >= total) return kSilence;
      const int64_t end = first + have;
      if (k < first || k > end + kChunk) {
        decoder->Seek(k);
        window.clear();
        first = k;
      } else if (const int64_t drop = std::min(have - 1, k - first - 1); drop > 0) {
        // Keep the frame before k: interpolation reads it.
        window.erase(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(drop) * 2);
        first += drop;
      }
      if (decoder->Read(window, kChunk) == 0) {
        total = first + static_cast<int64_t>(window.size() / 2);  // the file was shorter than it said
        if (k >= total) return kSilence;
      }
    }
    return kSilence;
  }
};

AudioSystem::VoiceId AudioSystem::Start(const VoiceDesc& d) {
  if (!d.clip || (d.clip->samples() <= 0 && !d.clip->feed())) return 0;
  EnsureOpen();
  std::shared_ptr<Stream> stream;
  if (d.clip->streamed()) {
    std::string error;
    auto decoder = audio::Decoder::OpenFile(d.clip->streamPath(), &error);
    if (!decoder) {
      Log::Warning("Audio: cannot stream " + d.clip->name + ": " + error);
      return 0;
    }
    stream = std::make_shared<Stream>();
    stream->decoder = std::move(decoder);
    stream->total = d.clip->samples();
  }
  Voice v;
  v.stream = std::move(stream);
  v.clip = d.clip;
  v.owner = d.owner;
  const double len = d.clip->length();
  // A fed clip plays from wherever its feed is.
  v.pos = d.clip->feed() ? d.clip->feed()->position() : std::clamp(d.startSeconds, 0.0, len) * d.clip->frequency();
  v.volume = std::max(0.0f, std::isfinite(d.volume) ? d.volume : 0.0f);
  v.pitch = std::clamp(std::isfinite(d.pitch) ? d.pitch : 1.0f, 0.0f, kMaxPitch);
  v.loop = d.loop && !d.clip->feed();
  v.paused = false;
  v.framesMixed = 0;
  std::lock_guard lock(mutex_);
  v.id = nextVoice_++;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioSystem::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }),
                voices_.end());
}

void AudioSystem::StopOwner(uint32_t owner) {
  std::lock_guard lock(mutex_);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [owner](const Voice& v) { return v.owner == owner; }),
                voices_.end());
}

void AudioSystem::SetPaused(VoiceId id, bool paused) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->paused = paused;
}

void AudioSystem::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

void AudioSystem::Seek(VoiceId id, double seconds) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id); v && !v->clip->feed()) {  // a fed clip is sought through its feed
    if (!std::isfinite(seconds)) seconds = 0;
    v->pos = std::clamp(seconds, 0.0, static_cast<double>(v->clip->length())) * v->clip->frequency();
  }
}

bool AudioSystem::Exists(VoiceId id) const {
  std::lock_guard lock(mutex_);
  return Find(id) != nullptr;
}

bool AudioSystem::IsPaused(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v && v->paused;
}

double AudioSystem::Position(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  if (v && v->clip->feed()) return v->clip->feed()->position() / v->clip->frequency();
  return v ? v->pos / v->clip->frequency() : 0.0;
}

int64_t AudioSystem::FramesMixed(VoiceId id) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(id);
  return v ? v->framesMixed : 0;
}

int AudioSystem::voiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

uint32_t AudioSystem::NewOwner() {
  std::lock_guard lock(mutex_);
  uint32_t id = nextOwner_++;
  owners_[id] = Owner{};
  return id;
}

void AudioSystem::SetOwner(uint32_t owner, float gain, float pitch) {
  std::lock_guard lock(mutex_);
  Owner& o = owners_[owner];
  o.gain = std::max(0.0f, std::isfinite(gain) ? gain : 0.0f);
  o.pitch = std::clamp(std::isfinite(pitch) ? pitch : 1.0f, 0.0f, kMaxPitch);
}

void AudioSystem::SetOwnerPaused(uint32_t owner, bool paused) {
  std::lock_guard lock(mutex_);
  owners_[owner].paused = paused;
}

bool AudioSystem::IsOwnerPaused(uint32_t owner) const {
  std::lock_guard lock(mutex_);
  auto it = owners_.find(owner);
  return it != owners_.end() && it->second.paused;
}

bool AudioSystem::OwnerPlaying(uint32_t owner) const {
  std::lock_guard lock(mutex_);
  auto it = owners_.find(owner);
  if (it != owners_.end() && it->second.paused) return false;
  for (const Voice& v : voices_)
    if (v.owner == owner && !v.paused) return true;
  return false;
}

void AudioSystem::ReleaseOwner(uint32_t owner) {
  std::lock_guard lock(mutex_);
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [owner](const Voice& v) { return v.owner == owner; }),
                voices_.end());
  owners_.erase(owner);
}

// ---------------------------------------------------------------------------
// Mixing

void AudioSystem::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.paused) continue;
    const AudioClip& clip = *v.clip;
    float gain = v.volume;
    float pitch = v.pitch;
    if (auto it = owners_.find(v.owner); it != owners_.end()) {
      if (it->second.paused) continue;
      gain *= it->second.gain;
      pitch *= it->second.pitch;
    }
    pitch = std::min(pitch, kMaxPitch);
    const double step = static_cast<double>(pitch) * clip.frequency() / kRate;
    if (AudioFeed* feed = clip.feed()) {
      v.framesMixed += feed->Mix(out, frames, step, gain);
      v.pos = feed->position();
      continue;
    }
    const int16_t* pcm = clip.pcm().data();
    const int n = clip.samples();
    const int ch = clip.channels();
    constexpr float kScale = 1.0f / 32768.0f;
    // One pass over the output, the two frames around the position read from
    // the clip's samples or from the voice's decoding window (streamed clips).
    auto mix = [&](auto&& frame) {
      int f = 0;
      for (; f < frames; ++f) {
        if (v.pos >= n) {
          if (!v.loop) break;
          v.pos = std::fmod(v.pos, static_cast<double>(n));
        }
        const int i = static_cast<int>(v.pos);
        const float t = static_cast<float>(v.pos - i);
        int j = i + 1;
        if (j >= n) j = v.loop ? 0 : i;
        float l, r;
        frame(i, j, t, l, r);
        out[2 * f] += l * kScale * gain;
        out[2 * f + 1] += r * kScale * gain;
        v.pos += step;
        if (v.loop && v.pos >= n) v.pos = std::fmod(v.pos, static_cast<double>(n));
      }
      return f;
    };
    int f = 0;
    if (Stream* st = v.stream.get()) {
      f = mix([st](int i, int j, float t, float& l, float& r) {
        const int16_t* a = st->At(i);
        const float al = a[0], ar = a[1];
        const int16_t* b = st->At(j);
        l = al + (b[0] - al) * t;
        r = ar + (b[1] - ar) * t;
      });
    } else if (ch == 2) {
      f = mix([pcm](int i, int j, float t, float& l, float& r) {
        l = pcm[2 * i] + (pcm[2 * j] - pcm[2 * i]) * t;
        r = pcm[2 * i + 1] + (pcm[2 * j + 1] - pcm[2 * i + 1]) * t;
      });
    } else {
      f = mix([pcm](int i, int j, float t, float& l, float& r) { l = r = pcm[i] + (pcm[j] - pcm[i]) * t; });
    }
    v.framesMixed += f;
  }
  // Voices that ran off their end are done.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) {
                                 if (const AudioFeed* feed = v.clip->feed()) return feed->drained();
                                 return !v.loop && v.pos >= v.clip->samples();
                               }),
                voices_.end());
  framesRendered_ += frames;
}

int64_t AudioSystem::framesRendered() const {
  std::lock_guard lock(mutex_);
  return framesRendered_;
}

void AudioSystem::Advance(double seconds) {
  if (!(seconds > 0)) return;
  pendingFrames_ += seconds * kRate;
  int64_t frames = static_cast<int64_t>(pendingFrames_);
  pendingFrames_ -= static_cast<double>(frames);
  scratch_.resize(static_cast<size_t>(kChunkFrames) * kChannels);
  while (frames > 0) {
    const int n = static_cast<int>(std::min<int64_t>(frames, kChunkFrames));
    Render(scratch_.data(), n);
    frames -= n;
  }
}

void AudioSystem::DeviceCallback(void* self, uint8_t* stream, int len) {
  auto* sys = static_cast<AudioSystem*>(self);
  const int frames = len / static_cast<int>(sizeof(int16_t) * kChannels);
  auto& buf = sys->deviceScratch_;
  buf.resize(static_cast<size_t>(frames) * kChannels);
  sys->Render(buf.data(), frames);
  auto* s16 = reinterpret_cast<int16_t*>(stream);
  for (size_t k = 0; k < buf.size(); ++k)
    s16[k] = static_cast<int16_t>(std::lround(std::clamp(buf[k], -1.0f, 1.0f) * 32767.0f));
}

}  // namespace lumo
