/*
 * Fetches the jumper's timing, stores it in the player prefs and opens the game, with a start
 * screen whose play button sets this off. The prefs carry the values from one scene to the next,
 * so they are written before the load. A transport failure leaves the player on the start screen,
 * free to tap again.
 */
#include "games/common/scene/SceneBuilders.h"
#include "games/arcade/jumper/GameNotifier.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/arcade/common/ArcadeScene.h"
#include "shell/common/Widgets.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::arcade {

void GameNotifier::Awake() { Expose("NotifyGameAndPlay", [this] { NotifyGameAndPlay(); }); }

// Text that does not parse gives 0.
void GameNotifier::Start() { result = content::ParseInvariantFloat(inputString).value_or(0); }

float GameNotifier::TimingValue(const std::string& text, const char* key, float fallback) {
  // Zero is accepted, a negative number is not: "0" gives 0, while "-2" or "abc" gives the
  // fallback. The warning can name just 0 or 1, so another fallback would need its text changed.
  const std::optional<float> v = content::ParseInvariantFloat(text);
  if (v && *v >= 0) return *v;
  Log::Warning(std::string("GameNotifier: ") + key + " \"" + text + "\" is not a time in seconds; using " +
               (fallback == 0 ? "0" : "1"));
  return fallback;
}

void GameNotifier::NotifyGameAndPlay() {
  // Set before the coroutine starts and cleared when the answer arrives, so quick taps cannot send
  // a second request or load the scene twice.
  if (busy) return;
  busy = true;
  StartCoroutine(Notify());
}

Task GameNotifier::Notify() {
  const std::string url = (apiUrl.empty() ? content::QueryBase() : apiUrl + "?game_code=") + gameCode;
  const std::string withPlayer = content::WithPlayer(url);
  content::FetchOptions options;
  options.judging = content::Judging::Logged;
  content::FetchRecords fetch(withPlayer, options);
  content::FetchResult r = co_await fetch;
  // Cleared ahead of the failure exit below; otherwise one failed request would block the play
  // button for good.
  busy = false;
  if (r.transportFailed) co_return;  // logged: "API request failed. Error: ..."; the child may tap again
  if (r.request) Log::Info("API response: " + r.request->text());
  if (Getdata && r.ok) {
    jsonDataList = r.list;
    // Either pointer is null when the list is too short. Both are needed, so one record alone
    // changes neither pref and earlier stored values stay in force.
    const std::string* start = r.list.At(1);
    const std::string* delay = r.list.At(2);
    if (start && delay) {
      Log::Info("Record 1: " + *start);
      Log::Info("Record 2: " + *delay);
      startt = TimingValue(*start, keys::Starttimejumper, kStartDefault);
      delayt = TimingValue(*delay, keys::Delaytimejumper, kDelayDefault);
      PlayerPrefs::SetFloat(keys::Starttimejumper, startt);
      PlayerPrefs::SetFloat(keys::Delaytimejumper, delayt);
    } else {
      Log::Warning("GameNotifier: the answer has no timing records; the game keeps its timing");
    }
  }
  // Reached after any answer that did arrive, even one without usable timing.
  SceneManager::LoadScene(SceneNae);
}

// --- the launcher ----------------------------------------------------------------------

void BuildJumperStart() {
  using namespace shell::ui;
  Transform* c = shell::MakeScreen("pictures/bg_playroom", Color::Hex(0xFFE9B8));
  shell::MakeHeader(c, "لعبة القفز");
  GameObject* panel = nullptr;
  MakePopup("JumperStart", c, {1100, 700}, &panel, true);
  MakeImage("Picture", panel->transform(), "arcade/icon_jumper", {kTop, {0, -200}, {300, 300}})->raycastTarget = false;
  MakeLabel("Title", panel->transform(), "اقفز درجة أو درجتين قبل أن تنهار!", {kCenter, {0, -60}, {1000, 120}},
            Style(58, colors::kInk, kTitleFont));
  auto* notifier = GameObject::Create("GameNotifier")->AddComponent<GameNotifier>();
  // The notifier lives on its own object, so the button holds a Ref and checks it before the call.
  Ref<GameNotifier> n(notifier);
  MakeButton("Play", panel->transform(), "ui/button_play", {kBottom, {0, 140}, {200, 200}}, [n] {
    if (n) n->NotifyGameAndPlay();
  });
  shell::MakeWayBack(c, kGamesSection);
}

LUMO_GAME_SCENE("JumperStart", BuildJumperStart);

}  // namespace lumo::arcade
