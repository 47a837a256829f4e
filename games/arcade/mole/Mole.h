#pragma once
// The mole game. The mole's letter choice "MoleMenu" holds the loader
// GetDataJsonMole: a letter tile writes "LinkLettre" and fetches that
// letter's set (target "TrueLettres", the moles' letters "AllLettres", the
// target's sound "thisLettre") and opens the start panel; "Play" loads
// "MoleGame". There the target letter is named and its four written forms
// shown; moles pop up from six holes one after another, each carrying the
// next letter of the list; a tap swings the hammer, and a strike on a mole
// whose letter is one of the target's forms is right, any other wrong. After
// twelve counted strikes the end panel FinalPanelMole counts the totals up
// and grades them, and the game status goes to the reporting server through
// DBManagerMole.
//
// The letter table (gameContentJson) is text/mole/gameContent.json in the
// resources: the 28 letters in alphabet order with their isolated, initial,
// medial and final forms and their names; a letter's spoken name is the
// built-in clip of its place in the alphabet ("001" to "028").
#include <memory>
#include <string>
#include <vector>

#include "content/Records.h"
#include "engine/core/Object.h"
#include "games/common/panel/ResultPanel.h"
#include "games/common/report/GameStatus.h"

namespace lumo {
class Text;
class Image;
class Button;
class AudioSource;
class AudioClip;
}  // namespace lumo

namespace lumo::arcade {

struct ArabicCharacterMole {
  std::string character1, character2, character3, character4;  // isolated, initial, medial, final
  std::string characterName;
  // A letter made from one answer string: that string in all four forms, no name.
  static ArabicCharacterMole FromString(const std::string& s) { return {s, s, s, s, ""}; }
  // True when character1 is one of `rightAnswers`.
  bool IsIn(const std::vector<std::string>& rightAnswers) const;
  // True when character1 is one of the four forms of `target`.
  bool Matches(const ArabicCharacterMole& target) const;
  const std::string& Form(int i) const;  // 1..4
};

// The letter table: parsed from its JSON text ({"arabicCharacters": [...]}).
// False (and `out` empty) when the text is not such a table.
bool ParseArabicCharacters(const std::string& json, std::vector<ArabicCharacterMole>& out);
// Sorted by character4, ordinal.
void SortArabicCharacters(std::vector<ArabicCharacterMole>& table);
// The table asset, read once (empty, logged, when it cannot be read).
const std::vector<ArabicCharacterMole>& LetterTableInAlphabetOrder();
// "001".."028": the spoken name's clip of a letter name ("" when unknown).
std::string NameClipOf(const std::string& characterName);

class GetDataJsonMole : public Component {
 public:
  std::string jsonURL;  // the set query up to the letter code
  content::DataList myDataList;
  std::string _data0, _data1, _data2, _data3, _data4, _data5;
  Ref<GameObject> StartFrogGamePanel;
  GetDataJsonMole();
  void Awake() override;
  void GetDataMoleGame();
  bool busy() const { return busy_; }
  std::string typeName() const override { return "GetDataJsonMole"; }

 private:
  Task Fetch();
  bool busy_ = false;
};

class Mole;
class UIManagerMole;

class MolesManager : public Component {
 public:
  Ref<GameObject> molesParent;
  int spawnRate = 2, moleHidesAfter = 2;
  class GameManagerMole* _gameManager = nullptr;
  std::vector<Ref<Mole>> _moles;
  MolesManager();
  void Start() override;
  void StartSpawningMoles(GameManagerMole* manager);
  void SpawnOneMole();
  void HideAllMoles();
  std::string typeName() const override { return "MolesManager"; }
};

class GameManagerMole : public Component {
 public:
  std::vector<ArabicCharacterMole> _arabicCharactersSorted;
  ArabicCharacterMole _winCharacter;
  int _correctAnswers = 0, _wrongAnswers = 0;
  int gameOverThreshold = 6;
  games::GameConfig _gameConfig;
  int _allAnswersIndex = 0;
  std::vector<std::string> _answersList;
  Ref<UIManagerMole> ui;

