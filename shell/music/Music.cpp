/*
 * Keeps background music going across scene loads and decides by the active scene whether it is
 * heard. Each frame the main controller writes either its Backvol or zero to its audio source, so
 * the menu panel changes the sound by changing Backvol, and stores the choice in PlayerPrefs for
 * later starts. A second controller follows its own slider and stored volume, and the sounds of
 * the games go through AudioManager with a separate key. Objects that outlive their scene check a
 * static reference first, so a copy arriving with a later scene destroys itself.
 */
#include "shell/music/Music.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "content/Keys.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Slider.h"

namespace lumo::shell {

namespace {
// Names are compared exactly, case included, so "ramah" and "ramah 1" need separate entries. Keep
// the declared size equal to the list: a larger one would pad it with empty names.
constexpr std::array<std::string_view, 39> kMusicOnScenes = {
    "ramah 1", "ramah 2", "KissasWhikayat",
    "Mslm", "Arnoub", "HabibiYarassoul", "adiaa", "koraan", "SarajKitaba", "SarajHarakat", "Jenny", "NumbersArabic",
    "LoginScene", "MainScene", "MainMenuAndro", "Hourouf", "SceneKalimat", "StoryScene", "SceneAlaabi", "ZinaYoutube",
    "Marivella1", "Marivella2", "Bahnas", "kawkabhorouf", "moghamaratMochakes", "kisaskablnawm", "taalammasaraj",
    "ahlakissas", "Kissasaswathoroof", "droussalkitaba", "Article", "WebArticl", "videohati", "droussi", "Khati",
    "ramah", "sariaa", "labib", "AjmalHalakat"};

// These seven are also in the list above, so in them both controllers can be audible.
constexpr std::array<std::string_view, 7> kSecondControllerScenes = {
    "LoginScene", "MainScene", "MainMenuAndro", "Hourouf", "SceneKalimat", "StoryScene", "SceneAlaabi"};

// Zero counts as muted, so exactly one of the two objects is switched on; either may be unset.
void ShowMute(float value, const Ref<GameObject>& on, const Ref<GameObject>& off) {
  if (on) on->SetActive(value <= 0);
  if (off) off->SetActive(value > 0);
}

// Built on first use, so a registration made during static initialisation still finds a live map.
// std::less<> lets find take a string_view without building a string.
std::map<std::string, SceneMusic, std::less<>>& RegisteredMusic() {
  static std::map<std::string, SceneMusic, std::less<>> scenes;
  return scenes;
}

bool Registered(std::string_view sceneName, SceneMusic music) {
  auto it = RegisteredMusic().find(sceneName);
  return it != RegisteredMusic().end() && it->second == music;
}

const char* ModeName(LoadSceneMode m) { return m == LoadSceneMode::Single ? "Single" : "Additive"; }
}  // namespace

// The built-in list is asked first, so registering one of its scenes as SilencesBoth does not take
// the music away here.
bool IsMusicOnScene(std::string_view sceneName) {
  return std::find(kMusicOnScenes.begin(), kMusicOnScenes.end(), sceneName) != kMusicOnScenes.end() ||
         Registered(sceneName, SceneMusic::Heard);
}

// The name is copied, so the caller's view may expire; registering a scene again replaces its
// earlier kind.
void RegisterSceneMusic(std::string_view sceneName, SceneMusic music) {
  RegisteredMusic().insert_or_assign(std::string(sceneName), music);
}

// --- MusicMan -----------------------------------------------------------------

Ref<MusicMan> MusicMan::instance;
Ref<GameObject> MusicMan::ownObject_;

GameObject* MusicMan::ownObject() { return ownObject_.get(); }

// The subscription captures this, so it must end in OnDisable, or a scene load could call into a
// controller no longer in use.
void MusicMan::OnEnable() {
  Backvol = PlayerPrefs::GetFloat(keys::AudioVolume, keys::kAudioVolumeMusicDefault);
  Log::Info("OnEnable called");
  loaded_ = SceneManager::sceneLoaded().Subscribe([this](const Scene& s, LoadSceneMode m) { OnSceneLoaded(s, m); });
}

void MusicMan::OnDisable() { loaded_.Reset(); }

// Any scene load, additive ones included, lifts an earlier Silence.
void MusicMan::OnSceneLoaded(const Scene& scene, LoadSceneMode mode) {
  musicon = true;
  Log::Info("OnSceneLoaded: " + scene.name);
  Log::Info(ModeName(mode));
}

void MusicMan::Start() {
  Backvol = PlayerPrefs::GetFloat(keys::AudioVolume, keys::kAudioVolumeMusicDefault);
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    Destroy(gameObject());
  }
  // Once an object has been kept, a later controller stops here, before it can start its own track
  // or replace ownObject_.
  if (ownObject_) {
    // A second scene that brings its own controller keeps the first track.
    if (ownObject_.get() != gameObject()) Destroy(gameObject());
    return;
  }
  if (_audioSource) {
    _audioSource->volume = Backvol;
    // The kept controller starts the track; its volume follows the scene.
    if (_audioSource->clip && !_audioSource->isPlaying()) _audioSource->Play();
  }
  DontDestroyOnLoad(gameObject());
  ownObject_ = gameObject();
}

