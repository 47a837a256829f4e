#include "games/letters/panel/LetterPanels.h"

#include "engine/core/Log.h"

namespace lumo::letters {

namespace {

template <class T>
ResultPanel* Add(GameObject& go) {
  return go.AddComponent<T>();
}

using enum ReportSent;
using enum PanelTimeScale;

// "MainMenu" is the letter page's way back from a game (registered as a hop
// to "MainScene").
const PanelRow kLetterPanelRows[] = {
    {.name = "FinalPanel", .bands = bands::k12Answers, .report = layouts::kCar, .sent = BySendData,
     .exitScene = "MainMenu", .add = &Add<FinalPanel>},
    {.name = "FinalPanelBaloon", .bands = bands::k12Answers, .report = layouts::kCar, .sent = BySendData,
     .exitScene = "MainMenu", .add = &Add<FinalPanelBaloon>},
    {.name = "FinalPanelBee", .bands = bands::k12Answers, .report = layouts::kBee, .sent = BySendData,
     .exitScene = "MainMenu", .timeScale = OneThenZero, .gradeAt = GradeAt::Opening, .add = &Add<FinalPanelBee>},
    {.name = "FinalPanelBird", .bands = bands::k12Answers, .report = layouts::kBee, .sent = BySendData,
     .exitScene = "MainMenu", .timeScale = OneThenZero, .add = &Add<FinalPanelBird>},
    {.name = "FinalPanelButter", .bands = bands::k12Answers, .report = layouts::kBee, .sent = BySendData,
     .exitScene = "MainMenu", .add = &Add<FinalPanelButter>},
    {.name = "FinalPanelExact", .bands = bands::k12Answers, .report = layouts::kPicture, .sent = InStarnbr,
     .exitScene = "MainMenu", .add = &Add<FinalPanelExact>},
    {.name = "FinalPanelFish", .bands = bands::k12Answers, .report = layouts::kCar, .sent = BySendData,
     .exitScene = "MainScene", .timeScale = OneAndOne, .destroysSurvivors = true, .add = &Add<FinalPanelFish>},
    {.name = "FinalPanelFrogGame", .bands = bands::k12Answers, .report = layouts::kBee, .sent = InStarnbr,
     .exitScene = "MainMenu", .add = &Add<FinalPanelFrogGame>},
    {.name = "FinalPanelPaW", .bands = bands::k12Answers, .report = layouts::kPicture, .sent = BySendData,
     .exitScene = "MainMenu", .timeScale = OneThenZero, .add = &Add<FinalPanelPaW>},
    {.name = "FinalPanelParrot", .bands = bands::k12Answers, .report = layouts::kBee, .sent = BySendData,
     .exitScene = "MainMenu", .add = &Add<FinalPanelParrot>},
    {.name = "FinalPanelRabbit", .bands = bands::kRabbit, .report = layouts::kBee, .sent = BySendData,
     .exitScene = "MainMenu", .texts = GradeTexts::TryAgainAt0, .add = &Add<FinalPanelRabbit>},
    {.name = "FinalPanelRobinHook", .bands = bands::k12Answers, .report = layouts::kBee, .sent = BySendData,
     .exitScene = "MainMenu", .timeScale = OneThenZero, .gradeAt = GradeAt::Opening, .add = &Add<FinalPanelRobinHook>},
    {.name = "FinalPanelSpider", .bands = bands::k12Answers, .report = layouts::kCar, .sent = InStarnbr,
     .exitScene = "MainMenu", .add = &Add<FinalPanelSpider>},
    {.name = "FinalPanelSuper", .bands = bands::k24Answers, .report = layouts::kCar, .sent = BySendData,
     .exitScene = "MainScene", .cheer = {"سنحاول من جديد", "سنحاول من جديد", "جيد", "رائع"}, .destroysSurvivors = true, .add = &Add<FinalPanelSuper>},
    {.name = "FinalPanelWitch", .bands = bands::k24Answers, .report = layouts::kCar, .sent = InStarnbr,
     .exitScene = "MainScene", .add = &Add<FinalPanelWitch>},
};

}  // namespace

std::span<const PanelRow> LetterPanelRows() { return kLetterPanelRows; }

const PanelRow& LetterPanelRowNamed(std::string_view name) {
  for (const PanelRow& r : kLetterPanelRows)
    if (name == r.name) return r;
  Log::Error("No result panel row named " + std::string(name));
  return kLetterPanelRows[0];
}

void LetterPanel::OnOpened() {
  if (!arabicCharacter) arabicCharacter = FindTracker();
}

std::string LetterPanel::AnswerList() const {
  LetterTracker* t = classTracker();
  return t ? t->AnswerList() : std::string();
}

int LetterPanel::RightCount() const {
  LetterTracker* t = classTracker();
  return t ? t->Rightres : 0;
}

void BatchStoppingPanel::OnOpened() {
  LetterPanel::OnOpened();
  if (!spawner) spawner = FindObjectOfType<LetterSpawner>();
  if (spawner) {
    spawner->readytospawn = false;
    spawner->Startgame = false;
  }
}

void BatchStoppingPanel::BeforeReload() {
  if (spawner) spawner->readytospawn = true;
}

void FinalPanel::Update() {
  LetterPanelMember::Update();
  if (arabicCharacter) BadREss = arabicCharacter->Badres;
}

}  // namespace lumo::letters
