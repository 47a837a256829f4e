/*
 * Runs a result panel from opening to leaving, steered by its PanelRow and by virtual hooks.
 * OnEnable takes the time and the count, clears the old grade and schedules starnbr, which settles
 * the stars, shows the text and starts the coroutine that pops the stars in. Update keeps reading
 * the count, so grading and reports can see a newer value than the opening did. A report is built
 * from the fields as they stand when it is sent.
 */
#include "games/common/panel/ResultPanel.h"

#include "content/Keys.h"
#include "engine/anim/Tween.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "shell/common/Sound.h"

namespace lumo::games {

// Returns the first band that holds the count. In the snake's bands 70 gives 1 star, 75 gives -1
// and 80 gives 2.
int StarsFor(std::span<const Band> bands, int count) {
  for (const Band& b : bands)
    if (count >= b.lo && count <= b.hi) return b.stars;
  return -1;
}

void ResultPanel::Awake() {
  // OnEnable invokes "starnbr" by this name, so the two strings must match.
  Expose("starnbr", [this] { starnbr(); });
  Expose("showstar1", [this] { showstar1(); });
  Expose("showstar2", [this] { showstar2(); });
  Expose("showstar3", [this] { showstar3(); });
  Expose("ReloadScene", [this] { ReloadScene(); });
  Expose("GoMainScene", [this] { GoMainScene(); });
  Expose("SendData", [this] { SendData(); });
  if (row_.timeScale != PanelTimeScale::Untouched) Time::timeScale = 1;
}

void ResultPanel::HideGrade() {
  for (GameObject* g : {Star1.get(), Star2.get(), Star3.get(), TryAgainText.get(), Good.get(), Perfect.get()})
    if (g) g->SetActive(false);
}

void ResultPanel::OnEnable() {
  TimeUsed = ReadTimeUsed();
  TimeShown.SetText(TimeUsed);
  PlayerPrefs::SetInt(keys::SetTimer, 1);
  // Runs before ReadCount, so whatever a panel prepares here can still affect its count.
  OnOpened();
  RtAnswer = ReadCount();
  HideGrade();
  openingStars_ = StarsOf(RtAnswer);
  // A count in no band leaves StarsNbr unchanged.
  if (openingStars_ >= 0) StarsNbr = openingStars_;
  Invoke("starnbr", 0.5f);
}

void ResultPanel::Update() { RtAnswer = ReadCount(); }

void ResultPanel::starnbr() {
  if (row_.sent == ReportSent::InStarnbr) UploadGameStatus();
  if (row_.happyKids) shell::PlaySound("happy-kids", 0.75f);
  // Opening reuses the band found in OnEnable; Starnbr grades the latest count, which may have
  // changed in the half second since.
  const int stars = row_.gradeAt == GradeAt::Opening ? openingStars_ : StarsOf(RtAnswer);
  // A grade of -1 shows no text or star, and this test also keeps the index into the four cheer
  // clips from going negative.
  if (stars >= 0) {
    StarsNbr = stars;
    switch (row_.texts) {
      case GradeTexts::Standard: {
        GameObject* text = stars <= 1 ? TryAgainText.get() : stars == 2 ? Good.get() : Perfect.get();
        if (text) text->SetActive(true);
        break;
      }
      case GradeTexts::TryAgainAt0:
        if (stars == 0 && TryAgainText) TryAgainText->SetActive(true);
        break;
      case GradeTexts::StarsOnly: break;
      case GradeTexts::Own: ShowOwnTexts(stars); break;
    }
    StartCoroutine(ShowStarsInTurn(stars));
    if (const char* clip = row_.cheer[static_cast<std::size_t>(stars)]) shell::PlaySound(clip);
  }
  if (row_.timeScale == PanelTimeScale::OneThenZero) Time::timeScale = 0;
  if (row_.timeScale == PanelTimeScale::OneAndOne) Time::timeScale = 1;
}

namespace {
void PopIn(GameObject* star) {
  if (!star) return;
  star->SetActive(true);
  star->transform()->localScale = {0.2f, 0.2f, 1};
  // Unscaled time, because a OneThenZero panel sets the time scale to 0 just after the stars start
  // and a scaled tween would then stand still.
  Tween::Scale(star, {1, 1, 1}, 0.35f).SetEase(Ease::OutBack).SetUnscaledTime();
}
}  // namespace

// One star after another, in real time: some panels stop the game's time.
Task ResultPanel::ShowStarsInTurn(int stars) {
  for (int i = 1; i <= stars; ++i) {
    if (i == 1) showstar1();
    if (i == 2) showstar2();
    if (i == 3) showstar3();
    shell::PlaySound("True answer", 0.5f, 0.9f + 0.15f * static_cast<float>(i));
    // Slightly longer than the 0.35 s pop, so one star settles before the next begins.
    co_await WaitForSecondsRealtime(0.4f);
  }
}

void ResultPanel::showstar1() { PopIn(Star1.get()); }
void ResultPanel::showstar2() { PopIn(Star2.get()); }
void ResultPanel::showstar3() { PopIn(Star3.get()); }

void ResultPanel::ReloadScene() {
  BeforeReload();
  SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void ResultPanel::GoMainScene() {
  if (row_.destroysSurvivors) {
    if (Manger) Destroy(Manger.get());
    if (music) Destroy(music.get());
  }
  // A panel that stopped the game's time must not leave it stopped in the menus.
  Time::timeScale = 1;
  SceneManager::LoadScene(row_.exitScene);
}

void ResultPanel::SendData() { UploadGameStatus(); }

void ResultPanel::UploadGameStatus() { SendReport(BuildReport()); }

Report ResultPanel::BuildReport() const {
  Report r;
  // Slot i gets what cell i of the row names: under kBee data0 is the student id and data9 the
  // stars. Empty cells leave their slot as it was.
  for (std::size_t i = 0; i < r.data.size(); ++i) {
    std::string& v = r.data[i];
    switch (row_.report[i]) {
      case Cell::Empty: break;
      case Cell::GameCode: v = PlayerPrefs::GetString(keys::GameCode, ""); break;
      case Cell::StudentID: v = PlayerPrefs::GetString(keys::StudentID, ""); break;
      case Cell::AnswerList: v = AnswerList(); break;
      case Cell::TimeUsed: v = TimeUsed; break;
      case Cell::RightCount: v = std::to_string(RightCount()); break;
      case Cell::Count: v = std::to_string(RtAnswer); break;
      case Cell::Stars: v = std::to_string(StarsNbr); break;
      case Cell::Extra1: v = ExtraValue(1); break;
      case Cell::Extra2: v = ExtraValue(2); break;
      case Cell::Three: v = "3"; break;
    }
  }
  r.student_id = PlayerPrefs::GetString(keys::StudentID, "");
  // What the game was played on follows from its report's layout.
  const bool story = row_.report == layouts::kStory;
  const bool picture = row_.report == layouts::kCard || row_.report == layouts::kPuzzle;
  // Layouts are compared cell by cell, so a row with a layout of its own counts as Letter unless
  // all ten cells equal the story, card or puzzle one.
  r.played_on = PlayedOn(story ? PlayedOnKind::Story : picture ? PlayedOnKind::Picture : PlayedOnKind::Letter);
  return r;
}

}  // namespace lumo::games
