/*
 * Moves the app between scenes and carries over what the next scene needs. Menu and back
 * components turn a call into a scene load, first writing values such as the level or the return
 * scene to PlayerPrefs. Loader parks an action that the first Update of a LoaderCallback runs,
 * while SingletonLoadLevelAsync and LoadingScreenPackage load in the background and hold
 * activation until progress nears 0.9. Game-start menus fetch a page and cut an id from it. The
 * last part handles scroll lists, panels and pictures inside a scene.
 */
#include "shell/navigation/Navigation.h"

#include <algorithm>

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/anim/Animation.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/common/Sound.h"
#include "shell/music/Music.h"

namespace lumo::shell {

std::string getBetween(const std::string& source, const std::string& start, const std::string& end) {
  return content::GetBetween(source, start, end);
}

// --- scene history -------------------------------------------------------------

void SceneManagerScript::Awake() {
  // The stored name brings back the history of an earlier run; the default applies when nothing
  // was saved.
  previousSceneName = PlayerPrefs::GetString(keys::PreviousSceneName, keys::kPreviousSceneNameDefault);
  currentSceneName = SceneManager::GetActiveScene().name;
  DontDestroyOnLoad(gameObject());
}

void SceneManagerScript::OnEnable() {
  // The callback captures this, so the subscription is kept in loaded_ and OnDisable resets it;
  // otherwise a scene load could call into a disabled or destroyed component.
  loaded_ = SceneManager::sceneLoaded().Subscribe([this](const Scene& s, LoadSceneMode) { OnSceneLoaded(s); });
}

void SceneManagerScript::OnDisable() { loaded_.Reset(); }

// The old current name must be saved before it is overwritten. Going from "Hourouf" to
// "StoryScene" leaves previous "Hourouf" and current "StoryScene"; reloading one scene makes both
// names equal.
void SceneManagerScript::OnSceneLoaded(const Scene& scene) {
  previousSceneName = currentSceneName;
  currentSceneName = scene.name;
  PlayerPrefs::SetString(keys::PreviousSceneName, previousSceneName);
}

// --- main menu -------------------------------------------------------------------

std::optional<int> MenuAndroScript::AndroidVersionFlag(const std::string& description) {
  auto number = content::ParseWholeNumber(getBetween(description, "OS", "/ API"));
  if (!number) return std::nullopt;
  return *number <= 9 ? 1 : 0;
}

void MenuAndroScript::Start() {
  // Registers the method under its name, which plubafterdelay relies on when it calls Invoke with
  // nothing but that name.
  Expose("playplup", [this] { playplup(); });
  const std::string& os = Application::operatingSystem();
  Log::Info(os);
  if (auto flag = AndroidVersionFlag(os)) PlayerPrefs::SetInt(keys::Androidversion, *flag);
}

void MenuAndroScript::GoToMyLettres() { SceneManager::LoadScene("Hourouf"); }
void MenuAndroScript::GoToMyWords() { SceneManager::LoadScene("SceneKalimat"); }
void MenuAndroScript::GoToMyStories() { SceneManager::LoadScene("StoryScene"); }
void MenuAndroScript::GoToMyGames() { SceneManager::LoadScene("SceneAlaabi"); }
void MenuAndroScript::LoadSceneName(const std::string& Sne) { SceneManager::LoadScene(Sne); }
void MenuAndroScript::plubafterdelay(float Tm) { Invoke("playplup", Tm); }
void MenuAndroScript::playplup() { PlaySound("Click_Soft_02", 0.5f, 1.0f); }

// Removes the two identity keys and leaves other preferences alone. Reloading the active scene
// makes its components start again without those keys.
void MenuAndroScript::Signout() {
  PlayerPrefs::DeleteKey(keys::DeviceId);
  PlayerPrefs::DeleteKey(keys::Mail);
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void MenuAndroScript::QuitGame() { Application::Quit(); }

// --- section and back components ---------------------------------------------------

void hfmenu::LoadSceneName(const std::string& Sname) { SceneManager::LoadScene(Sname); }
void goandro::gotoMainmenuAndro() { SceneManager::LoadScene(scenename); }
void menuukalimat::gotoMainmenuAndro() { SceneManager::LoadScene(scenename); }

// Unlike gotoMainmenuAndro, this silences the music before loading the same scenename field.
void menuukalimat::gotoSnkGame() {
  MusicMan::Silence();
  SceneManager::LoadScene(scenename);
}

// The object holding the sound player is destroyed along with the move. The null check covers a
// run in which no player exists.
void MainMenuScript::loadscne(const std::string& scenename) {
  SceneManager::LoadScene(scenename);
  if (Component* player = SoundPlayerComponent()) Destroy(player->gameObject());
}

void MainMenuScript::QuitGame() { Application::Quit(); }

void loadscenepaw::Awake() { SceneManager::LoadScene("SceneKalimat"); }

// Both objects are looked up by name once, so ones created after Start are not noticed.
// DestroyKept skips a reference that is empty.
void GoHome::Start() {
  managers_ = GameObject::Find("Managers");
  null_ = GameObject::Find("null");
}

void GoHome::DestroyKept(bool alsoNull) {
  if (managers_) Destroy(managers_.get());
  if (alsoNull && null_) Destroy(null_.get());
}

// This way home leaves the "null" object in place; the other gobackhome methods and gohomedrwing
// remove it too.
void GoHome::gobackhome() {
  DestroyKept(false);
  SceneManager::LoadScene("MainScene");
}
void GoHome::gobackhomekalimat() {
  DestroyKept(true);
  SceneManager::LoadScene("SceneKalimat");
}
void GoHome::gobackhomeAlaabi() {
  DestroyKept(true);
  SceneManager::LoadScene("SceneAlaabi");
}
void GoHome::gobackhomePuzzle() {
  DestroyKept(true);
  SceneManager::LoadScene("PuzzlejigsawScene");
}
void GoHome::gobackhomeCardScene() {
  DestroyKept(true);
  SceneManager::LoadScene("CardssScene");
}
void GoHome::gohomedrwing() {
  // The drawing scene may be loaded beside another one, so it is unloaded by name, and only if it
  // is currently valid.
  if (SceneManager::GetSceneByName("DrwingGame").IsValid()) SceneManager::UnloadSceneAsync("DrwingGame");
  DestroyKept(true);
  SceneManager::LoadScene("ColoringScene");
}
// Reloads by build index, so the scene starts over without its name being written here.
void GoHome::Reset() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex); }

