#pragma once
// The letter browser ("Hourouf"), the letter page's header ("MainScene"), the
// letter table with its tracing panel.
// The chosen letter is handed on through "LinkLettre" (its code) and
// "LettreHeader" (the letter itself).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace lumo {
class Text;
class Slider;
class AudioSource;
class AudioClip;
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
  void Start() override;
  void nextwaypoint();
};

// A waypoint: a finger sliding over it moves the path on.
class OnWaypointClicked : public Component, public IPointerEnterHandler {
 public:
  Ref<WaypointManager> way;
  void OnPointerEnter(PointerEventData& event) override;
};

// On the progress slider: the completion sound, once.
class LettreComplete : public Component {
 public:
  Ref<lumo::Slider> Slider;
  bool Completed = false;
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
