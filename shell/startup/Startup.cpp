/*
 * Runs the splash as independent routines that meet in three flags: a timer sets getscene, the
 * connectivity probe sets InternetCon, and the version query or the remote settings set version.
 * LoadScene loads the menu in the background and polls the flags each frame, so the answers may
 * come in any order. The smaller components use the same probe or the same remote settings event
 * for their own scenes.
 */
#include "shell/startup/Startup.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace lumo::shell {

// `reachable` is written after the wait, so it must still exist then: callers keep it as a local
// of the coroutine that awaits this one.
Task ConnectivityProbe(bool* reachable) {
  auto req = WebRequest::Get(Settings::probeHost());
  req->SetTimeoutSeconds(kStartupRequestTimeoutSeconds);
  req->Send();
  co_await WaitDone(req);
  *reachable = req->result() == WebResult::Success;
}

// --- splash -------------------------------------------------------------------

void FreeVersionManager::Awake() {
  StartCoroutine(CheckInternet());
  // Subscribes before asking for the fetch, so the answer cannot come before there is a listener.
  settings_ = RemoteSettings::Instance().FetchCompleted().Subscribe([this](const ConfigResponse& r) { SetVersion(r); });
  RemoteSettings::Instance().FetchConfigs({}, {});
  Expose("showfade", [this] { showfade(); });
  Expose("loadmain", [this] { loadmain(); });
}

void FreeVersionManager::Start() {
  // Fade at 11 s and loadmain 1 s after it make up the 12 s time gate.
  Invoke("showfade", 11.0f);
  Invoke("VersionDeadline", kVersionGateDeadlineSeconds, [this] {
    if (!version) OpenVersionGate("no answer after " + std::to_string(static_cast<int>(kVersionGateDeadlineSeconds)) + " s");
  });
  // A query address set beforehand is kept; just an empty one is filled in.
  if (UrlVersion.empty()) UrlVersion = content::PlayerQuery("AppData-000");
  StartCoroutine(GetData(UrlVersion));
}

void FreeVersionManager::showfade() {
  if (fade) fade->SetActive(true);
  Invoke("loadmain", 1.0f);
}

void FreeVersionManager::loadmain() { getscene = true; }

Task FreeVersionManager::CheckInternet() {
  bool reachable = false;
  co_await ConnectivityProbe(&reachable);
  if (!reachable) {
    InternetCon = false;
    SceneManager::LoadScene("NoInternet");
    co_return;
  }
  // InternetCon may be set after starting the load because LoadScene waits at least one frame
  // before it reads the flag.
  StartCoroutine(LoadScene());
  InternetCon = true;
}

// Takes the address by value, so the routine has its own copy across its waits.
Task FreeVersionManager::GetData(std::string url) {
  // The content layer's loader life cycle: silent judging, the answer read as a record list.
  content::FetchOptions options;
  options.timeoutSeconds = kStartupRequestTimeoutSeconds;
  options.parseFailPrefix = "Version query: the answer is not a record list: ";
  content::FetchRecords fetch(url, options);
  content::FetchResult answer = co_await fetch;
  if (!answer.ok) {
    VersionQueryFailed(answer.error);
    co_return;
  }
  myDataList = std::move(answer.list);
  // Both records are copied below, so an answer with fewer than two counts as a failed query and
  // goes to the retries.
  if (myDataList.size() < 2) {
    Log::Warning("Version query: the answer has " + std::to_string(myDataList.size()) + " records, two expected");
    VersionQueryFailed("short answer");
    co_return;
  }
  // Record 0 lists the accepted versions: without a text there it says
  // nothing about this version, which is not a refusal.
  if (!myDataList.Gdata[0].isText) {
    Log::Warning("Version query: record 0 is not a text");
    VersionQueryFailed("record 0 is not a text");
    co_return;
  }
  _data0 = *myDataList.At(0);
  _data1 = *myDataList.At(1);
  if (content::ContainsOrdinal(_data0, Application::version())) {
    version = true;
  } else {
    // Closes the gate even if cached settings or the deadline had opened it, so a refusal that
    // arrives late still stops the menu from activating.
    version = false;
    SceneManager::LoadScene("NewUpdate");
  }
}

