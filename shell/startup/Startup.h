#pragma once
// The splash and the small start-up components: the three gates (time,
// connectivity, accepted version) between launch and the main menu, the
// one-time player id, the no-internet screen and the per-scene remote switch.
#include <memory>
#include <string>

#include "content/Records.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/remote/RemoteSettings.h"

namespace lumo {
class Image;
class AsyncOperation;
}

namespace lumo::shell {

// Every request of the start-up road gives up after this long and counts as
// failed: a probe past it leads to "NoInternet", a version query past it to
// the query's retries.
inline constexpr int kStartupRequestTimeoutSeconds = 5;
// However the version query fares, the version gate opens this long after the
// splash started unless an answer turned the version away: with the 12 s time
// gate, the child is on the main menu (or on "NoInternet") within 20 s.
inline constexpr float kVersionGateDeadlineSeconds = 16.0f;

// GET of the probe host's home page (bare host name, no scheme, no path):
// true when it completed without a network error or an HTTP error status
// within kStartupRequestTimeoutSeconds.
Task ConnectivityProbe(bool* reachable);

// Splash controller: opens the way to "MainMenuAndro" once 12 s have passed,
// the probe succeeded, the version is accepted and the menu is loaded in the
// background; diverts to "NoInternet" or "NewUpdate" as soon as those answers
// arrive.
class FreeVersionManager : public Component {
 public:
  std::string UrlVersion;   // the version query (game code "AppData-000")
  Ref<GameObject> fade;     // full-screen fade overlay, inactive at start
  bool getscene = false;    // time gate
  bool InternetCon = false; // connectivity gate
  bool version = false;     // version gate
  std::string versionLumd;
  std::string ValidversionLumd;
  int Adsnbr = 0;
  std::string Appvers;
  content::DataList myDataList;
  std::string _data0, _data1;

  // When the version query cannot be answered and fresh remote settings left
  // the version gate closed, the query is asked again this many times, this
  // far apart; after that the gate opens (as with cached or default settings).
  int versionRetries = 3;
  float versionRetryDelay = 3.0f;

  void Awake() override;
  void Start() override;
  void showfade();
  void loadmain();
  Task CheckInternet();
  Task GetData(std::string url);
  void SetVersion(const ConfigResponse& response);
  Task LoadScene();

  bool loadRequested() const { return loadStarted_; }
  std::shared_ptr<AsyncOperation> backgroundLoad() const { return load_; }

 private:
  void VersionQueryFailed(const std::string& why);
  void OpenVersionGate(const std::string& why);
  Subscription settings_;
  bool loadStarted_ = false;
  int failedVersionQueries_ = 0;
  std::shared_ptr<AsyncOperation> load_;
};

// Fetches the player id once per installation, when its object starts.
class CheckPlayerLumo : public Component {
 public:
  using LumoResponse = content::LumoResponse;
  void Start() override;
  Task Fetch();
};

// "NoInternet": probes when it starts and on each check(); goes to SceneName once reachable.
class Checkinternet : public Component {
 public:
  std::string SceneName;
  void Start() override { check(); }
  void check();
  Task Probe();
};

// Version probe of the update screen.
class GetAppversion : public Component {
 public:
  Ref<GameObject> UpdatePanel;
  std::string versionLumd;
  std::string Appvers;
  int Adsnbr = 0;
  bool internet = true;
  bool version = true;
  void Awake() override;
  Task Check();
  void OnSettings(const ConfigResponse& response);

 private:
  Subscription settings_;
};

// Shows `disabledPanel` when remote settings hold `true` under the active scene's name.
class RemoteManager : public Component {
 public:
  explicit RemoteManager(bool disabled = false) : _isDisabled(disabled) {}
  Ref<GameObject> disabledPanel;
  bool _isDisabled = false;
  void Awake() override;
  void OnSettings(const ConfigResponse& response);

 private:
  Subscription settings_;
};

// Undoes a pause left by another scene and keeps the screen awake.
class neversleep : public Component {
 public:
  void Start() override;
};

// Busy spinner on a radial-fill image: one turn in 20 steps of 0.2 s.
class circleloading : public Component {
 public:
  float Pourcentage = 0;
  void Awake() override;
  void imageanim();

 private:
  Ref<Image> image_;
};

// Warns when the device does not render the scene's sprite mask as authored.
class checkcomptability : public Component {
 public:
  float Cutoffvalue = 0;
  Ref<GameObject> ComptabilityPAnel;
  void Start() override;
};

// A timed hop to the next scene.
class Logo : public Component {
 public:
  float sleepTime = 5;
  std::string nextSceneName;
  void Start() override;
  void LoadScene();
};

}  // namespace lumo::shell
