#pragma once
// Background music shared by the menus and content scenes, its rule of which
// scenes have music, the volume and mute panels, a second controller and the
// small volume components of other audio sources.
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace lumo {
class AudioSource;
class Slider;
}  // namespace lumo

namespace lumo::shell {

// The scenes in which the background music is heard: the shell's own menus and
// content scenes, and those a section registers for its scenes.
bool IsMusicOnScene(std::string_view sceneName);

// What a section's scene does to the background music; each section registers
// its own scenes (a game's row says it), the shell names none of them.
enum class SceneMusic : unsigned char {
  Heard,         // the background music plays there (a game's gallery)
  SilencesBoth,  // also the second controller falls silent, for good (the snake)
};
void RegisterSceneMusic(std::string_view sceneName, SceneMusic music);

// Background music controller; one instance survives scene loads.
class MusicMan : public Component {
 public:
  static Ref<MusicMan> instance;
  Ref<AudioSource> _audioSource;
  float Backvol = 0.3f;
  bool musicon = true;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Games and the video panel silence the music until the next scene load.
  static void Silence();
  static void SetMusicVolume(float volume);
  static GameObject* ownObject();

 private:
  void OnSceneLoaded(const Scene& scene, LoadSceneMode mode);
  Subscription loaded_;
  static Ref<GameObject> ownObject_;
};

// Volume panel of the menu scenes.
class musiccanvascript : public Component {
 public:
  Ref<Slider> VolSla;
  Ref<GameObject> MuteOn, MuteOff;
  float previousVol = 0;
  Ref<GameObject> SettingsPanel;
  Ref<MusicMan> MusicInstance;

  void Start() override;
  // Shown again, it shows the volume as it is now (another panel may have moved it).
  void OnEnable() override;
  void Update() override;
  void SetVolume();
  void setMute();
  void DesMute();
  void ShowSettingsPanel();
  void HideSettingsPanel();
};

// The volume of the games' sounds (what the sound player plays: praise, "try
// again", clicks, cheers), kept under "FXSoundVolume" (default 1) and applied
// to the sound player; the grown-ups' settings show it with a slider and a
// mute toggle. Spoken letter names and instructions are not touched.
class GameSoundsVolume : public Component {
 public:
  Ref<Slider> VolSla;
  Ref<GameObject> MuteOn, MuteOff;
  void OnEnable() override;
  void Update() override;
  void SetVolume();  // the slider's change
  void setMute();
  void DesMute();
  // The stored volume, applied to the scene's sound player.
  static void Apply();

 private:
  float previousVol_ = 0;
};

// Second music controller (silent for good once a scene registered as
// `SceneMusic::SilencesBoth` is entered).
class MusicManagerss : public Component {
 public:
  static Ref<MusicManagerss> instance;
  Ref<AudioSource> _audioSource;
  float Backvol = 0.1f;
  Ref<Slider> VolSla;
  Ref<GameObject> MuteOn, MuteOff;
  float previousVol = 0;
  Ref<GameObject> SettingsP;
  bool ActiveSound = true;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void SetVolume();
  void setMute();
  void DesMute();

 private:
  static Ref<GameObject> ownObject_;
};

class MusicMenu : public Component {
 public:
  Ref<GameObject> SettingsPanel;
  Ref<Slider> MenuVolSlider;
  Ref<GameObject> FadPanel;
  void Start() override;
  void SetVolumeBack();
  void ShowSettingsPanel();
  void HideSettingsPanel();
  void Gotologin();
};

class backgroundMusicPlayer : public Component {
 public:
  Ref<AudioSource> audioSource;
  float defaultVolume = 0.5f;
  void Awake() override;
};

class AudioBack : public Component {
 public:
  static Ref<AudioBack> instance;
  Ref<AudioSource> _audioSource;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace lumo::shell
