/*
 * Runs the letter grid, the letter page's header, the letter table and the tracing of a letter.
 * The screens pass the chosen letter on through PlayerPrefs, so a button stores its keys before it
 * loads the next scene. In tracing, OnWaypointClicked reports the pointer to WaypointManager,
 * which moves the slider; LettreComplete and shownextpart watch that slider for exactly 1.
 */
#include "shell/letters/Letters.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/common/ClipDownload.h"
#include "shell/common/Sound.h"
#include "shell/music/Music.h"

namespace lumo::shell {

// --- letter grid ------------------------------------------------------------------

void LettreManager::Awake() { LettreList = content::SplitList(Lettre, ","); }

void ButtonLettre::Start() {
  if (!lettreManager) lettreManager = FindObjectOfType<LettreManager>();
  if (lettreManager && Indx >= 0 && Indx < static_cast<int>(lettreManager->LettreList.size()) && Lettre)
    Lettre->SetText(lettreManager->LettreList[Indx]);
  // The object's name is the letter's code; BtnClik stores it as LinkLettre, from which the page
  // builds its file addresses.
  LettreLink = gameObject()->name;
}

void ButtonLettre::BtnClik() {
  // An index outside the list stores nothing and loads nothing, so the previous choice stays.
  if (!lettreManager || Indx < 0 || Indx >= static_cast<int>(lettreManager->LettreList.size())) return;
  PlayerPrefs::SetString(keys::LettreHeader, lettreManager->LettreList[Indx]);
  PlayerPrefs::SetString(keys::LinkLettre, LettreLink);
  SceneManager::LoadScene("MainScene");
}

// --- letter page header ----------------------------------------------------------------

void hederScript::Awake() {
  audio = FindSoundPlayer();
  Music = MusicMan::instance;
  CurrentLettre = PlayerPrefs::GetString(keys::LinkLettre, "");
  PlaySound(audio, CurrentLettre, 1, 1);
  auto number = content::ParseWholeNumber(CurrentLettre);
  // Without a number the address is not built, and an empty Url makes playLettreSound do nothing.
  if (!number) {
    Log::Warning("Letter page: \"" + CurrentLettre + "\" is not a letter code.");
    return;
  }
  LettreNbr = *number;
  if (Url.empty()) Url = content::ContentUrl(content::kLetterNamePath);
  // Appends to the base address, so this must run once per object: code "5" adds "5.mp3", and a
  // second run would add another name after it.
  Url += std::to_string(LettreNbr) + ".mp3";
  if (!audioSource) audioSource = GetComponent<AudioSource>();
  if (Lettre) Lettre->SetText(PlayerPrefs::GetString(keys::LettreHeader, ""));
}

void hederScript::playLettreSound() {
  if (Url.empty() || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(DownloadName());
}

Task hederScript::DownloadName() {
  // The url is copied into the warning because it runs after this function has returned. The
  // routine writes to myClip, so this component must outlive it.
  return DownloadAndPlay(Url, audioSource, &myClip, nullptr, [url = Url](const std::string& error) {
    return "Letter name " + url + ": " + (error.empty() ? "no sound" : error);
  });
}

void hederScript::showVideoPanel() {
  // Looked up again because the music controller may not have existed when Awake ran.
  if (!Music) Music = MusicMan::instance;
  if (Music) Music->musicon = false;
  if (VideoPanel) VideoPanel->SetActive(true);
}

void hederScript::hideVideoPanel() {
  if (!Music) Music = MusicMan::instance;
  if (Music) Music->musicon = true;
  if (VideoPanel) VideoPanel->SetActive(false);
}

void hederScript::BackTolettre() { SceneManager::LoadScene("Hourouf"); }
void hederScript::BackToStories() { SceneManager::LoadScene("MainMenuAndro"); }

// --- letter table -------------------------------------------------------------------------

void LettreScripts::Start() {
  // Rest survives the scene reload: 1, set by ResetCharaters, reopens the last letter from
  // LettreInt, and anything else shows the table.
  if (PlayerPrefs::GetInt(keys::Rest, 0) == 1) {
    if (lettrePanel) lettrePanel->SetActive(true);
    if (TablePanel) TablePanel->SetActive(false);
    showlettre(PlayerPrefs::GetInt(keys::LettreInt, 0));
  } else {
    if (TablePanel) TablePanel->SetActive(true);
    if (lettrePanel) lettrePanel->SetActive(false);
  }
}

void LettreScripts::showlettre(int current) {
  currentlettre = current;
  PlayerPrefs::SetInt(keys::LettreInt, current);
  if (TablePanel) TablePanel->SetActive(false);
  if (lettrePanel) lettrePanel->SetActive(true);
  for (auto& l : Lettres) {
    if (!l) continue;
    auto* cm = l->GetComponent<CharacterManager>();
    // Only the letter whose LettreCount matches is shown; an object without a CharacterManager is
    // hidden.
    l->SetActive(cm && cm->LettreCount == current);
  }
}

void LettreScripts::showTable() {
  if (TablePanel) TablePanel->SetActive(true);
  if (lettrePanel) lettrePanel->SetActive(false);
}

void CharacterManager::OnEnable() {
  if (!LettreParts.empty() && LettreParts[0]) LettreParts[0]->SetActive(true);
}

// Earlier parts stay visible, and at the last part the call does nothing.
void CharacterManager::nextpart() {
  if (indx + 1 >= static_cast<int>(LettreParts.size())) return;
  ++indx;
  if (LettreParts[indx]) LettreParts[indx]->SetActive(true);
}

// --- tracing ---------------------------------------------------------------------------------

void WaypointManager::Start() {
  AudioMan = FindSoundPlayer();
  const int n = static_cast<int>(waypoits.size());
  // One waypoint's share of the slider: 8 waypoints give 0.125 each. An empty list gives 0 instead
  // of dividing by zero.
  Purcentage = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
  if (n > 0 && waypoits[0]) waypoits[0]->SetActive(true);
}

// Steps the manager's own index, whichever waypoint made the call. Past the end it does nothing,
// so the slider stays full.
void WaypointManager::nextwaypoint() {
  const int n = static_cast<int>(waypoits.size());
  if (indx >= n) return;
  if (mSlider) {
    // The last step lands exactly on the end: a sum of 1/n steps can fall a
    // hair short of 1, and the completion waits for exactly 1.
    if (indx == n - 1)
      mSlider->value = mSlider->maxValue;
    else
      mSlider->value = mSlider->value.get() + Purcentage;
  }
  if (waypoits[indx]) waypoits[indx]->SetActive(false);
  ++indx;
  if (indx < n && waypoits[indx]) waypoits[indx]->SetActive(true);
}

bool WaypointManager::PointerPasses(Vec2 position) {
  // Measured from the last accepted position, which a refusal leaves alone, so slow small moves
  // add up until they pass. A resting pointer cannot run through several overlapping waypoints.
  if (lastPass_ && Vec2::Distance(*lastPass_, position) < 0.5f) return false;
  lastPass_ = position;
  return true;
}

void OnWaypointClicked::Pass(Vec2 position) {
  if (!way || !way->PointerPasses(position)) return;
  PlaySound(AudioMan, "click", 1, 1);
  way->nextwaypoint();
}

void OnWaypointClicked::Start() { AudioMan = FindSoundPlayer(); }

void OnWaypointClicked::OnPointerEnter(PointerEventData& event) {
  over_ = true;
  // Remembered so that Update follows the same pointer when several touch the screen.
  pointerId_ = event.pointerId;
  Pass(event.position);
}

void OnWaypointClicked::OnPointerExit(PointerEventData&) { over_ = false; }

void OnWaypointClicked::OnPointerDown(PointerEventData& event) {
  if (way) way->NewPress();
  Pass(event.position);
}

void OnWaypointClicked::Update() {
  if (!over_) return;
  // Moves inside the waypoint raise no new enter event, so the position is read each frame while
  // the pointer is over it.
  if (const PointerEventData* pointer = EventSystem::Get().pointer(pointerId_)) Pass(pointer->position);
}

void LettreComplete::Awake() {
  // Invoke below finds the method by this text, so both strings must stay the same.
  Expose("palysound", [this] { palysound(); });
  // The member named Slider hides the class here, hence the lumo:: prefix.
  if (!Slider) Slider = GetComponent<lumo::Slider>();
  Audio = FindSoundPlayer();
}

void LettreComplete::Update() {
  if (!Slider || Completed || Slider->value.get() != 1.0f) return;
  // Latched, so the completion sound plays once although the slider stays at 1.
  Completed = true;
  PlaySound(Audio, "level-completed", 0.2f, 1);
  if (!characterName.empty()) Invoke("palysound", 1.0f);
}

void LettreComplete::palysound() { PlaySound(Audio, characterName, 1, 1); }

void shownextpart::Update() {
  if (!slider) slider = GetComponent<lumo::Slider>();
  // Nothing is latched here: while the slider is at 1, NextPart is switched on again every frame.
  if (slider && slider->value.get() == 1.0f && NextPart) NextPart->SetActive(true);
}

void menuScript::rest() {
  PlayerPrefs::SetInt(keys::Rest, 0);
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void menuScript::ResetCharaters() {
  PlayerPrefs::SetInt(keys::Rest, 1);
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

Ref<UIlettreMangers> UIlettreMangers::instance;

void UIlettreMangers::Start() {
  // The first object to start is kept across scene loads; a later copy destroys itself and leaves
  // `instance` alone.
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
}

}  // namespace lumo::shell
