#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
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

AudioSystem& AudioSystem::Get() {
  static AudioSystem* system = new AudioSystem();  // lives for the run; the device thread may outlast statics
  return *system;
}

bool AudioSystem::Init(AudioBackend backend) {
  if (open_ && backend_ == backend) return true;
  if (open_) Shutdown();

  auto openWith = [this](const char* driver) -> bool {
    if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      sdlAudioOwned_ = true;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // allowed_changes 0: SDL converts to the device, so chunks and the hook
    // always see 44.1 kHz 16-bit stereo.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kDeviceBufferFrames, nullptr, 0) != 0) {
      if (sdlAudioOwned_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioOwned_ = false;
      }
      return false;
    }
    return true;
  };

  if (backend == AudioBackend::Desktop) {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (openWith(nullptr)) {
      backend_ = AudioBackend::Desktop;
      open_ = true;
      Mix_HookMusic(&AudioSystem::DeviceCallback, this);
      Log::Info(std::string("Audio: playing on ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    } else {
      Log::Warning(std::string("Audio: no sound device (") + Mix_GetError() + "); playing silently");
    }
  }
  if (!open_) {
    // Headless, or the desktop fallback: a silent device for decoding, mixed
    // from the frame loop. If audio was already started on a real driver the
    // device is opened there but never fed.
    if (!openWith("dummy")) {
      Log::Error(std::string("Audio: cannot open even a silent device: ") + Mix_GetError());
      return false;
    }
    backend_ = AudioBackend::Headless;
    open_ = true;
  }
  pendingFrames_ = 0;
  InstallHook();
  return true;
}

void AudioSystem::Shutdown() {
  if (!open_) return;
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  if (sdlAudioOwned_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioOwned_ = false;
  }
  open_ = false;
  std::lock_guard lock(mutex_);
  voices_.clear();
}

bool AudioSystem::EnsureOpen() { return open_ || Init(AudioBackend::Headless); }

void AudioSystem::InstallHook() {
  if (hookInstalled_) return;
  hookInstalled_ = true;
  // After the frame's code ran: push source settings, then (headless) mix the
  // real time the frame lasted.
  World::Get().AddHook(FramePhase::EndOfFrame, 50, "audio", [this] {
    detail::SyncAudioSources();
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

AudioSystem::VoiceId AudioSystem::Start(const VoiceDesc& d) {
  if (!d.clip || d.clip->samples() <= 0) return 0;
  EnsureOpen();
  Voice v;
  v.clip = d.clip;
  v.owner = d.owner;
  const double len = d.clip->length();
  v.pos = std::clamp(d.startSeconds, 0.0, len) * d.clip->frequency();
  v.volume = std::max(0.0f, std::isfinite(d.volume) ? d.volume : 0.0f);
  v.pitch = std::clamp(std::isfinite(d.pitch) ? d.pitch : 1.0f, 0.0f, kMaxPitch);
  v.loop = d.loop;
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
  if (Voice* v = Find(id)) {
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
    const int16_t* pcm = clip.pcm().data();
    const int n = clip.samples();
    const int ch = clip.channels();
    constexpr float kScale = 1.0f / 32768.0f;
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
      if (ch == 2) {
        l = pcm[2 * i] + (pcm[2 * j] - pcm[2 * i]) * t;
        r = pcm[2 * i + 1] + (pcm[2 * j + 1] - pcm[2 * i + 1]) * t;
      } else {
        l = r = pcm[i] + (pcm[j] - pcm[i]) * t;
      }
      out[2 * f] += l * kScale * gain;
      out[2 * f + 1] += r * kScale * gain;
      v.pos += step;
      if (v.loop && v.pos >= n) v.pos = std::fmod(v.pos, static_cast<double>(n));
    }
    v.framesMixed += f;
  }
  // Voices that ran off their end are done.
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return !v.loop && v.pos >= v.clip->samples(); }),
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
