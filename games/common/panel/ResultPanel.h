#pragma once
// The result panel every game of the app ends on: it freezes the shown time,
// grades the game with zero to three stars and one of three texts, plays the
// cheer, and offers play again, leave, and (on most panels) send the report.
//
// One core (ResultPanel) and a row per panel (PanelRow): where the count comes
// from is a hook, the rest is data: the grading bands, the report layout, when
// the report goes, the time scale, the texts, the cheer and the exit scene.
// The letter games' rows are in panel/LetterPanels.cpp; other folders add
// theirs beside their game (see games/letters/README.md, "A result panel row
// from another folder").
#include <array>
#include <climits>
#include <span>
#include <string>

#include "engine/core/Object.h"
#include "games/common/core/Label.h"
#include "games/common/report/Report.h"

namespace lumo::games {

// --- grading bands --------------------------------------------------------------------

// Counts from lo to hi (both included) give `stars`.
struct Band {
  int lo, hi, stars;
};
inline constexpr int kNoUpperBound = INT_MAX;

namespace bands {
inline constexpr Band k12Answers[] = {{0, 5, 0}, {6, 8, 1}, {9, 11, 2}, {12, 12, 3}};
inline constexpr Band k24Answers[] = {{0, 10, 0}, {11, 17, 1}, {18, 22, 2}, {23, 24, 3}};
inline constexpr Band kRabbit[] = {{0, 0, 0}, {1, 2, 1}, {3, 5, 2}, {6, 6, 3}};
// By the snake's score; 21..29, 71..79 and 101..110 lie in no band.
inline constexpr Band kSnake[] = {{0, 20, 0}, {30, 70, 1}, {80, 100, 2}, {111, kNoUpperBound, 3}};
// By non-matching pairs of the memory cards (no 0-star grade).
inline constexpr Band kCards[] = {{0, 1, 3}, {2, 4, 2}, {5, kNoUpperBound, 1}};
// By wrong drops of the jigsaw.
inline constexpr Band kJigsaw[] = {{0, 0, 3}, {1, 2, 2}, {3, kNoUpperBound, 1}};
// By wrong taps of the train.
inline constexpr Band kTrain[] = {{0, 0, 3}, {1, 1, 2}, {2, 3, 1}, {4, kNoUpperBound, 0}};
}  // namespace bands

// Stars for `count`; -1 when it lies in no band.
int StarsFor(std::span<const Band> bands, int count);

// --- report layouts -------------------------------------------------------------------

// What one of "data0" .. "data9" carries.
enum class Cell : unsigned char {
  Empty,
  GameCode,    // the string preference "gameCode"
  StudentID,   // the string preference "studentID"
  AnswerList,  // the tracker's answer log, slots joined by ","
  TimeUsed,    // the panel's TimeUsed
  RightCount,  // the tracker's right tally
  Count,       // RtAnswer, the count the grade comes from
  Stars,       // StarsNbr
  Extra1,      // a value of the panel's own (ExtraValue(1)), e.g. the train's wrong taps
  Extra2,      // ExtraValue(2)
  Three,       // the text "3"
};
using ReportLayout = std::array<Cell, 10>;

namespace layouts {
using enum Cell;
// car, spider, superman, witch, fishing (and the balloon)
inline constexpr ReportLayout kCar = {GameCode, AnswerList, TimeUsed, RightCount, Empty, Empty, Empty, Empty, Empty, Stars};
// bee, bird, butterfly, frog, parrot, robin hood, rabbit
inline constexpr ReportLayout kBee = {StudentID, GameCode, AnswerList, TimeUsed, RightCount, Empty, Empty, Empty, Empty, Stars};
// exact photo, picture and word
inline constexpr ReportLayout kPicture = {GameCode, StudentID, RightCount, AnswerList, TimeUsed, Empty, Empty, Empty, Empty, Stars};
// mole: Extra1 = the strike log
inline constexpr ReportLayout kMole = {GameCode, Extra1, TimeUsed, Count, Empty, Empty, Empty, Empty, Empty, Stars};
// snake: the bee tracker's answer list and right count
inline constexpr ReportLayout kSnake = kBee;
// train: Extra1 = wrong taps, Extra2 = all wrong answers
inline constexpr ReportLayout kTrain = {GameCode, StudentID, Extra1, Extra2, TimeUsed, Empty, Empty, Empty, Empty, Stars};
// memory cards: Count = non-matching pairs
inline constexpr ReportLayout kCard = {Empty, GameCode, StudentID, Count, TimeUsed, Empty, Empty, Empty, Empty, Stars};
// jigsaw: always "3" in data9
inline constexpr ReportLayout kPuzzle = {GameCode, StudentID, TimeUsed, Empty, Empty, Empty, Empty, Empty, Empty, Three};
// story: TimeUsed = whole hours of reading, Stars = its star count
inline constexpr ReportLayout kStory = {StudentID, GameCode, TimeUsed, Empty, Empty, Empty, Empty, Empty, Empty, Stars};
}  // namespace layouts

// --- the row ---------------------------------------------------------------------------

enum class ReportSent : unsigned char {
  BySendData,  // on the send control
  InStarnbr,   // by itself, when the grade is shown (no send control)
};
enum class PanelTimeScale : unsigned char {
  Untouched,
  OneThenZero,  // 1 when the panel is made, 0 once the grade is shown (the game freezes)
  OneAndOne,    // 1 when made and again once the grade is shown
};
enum class GradeAt : unsigned char {
  Starnbr,  // the band of the count when the grade is shown
  Opening,  // the band computed when the panel opened (StarsNbr)
};
enum class GradeTexts : unsigned char {
  Standard,    // 0: try again; 1: a star and try again; 2: good; 3: perfect
  TryAgainAt0, // only 0 stars shows a text (try again); good and perfect unused
  StarsOnly,   // no text at all
  Own,         // the panel shows its texts itself (ShowOwnTexts)
};

class ResultPanel;

struct PanelRow {
  const char* name;  // the member class, also the panel object's name
  std::span<const Band> bands;
  ReportLayout report;
  ReportSent sent;
  const char* exitScene;
  PanelTimeScale timeScale = PanelTimeScale::Untouched;
  GradeAt gradeAt = GradeAt::Starnbr;
  GradeTexts texts = GradeTexts::Standard;
  // Clips played after "happy-kids", by stars (null: none).
  std::array<const char*, 4> cheer = {nullptr, nullptr, nullptr, nullptr};
  // Leaving destroys the survivor objects `Manger` and `music` first.
  bool destroysSurvivors = false;
  // The member's own class (rows of the letter games; null: their core).
  ResultPanel* (*make)(GameObject& go, const PanelRow& row) = nullptr;
  bool happyKids = true;  // the panel starts "happy-kids" when it shows the grade
};

// --- the core ----------------------------------------------------------------------------

class ResultPanel : public Component {
 public:
  explicit ResultPanel(const PanelRow& row) : row_(row) {}

