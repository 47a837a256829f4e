#pragma once
// The sound player: a library of clips by name and Play(name, volume, pitch).
//
// Each scene that makes sounds has one AudioManager; instance() finds it. The
// library starts with the clips added to `clips` (scene data) and is filled
// on demand from the built-in resources (<resources>/clips/<name>.wav|.ogg|.mp3,
// names such as "True answer" or "رائع"). A name that is in neither gets one
// warning line and plays nothing. Sounds of the manager stop when its object
// is deactivated or destroyed.
//
// The manager also carries the music player (music()), a looping track whose
// volume the games set.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

namespace lumo {

class MusicPlayer;

class AudioManager : public Component {
 public:
  // The library by clip name (scene data; the resources fill in the rest).
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  // Master volume of the sounds it plays, times each call's volume.
  float volume = 1;

  // The scene's sound player: the last one awakened that still exists, else
  // any in the loaded scenes; null when there is none.
  static AudioManager* instance();

  AudioManager();
  ~AudioManager() override;

  // Plays the named clip once. False (and a warning) for an unknown name.
  bool Play(std::string_view name, float volume = 1, float pitch = 1);
  void StopAll();
  // The clip of that name, from the library or the resources; null if none.
  std::shared_ptr<AudioClip> GetClip(std::string_view name);
  void AddClip(std::shared_ptr<AudioClip> clip);
  bool isPlaying() const;

  MusicPlayer* music();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  uint32_t owner_ = 0;
  Ref<MusicPlayer> music_;
};

// A looping music track by name, on its own AudioSource (added if the object
// has none). `volume` is applied every frame.
class MusicPlayer : public Component {
 public:
  float volume = 1;

  // Starts the named track (a library clip of the scene's sound player, else a
  // built-in resource) looping from its start; the track already playing keeps
  // playing. False, with a warning, for an unknown name.
  bool Play(std::string_view track);
  void Play(std::shared_ptr<AudioClip> track);
  void Pause();
  void Resume();
  void Stop();
  bool isPlaying() const;
  bool isPaused() const;
  const std::string& track() const { return track_; }
  AudioSource* source() const { return source_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  AudioSource* EnsureSource();
  Ref<AudioSource> source_;
  std::string track_;
};

}  // namespace lumo
