#pragma once
// Moving between scenes: the main menu, the section and back components that
// buttons are bound to, the scene history, the loading-screen routes, the
// game-start menus with their page exchange, and the small list, pager and
// show/hide components that menus use.
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace lumo {
class Text;
class Button;
class ScrollRect;
class Image;
class Canvas;
class Slider;
}  // namespace lumo

namespace lumo::shell {

// Cuts the text between `start` and `end` (the app's cut rule).
std::string getBetween(const std::string& source, const std::string& start, const std::string& end);

// The scene history; one object that survives scene loads.
class SceneManagerScript : public Component {
 public:
  std::string previousSceneName;
  std::string currentSceneName;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  const std::string& GetPreviousSceneName() const { return previousSceneName; }
  const std::string& GetCurrentSceneName() const { return currentSceneName; }

 private:
  void OnSceneLoaded(const Scene& scene);
  Subscription loaded_;
};

// Main menu "MainMenuAndro".
class MenuAndroScript : public Component {
 public:
  void Start() override;
  void GoToMyLettres();
  void GoToMyWords();
  void GoToMyStories();
  void GoToMyGames();
  void LoadSceneName(const std::string& Sne);
  void plubafterdelay(float Tm);
  void playplup();
  void Signout();
  void QuitGame();
  // The "Androidversion" rule on a platform description (1: version 9 or lower).
  static std::optional<int> AndroidVersionFlag(const std::string& description);
};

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

// Home and back operations of the game scenes; they destroy the objects a
// game kept alive ("Managers", "null") so the section starts without them.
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
  Ref<GameObject> managers_;
  Ref<GameObject> null_;
};

class Gosct : public Component {
 public:
  Ref<GameObject> a1, a2, a3, a4, a5, a6;
  void leavetohome();
};

// The device back key (escape) and an on-screen back button run one action.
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

// The replay hop of the train game: scene "Reload" loads "TrainGame" at once.
class LoadScene : public Component {
 public:
  std::string target = "TrainGame";
  void Start() override;
};

// --- game-start menus -----------------------------------------------------------

// What distinguishes the five game-start menus.
struct GameStartMenuRow {
  const char* name;
  bool hasRequest;          // the page exchange
  const char* pagePath;     // "/home" or "/game/3"
  const char* cutStart;
  const char* cutEnd;
  bool cleanQuotes;         // replace double quotes by spaces and trim the cut
  bool showBody;            // show the whole page on `outputext`
  float focusMusicVolume;   // music volume when focus comes back
};

class GameStartMenu : public Component {
 public:
  explicit GameStartMenu(const GameStartMenuRow& row) : row_(row) {}
  Ref<GameObject> Loading;  // busy overlay
  Ref<Text> Question;       // the game's title
  Ref<Text> outputext;
  std::string data;
  std::string studentID;

  void Start() override;
  void GetDate();
  void StartGame();
  void OnApplicationFocus(bool hasFocus) override;
  void Request();
  Task Exchange();
  std::string typeName() const override { return row_.name; }
  const GameStartMenuRow& row() const { return row_; }

 private:
  const GameStartMenuRow& row_;
};

extern const GameStartMenuRow kMainMenuScx, kMenuuscript, kMenuscript, kMenuscriptFrogGame, kMenuscriptSpider;

class MainMenuScx final : public GameStartMenu {
 public:
  MainMenuScx() : GameStartMenu(kMainMenuScx) {}
};
class menuuscript final : public GameStartMenu {
 public:
  menuuscript() : GameStartMenu(kMenuuscript) {}
};
class menuscript final : public GameStartMenu {
 public:
  menuscript() : GameStartMenu(kMenuscript) {}
};
class menuscriptFrogGame final : public GameStartMenu {
 public:
  menuscriptFrogGame() : GameStartMenu(kMenuscriptFrogGame) {}
};
class menuscriptSpider final : public GameStartMenu {
 public:
  menuscriptSpider() : GameStartMenu(kMenuscriptSpider) {}
};

// --- loading-screen routes ---------------------------------------------------------

