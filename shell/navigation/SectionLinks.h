#pragma once
// The section and back components that buttons are bound to: each loads one
// scene, fixed or set on the component; the home operations also destroy the
// objects a game kept alive. Also the device back key and the video return.
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace lumo::shell {

class hfmenu : public Component {
 public:
  void LoadSceneName(const std::string& Sname);
};

class goandro : public Component {
 public:
  std::string scenename;
  void gotoMainmenuAndro();
};

class menuukalimat : public Component {
 public:
  std::string scenename;
  void gotoMainmenuAndro();
  void gotoSnkGame();
};

class MainMenuScript : public Component {
 public:
  void loadscne(const std::string& scenename);
  void QuitGame();
};

// Sends the words section on as soon as it is created.
class loadscenepaw : public Component {
 public:
  void Awake() override;
};

// The ways back of `GoHome` into a section's own scenes (the picture
// galleries): the section registers where each leads (its catalogue row says
// it), and a scene to unload first where one may be open beside it.
enum class GoHomeRoad : unsigned char { Puzzle, CardScene, Drawing };
struct BackRoad {
  std::string scene;
  std::string unloadFirst;  // empty: none
};
void RegisterBackRoad(GoHomeRoad road, BackRoad to);

// Home and back operations of the game scenes; they destroy the objects a
// game kept alive ("Managers", "null") so the section starts without them. A
// way back no section registered is logged as an error and goes nowhere.
class GoHome : public Component {
 public:
  void Start() override;
  void gobackhome();
  void gobackhomekalimat();
  void gobackhomeAlaabi();
  void gobackhomePuzzle();
  void gobackhomeCardScene();
  void gohomedrwing();
  void Reset();

 private:
  void DestroyKept(bool alsoNull);
  void Follow(GoHomeRoad road);
  Ref<GameObject> managers_;
  Ref<GameObject> null_;
};

class Gosct : public Component {
 public:
  Ref<GameObject> a1, a2, a3, a4, a5, a6;
  void leavetohome();
};

// A panel over the screen (a popup, a game's start panel, a dialog) that the
// back key closes before the screen's own way back runs. The back key acts on
// the topmost open one, in drawing order: with `closable` false it stays open
// and the key goes no further (a note that must be answered first); with
// `passesKey` the key goes on to the screen's way back (a notice that stands
// for the whole screen). `close` is null to hide the panel.
class PanelOnBack : public Component {
 public:
  std::function<void()> close;
  std::function<bool()> closable;
  bool passesKey = false;
  // The topmost open panel of the scene, or null.
  static PanelOnBack* Topmost();
  std::string typeName() const override { return "PanelOnBack"; }
};

// The device back key (escape) and an on-screen back button run one action,
// unless the topmost open panel takes the key. A press a panel took closes that
// one panel only, however many of these a scene holds.
class EscapeEvent : public Component {
 public:
  std::function<void()> escapeEvent;
  void Update() override;
  void OnEscapeClick();
};

class quitFmenu : public Component {
 public:
  Ref<GameObject> MenuF;
  void HideMenu();
};

class menuScript_ : public Component {
 public:
  void PlayGame(int LevelNumber);
  void OpenLink(const std::string& url);
};

// Video return.
class LoadSceneName : public Component {
 public:
  std::string Url;
  void LoadScen(const std::string& nameS);
  void LoadScenVideo(const std::string& nameS);
  void LoadScenVideoMenu(const std::string& nameS);
  void backbutton();
};

// A hop: loads `target` as soon as it starts (a game's replay or way back
// scene sets it).
class LoadScene : public Component {
 public:
  std::string target;
  void Start() override;
};

}  // namespace lumo::shell
