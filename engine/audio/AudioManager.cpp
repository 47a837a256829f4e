/*
 * Plays clips by name and runs a looping music track. AudioManager looks a name up in its library,
 * then in the resources, and starts a voice under its own owner id, through which StopAll and
 * isPlaying reach its sounds. MusicPlayer finds its clips through a manager when there is one, but
 * plays them on an AudioSource, so pausing and looping are that source's work. The manager used
 * last is kept in a shared reference that Awake and OnEnable set.
 */
#include "engine/audio/AudioManager.h"

#include <algorithm>

#include "engine/audio/AudioLog.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace lumo {
namespace {
Ref<AudioManager>& Current() {
  static Ref<AudioManager> current;
  return current;
}
}  // namespace

AudioManager* AudioManager::instance() {
  if (AudioManager* m = Current().get(); m && !m->gameObject()->destroyed()) return m;
  return FindObjectOfType<AudioManager>();
}

AudioManager::AudioManager() { owner_ = AudioSystem::Get().NewOwner(); }

AudioManager::~AudioManager() { AudioSystem::Get().ReleaseOwner(owner_); }

void AudioManager::Awake() {
  Current() = this;
  music();
}

void AudioManager::OnEnable() { Current() = this; }

void AudioManager::OnDisable() { StopAll(); }

void AudioManager::OnDestroy() {
  // Another manager may have taken the place since; only its holder clears it.
  if (Current().get() == this) Current().reset();
}

std::shared_ptr<AudioClip> AudioManager::GetClip(std::string_view name) {
  if (auto it = clips.find(name); it != clips.end() && it->second) return it->second;
  auto clip = AudioClip::LoadResource(name);
  // Only clips that loaded are kept, so an unknown name is looked for again on the next call.
  if (clip) clips[std::string(name)] = clip;
  return clip;
}

void AudioManager::AddClip(std::shared_ptr<AudioClip> clip) {
  if (clip) clips[clip->name] = clip;
}

bool AudioManager::Play(std::string_view name, float vol, float pitch) {
  auto clip = GetClip(name);
  if (!clip) {
    Log::Warning("AudioManager: no clip named \"" + std::string(name) + "\"");
    return false;
  }
  if (!gameObject()->activeInHierarchy() || gameObject()->destroyed()) return false;
  AudioSystem::VoiceDesc d;
  d.clip = clip;
  d.owner = owner_;
  // Each factor is held at 0 or above on its own; otherwise -1 times -0.5 would sound at 0.5.
  d.volume = std::max(0.0f, volume) * std::max(0.0f, vol);
  d.pitch = pitch;
  AudioSystem::Get().Start(d);
  AudioLog::Record({clip->name, d.volume, pitch, this->name(), "Sound", Time::frameCount});
  return true;
}

void AudioManager::StopAll() { AudioSystem::Get().StopOwner(owner_); }

bool AudioManager::isPlaying() const { return AudioSystem::Get().OwnerPlaying(owner_); }

MusicPlayer* AudioManager::music() {
  if (!music_) {
    music_ = GetComponent<MusicPlayer>();
    if (!music_) music_ = gameObject()->AddComponent<MusicPlayer>();
  }
  return music_.get();
}

// ---------------------------------------------------------------------------

AudioSource* MusicPlayer::EnsureSource() {
  if (!source_) {
    source_ = GetComponent<AudioSource>();
    if (!source_) {
      AudioSource* s = gameObject()->AddComponent<AudioSource>();
      // The default is true, and then OnEnable would restart the track by itself once a clip is
      // set.
      s->playOnAwake = false;
      source_ = s;
    }
  }
  return source_.get();
}

void MusicPlayer::Awake() { EnsureSource(); }

bool MusicPlayer::Play(std::string_view track) {
  // Asking again for the sounding track does not restart it. A paused one is not playing, so it
  // starts over.
  if (track == track_ && isPlaying()) return true;
  std::shared_ptr<AudioClip> clip;
  if (auto* manager = GetComponent<AudioManager>()) clip = manager->GetClip(track);
  else if (auto* scenes = AudioManager::instance()) clip = scenes->GetClip(track);
  else clip = AudioClip::LoadResource(track);
  if (!clip) {
    Log::Warning("MusicPlayer: no track named \"" + std::string(track) + "\"");
    return false;
  }
  Play(std::move(clip));
  // The overload above has set track_ to the clip's own name. The name asked for replaces it,
  // because the check at the top compares against that.
  track_ = std::string(track);
  return true;
}

void MusicPlayer::Play(std::shared_ptr<AudioClip> clip) {
  AudioSource* s = EnsureSource();
  if (!s || !clip) return;
  track_ = clip->name;
  s->clip = std::move(clip);
  s->loop = true;
  s->volume = volume;
  s->Play();
}

void MusicPlayer::Pause() {
  if (AudioSource* s = source_.get()) s->Pause();
}

void MusicPlayer::Resume() {
  if (AudioSource* s = source_.get()) s->UnPause();
}

void MusicPlayer::Stop() {
  if (AudioSource* s = source_.get()) s->Stop();
  track_.clear();
}

bool MusicPlayer::isPlaying() const {
  AudioSource* s = source_.get();
  return s && s->isPlaying();
}

bool MusicPlayer::isPaused() const {
  AudioSource* s = source_.get();
  return s && s->isPaused();
}

void MusicPlayer::LateUpdate() {
  // Written each frame, so a volume set directly on the source does not last.
  if (AudioSource* s = source_.get()) s->volume = volume;
}

}  // namespace lumo
