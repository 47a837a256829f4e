/*
 * Builds the story's result panel and supplies the values it shows, all taken from the reading
 * seconds held by the reader. MakeStoryResultPanel ties panel, reader and pager together; on
 * opening, the limits are copied from the reader and the stars worked out from them. The SendData
 * preference gates the stars and is cleared when the panel is disabled or about to reload. The
 * cover picture comes from the pager's first page, once that page has it.
 */
#include "media/stories/StoryPanel.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/common/panel/PanelView.h"
#include "shell/common/Widgets.h"

namespace lumo::media {

using namespace games;

// No bands: the grade is the reading time against the story's own limits.
// Leaving goes back to the story gallery; the grade plays no clip.
const PanelRow FinalPanelStroy::kRow = {.name = FinalPanelStroy::kName,
                                        .bands = {},
                                        .report = layouts::kStory,
                                        .sent = ReportSent::BySendData,
                                        .exitScene = "StoryScene",
                                        .texts = GradeTexts::Standard,
                                        .happyKids = false};

void FinalPanelStroy::Start() {
  if (pageselection) pageselection->ResetPage();
  if (!reader) reader = ArabicCharacterStory::_ArabicCharacter;
}

void FinalPanelStroy::OnDisable() { PlayerPrefs::SetInt(keys::SendData, 0); }

int FinalPanelStroy::ReadCount() { return reader ? reader->TimeInsec : 0; }

int FinalPanelStroy::StarsOf(int count) const {
  // Stars only after the finish button; otherwise the panel shows none.
  if (PlayerPrefs::GetInt(keys::SendData, 0) != 1) return -1;
  // ReadingStars also gives -1 for a time of 0 s, so both ways to have no stars look alike to the
  // caller.
  return ReadingStars(count, {time1, time2, time3, true});
}

std::string FinalPanelStroy::ReadTimeUsed() const { return std::to_string(reader ? reader->TimeInsec : 0); }

void FinalPanelStroy::OnOpened() {
  UrlNmae = PlayerPrefs::GetString(keys::UrlStoryName, "");
  // The address itself is the preference key, and an empty one marks nothing. The mark does not
  // depend on the grade.
  if (!UrlNmae.empty()) PlayerPrefs::SetInt(UrlNmae, 1);
  if (reader) {
    // Must come before StarsOf below, which grades against these copies and not against the
    // reader.
    time1 = reader->Time1;
    time2 = reader->Time2;
    time3 = reader->Time3;
  }
  const int seconds = reader ? reader->TimeInsec : 0;
  TimeShown.SetText(content::TimerText(static_cast<float>(seconds)));
  startnbr = StarsOf(seconds);
  if (startnbr < 0) startnbr = 0;
}

void FinalPanelStroy::BeforeReload() { PlayerPrefs::SetInt(keys::SendData, 0); }

void FinalPanelImage::Show() {
  // Start and OnEnable both come here. Without a page or a loaded picture the placeholder stays,
  // and the next showing tries again.
  if (!firstpage || firstpage->transform()->childCount() == 0) return;
  PageScript_ = firstpage->transform()->GetChild(0)->gameObject()->GetComponent<PageScript>();
  if (!PageScript_ || !PageScript_->ImageWord || !PageScript_->pictureShown()) return;
  Texture_ = PageScript_->ImageWord->texture;
  if (FinalRaw) {
    FinalRaw->texture = Texture_;
    FinalRaw->color = Color::white();
  }
}

// Both reader and pager are used unchecked here, so they must exist before the panel is built.
FinalPanelStroy* MakeStoryResultPanel(Transform* canvas, ArabicCharacterStory* reader, CarSelection* pager) {
  auto* panel = MakeResultPanel<FinalPanelStroy>(canvas, reader->GlobalTimer);
  panel->reader = reader;
  panel->pageselection = pager;
  // The story's cover, framed beside the card.
  namespace ui = shell::ui;
  GameObject* cover = ui::MakeNode("Cover", panel->transform(), {ui::kRight, {-190, 170}, {330, 200}});
  ui::MakeImage("Frame", cover->transform(), "ui/panel", {ui::kCenter, {0, 0}, {330, 200}});
  auto* picture = ui::MakeNode("Picture", cover->transform(), {ui::kCenter, {0, 0}, {290, 163}})->AddComponent<RawImage>();
  // Placeholder colour until Show sets the texture and white. The picture's 290 x 163 leaves 20
  // units of the 330-wide frame on each side.
  picture->color = Color::Hex(0xF3EEFF);
  picture->raycastTarget = false;
  auto* image = panel->gameObject()->AddComponent<FinalPanelImage>();
  image->FinalRaw = picture;
  image->firstpage = pager->gameObject();
  reader->FinalPnl = panel->gameObject();
  return panel;
}

}  // namespace lumo::media