// The track runs on at volume zero instead of pausing. With Backvol 0.3 a listed scene gives 0.3,
// an unlisted one 0, and a change of either shows on the next frame.
void MusicMan::Update() {
  if (!_audioSource) return;
  const bool heard = musicon && IsMusicOnScene(SceneManager::GetActiveScene().name);
  _audioSource->volume = heard ? Backvol : 0.0f;
}

// A destroyed duplicate must not clear the reference to the controller that stays.
void MusicMan::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

// Clearing musicon is what lasts, since Update would otherwise restore the volume; zeroing the
// source makes the silence immediate.
void MusicMan::Silence() {
  if (!instance) return;
  instance->musicon = false;
  if (instance->_audioSource) instance->_audioSource->volume = 0;
}

// Leaves Backvol alone, so the value holds until the next Update writes the scene's volume.
void MusicMan::SetMusicVolume(float volume) {
  if (instance && instance->_audioSource) instance->_audioSource->volume = volume;
}

// --- volume panel ------------------------------------------------------------------

void musiccanvascript::Start() {
  // A controller of this scene that has not started yet is not the instance
  // yet; the panel still belongs to it.
  MusicInstance = MusicMan::instance ? MusicMan::instance : Ref<MusicMan>(FindObjectOfType<MusicMan>());
  // The slider has to start at the controller's volume, because Update copies any difference from
  // the slider into Backvol.
  if (VolSla && MusicInstance) VolSla->value = MusicInstance->Backvol;
}

void musiccanvascript::SetVolume() {
  if (!VolSla) return;
  float v = VolSla->value.get();
  PlayerPrefs::SetFloat(keys::Backkvol, v);
  if (MusicInstance) MusicInstance->Backvol = v;
  PlayerPrefs::SetFloat(keys::AudioVolume, v);
  // Zero is not stored here, so dragging from 0.4 to 0 leaves the last audible volume for DesMute.
  if (v > 0) PlayerPrefs::SetFloat(keys::LastAudioVolume, v);
}

// The volume is saved before the slider drops to zero. Muting at 0.6 and then again sets
// previousVol to 0, but LastAudioVolume still holds 0.6 for DesMute.
void musiccanvascript::setMute() {
  if (!VolSla) return;
  previousVol = VolSla->value.get();
  PlayerPrefs::SetFloat(keys::Backkvol, VolSla->value.get());
  if (previousVol > 0) PlayerPrefs::SetFloat(keys::LastAudioVolume, previousVol);
  Log::Info(std::to_string(VolSla->value.get()));
  VolSla->value = 0;
  PlayerPrefs::SetFloat(keys::AudioVolume, 0);
}

// The volume before muting lives in memory for this run only; after a restart
// (or when the slider was dragged to 0) the last volume above 0 comes from the
// store, and without one the music controller's default.
void musiccanvascript::DesMute() {
  if (!VolSla) return;
  Log::Info(std::to_string(PlayerPrefs::GetFloat(keys::Backkvol, keys::kBackkvolDefault)));
  float v = previousVol > 0 ? previousVol : PlayerPrefs::GetFloat(keys::LastAudioVolume, keys::kAudioVolumeMusicDefault);
  // Written as a negation so that NaN falls back to the default as well as zero and negative
  // values.
  if (!(v > 0)) v = keys::kAudioVolumeMusicDefault;
  VolSla->value = v;
  PlayerPrefs::SetFloat(keys::AudioVolume, VolSla->value.get());
}

void musiccanvascript::Update() {
  if (!VolSla) return;
  float v = VolSla->value.get();
  ShowMute(v, MuteOn, MuteOff);
  // The slider leads while the panel is active: a Backvol set elsewhere is overwritten on the next
  // frame. The comparison also avoids a store write on every frame.
  if (MusicInstance && v != MusicInstance->Backvol) {
    MusicInstance->Backvol = v;
    PlayerPrefs::SetFloat(keys::Backkvol, v);
  }
}

// Without this, Update would push the slider's old position into Backvol. Before the controller is
// found, the slider is left for Start to fill.
void musiccanvascript::OnEnable() {
  if (VolSla && MusicInstance) VolSla->value = MusicInstance->Backvol;
}

void musiccanvascript::ShowSettingsPanel() {
  if (SettingsPanel) SettingsPanel->SetActive(true);
}
void musiccanvascript::HideSettingsPanel() {
  if (SettingsPanel) SettingsPanel->SetActive(false);
}

// --- the games' sounds ---------------------------------------------------------------

void GameSoundsVolume::Apply() {
  // With no player in the scene nothing happens; the stored value waits for the next Apply.
  if (AudioManager* player = AudioManager::instance()) player->volume = PlayerPrefs::GetFloat(keys::FXSoundVolume, 1.0f);
}

void GameSoundsVolume::OnEnable() {
  if (VolSla) VolSla->value = PlayerPrefs::GetFloat(keys::FXSoundVolume, 1.0f);
}