void Gosct::leavetohome() {
  // Looping over addresses reads the member references themselves instead of copies; unset ones
  // are skipped.
  for (Ref<GameObject>* a : {&a1, &a2, &a3, &a4, &a5, &a6})
    if (*a) Destroy(a->get());
  SceneManager::LoadScene("SceneAlaabi");
}

void EscapeEvent::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) OnEscapeClick();
}
void EscapeEvent::OnEscapeClick() {
  if (escapeEvent) escapeEvent();
}

void quitFmenu::HideMenu() {
  if (MenuF) MenuF->SetActive(false);
}

void menuScript_::PlayGame(int LevelNumber) {
  // The level goes into preferences before the load, so "Game" can read it as soon as it starts.
  PlayerPrefs::SetInt(keys::Level, LevelNumber);
  SceneManager::LoadScene("Game");
}
void menuScript_::OpenLink(const std::string& url) { Application::OpenURL(url); }

void LoadSceneName::LoadScen(const std::string& nameS) { SceneManager::LoadScene(nameS); }
void LoadSceneName::LoadScenVideo(const std::string& nameS) {
  // Stores the target itself as the return scene, so backbutton leads back to nameS.
  PlayerPrefs::SetString(keys::SceneVideo, nameS);
  SceneManager::LoadScene(nameS);
}
// Here the return scene is the main menu rather than nameS, so backbutton leaves the video for
// "MainMenuAndro". Both values are written before the load so the new scene finds them.
void LoadSceneName::LoadScenVideoMenu(const std::string& nameS) {
  PlayerPrefs::SetString(keys::ArticleLink, Url);
  PlayerPrefs::SetString(keys::SceneVideo, "MainMenuAndro");
  SceneManager::LoadScene(nameS);
}
void LoadSceneName::backbutton() { SceneManager::LoadScene(PlayerPrefs::GetString(keys::SceneVideo, "")); }