// Two-hop loader: stores what to load, goes through the scene "Loading".
class Loader {
 public:
  enum class Scene { GameScene = 0, Loading = 1 };
  static void Load(Scene scene);
  static void LoaderCallback();
  static bool pending();

 private:
  static std::function<void()>& Action();
};

// In the scene "Loading": runs the stored action on its first frame only.
class LoaderCallback : public Component {
 public:
  void Update() override;

 private:
  bool isFirstUpdate_ = true;
};

// Background loader: one instance, on an object that survives scene loads.
class SingletonLoadLevelAsync : public Component {
 public:
  static SingletonLoadLevelAsync* Instance();
  float mSmoothFactor = 1.5f;
  bool mIsFirstSmoothProgressEnd = true;

  bool LoadLevelAsync(const std::string& levelName);
  bool LoadLevelAsync(int index);
  float FullSmoothProgress() const { return smooth_ / 0.9f; }
  float FullRawProgress() const { return op_ ? op_->progress / 0.9f : 0.0f; }
  bool busy() const { return busy_; }
  void Update() override;
  void OnDestroy() override;

 private:
  bool Begin(std::shared_ptr<AsyncOperation> op);
  std::shared_ptr<AsyncOperation> op_;
  float smooth_ = 0;
  bool busy_ = false;
  static SingletonLoadLevelAsync* instance_;
};

// The loading screen of the "Loading" scene: a 500 x 45 bar and its label.
class Loading : public Component {
 public:
  static constexpr const char* kLabel = "...ﻞﻴﻤﺤﺘﻟﺍ ﻱﺭﺎﺟ";
  std::string sceneToLoad = "Game";
  float progress = 0;
  Ref<Image> bar;     // horizontal fill, 500 x 45
  Ref<Text> label;
  void Start() override;
  void Update() override;
};

// Any key or touch goes to the loading screen.
class LoadLevel : public Component {
 public:
  void Update() override;
};

// The loading-screen package: loads a scene by name behind a loading overlay.
class LoadingScreenPackage {
 public:
  static void LoadScene(const std::string& name);
};

class bl_LoadingScreenExample : public Component {
 public:
  std::string SceneName = "LoadExample";
  void Update() override;

 private:
  bool asked_ = false;
};

// --- lists, pagers, small show/hide components ---------------------------------------

class ScrollViewController : public Component {
 public:
  Ref<ScrollRect> scrollRect;
  float scrollSpeed = 0.1f;
  void Start() override;
  void ScrollLeft();
  void ScrollRight();

 private:
  void Move(float delta);
};

class ScrollContentController : public Component {
 public:
  Ref<ScrollRect> scrollRect;
  void Start() override;
};

class PanelManager : public Component {
 public:
  std::vector<Ref<GameObject>> panels;  // three
  Ref<Button> backButton;
  Ref<Button> nextButton;
  int indx = 0;
  void Next();
  void Back();
  void Update() override;
};

class updateswitchPanel : public Component {
 public:
  Ref<GameObject> Panel1, Panel2;
  int index = 0;
  void Start() override;
  void SwitchPanel();
  void SwitchPanelBack();
  void playsnd();
};

class showsupport : public Component {
 public:
  Ref<GameObject> Support;
  void Awake() override;
  void ShowSupport();
  void HideSupport();
};

class animationMenu : public Component {
 public:
  Ref<GameObject> InnerMenu;
  void OnEnable() override;
  void OnDisable() override;
};

class StartAnim : public Component {
 public:
  void OnEnable() override;
};

class fixcontetwindows : public Component {
 public:
  Ref<GameObject> panel;
  void Start() override;
};

class setcamera : public Component {
 public:
  void Start() override;
};

class SetPositionOnEnable : public Component {
 public:
  Vec3 newPosition;
  void OnEnable() override;
};

class changeImage : public Component {
 public:
  Ref<Image> DownloadedImage;
  Ref<Image> ThisImage;
  void ChangeImg();
};

// Browse buttons of the drawing pictures: they turn the pages of the scene's
// picture pager (`Getdrawinimg`, found by type when asked).
class getbutton : public Component {
 public:
  Ref<Component> pager;
  void getfuntion();
  void NextImage();
  void PeviousImage();
};

}  // namespace lumo::shell
