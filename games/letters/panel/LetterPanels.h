#pragma once
// The letter games' result panels: each reads the tracker of its own game, the
// grade from the tracker found in the scene, the report's answer list and
// right count through the tracker class's class-wide reference.
#include <span>
#include <string_view>

#include "games/common/panel/ResultPanel.h"
#include "games/letters/spawner/Spawner.h"
#include "games/letters/tracker/Tracker.h"

namespace lumo::letters {

// The letter panels' rows (the balloon's panel among them).
std::span<const PanelRow> LetterPanelRows();
const PanelRow& LetterPanelRowNamed(std::string_view name);

class LetterPanel : public ResultPanel {
 public:
  using ResultPanel::ResultPanel;
  Ref<LetterTracker> arabicCharacter;  // the game's tracker, found by type when the panel opens

 protected:
  // The tracker through the member class's class-wide reference.
  virtual LetterTracker* classTracker() const = 0;
  virtual LetterTracker* FindTracker() const = 0;
  void OnOpened() override;
  int ReadCount() override { return arabicCharacter ? arabicCharacter->Rightres : RtAnswer; }
  std::string AnswerList() const override;
  int RightCount() const override;
};

// The butterfly and parrot panels stop further batches while they show and
// let them come again on play again.
class BatchStoppingPanel : public LetterPanel {
 public:
  using LetterPanel::LetterPanel;
  Ref<LetterSpawner> spawner;  // the game's spawner (found when the panel opens)

 protected:
  void OnOpened() override;
  void BeforeReload() override;
};

template <class Self, class Tracker, class Base = LetterPanel>
class LetterPanelMember : public Base {
 public:
  LetterPanelMember() : Base(LetterPanelRowNamed(Self::kName)) {}

 protected:
  LetterTracker* classTracker() const override { return Tracker::_ArabicCharacter.get(); }
  LetterTracker* FindTracker() const override { return FindObjectOfType<Tracker>(true); }
};

// The car game's panel also keeps the wrong tally.
class FinalPanel final : public LetterPanelMember<FinalPanel, ArabicCharacter> {
 public:
  static constexpr const char* kName = "FinalPanel";
  int BadREss = 0;
  void Update() override;
};
class FinalPanelBaloon final : public LetterPanelMember<FinalPanelBaloon, ArabicCharacterBaloon> {
 public:
  static constexpr const char* kName = "FinalPanelBaloon";
};
class FinalPanelBee final : public LetterPanelMember<FinalPanelBee, ArabicCharacterBee> {
 public:
  static constexpr const char* kName = "FinalPanelBee";
};
class FinalPanelBird final : public LetterPanelMember<FinalPanelBird, ArabicCharacterBird> {
 public:
  static constexpr const char* kName = "FinalPanelBird";
};
class FinalPanelButter final : public LetterPanelMember<FinalPanelButter, ArabicCharacterButter, BatchStoppingPanel> {
 public:
  static constexpr const char* kName = "FinalPanelButter";
};
class FinalPanelExact final : public LetterPanelMember<FinalPanelExact, ArabicCharacterExact> {
 public:
  static constexpr const char* kName = "FinalPanelExact";
};
class FinalPanelFish final : public LetterPanelMember<FinalPanelFish, ArabicCharacterFish> {
 public:
  static constexpr const char* kName = "FinalPanelFish";
};
class FinalPanelFrogGame final : public LetterPanelMember<FinalPanelFrogGame, ArabicCharacterFrogGame> {
 public:
  static constexpr const char* kName = "FinalPanelFrogGame";
};
class FinalPanelPaW final : public LetterPanelMember<FinalPanelPaW, ArabicCharacterPaW> {
 public:
  static constexpr const char* kName = "FinalPanelPaW";
};
class FinalPanelParrot final : public LetterPanelMember<FinalPanelParrot, ArabicCharacterParrot, BatchStoppingPanel> {
 public:
  static constexpr const char* kName = "FinalPanelParrot";
};
class FinalPanelRabbit final : public LetterPanelMember<FinalPanelRabbit, ArabicCharacterRabbit> {
 public:
  static constexpr const char* kName = "FinalPanelRabbit";
};
class FinalPanelRobinHook final : public LetterPanelMember<FinalPanelRobinHook, ArabicCharacterRobinHook> {
 public:
  static constexpr const char* kName = "FinalPanelRobinHook";
};
class FinalPanelSpider final : public LetterPanelMember<FinalPanelSpider, ArabicCharacterSpider> {
 public:
  static constexpr const char* kName = "FinalPanelSpider";
};
class FinalPanelSuper final : public LetterPanelMember<FinalPanelSuper, ArabicCharacterSuper> {
 public:
  static constexpr const char* kName = "FinalPanelSuper";
};
class FinalPanelWitch final : public LetterPanelMember<FinalPanelWitch, ArabicCharacterWitch> {
 public:
  static constexpr const char* kName = "FinalPanelWitch";
};

}  // namespace lumo::letters
