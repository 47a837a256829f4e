#pragma once
// A component that plays clips: one main clip (Play, Pause, Stop, loop) and
// any number of one-shots on top. Volume, pitch and mute are plain fields;
// changes reach the sound at the end of the frame (or at once with Play), and
// they apply to the one-shots as well. A source whose object is deactivated or
// destroyed falls silent; with playOnAwake it starts its clip again whenever it
// becomes active.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"

namespace lumo {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed, 0..3
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  AudioSource();
  ~AudioSource() override;

  // Plays `clip` from its start (also after Pause: UnPause resumes instead).
  void Play();
  void Stop();  // the main clip only; one-shots play out
  // Pause and UnPause hold and release everything the source plays.
  void Pause();
  void UnPause();
  // Plays `oneShot` once over whatever is playing, at volume x volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Something of this source is sounding: its clip or a one-shot, not paused.
  bool isPlaying() const;
  bool isPaused() const;
  // Position of the main clip in seconds.
  float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;

  // Pushes volume, pitch, mute and loop to the mixer (the frame hook calls it).
  void Sync();

 private:
  bool CanPlay(const char* what) const;
  float gain() const { return mute ? 0.0f : volume; }
  uint32_t owner_ = 0;
  AudioSystem::VoiceId main_ = 0;
  float pushedGain_ = -1, pushedPitch_ = -1;
  bool pushedLoop_ = false;
};

}  // namespace lumo