void LoadScene::Start() { SceneManager::LoadScene(target); }

// --- game-start menus -----------------------------------------------------------------

const GameStartMenuRow kMainMenuScx{"MainMenuScx", false, "", "", "", false, false, 0.5f};
// Rows without a request leave the page path and cut marks empty, since Request returns before
// they are used.
const GameStartMenuRow kMenuuscript{"menuuscript", false, "", "", "", false, false, 0.5f};
const GameStartMenuRow kMenuscript{"menuscript", true, "/home", "studentId:", "}", true, false, 0.5f};
const GameStartMenuRow kMenuscriptFrogGame{"menuscriptFrogGame", true, "/game/3", "array(1) {", "}", false, true, 0.5f};
// Differs from the frog game's row in the name and the last value: music returns at 1.0 instead of
// 0.5 on focus.
const GameStartMenuRow kMenuscriptSpider{"menuscriptSpider", true, "/game/3", "array(1) {", "}", false, true, 1.0f};

void GameStartMenu::Start() {
  if (Loading) Loading->SetActive(false);
  // GetDate is exposed under its name before the Invoke that looks it up. The 1.5 s delay gives
  // whatever fills the Data0 preference time to write it.
  Expose("GetDate", [this] { GetDate(); });
  Invoke("GetDate", 1.5f);
}

void GameStartMenu::GetDate() {
  if (Question) Question->SetText(PlayerPrefs::GetString(keys::Data0, ""));
}

void GameStartMenu::StartGame() {
  if (Loading) Loading->SetActive(true);
}

// Losing focus mutes the music and freezes scaled time. Regaining it sets the time scale to 1 and
// the volume to the row's value, not to whatever they were before.
void GameStartMenu::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) {
    MusicMan::SetMusicVolume(0);
    Time::timeScale = 0;
  } else {
    Time::timeScale = 1;
    MusicMan::SetMusicVolume(row_.focusMusicVolume);
  }
}

// Does nothing for rows without a request, nor while the object is inactive in the hierarchy,
// where no coroutine is started.
void GameStartMenu::Request() {
  if (!row_.hasRequest) return;
  if (gameObject()->activeInHierarchy()) StartCoroutine(Exchange());
}

// Sends the row's GET, waits without blocking the frame, then leaves the page text in data and the
// cut text in studentID. The fields keep their old values until the answer arrives.
Task GameStartMenu::Exchange() {
  // The form only carries headers: an empty "TOKEN".
  WebForm form;
  form.headers()["TOKEN"] = "";
  auto req = WebRequest::Get(content::SiteUrl(row_.pagePath));
  for (const auto& [name, value] : form.headers()) req->SetRequestHeader(name, value);
  req->Send();
  co_await WaitDone(req);
  // A protocol error still carries a body from the server, so its text is kept as well. Other
  // failures give an empty string, and the cut then works on that.
  data = req->result() == WebResult::Success || req->result() == WebResult::ProtocolError ? req->text() : "";
  Log::Info("Page exchange " + req->url() + ": " + std::to_string(req->responseCode()));
  if (row_.showBody && outputext) outputext->SetText(data);
  std::string cut = getBetween(data, row_.cutStart, row_.cutEnd);
  // Quotes become spaces and the trim drops the outer ones: "42" in quotes turns into 42 with a
  // space on each side, then plain 42. Quotes inside the text stay behind as spaces.
  if (row_.cleanQuotes) {
    std::replace(cut.begin(), cut.end(), '"', ' ');
    cut = content::Trim(cut);
  }
  studentID = cut;
  Log::Info(studentID);
}

