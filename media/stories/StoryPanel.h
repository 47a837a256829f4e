#pragma once
// The story's result panel: a row of the result panel family, graded by the
// reading time in whole seconds against the story's three limits (seconds as
// well), shown only after the finish button; it marks the story read under its
// thumbnail address and reports the reading time in "data2".
#include "games/common/panel/ResultPanel.h"
#include "media/stories/Stories.h"

namespace lumo::media {

class FinalPanelStroy final : public games::ResultPanel {
 public:
  static constexpr const char* kName = "FinalPanelStroy";
  static const games::PanelRow kRow;
  FinalPanelStroy() : ResultPanel(kRow) {}

  Ref<CarSelection> pageselection;
  Ref<ArabicCharacterStory> reader;
  int time1 = 0, time2 = 0, time3 = 0;
  int startnbr = 0;
  std::string UrlNmae;

  void Start() override;
  void OnDisable() override;

 protected:
  int ReadCount() override;
  int StarsOf(int count) const override;
  std::string ReadTimeUsed() const override;
  void OnOpened() override;
  void BeforeReload() override;
};

// The story's cover on its result panel: when it starts (and whenever it is
// shown again), the picture of the first page under `firstpage` (the pager)
// goes to `FinalRaw`.
class FinalPanelImage final : public Component {
 public:
  std::shared_ptr<Texture2D> Texture_;
  Ref<RawImage> FinalRaw;
  Ref<PageScript> PageScript_;
  Ref<GameObject> firstpage;

  void Start() override { Show(); }
  void OnEnable() override { Show(); }
  std::string typeName() const override { return "FinalPanelImage"; }

 private:
  void Show();
};

FinalPanelStroy* MakeStoryResultPanel(Transform* canvas, ArabicCharacterStory* reader, CarSelection* pager);

}  // namespace lumo::media