// Fresh remote settings leave the version gate to this query alone, so a query
// that cannot be answered would keep the child on the splash for ever. It is
// asked again a few times; when it still has no answer, the app is let in as
// it is when remote settings fall back to cached or default values: the
// version check only turns away versions the server has answered for.
void FreeVersionManager::VersionQueryFailed(const std::string& why) {
  // With versionRetries at 3, failures one to three each plan a new query and the fourth opens the
  // gate. Queries that fail at once reach that after about 9 s. Queries that run into the 5 s
  // timeout fail at about 5 s and 13 s, so the 16 s deadline opens the gate before the third one
  // ends.
  ++failedVersionQueries_;
  if (version) return;
  if (failedVersionQueries_ <= versionRetries) {
    Log::Warning("Version query failed (" + why + "); asking again in " +
                 std::to_string(static_cast<int>(versionRetryDelay)) + " s.");
    // Looks at the gate again when the delay is over, since cached settings may have opened it
    // meanwhile.
    Invoke("RetryVersion", versionRetryDelay, [this] {
      if (!version) StartCoroutine(GetData(UrlVersion));
    });
    return;
  }
  OpenVersionGate("unanswered after " + std::to_string(failedVersionQueries_) + " tries");
}

void FreeVersionManager::OpenVersionGate(const std::string& why) {
  // Drops a planned retry, as its answer is no longer needed. A query already under way goes on
  // and can still refuse the version.
  CancelInvoke("RetryVersion");
  Log::Warning("Version query " + why + "; opening the version gate.");
  version = true;
}

void FreeVersionManager::SetVersion(const ConfigResponse& response) {
  RemoteSettings& rs = RemoteSettings::Instance();
  // Fresh settings store their values and start the load but leave `version` alone; cached and
  // default settings open the gate and leave the start of the load to the probe.
  switch (response.requestOrigin) {
    case ConfigOrigin::Remote:
      Log::Info("New settings loaded this session.");
      versionLumd = rs.GetString("VersionLumd", "");
      ValidversionLumd = rs.GetString("ValidversionLumd", "");
      Adsnbr = rs.GetInt("Ads", 0);
      PlayerPrefs::SetInt(keys::Adsnbr, Adsnbr);
      Appvers = Application::version();
      Log::Info("versions:" + ValidversionLumd);
      Log::Info(Appvers);
      if (gameObject()->activeInHierarchy()) StartCoroutine(LoadScene());
      break;
    case ConfigOrigin::Cached:
      Log::Info("No settings loaded this session; using cached values from a previous session.");
      version = true;
      break;
    case ConfigOrigin::Default:
      Log::Info("No settings loaded this session; using default values.");
      version = true;
      break;
  }
}

Task FreeVersionManager::LoadScene() {
  // Both the probe and fresh settings start this routine; the menu is loaded once.
  if (loadStarted_) co_return;
  // Set before the first wait, so a second caller finds it set and ends at once.
  loadStarted_ = true;
  co_await NextFrame{};
  load_ = SceneManager::LoadSceneAsync("MainMenuAndro");
  if (!load_) co_return;
  // Holds the loaded menu back; without this it would appear as soon as it was ready, whatever the
  // gates say.
  load_->allowSceneActivation = false;
  Log::Info("Pro :" + std::to_string(load_->progress));
  // A copy of the shared pointer keeps the operation alive for the loop.
  auto op = load_;
  while (!op->isDone) {
    // All three gates and the load progress must hold in the same frame. Activation is then
    // allowed, and the loop ends when the operation reports that it is done.
    if (op->progress >= 0.9f && getscene && version && InternetCon) op->allowSceneActivation = true;
    co_await NextFrame{};
  }
}

// --- player id ----------------------------------------------------------------

void CheckPlayerLumo::Start() { StartCoroutine(Fetch()); }

Task CheckPlayerLumo::Fetch() {
  // A stored id ends the routine. Each failure below returns without writing the key, so the next
  // start asks again.
  if (PlayerPrefs::HasKey(keys::PlayerIDLumd)) co_return;
  auto req = WebRequest::Get(content::ContentUrl(content::kPlayerIdPath));
  req->SetTimeoutSeconds(kStartupRequestTimeoutSeconds);
  req->Send();
  co_await WaitDone(req);
  if (req->result() != WebResult::Success) {
    Log::Error("Failed to fetch data from API. Error: " + req->error());
    co_return;
  }
  std::string why;
  std::optional<LumoResponse> answer = content::ParseLumoResponse(req->text(), &why);
  if (!answer) {
    Log::Error("Failed to fetch data from API. Error: " + why);
    co_return;
  }
  const LumoResponse& r = *answer;
  PlayerPrefs::SetString(keys::PlayerIDLumd, std::to_string(r.id));
  PlayerPrefs::Save();
  Log::Info("PlayerIDLumd saved: " + std::to_string(r.id));
}