// --- loading-screen routes ----------------------------------------------------------------

std::function<void()>& Loader::Action() {
  static std::function<void()> action;
  return action;
}

void Loader::Load(Scene scene) {
  const char* name = scene == Scene::GameScene ? "GameScene" : "Loading";
  // Capturing the bare pointer is sound because name points to a string literal, which lives for
  // the whole run.
  Action() = [name] { SceneManager::LoadScene(name); };
  SceneManager::LoadScene("Loading");
}

void Loader::LoaderCallback() {
  if (!Action()) return;
  // The slot is emptied before the action runs, so a repeated callback finds nothing and an action
  // stored meanwhile is not wiped. The explicit nullptr is needed because a moved-from
  // std::function has an unspecified value.
  auto action = std::move(Action());
  Action() = nullptr;
  action();
}

bool Loader::pending() { return static_cast<bool>(Action()); }

// Hands over once, on the first Update; later frames return at the flag.
void LoaderCallback::Update() {
  if (!isFirstUpdate_) return;
  isFirstUpdate_ = false;
  Loader::LoaderCallback();
}

SingletonLoadLevelAsync* SingletonLoadLevelAsync::instance_ = nullptr;

// Creates the object on first demand and again if the old one is no longer alive.
// DontDestroyOnLoad lets it keep driving the load across the scene switch.
SingletonLoadLevelAsync* SingletonLoadLevelAsync::Instance() {
  if (instance_ && instance_->alive()) return instance_;
  GameObject* go = GameObject::Create("SingletonLoadLevelAsync");
  DontDestroyOnLoad(go);
  instance_ = go->AddComponent<SingletonLoadLevelAsync>();
  return instance_;
}

void SingletonLoadLevelAsync::OnDestroy() {
  // The comparison stops an older copy from clearing a pointer that already refers to a newer one.
  if (instance_ == this) instance_ = nullptr;
}

// A null operation returns false before busy_ is set, so another load may still be tried.
// Otherwise activation is held back until Update releases it.
bool SingletonLoadLevelAsync::Begin(std::shared_ptr<AsyncOperation> op) {
  if (!op) return false;
  busy_ = true;  // never cleared: one background load per run
  op_ = std::move(op);
  op_->allowSceneActivation = false;
  return true;
}

bool SingletonLoadLevelAsync::LoadLevelAsync(const std::string& levelName) {
  if (busy_) return false;
  return Begin(SceneManager::LoadSceneAsync(levelName));
}

bool SingletonLoadLevelAsync::LoadLevelAsync(int index) {
  if (busy_) return false;
  return Begin(SceneManager::LoadSceneAsync(index));
}

void SingletonLoadLevelAsync::Update() {
  if (!op_ || op_->isDone) return;
  // The smoothed value climbs by mSmoothFactor per second but cannot pass the real progress, so
  // the bar never runs ahead of the load.
  smooth_ = std::min(smooth_ + mSmoothFactor * Time::deltaTime, op_->progress);
  // A held load waits at 0.9. Floats are compared with a tolerance of 0.001, so 0.8995 already
  // counts as reached.
  if (std::abs(smooth_ - 0.9f) < 1e-3f) {
    // While this flag is set, the first arrival only clears it; activation follows an Update
    // later, leaving a frame to show the finished bar.
    if (mIsFirstSmoothProgressEnd)
      mIsFirstSmoothProgressEnd = false;
    else
      op_->allowSceneActivation = true;
  }
}

void Loading::Start() {
  // If a load is already running, this request is refused and the bar simply follows the existing
  // one.
  SingletonLoadLevelAsync::Instance()->LoadLevelAsync(sceneToLoad);
  if (label) label->SetText(kLabel);
}

