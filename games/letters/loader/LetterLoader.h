#pragma once
// The loaders of the letter games: each fetches its game's set for the chosen
// letter into the preference store and opens the game's start panel, which
// shows the instruction and speaks it. A loader sits on the letter page with
// its start panel; its fetch and its scene load are bound to controls there.
//
// One core (LetterLoader) and a row per game in the catalogue: operation
// names, the report's game code, the records by position; the scene it loads
// is its game's. The request with the player parameter, its judging and the
// all-or-nothing write are the content layer's (content/Loader.h); between the
// judging and the write the loader refuses, logged, an answer with a record
// that is not text and a set its game cannot be played with (Playable). A
// refused set leaves the start panel closed, and the letter page's button
// shakes as for a failed fetch. The two picture games first ask their
// catalogue for the number of sets and draw one.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "content/Loader.h"
#include "content/Keys.h"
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
struct LetterGame;

struct LoaderRow {
  const char* name;        // the member's name
  const char* fetch;       // its fetch operation
  const char* load;        // its scene-load operation (it loads the game's scene)
  const char* gameCode;    // "gameCode" of the report
  const char* startPanel;  // the member's name for its start panel
  std::span<const content::RecordToKey> records;  // by position, record 0 ("data0") first
  const char* versionCode = nullptr;  // picture games: the catalogue asked first ("AppData-002")
};

// Record layouts by position, shared by the games' rows: record 0 is the
// title ("data0", as received), the others are trimmed unless they say otherwise.
namespace records {
using content::RecordToKey;
using content::StoreAs;
namespace k = keys;
inline constexpr RecordToKey kLetterGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                              {3, k::Speed},                {4, k::Question},    {5, k::ThisLettre}};
inline constexpr RecordToKey kPictureGame[] = {{0, k::Data0, StoreAs::Text}, {1, k::TrueLettres}, {2, k::AllLettres},
                                               {3, k::MusicPathpath},        {4, k::Imagepath},   {5, k::Question}};
}  // namespace records

// The report's "gameCode" of the games that send one of their own.
inline constexpr const char* kPictureCode = "999999960";

class LetterLoader : public Component {
 public:
  explicit LetterLoader(const LetterGame& game);

  content::DataList myDataList;       // the last answer stored (or the picture games' catalogue)
  std::string jsonURL;                // the request URL up to the letter (scene setting)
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
  // The answer is a proper record list of a set this game can be played with (logged when not).
  bool Playable(const content::DataList& list) const;
  Task GetVersionData(std::string url);

  const LoaderRow& row() const { return row_; }
  const LetterGame& game() const { return game_; }
  void Awake() override;
  std::string typeName() const override { return row_.name; }

 private:
  const LetterGame& game_;
  const LoaderRow& row_;
  content::LoaderPlan plan_;
  std::string base_;  // jsonURL before a drawn set was appended (picture games)
  int running_ = 0;
};

// Shows "data0" and speaks "Question" whenever it becomes active.
class StartPanelGame : public Component {
 public:
  games::Label Title;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> myClip;
  void OnEnable() override;
  Task PlayQuestion();
  std::string typeName() const override { return "StartPanelGame"; }
};

}  // namespace lumo::letters