// --- no internet ----------------------------------------------------------------

void Checkinternet::check() {
  if (gameObject()->activeInHierarchy()) StartCoroutine(Probe());
}

Task Checkinternet::Probe() {
  bool reachable = false;
  co_await ConnectivityProbe(&reachable);
  // Without a connection nothing changes and the screen stays until the next check().
  if (reachable && !SceneName.empty()) SceneManager::LoadScene(SceneName);
}

// --- version probe --------------------------------------------------------------

void GetAppversion::Awake() { StartCoroutine(Check()); }

Task GetAppversion::Check() {
  bool reachable = false;
  co_await ConnectivityProbe(&reachable);
  if (!reachable) {
    internet = false;
    co_return;
  }
  internet = true;
  // Reached after a successful probe, so offline no settings are asked for and `version` keeps its
  // value.
  settings_ = RemoteSettings::Instance().FetchCompleted().Subscribe([this](const ConfigResponse& r) { OnSettings(r); });
  RemoteSettings::Instance().FetchConfigs({}, {});
}

void GetAppversion::OnSettings(const ConfigResponse&) {
  RemoteSettings& rs = RemoteSettings::Instance();
  if (UpdatePanel) UpdatePanel->SetActive(false);
  versionLumd = rs.GetString("VersionLumd", "");
  Adsnbr = rs.GetInt("Ads", 0);
  PlayerPrefs::SetInt(keys::Adsnbr, Adsnbr);
  Appvers = Application::version();
  Log::Info(versionLumd);
  Log::Info(Appvers);
  // Needs the exact version text, unlike the splash, which searches for the version inside record
  // 0.
  version = versionLumd == Appvers;
}

// --- per-scene switch -------------------------------------------------------------

void RemoteManager::Awake() {
  settings_ = RemoteSettings::Instance().FetchCompleted().Subscribe([this](const ConfigResponse& r) { OnSettings(r); });
  RemoteSettings::Instance().FetchConfigs({}, {});
}

void RemoteManager::OnSettings(const ConfigResponse& response) {
  // The origin's number is used as the index into kLines, so the order of the texts has to match
  // the values of ConfigOrigin.
  int origin = static_cast<int>(response.requestOrigin);
  if (origin >= 0 && origin <= 2) {
    static const char* kLines[] = {
        "No settings loaded this session; using default values.",
        "No settings loaded this session; using cached values from a previous session.",
        "New settings loaded this session; update values accordingly.",
    };
    Log::Info(kLines[origin]);
    _isDisabled = RemoteSettings::Instance().GetBool(SceneManager::GetActiveScene().name, false);
    // Settings can show the panel but do not hide it again: a later `false` changes just the flag.
    if (_isDisabled && disabledPanel) disabledPanel->SetActive(true);
  } else if (_isDisabled && disabledPanel) {
    // For an origin outside 0 to 2 the flag is not read anew, so the value given at construction
    // or by an earlier answer decides.
    disabledPanel->SetActive(true);
  }
}

// --- small components --------------------------------------------------------------

void neversleep::Start() {
  Time::timeScale = 1;
  Screen::SetSleepTimeout(Screen::NeverSleep);
}

void circleloading::Awake() {
  image_ = GetComponent<Image>();
  Expose("imageanim", [this] { imageanim(); });
  imageanim();
}

void circleloading::imageanim() {
  // Twenty additions of 0.05 can end slightly below 1 in floating point, so the test leaves a
  // small margin. The reset is followed by a step at once, so the fill goes from full to 0.05.
  if (Pourcentage >= 1.0f - 1e-5f) Pourcentage = 0;
  Pourcentage += 0.05f;
  if (image_) image_->fillAmount = Pourcentage;
  Invoke("imageanim", 0.2f);
}

void checkcomptability::Start() {
  auto* mask = GetComponent<SpriteMask>();
  // Without a mask the value is 0, which differs from 0.2 and so shows the panel as well.
  Cutoffvalue = mask ? mask->alphaCutoff : 0;
  if (Cutoffvalue != 0.2f && ComptabilityPAnel) ComptabilityPAnel->SetActive(true);
}

void Logo::Start() {
  // Registers the name before the timed call that uses it.
  Expose("LoadScene", [this] { LoadScene(); });
  Invoke("LoadScene", sleepTime);
}

void Logo::LoadScene() {
  if (!nextSceneName.empty()) SceneManager::LoadScene(nextSceneName);
}

}  // namespace lumo::shell
