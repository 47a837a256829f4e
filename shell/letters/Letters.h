#pragma once
// The letter browser ("Hourouf"), the letter page's header ("MainScene"), the
// letter table with its tracing panel.
// The chosen letter is handed on through "LinkLettre" (its code) and
// "LettreHeader" (the letter itself).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace lumo {
class Text;
class Slider;
class AudioSource;
class AudioClip;
class AudioManager;
}  // namespace lumo

namespace lumo::shell {

class MusicMan;

// All letters of a grid in display order, separated by ",".
class LettreManager : public Component {
 public:
  std::string Lettre;
  std::vector<std::string> LettreList;
  void Awake() override;
};

// One letter of the grid; its object's name is the letter code ("001".."028").
class ButtonLettre : public Component {
 public:
  int Indx = 0;
  Ref<Text> Lettre;
  std::string LettreLink;
  Ref<GameObject> ThisLettre;
  Ref<LettreManager> lettreManager;
  void Start() override;
  void BtnClik();
};

// Header of the letter page: says the letter, downloads its name, shows the video panel.
class hederScript : public Component {
 public:
  Ref<Text> Lettre;
  std::string CurrentLettre;
  int LettreNbr = 0;
  std::string Url;  // default: the content server's "/media/sounds/letters_name/"
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> myClip;
  Ref<GameObject> VideoPanel;
  Ref<MusicMan> Music;
  Ref<AudioManager> audio;  // the sound player

  void Awake() override;
  void playLettreSound();
  Task DownloadName();
  void showVideoPanel();
  void hideVideoPanel();
  void BackTolettre();
  void BackToStories();
};

class CharacterManager;

// The table of all letters and the panel of one letter.
class LettreScripts : public Component {
 public:
  Ref<GameObject> TablePanel;
  Ref<GameObject> lettrePanel;
  std::vector<Ref<GameObject>> Lettres;
  int currentlettre = 0;
  void Start() override;
  void showlettre(int current);
  void showTable();
};

// One letter drawn part by part.
class CharacterManager : public Component {
 public:
  std::vector<Ref<GameObject>> LettreParts;
  int indx = 0;
  int LettreCount = 0;
  void OnEnable() override;
  void nextpart();
};

// The tracing path: waypoints passed in order fill the progress slider.
class WaypointManager : public Component {
 public:
  std::vector<Ref<GameObject>> waypoits;
  int indx = 0;
  float Purcentage = 0;
  Ref<Slider> mSlider;
  Ref<CharacterManager> CharMan;
  Ref<AudioManager> AudioMan;  // the sound player
  void Start() override;
  void nextwaypoint();

  // Waypoint targets are wider than the steps between them, so the next
  // waypoint appears under the finger that passed the last one. One touch
  // moves the path on once: a pointer passes a waypoint only when it has
  // moved since it passed the last one, or when it is a new press.
  bool PointerPasses(Vec2 position);
  void NewPress() { lastPass_.reset(); }

 private:
  std::optional<Vec2> lastPass_;
};

// A waypoint: a finger sliding over it moves the path on.
class OnWaypointClicked : public Component,
                          public IPointerEnterHandler,
                          public IPointerExitHandler,
                          public IPointerDownHandler {
 public:
  Ref<WaypointManager> way;
  Ref<AudioManager> AudioMan;  // the sound player
  void Start() override;
  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;
  void OnPointerDown(PointerEventData& event) override;
  // A waypoint that appeared under a resting finger passes once it moves.
  void Update() override;
  void OnDisable() override { over_ = false; }

 private:
  void Pass(Vec2 position);
  bool over_ = false;
  int pointerId_ = -1;
};

// On the progress slider: the completion sound, once.
class LettreComplete : public Component {
 public:
  Ref<lumo::Slider> Slider;
  bool Completed = false;
  Ref<AudioManager> Audio;  // the sound player
  std::string characterName;
  void Awake() override;
  void Update() override;
  void palysound();
};

// On a progress slider: shows the next part of the exercise once it is full.
class shownextpart : public Component {
 public:
  Ref<lumo::Slider> slider;
  Ref<GameObject> NextPart;
  void Update() override;
};

// Reopens the table scene on the table or on the same single letter.
class menuScript : public Component {
 public:
  void rest();
  void ResetCharaters();
};

// The letter interface manager: one instance across scene loads.
class UIlettreMangers : public Component {
 public:
  static Ref<UIlettreMangers> instance;
  void Start() override;
};

}  // namespace lumo::shell
