/*
 * Connects a component's plain fields to the mixer. Each source has an owner id, under which its
 * main clip and one-shots all play, so gain, pitch and pause set on the owner reach them together.
 * Sources register in a list that the frame hook walks, calling Sync to send what changed. main_
 * is the voice of the main clip, 0 when there is none.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioLog.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace lumo {
namespace {
std::vector<AudioSource*>& Sources() {
  static std::vector<AudioSource*> all;
  return all;
}
}  // namespace

namespace detail {
void SyncAudioSources() {
  for (AudioSource* s : Sources()) s->Sync();
}
}  // namespace detail

AudioSource::AudioSource() {
  owner_ = AudioSystem::Get().NewOwner();
  Sources().push_back(this);
}

AudioSource::~AudioSource() {
  auto& v = Sources();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  AudioSystem::Get().ReleaseOwner(owner_);
}

void AudioSource::Sync() {
  const float g = std::clamp(gain(), 0.0f, 1.0f);
  // The pushed values start at -1, which a clamped gain cannot be, so the first Sync sends both.
  if (g != pushedGain_ || pitch != pushedPitch_) {
    AudioSystem::Get().SetOwner(owner_, g, pitch);
    pushedGain_ = g;
    pushedPitch_ = pitch;
  }
  if (main_ && loop != pushedLoop_) {
    AudioSystem::Get().SetLoop(main_, loop);
    pushedLoop_ = loop;
  }
}

bool AudioSource::CanPlay(const char* what) const {
  if (!enabled() || !gameObject()->activeInHierarchy() || gameObject()->destroyed()) {
    Log::Warning(std::string("Can not ") + what + " a disabled audio source (" + name() + ")");
    return false;
  }
  return true;
}

void AudioSource::Play() {
  if (!clip || !CanPlay("play")) return;
  auto& sys = AudioSystem::Get();
  if (main_) sys.Stop(main_);
  // Pause belongs to the owner, so this also releases one-shots that were held.
  sys.SetOwnerPaused(owner_, false);
  // Gain and pitch must be on the owner before the voice starts, or its first buffer could use old
  // ones.
  Sync();
  AudioSystem::VoiceDesc d;
  d.clip = clip;
  d.owner = owner_;
  d.loop = loop;
  // Start gives 0 when it cannot play the clip. After a clip has played out, the id stays here but
  // matches no voice, and calls with it do nothing.
  main_ = sys.Start(d);
  pushedLoop_ = loop;
  AudioLog::Record({clip->name, std::clamp(gain(), 0.0f, 1.0f), pitch, name(), "Play", Time::frameCount});
}

void AudioSource::Stop() {
  if (main_) AudioSystem::Get().Stop(main_);
  main_ = 0;
}

void AudioSource::Pause() { AudioSystem::Get().SetOwnerPaused(owner_, true); }

void AudioSource::UnPause() { AudioSystem::Get().SetOwnerPaused(owner_, false); }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("PlayOneShot was called with no clip (" + name() + ")");
    return;
  }
  if (!CanPlay("play a one-shot on")) return;
  Sync();
  AudioSystem::VoiceDesc d;
  d.clip = oneShot;
  d.owner = owner_;
  d.volume = volumeScale;
  // The owner's pause is left as it is: on a paused source the one-shot waits for UnPause.
  AudioSystem::Get().Start(d);
  AudioLog::Record({oneShot->name, std::clamp(gain(), 0.0f, 1.0f) * std::max(0.0f, volumeScale), pitch, name(),
                    "PlayOneShot", Time::frameCount});
}

bool AudioSource::isPlaying() const { return AudioSystem::Get().OwnerPlaying(owner_); }

bool AudioSource::isPaused() const { return AudioSystem::Get().IsOwnerPaused(owner_); }

float AudioSource::time() const { return main_ ? static_cast<float>(AudioSystem::Get().Position(main_)) : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (main_) AudioSystem::Get().Seek(main_, seconds);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  main_ = 0;
  AudioSystem::Get().StopOwner(owner_);
  // The pause would otherwise outlast the voices and hold back a one-shot played after the source
  // is enabled again.
  AudioSystem::Get().SetOwnerPaused(owner_, false);
}

}  // namespace lumo