  void Start() override;
  const std::vector<ArabicCharacterMole>& GetAllArabicCharacters() const { return _arabicCharactersSorted; }
  void InitGame(const ArabicCharacterMole& target);
  virtual void StartGame() {}
  void GameOver(bool isWinner);
  ArabicCharacterMole GetNextCharacterFromConfig();
  void ResetGame();
  // The first letter of the sorted table named in `rightAnswers`, else the 24th.
  ArabicCharacterMole GetCharacterOrDefault(const std::vector<std::string>& rightAnswers) const;
  std::string typeName() const override { return "GameManagerMole"; }
};

class GameMoleManager final : public GameManagerMole {
 public:
  void StartGame() override;
  // Judges a strike of the hammer on `mole`.
  void CheckThisMole(Mole* mole);
  std::string typeName() const override { return "GameMoleManager"; }
};

class Mole : public Component {
 public:
  Ref<Text> characterText;
  ArabicCharacterMole _currentCharacter;
  std::string shownText;
  bool _isAvailable = true;
  Ref<Button> button;
  Ref<GameObject> body;        // what rises out of the hole
  Ref<GameObject> hitEffect;   // the stars of a strike
  float riseHeight = 290;      // reference pixels
  Mole();
  void OnEnable() override;
  void Update() override;
  void SetDisplayedCharacterTo(const ArabicCharacterMole& c);
  const ArabicCharacterMole& GetCharacter() const { return _currentCharacter; }
  void ScheduleHide(int seconds);
  void Show();
  void StopAndHide();
  bool IsAvailable() const;
  void SetAsAvailable() { _isAvailable = true; }
  void TakeDamage();
  bool isUp() const { return !_isAvailable; }
  std::string typeName() const override { return "Mole"; }

 private:
  void OnTap();
  enum class Pose { Down, Rising, Up, Sinking, Hit } pose_ = Pose::Down;
  float t_ = 0;
};

class HammerManager : public Component {
 public:
  bool _hittingMole = false;
  Ref<Mole> moleToHit;
  float swing = 0;  // degrees of the swing under way (0: at rest)
  HammerManager();
  bool HitThisMole(Mole* mole);
  void HitTheMoleNow();
  void Update() override;
  std::string typeName() const override { return "HammerManager"; }

 private:
  float swingT_ = -1;
};

class UIManagerMole : public Component {
 public:
  std::vector<std::string> trueAnsr, AllAnsr;
  ArabicCharacterMole _currentCharacter;
  int correctans = 0, worngans = 0;
  std::string ans;
  bool _gameIsStopped = true;
  float stopwatchStart_ = 0, stopwatchStopped_ = -1;  // real time
  float pausedAt_ = -1;  // real time the game lost focus (-1: it has focus)
  games::GameConfig _gameConfig;
  std::vector<Ref<Text>> winCharacterNameTexts, winCharacterFormsTexts;
  Ref<Text> timerText, correctText, wrongText;
  Ref<GameObject> endPanel, winText, loseText;
  Ref<Text> correctEndText, wrongEndText;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> letterClip;
  Ref<GameMoleManager> game;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Losing focus while the game runs stops the stopwatch and the game's time.
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override { OnApplicationFocus(!paused); }
  void InitGame(bool start);
  void SetCorrectPoint(int n);
  void SetWrongPoint(int n);
  void GameOver(int correct, int wrong, bool isWinner);
  int GetTime() const;
  std::string typeName() const override { return "UIManagerMole"; }

 private:
  Task CountUp();
  float Elapsed() const;
};

// The mole's result panel: graded by the right strikes, the strike log in its report.
class FinalPanelMole final : public games::ResultPanel {
 public:
  static constexpr const char* kName = "FinalPanelMole";
  static const games::PanelRow kRow;
  FinalPanelMole() : ResultPanel(kRow) {}
  Ref<UIManagerMole> ui;

 protected:
  int ReadCount() override { return ui ? ui->correctans : RtAnswer; }
  std::string ExtraValue(int which) const override { return which == 1 && ui ? ui->ans : ""; }
  std::string ReadTimeUsed() const override;
};

void BuildMoleMenu();
void BuildMoleGame();

}  // namespace lumo::arcade