void Loading::Update() {
  progress = SingletonLoadLevelAsync::Instance()->FullSmoothProgress();
  if (bar) bar->fillAmount = std::clamp(progress, 0.0f, 1.0f);
}

void LoadLevel::Update() {
  if (Input::anyKeyDown() || Input::touchCount() > 0) SceneManager::LoadScene("Loading");
}

namespace {

// The loading screen of the package: an overlay that survives the switch,
// shows the bar while the scene loads behind it, then fades away.
class LoadingScreenOverlay : public Component {
 public:
  std::shared_ptr<AsyncOperation> op;
  Ref<Image> bar;
  void Update() override {
    if (!op) return;
    // Progress stops at 0.9 until activation is allowed, so it is rescaled to fill the bar: 0.45
    // gives 0.5, and 0.9 gives 1.
    if (bar) bar->fillAmount = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
    if (op->progress >= 0.9f) op->allowSceneActivation = true;
    // isDone stays true on later frames, so fading_ makes sure the closing call is scheduled once.
    // The overlay covers the new scene for another 0.3 s before its object is destroyed.
    if (op->isDone && !fading_) {
      fading_ = true;
      Invoke("Close", 0.3f, [this] { Destroy(gameObject()); });
    }
  }

 private:
  bool fading_ = false;
};

}  // namespace

// Starts the load first and builds the overlay only if that worked, so an unknown name leaves no
// screen behind. Activation is held from here until the overlay's Update sees 0.9.
void LoadingScreenPackage::LoadScene(const std::string& name) {
  auto op = SceneManager::LoadSceneAsync(name);
  if (!op) return;  // unknown scene: logged by the scene manager
  op->allowSceneActivation = false;
  GameObject* root = GameObject::Create("LoadingScreen");
  DontDestroyOnLoad(root);
  root->AddComponent<RectTransform>();
  // The high sorting order draws the overlay above canvases with lower values.
  root->AddComponent<Canvas>()->sortingOrder = 1000;
  GameObject* back = CreateUIObject("Background", root->transform());
  back->GetComponent<RectTransform>()->Stretch();
  back->AddComponent<Image>()->color = Color::Hex(0x9B5DE5);
  GameObject* barObject = CreateUIObject("Bar", root->transform());
  auto* rt = barObject->GetComponent<RectTransform>();
  rt->sizeDelta = {500, 45};
  auto* bar = barObject->AddComponent<Image>();
  bar->color = Color::Hex(0xFFC93C);
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0;
  auto* overlay = root->AddComponent<LoadingScreenOverlay>();
  // The overlay shares ownership of the operation and drives it from now on; with op unset its
  // Update returns at once.
  overlay->op = op;
  overlay->bar = bar;
}

void bl_LoadingScreenExample::Update() {
  // The flag limits this to one request, since a second press would start another load and stack
  // another overlay.
  if (!asked_ && Input::GetKeyDown(KeyCode::Space)) {
    asked_ = true;
    LoadingScreenPackage::LoadScene(SceneName);
  }
}

// --- lists, pagers, show/hide ------------------------------------------------------------------

void ScrollViewController::Start() {
  if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
  if (scrollRect) scrollRect->horizontal = false;
}

// Horizontal movement is enabled just long enough to write the position. The sum is clamped, so
// stepping left by 0.1 from 0.05 stops at 0 instead of -0.05.
void ScrollViewController::Move(float delta) {
  if (scrollRect) {
    scrollRect->horizontal = true;
    scrollRect->horizontalNormalizedPosition = std::clamp(scrollRect->horizontalNormalizedPosition.get() + delta, 0.0f, 1.0f);
    scrollRect->horizontal = false;
  }
  PlaySound("Click", 1, 1);
}

void ScrollViewController::ScrollLeft() { Move(-scrollSpeed); }
void ScrollViewController::ScrollRight() { Move(scrollSpeed); }

