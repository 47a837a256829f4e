#pragma once
// The loaders of the letter games: each fetches its game's set for the chosen
// letter into the preference store and opens the game's start panel, which
// shows the instruction and speaks it. A loader sits on the letter page with
// its start panel; its fetch and its scene load are bound to controls there.
//
// Fifteen loaders (the fourteen letter games and the car game), one core
// (LetterLoader) and a table of rows: operation names, the scene, the report's
// game code, the records by position. The life cycle itself (the request with
// the player parameter, the judging, the all-or-nothing write) is the content
// layer's (content/Loader.h); the two picture games first ask their catalogue
// for the number of sets and draw one.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "content/Loader.h"
#include "content/Records.h"
#include "engine/core/Object.h"
#include "games/common/core/Label.h"

namespace lumo {
class AudioSource;
class AudioClip;
}  // namespace lumo
namespace lumo::shell {
class MusicMan;
}

namespace lumo::letters {

class LetterLoader;

struct LoaderRow {
  const char* name;        // the member class
  const char* fetch;       // its fetch operation
  const char* load;        // its scene-load operation
  const char* scene;       // the scene that operation loads
  const char* gameCode;    // "gameCode" of the report
  const char* startPanel;  // the member's name for its start panel
  std::span<const content::RecordToKey> records;  // by position, record 0 ("data0") first
  const char* versionCode = nullptr;  // picture games: the catalogue asked first ("AppData-002")
  LetterLoader* (*add)(GameObject& go) = nullptr;  // adds the member to an object
};

std::span<const LoaderRow> LoaderRows();
const LoaderRow& LoaderRowNamed(std::string_view name);

class LetterLoader : public Component {
 public:
  explicit LetterLoader(const LoaderRow& row);

  content::DataList myDataList;
  std::string jsonURL;                // the request URL up to the letter (scene setting)
  std::array<std::string, 8> _data;   // _data0 .. _data7: copies of the records read
  Ref<GameObject> startPanel;         // the object with the StartPanelGame
  std::string CurrentLettre;          // the letter (or, picture games, the drawn set) of the URL
  Ref<shell::MusicMan> Music;

  // The fetch (exposed under the member's operation name).
  void Fetch();
  // The scene load (exposed under the member's operation name).
  void LoadScene();
  // A fetch is running (the letter page shows that something loads).
  bool busy() const { return running_ > 0; }

  Task GetData(std::string url);
  Task GetVersionData(std::string url);

  const LoaderRow& row() const { return row_; }
  void Awake() override;
  std::string typeName() const override { return row_.name; }

 private:
  const LoaderRow& row_;
  content::LoaderPlan plan_;
  std::string base_;  // jsonURL before a drawn set was appended (picture games)
  int running_ = 0;
};

template <class Self>
class LoaderMember : public LetterLoader {
 public:
  LoaderMember() : LetterLoader(LoaderRowNamed(Self::kName)) {}
};

// Shows "data0" and speaks "Question" whenever it becomes active.
class StartPanelGame : public Component {
 public:
  Label Title;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> myClip;
  void OnEnable() override;
  Task PlayQuestion();
  std::string typeName() const override { return "StartPanelGame"; }
};

// --- the members (their start panels under the names they use) --------------------

class GetDataJsonBaloonGame final : public LoaderMember<GetDataJsonBaloonGame> {
 public:
  static constexpr const char* kName = "GetDataJsonBaloonGame";
  Ref<GameObject>& StartFrogGamePanel = startPanel;
};
class GetDataJsonBeeGame final : public LoaderMember<GetDataJsonBeeGame> {
 public:
  static constexpr const char* kName = "GetDataJsonBeeGame";
  Ref<GameObject>& StartBeeGamePanel = startPanel;
};
class GetDataJsonBirdGame final : public LoaderMember<GetDataJsonBirdGame> {
 public:
  static constexpr const char* kName = "GetDataJsonBirdGame";
  Ref<GameObject>& StartCargamePanel = startPanel;
};
class GetDataJsonButterFlyGame final : public LoaderMember<GetDataJsonButterFlyGame> {
 public:
  static constexpr const char* kName = "GetDataJsonButterFlyGame";
  Ref<GameObject>& StartButterFlyGamePanel = startPanel;
};
class GetDataJsonFishGame final : public LoaderMember<GetDataJsonFishGame> {
 public:
  static constexpr const char* kName = "GetDataJsonFishGame";
  Ref<GameObject>& StartFrogGamePanel = startPanel;
};
class GetDataJsonFrogGame final : public LoaderMember<GetDataJsonFrogGame> {
 public:
  static constexpr const char* kName = "GetDataJsonFrogGame";
  Ref<GameObject>& StartFrogGamePanel = startPanel;
};
class GetDataJsonParrotGame final : public LoaderMember<GetDataJsonParrotGame> {
 public:
  static constexpr const char* kName = "GetDataJsonParrotGame";
  Ref<GameObject>& StartParrotGamePanel = startPanel;
};
class GetDataJsonRabbitGame final : public LoaderMember<GetDataJsonRabbitGame> {
 public:
  static constexpr const char* kName = "GetDataJsonRabbitGame";
  Ref<GameObject>& StartRabbitGamePanel = startPanel;
};
class GetDataJsonRobinHookGame final : public LoaderMember<GetDataJsonRobinHookGame> {
 public:
  static constexpr const char* kName = "GetDataJsonRobinHookGame";
  Ref<GameObject>& StartRobinHookGamePanel = startPanel;
};
class GetDataJsonSpiderGame final : public LoaderMember<GetDataJsonSpiderGame> {
 public:
  static constexpr const char* kName = "GetDataJsonSpiderGame";
  Ref<GameObject>& StartSpidergamePanel = startPanel;
};
class GetDataJsonSupreManGame final : public LoaderMember<GetDataJsonSupreManGame> {
 public:
  static constexpr const char* kName = "GetDataJsonSupreManGame";
  Ref<GameObject>& StartFrogGamePanel = startPanel;
};
class GetDataJsonWitchGame final : public LoaderMember<GetDataJsonWitchGame> {
 public:
  static constexpr const char* kName = "GetDataJsonWitchGame";
  Ref<GameObject>& StartFrogGamePanel = startPanel;
};
class GetDataJsonExactGame final : public LoaderMember<GetDataJsonExactGame> {
 public:
  static constexpr const char* kName = "GetDataJsonExactGame";
  Ref<GameObject>& StartSpidergamePanel = startPanel;
};
class GetDataJsonPaWGame final : public LoaderMember<GetDataJsonPaWGame> {
 public:
  static constexpr const char* kName = "GetDataJsonPaWGame";
  Ref<GameObject>& StartSpidergamePanel = startPanel;
};
class GetDataJsonCarGame final : public LoaderMember<GetDataJsonCarGame> {
 public:
  static constexpr const char* kName = "GetDataJsonCarGame";
  Ref<GameObject>& StartCargamePanel = startPanel;
};

}  // namespace lumo::letters
