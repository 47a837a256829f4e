#pragma once
// The grown-ups' settings menu behind the parental gate: the gate names three
// numbers in Arabic words and the adult taps the matching digits in order.
// The first run asks once for the privacy policy to be accepted.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace lumo {
class Text;
class Button;
class Animator;
class AnimatedMenu;
class AudioManager;
}  // namespace lumo

namespace lumo::shell {

class menuSettings;

class ParentCheck : public Component {
 public:
  std::string Allnumbers;  // the words for one to nine, separated by ","
  std::vector<std::string> NumberLettre;
  int number1 = 1, number2 = 1, number3 = 1;
  std::string NumberLettre1, NumberLettre2, NumberLettre3;
  Ref<Text> NL1, NL2, NL3;
  Ref<Text> NN1, NN2, NN3;
  int Choice1 = 0, Choice2 = 0, Choice3 = 0;
  int attempt = 0;
  // The digit buttons btn1 to btn9, in order: btns[0] is btn1, btns[8] is btn9.
  std::vector<Ref<Button>> btns;
  Ref<Animator> _anim;
  Ref<AnimatedMenu> _animM;
  Ref<GameObject> thisGameO;
  Ref<menuSettings> _menu;
  Ref<AudioManager> _audio;  // the sound player

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void interChoice(int nbr);
  void DeleteLastChoice();
  void closeP();
  void checkpasscode();
  void Vibrattions();

  // The words asked for, for tests and screenshots.
  std::vector<int> drawn() const { return {number1, number2, number3}; }

 private:
  void ClearChoices();
  void DrawNumbers();
  void SetDigitsInteractable(bool on);
};

class buttonnumberScpt : public Component {
 public:
  int ThisNber = 1;
  Ref<ParentCheck> Instance;
  Ref<Button> ThisBtn;
  void OnEnable() override;
  void insertnbr();
};

class menuSettings : public Component {
 public:
  Ref<GameObject> LumoMenu;
  Ref<GameObject> ParentPassCode;
  Ref<GameObject> PrivacypolicesPanel;
  int Activated = 0;
  void Start() override;
  void Update() override;
  void ShowParentPass();
  void ShowSettings();
  void HideSettings();
  void ppagree();
};

// Called by the end of the shake animation.
class panelpasscodeanim : public Component {
 public:
  Ref<Animator> anim;
  void Awake() override;
  void StopAnim();
};

}  // namespace lumo::shell