void GameSoundsVolume::SetVolume() {
  if (!VolSla) return;
  PlayerPrefs::SetFloat(keys::FXSoundVolume, VolSla->value.get());
  Apply();
}

void GameSoundsVolume::setMute() {
  if (!VolSla) return;
  previousVol_ = VolSla->value.get();
  VolSla->value = 0;
  SetVolume();
}

// Muting at 0.7 brings back 0.7. With nothing above zero remembered, as after muting twice, the
// sounds return at full volume.
void GameSoundsVolume::DesMute() {
  if (!VolSla) return;
  VolSla->value = previousVol_ > 0 ? previousVol_ : 1.0f;
  SetVolume();
}

void GameSoundsVolume::Update() {
  if (VolSla) ShowMute(VolSla->value.get(), MuteOn, MuteOff);
}

// --- second controller ----------------------------------------------------------------

Ref<MusicManagerss> MusicManagerss::instance;
Ref<GameObject> MusicManagerss::ownObject_;

void MusicManagerss::Awake() {
  ActiveSound = true;
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    Destroy(gameObject());
    // Returning here keeps a duplicate from touching the volume, the slider or the kept object.
    return;
  }
  if (ownObject_ && ownObject_.get() != gameObject()) {
    Destroy(gameObject());
    return;
  }
  // The menu panel writes this same key, so its last volume can be the one this controller starts
  // with.
  Backvol = PlayerPrefs::GetFloat(keys::Backkvol, keys::kBackkvolDefault);
  if (_audioSource) _audioSource->volume = Backvol;
  // Set without notifying, so that showing the stored volume does not count as a change by the
  // user.
  if (VolSla) VolSla->SetValueWithoutNotify(Backvol);
  if (SettingsP) SettingsP->SetActive(false);
  DontDestroyOnLoad(gameObject());
  ownObject_ = gameObject();
}

void MusicManagerss::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void MusicManagerss::Update() {
  if (!ActiveSound) return;
  if (!_audioSource) _audioSource = GetComponent<AudioSource>();
  const std::string scene = SceneManager::GetActiveScene().name;
  if (std::find(kSecondControllerScenes.begin(), kSecondControllerScenes.end(), scene) != kSecondControllerScenes.end()) {
    ActiveSound = true;
    if (!VolSla) return;
    ShowMute(VolSla->value.get(), MuteOn, MuteOff);
    // The slider leads here too, and the store is written only when it has moved away from the
    // source.
    if (_audioSource && VolSla->value.get() != _audioSource->volume) {
      _audioSource->volume = VolSla->value.get();
      PlayerPrefs::SetFloat(keys::Backkvol, _audioSource->volume);
    }
  } else if (Registered(scene, SceneMusic::SilencesBoth)) {
    if (_audioSource) _audioSource->volume = 0;
    // From now on Update returns at its first line, so the volume stays at zero even back in
    // "MainScene".
    ActiveSound = false;
  }
}

void MusicManagerss::SetVolume() {
  if (VolSla) Backvol = VolSla->value.get();
}
void MusicManagerss::setMute() {
  previousVol = PlayerPrefs::GetFloat(keys::Backkvol, keys::kBackkvolDefault);
  // Only the slider moves; in the seven listed scenes Update carries the zero to the source and
  // the store.
  if (VolSla) VolSla->value = 0;
}
void MusicManagerss::DesMute() {
  if (VolSla) VolSla->value = previousVol;
}

// --- menu sound panel and volume components ---------------------------------------------

void MusicMenu::Start() {
  Invoke("HideFade", 2.0f, [this] {
    if (FadPanel) FadPanel->SetActive(false);
  });
}
void MusicMenu::SetVolumeBack() {
  if (MenuVolSlider) PlayerPrefs::SetFloat(keys::Backvol, MenuVolSlider->value.get());
}
void MusicMenu::ShowSettingsPanel() {
  if (SettingsPanel) SettingsPanel->SetActive(true);
}
void MusicMenu::HideSettingsPanel() {
  if (SettingsPanel) SettingsPanel->SetActive(false);
}
void MusicMenu::Gotologin() { SceneManager::LoadScene("LoginScene"); }

void backgroundMusicPlayer::Awake() {
  if (!audioSource) audioSource = GetComponent<AudioSource>();
  if (!audioSource) return;
  // A stored 0 is respected as a choice, while a missing key gives defaultVolume. It is read once,
  // so later changes do not reach this source.
  audioSource->volume = PlayerPrefs::HasKey(keys::AudioVolume) ? PlayerPrefs::GetFloat(keys::AudioVolume) : defaultVolume;
}

Ref<AudioBack> AudioBack::instance;

void AudioBack::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
}

// The object survives scene loads, so it has to remove itself on leaving the two scenes it serves.
void AudioBack::Update() {
  const std::string scene = SceneManager::GetActiveScene().name;
  if (scene != "Lettres" && scene != "Numbers") Destroy(gameObject());
}

void AudioBack::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

}  // namespace lumo::shell