void ScrollContentController::Start() {
  if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
  Invoke("ScrollToTop", 0.1f, [this] {
    if (scrollRect) scrollRect->verticalNormalizedPosition = 1.0f;
  });
}

// The bounds fit three panels, numbered 0 to 2; calls at either end change nothing.
void PanelManager::Next() { indx = std::min(indx + 1, 2); }
void PanelManager::Back() { indx = std::max(indx - 1, 0); }

void PanelManager::Update() {
  if (backButton) backButton->interactable = indx != 0;
  if (nextButton) nextButton->interactable = indx != 2;
  for (std::size_t i = 0; i < panels.size(); ++i)
    if (panels[i]) panels[i]->SetActive(static_cast<int>(i) == indx);
}

// A nonzero index keeps the visibility set up in the scene.
void updateswitchPanel::Start() {
  if (index == 0) {
    if (Panel1) Panel1->SetActive(true);
    if (Panel2) Panel2->SetActive(false);
  }
}
void updateswitchPanel::SwitchPanel() {
  if (Panel2) Panel2->SetActive(true);
  if (Panel1) Panel1->SetActive(false);
}
void updateswitchPanel::SwitchPanelBack() {
  if (Panel1) Panel1->SetActive(true);
  if (Panel2) Panel2->SetActive(false);
}
void updateswitchPanel::playsnd() { PlaySound("Click", 1, 1); }

void showsupport::Awake() {
  if (Support) Support->SetActive(false);
}
void showsupport::ShowSupport() {
  if (Support) Support->SetActive(true);
}
void showsupport::HideSupport() {
  if (Support) Support->SetActive(false);
}

void animationMenu::OnEnable() {
  if (InnerMenu) InnerMenu->SetActive(true);
}
void animationMenu::OnDisable() {
  if (InnerMenu) InnerMenu->SetActive(false);
}

void StartAnim::OnEnable() {
  if (auto* anim = GetComponent<Animation>()) anim->Play("StartAnimation");
}

void fixcontetwindows::Start() {
  // An unset panel means the component's own object is moved. Where a RectTransform exists, its
  // anchored position is set last and so decides the final place.
  GameObject* p = panel ? panel.get() : gameObject();
  p->transform()->localPosition = {0, -180, 0};
  if (auto* rt = p->GetComponent<RectTransform>()) rt->anchoredPosition = {0, -180};
}

void setcamera::Start() {
  if (auto* canvas = GetComponent<Canvas>()) canvas->worldCamera = Camera::main();
}

void SetPositionOnEnable::OnEnable() {
  // Done on the first enable; later ones find no body and just restore the position.
  if (auto* rb = GetComponent<Rigidbody2D>()) Destroy(rb);
  transform()->SetPosition(newPosition);
}

void changeImage::ChangeImg() {
  // Both images are needed, so nothing changes if either is missing. The shown picture takes over
  // the sprite and is then centred on its anchor at a fixed 800 by 440, whatever the sprite's own
  // proportions.
  if (!DownloadedImage || !ThisImage) return;
  ThisImage->sprite = DownloadedImage->sprite;
  if (auto* rt = ThisImage->gameObject()->GetComponent<RectTransform>()) {
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {800, 440};
  }
}

void getbutton::getfuntion() {
  // Clearing first means a failed search leaves no old pager behind. The search covers all
  // component types and compares names, so it is run on demand and its result kept.
  pager.reset();
  for (Component* c : FindObjectsOfType<Component>())
    if (c->typeName() == "Getdrawinimg") {
      pager = c;
      return;
    }
  Log::Warning("getbutton: no picture pager in this scene.");
}

void getbutton::NextImage() {
  // Searches again only when no pager is held; if none turns up, the press has no effect beyond
  // the logged warning.
  if (!pager) getfuntion();
  if (pager) pager->CallOperation("nextpage");
}

void getbutton::PeviousImage() {
  if (!pager) getfuntion();
  if (pager) pager->CallOperation("Previouspage");
}

}  // namespace lumo::shell