  std::string TimeUsed;  // the clock's text when the panel opened
  Label timer;           // the game's clock label
  Ref<GameObject> Star1, Star2, Star3;
  Ref<GameObject> TryAgainText, Good, Perfect;
  int RtAnswer = 0;   // the count the grade is computed from
  int StarsNbr = 0;   // 0..3, also sent in the report
  Ref<GameObject> Manger, music;  // survivors some panels destroy before leaving
  Label TimeShown;                // shows TimeUsed on the panel

  // Shows the grade (run by name 0.5 s after the panel opens).
  void starnbr();
  void showstar1();
  void showstar2();
  void showstar3();
  // Play again: the active scene once more.
  void ReloadScene();
  // Leave to the exit scene.
  void GoMainScene();
  // Sends the report.
  void SendData();
  void UploadGameStatus();
  // The report as this panel sends it now.
  Report BuildReport() const;

  const PanelRow& row() const { return row_; }
  bool hasSendControl() const { return row_.sent == ReportSent::BySendData; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  std::string typeName() const override { return row_.name; }

 protected:
  // The count the grade comes from (normally the right answers).
  virtual int ReadCount() { return RtAnswer; }
  // The values a report layout may ask for.
  virtual std::string AnswerList() const { return ""; }
  virtual int RightCount() const { return RtAnswer; }
  virtual std::string ExtraValue(int which) const { return ""; }
  // Stars of a count (a panel graded by something other than bands overrides it).
  virtual int StarsOf(int count) const { return StarsFor(row_.bands, count); }
  // The time shown and sent (the clock's text by default).
  virtual std::string ReadTimeUsed() const { return timer.GetText(); }
  virtual void ShowOwnTexts(int stars) {}
  // When the panel opens, before grading.
  virtual void OnOpened() {}
  // Just before the scene is loaded again.
  virtual void BeforeReload() {}

 private:
  Task ShowStarsInTurn(int stars);
  void HideGrade();
  const PanelRow& row_;
  int openingStars_ = -1;  // the band when the panel opened (-1: in none)
};

}  // namespace lumo::games
