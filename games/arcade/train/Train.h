#pragma once
// The train sentence game. The words section "SceneKalimat" holds the loader
// GetDataJsonTrainGame: it draws a sentence set from the content server
// into the preference store and opens the start panel, whose play control
// loads "TrainGame". There a spoken sentence plays, its words and one
// distractor stand shuffled on answer buttons (ButtonWordClik), and the child
// taps the words in the sentence's order; each right word rides into a wagon.
// A full sentence sends the train out and back with the next one; six
// sentences (or all of a shorter set) end the game on FinalPanelTrain,
// graded by the wrong taps, which sends the report itself.
//
// Sentences of one to five words are played (the buttons and wagons are laid
// out for five words and a distractor); a sentence with more words, or none,
// is left out of the game with a log line. A sentence without a distractor
// shows its words only.
#include <memory>
#include <string>
#include <vector>

#include "content/Records.h"
#include "engine/core/Object.h"
#include "games/common/panel/ResultPanel.h"

namespace lumo {
class Text;
class AudioSource;
class AudioClip;
class Button;
}  // namespace lumo

namespace lumo::arcade {

inline constexpr int kTrainMaxWords = 5;
inline constexpr int kTrainButtons = kTrainMaxWords + 1;
inline constexpr int kTrainSentences = 6;

class GetDataJsonTrainGame : public Component {
 public:
  std::string jsonURL;  // the set query up to its number
  content::DataList myDataList;
  std::string _data0, _data1, _data2, _data3, _data4, _data5;
  int isdar = 0;
  std::string CurrentLettre;
  Ref<GameObject> StartTrainGamePanel;

  GetDataJsonTrainGame();
  // The set number drawn from a count of `count` sets: 1 to count, each alike (0: none).
  static int Draw(int count);
  void Awake() override;
  void GetDataTrainGame();  // the control that opens the game
  void LoadTrainGame();     // the start panel's play control
  bool busy() const { return busy_; }
  std::string typeName() const override { return "GetDataJsonTrainGame"; }

 private:
  Task GetVersionData();
  bool busy_ = false;
};

// The train: leaves (TrainOut) to the right and comes back (TrainIn) from the left.
class TrainMotion : public Component {
 public:
  bool TrainIn = true, TrainOut = false;
  float speed = 1700;  // reference pixels a second
  float away = 2300;   // how far off screen it waits
  void Update() override;
  std::string typeName() const override { return "TrainMotion"; }
};

class TrainManager : public Component {
 public:
  std::string Sentenses, WrongWords;
  std::vector<std::string> SentensesList, WrongAnswers;
  int Ordre = 0;
  std::string CurrentSentenses;
  std::vector<std::string> WordinSentenseList;
  std::vector<std::string> Words = std::vector<std::string>(kTrainButtons);  // the buttons' words
  std::string currentWord;
  int wordOrder = 0;
  int Clicks = 0, ClickTarget = 0, RightResp = 0, WrongResp = 0;
  std::vector<std::string> WrongResult;
  std::string AllWrongAnswers;
  bool WrongSentenseUsed = true;
  bool gameOver = false;
  int gameLength = kTrainSentences;  // min(6, the sentences played)
  float buttonSpacing = 300;         // reference pixels between two word buttons

  std::vector<Ref<Text>> WordLabels;   // on the answer buttons
  std::vector<Ref<Text>> Trainword;    // on the wagons
  std::vector<Ref<GameObject>> Wagons; // shown for the words of the sentence
  std::vector<Ref<GameObject>> ButtonObjects;
  Ref<GameObject> buttons;
  Ref<Text> RightText, WrongText, GlobalTimer, AllWrongAnsw;
  Ref<GameObject> FinalPanel;
  Ref<TrainMotion> animator;
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> sentenceClip;

  TrainManager();
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

  void getSentences();
  void startnewSentence();
  void trainIn();
  void TrainSound();
  void TrueeWord();
  void Wrongword();
  void Wordintrain();
  void PlaySound();
  std::string typeName() const override { return "TrainManager"; }

 private:
  float clock_ = 0;
};

class ButtonWordClik : public Component {
 public:
  int ButtonNber = 1;  // 1..6: which word slot it shows
  std::string thisword, CurrentWord;
  Ref<Text> Text_;
  Ref<Button> thisBtn;
  Ref<TrainManager> trainManager;
  ButtonWordClik();
  void OnEnable() override;
  void Update() override;
  void getbuttonData();
  void SelectWord();
  std::string typeName() const override { return "ButtonWordClik"; }
};

// Graded by the wrong taps of the game; sends its report when it grades.
class FinalPanelTrain final : public games::ResultPanel {
 public:
  static constexpr const char* kName = "FinalPanelTrain";
  static const games::PanelRow kRow;
  FinalPanelTrain() : ResultPanel(kRow) {}
  int BadAnswer = 0;
  std::string AllWrongAnswers;
  Ref<Text> WrongAns, AllWrongAns;
  Ref<TrainManager> manager;
  // Play again goes through the hop "Reload".
  void Replay();

 protected:
  int ReadCount() override;
  std::string ExtraValue(int which) const override;
};

void BuildWordsSection();
void BuildTrainGame();
// The replay hop "Reload": when its object starts it loads "TrainGame" at once.
void BuildTrainReload();

}  // namespace lumo::arcade
