/*
 * Takes the user out of sections and games and decides what the device back key does. Some ways
 * home are fixed here, while others are looked up in a table that RegisterBackRoad must fill
 * before GoHome follows them. A back press goes first to the topmost open PanelOnBack and reaches
 * the scene's own escapeEvent if no panel takes it. Video scenes find their return scene through a
 * preference written before they load.
 */
#include "shell/navigation/SectionLinks.h"

#include <map>
#include <utility>

#include "content/Keys.h"
#include "engine/core/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Canvas.h"
#include "shell/common/Sound.h"
#include "shell/music/Music.h"

namespace lumo::shell {

// --- section and back components ---------------------------------------------------

namespace {
std::map<GoHomeRoad, BackRoad>& BackRoads() {
  // Built on first use, so registrations made during static initialization find a ready map.
  static std::map<GoHomeRoad, BackRoad> roads;
  return roads;
}
}  // namespace

// Registering the same road again replaces the earlier entry.
void RegisterBackRoad(GoHomeRoad road, BackRoad to) { BackRoads().insert_or_assign(road, std::move(to)); }

void hfmenu::LoadSceneName(const std::string& Sname) { SceneManager::LoadScene(Sname); }
void goandro::gotoMainmenuAndro() { SceneManager::LoadScene(scenename); }
void menuukalimat::gotoMainmenuAndro() { SceneManager::LoadScene(scenename); }

void menuukalimat::gotoSnkGame() {
  MusicMan::Silence();
  SceneManager::LoadScene(scenename);
}

void MainMenuScript::loadscne(const std::string& scenename) {
  SceneManager::LoadScene(scenename);
  if (Component* player = SoundPlayerComponent()) Destroy(player->gameObject());
}

void MainMenuScript::QuitGame() { Application::Quit(); }

void loadscenepaw::Awake() { SceneManager::LoadScene("SceneKalimat"); }

void GoHome::Start() {
  managers_ = GameObject::Find("Managers");
  null_ = GameObject::Find("null");
}

void GoHome::DestroyKept(bool alsoNull) {
  if (managers_) Destroy(managers_.get());
  if (alsoNull && null_) Destroy(null_.get());
}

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
// An unregistered road is logged and abandoned before anything is destroyed, so the current scene
// stays intact. Otherwise the optional extra scene is unloaded, the kept objects go, and the
// target loads.
void GoHome::Follow(GoHomeRoad road) {
  auto it = BackRoads().find(road);
  if (it == BackRoads().end()) {
    Log::Error("GoHome: no way back registered for road " + std::to_string(static_cast<int>(road)));
    return;
  }
  const BackRoad& to = it->second;
  if (!to.unloadFirst.empty() && SceneManager::GetSceneByName(to.unloadFirst).IsValid())
    SceneManager::UnloadSceneAsync(to.unloadFirst);
  DestroyKept(true);
  SceneManager::LoadScene(to.scene);
}
void GoHome::gobackhomePuzzle() { Follow(GoHomeRoad::Puzzle); }
void GoHome::gobackhomeCardScene() { Follow(GoHomeRoad::CardScene); }
void GoHome::gohomedrwing() { Follow(GoHomeRoad::Drawing); }
void GoHome::Reset() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex); }

void Gosct::leavetohome() {
  for (Ref<GameObject>* a : {&a1, &a2, &a3, &a4, &a5, &a6})
    if (*a) Destroy(a->get());
  SceneManager::LoadScene("SceneAlaabi");
}

// Walks canvases from the top and each one's entries from last to first, so the panel drawn in
// front wins. A panel is found through a graphic on its own object, so one without a collected
// graphic is not seen.
PanelOnBack* PanelOnBack::Topmost() {
  std::vector<Canvas::Entry> entries;
  for (Canvas* canvas : Canvas::DrawingCanvasesTopFirst()) {
    canvas->Collect(entries, true);
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (auto* panel = it->graphic->gameObject()->GetComponent<PanelOnBack>(); panel && panel->isActiveAndEnabled())
        return panel;
  }
  return nullptr;
}

namespace {
// Starts at -1, which matches no real frame number.
int64_t panelTookKeyAt = -1;  // the frame in which a press went to a panel
}

void EscapeEvent::Update() {
  // A press a panel took is not seen again by the scene's other back keys.
  if (Input::GetKeyDown(KeyCode::Escape) && panelTookKeyAt != Time::frameCount) OnEscapeClick();
}
// A panel that takes the key marks the frame, even if closable refuses and it stays open. In frame
// 500, a second EscapeEvent then skips the same press instead of also leaving the scene. A topmost
// panel with passesKey set lets the press through to escapeEvent.
void EscapeEvent::OnEscapeClick() {
  if (PanelOnBack* top = PanelOnBack::Topmost(); top && !top->passesKey) {
    panelTookKeyAt = Time::frameCount;
    if (top->closable && !top->closable()) return;
    // A custom close replaces hiding, so it must put the panel away itself.
    if (top->close)
      top->close();
    else
      top->gameObject()->SetActive(false);
    return;
  }
  if (escapeEvent) escapeEvent();
}

void quitFmenu::HideMenu() {
  if (MenuF) MenuF->SetActive(false);
}

void menuScript_::PlayGame(int LevelNumber) {
  PlayerPrefs::SetInt(keys::Level, LevelNumber);
  SceneManager::LoadScene("Game");
}
void menuScript_::OpenLink(const std::string& url) { Application::OpenURL(url); }

void LoadSceneName::LoadScen(const std::string& nameS) { SceneManager::LoadScene(nameS); }
void LoadSceneName::LoadScenVideo(const std::string& nameS) {
  // backbutton reads this key, so the scene opened here becomes its own return target;
  // LoadScenVideoMenu stores the main menu instead.
  PlayerPrefs::SetString(keys::SceneVideo, nameS);
  SceneManager::LoadScene(nameS);
}
void LoadSceneName::LoadScenVideoMenu(const std::string& nameS) {
  PlayerPrefs::SetString(keys::ArticleLink, Url);
  PlayerPrefs::SetString(keys::SceneVideo, "MainMenuAndro");
  SceneManager::LoadScene(nameS);
}
void LoadSceneName::backbutton() { SceneManager::LoadScene(PlayerPrefs::GetString(keys::SceneVideo, "")); }

void LoadScene::Start() { SceneManager::LoadScene(target); }

}  // namespace lumo::shell
