#include "services/Panels.h"

#include <cmath>

#include "engine/ads/Ads.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/share/Share.h"
#include "engine/ui/UI.h"
#include "shell/common/Sound.h"
#include "shell/common/Widgets.h"

namespace lumo::services {

using namespace shell::ui;

namespace {

constexpr int kServiceLayer = 1000;  // above every scene's canvases

// The position in this table is what CreativeOf selects, so reordering the rows changes which
// section a given creative number shows. The first field is passed to SceneManager::LoadScene on a
// tap and must stay a scene's exact name.
const HouseAdCreative kCreatives[] = {
    {"Hourouf", "icons/section_letters", "تعال نتعلّم الحروف!", "ثمانية وعشرون حرفًا تنتظرك مع لومو", 0xFF8FA3},
    {"StoryScene", "icons/section_stories", "هيّا نقرأ قصة!", "قصص جميلة بالصوت والصورة", 0xB69CFF},
    {"SceneAlaabi", "icons/section_games", "وقت اللعب!", "ألعاب الصور والذاكرة والتلوين", 0x8EDB6B},
    {"videohati", "icons/section_videos", "شاهد فيديو جديدًا", "أغانٍ وحكايات للأطفال", 0x6FD3F7},
};

// The canvas is kept across scene loads, so a caller must also arrange its removal: the ad and the
// sheet go when closed, the notice by its timer, the banner at the next ShowBanner call.
GameObject* Layer(const char* name) {
  GameObject* canvas = MakeCanvas(name, kServiceLayer);
  DontDestroyOnLoad(canvas);
  return canvas;
}

// The countdown until the close button, then the button; unscaled time, so a
// paused game does not keep the ad up.
class HouseAdPanel : public Component {
 public:
  float closeAt = 0;
  // Seconds until the progress bar is full; -1 on ads that are not rewarded, which have no bar.
  float rewardAt = -1;
  Ref<Text> countdown;
  Ref<GameObject> countdownRing;
  Ref<GameObject> closeButton;
  Ref<Image> progress;
  // Called once by Close; empty afterwards.
  std::function<void()> closed;
  float started = 0;
  void Start() override { started = Time::unscaledTime; }
  void Update() override {
    const float left = closeAt - (Time::unscaledTime - started);
    // The bar is updated before the early return below, so it moves during the countdown and after
    // it. With rewardAt 10, four seconds in gives 0.4; the cap holds it at 1 from the tenth second
    // on.
    if (progress && rewardAt > 0)
      progress->fillAmount = std::min(1.0f, (Time::unscaledTime - started) / rewardAt);
    if (left > 0) {
      // Rounding up keeps the label from showing 0 while the button is still hidden: with closeAt
      // 5, after 1.2 seconds 3.8 are left and the label reads 4.
      if (countdown) countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
      return;
    }
    if (countdownRing && countdownRing->activeSelf()) countdownRing->SetActive(false);
    if (closeButton && !closeButton->activeSelf()) closeButton->SetActive(true);
  }
  void Close() {
    // The callback is moved out and the member cleared before anything runs, so a second Close, or
    // one made from inside the callback, cannot report the end twice.
    auto done = std::move(closed);
    closed = nullptr;
    Destroy(gameObject());
    if (done) done();
  }
};

// Fills a HouseAdPanel with the request's times and closed callback, then hands it the widgets it
// has to switch as time passes. The panel's Update does the rest.
void ShowHouseAd(const ads::HouseAdShow& show) {
  const HouseAdCreative& ad = CreativeOf(show.creative);
  GameObject* canvas = Layer("HouseAd");
  Transform* c = canvas->transform();
  auto* panel = canvas->AddComponent<HouseAdPanel>();
  panel->closeAt = show.closeAfterSeconds;
  panel->rewardAt = show.format == ads::AdFormat::Rewarded ? show.rewardAfterSeconds : -1;
  panel->closed = show.closed;
  Ref<HouseAdPanel> ref(panel);

  // The whole ad is the tap target: the child is taken to the section.
  GameObject* root = MakeStretched("Panel", c);
  Image* back = root->AddComponent<Image>();
  back->color = Color::Hex(ad.colour);
  MakeImage("Sun", root->transform(), "effects/glow", {kCenter, {0, 40}, {1500, 1500}}, Color(1, 1, 1, 0.35f));
  auto clicked = show.clicked;
  const std::string scene = ad.scene;
  // The click is reported first, then the ad is closed, then the scene changes. Closing here
  // matters because the canvas would otherwise survive the load and cover the new scene. The scene
  // name is copied into the callback, which runs long after this function has returned.
  Button* body = MakeButton("Ad", root->transform(), "ui/panel", {kCenter, {0, -20}, {1500, 820}}, [ref, clicked, scene] {
    if (clicked) clicked();
    if (ref) ref->Close();
    SceneManager::LoadScene(scene);
  });
  Transform* b = body->transform();
  MakeImage("Icon", b, ad.icon, {kRight, {-300, 40}, {440, 440}});
  MakeImage("Lumo", b, "characters/lumo_happy", {kBottomLeft, {200, 190}, {330, 330}});
  MakeLabel("Title", b, ad.title, {kCenter, {-170, 170}, {900, 170}}, Style(92, colors::kInk, kTitleFont));
  MakeLabel("Line", b, ad.line, {kCenter, {-170, 10}, {900, 120}}, Style(54));
  // Does the same as a tap on the ad around it, so both callbacks must be changed together.
  MakePillButton("Go", b, "green", "هيّا بنا", {kCenter, {-170, -190}, {460, 150}}, [ref, clicked, scene] {
    if (clicked) clicked();
    if (ref) ref->Close();
    SceneManager::LoadScene(scene);
  });
  if (show.format == ads::AdFormat::Rewarded) {
    MakeLabel("Reward", b, "شاهد حتى النهاية لتربح نجمة", {kBottom, {0, 70}, {900, 80}}, Style(42, colors::kPurple));
    MakeImage("BarFrame", b, "ui/loading_bar_frame", {kBottom, {0, 30}, {620, 44}});
    Image* bar = MakeImage("Bar", b, "ui/loading_bar_fill", {kBottom, {0, 30}, {600, 32}});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillOrigin = FillOrigin::Left;
    bar->fillAmount = 0;
    // Only rewarded ads set this; for the others progress stays null and Update skips the bar.
    panel->progress = bar;
  }

  // "Ad" in the corner, as every ad must say.
  GameObject* tag = MakeNode("AdTag", root->transform(), {kTopLeft, {150, -70}, {170, 76}});
  tag->AddComponent<Image>()->color = Color(0, 0, 0, 0.35f);
  MakeLabel("Text", tag->transform(), "إعلان", {kCenter, {0, 2}, {170, 76}}, Style(40, colors::kWhite));

  GameObject* ring = MakeNode("Countdown", root->transform(), {kTopRight, {-110, -100}, {130, 130}});
  MakeImage("Ring", ring->transform(), "ui/progress_ring_track", {kCenter, {0, 0}, {130, 130}});
  panel->countdown = MakeLabel("Seconds", ring->transform(), "", {kCenter, {0, 4}, {120, 120}}, Style(60, colors::kWhite, kTitleFont, true));
  panel->countdownRing = ring;
  Button* close = MakeButton("Close", root->transform(), "ui/button_close", {kTopRight, {-110, -100}, {140, 140}}, [ref] {
    if (ref) ref->Close();
  });
  panel->closeButton = close->gameObject();
  // Exactly one of the close button and the ring is visible from the start: a delay of zero or
  // less offers the button at once, a longer one shows the ring until Update swaps them.
  close->gameObject()->SetActive(show.closeAfterSeconds <= 0);
  ring->SetActive(show.closeAfterSeconds > 0);
}

// The old strip is looked up by name and removed first, before a new one of the same name exists.
// Passing false therefore just hides the banner, and a new creative replaces the old strip. The
// strip has no tap action.
void ShowBanner(bool shown, int creative) {
  if (GameObject* old = GameObject::Find("HouseBanner")) Destroy(old);
  if (!shown) return;
  const HouseAdCreative& ad = CreativeOf(creative);
  Transform* c = Layer("HouseBanner")->transform();
  GameObject* strip = MakeNode("Banner", c, {kTop, {0, -60}, {1100, 120}});
  strip->AddComponent<Image>()->color = Color::Hex(ad.colour);
  MakeImage("Icon", strip->transform(), ad.icon, {kRight, {-70, 0}, {100, 100}});
  MakeLabel("Title", strip->transform(), ad.title, {kCenter, {-30, 0}, {800, 100}}, Style(52, colors::kInk, kTitleFont));
  MakeLabel("Tag", strip->transform(), "إعلان", {kLeft, {70, 0}, {120, 60}}, Style(34, colors::kWhite));
}

// The share sheet's small panel and its "copied" notice.
class Notice : public Component {
 public:
  // A moment on the unscaled clock, not a duration.
  float until = 0;
  void Update() override {
    if (Time::unscaledTime >= until) Destroy(gameObject());
  }
};

void ShowCopied() {
  if (GameObject* old = GameObject::Find("ShareNotice")) Destroy(old);
  Transform* c = Layer("ShareNotice")->transform();
  GameObject* note = MakeNode("Copied", c, {kBottom, {0, 170}, {900, 140}});
  note->AddComponent<Image>()->color = Color(0.16f, 0.1f, 0.3f, 0.85f);
  MakeImage("Check", note->transform(), "ui/check", {kRight, {-80, 0}, {90, 90}});
  MakeLabel("Text", note->transform(), "تم نسخ الدعوة ورابط التطبيق", {kCenter, {-40, 0}, {740, 110}},
            Style(50, colors::kWhite));
  // The timer sits on the canvas, the parent of the note, so that its Destroy removes the whole
  // layer and not just the note. Shown at 12.5, it goes at the first update from 14.5 on.
  note->transform()->parent()->gameObject()->AddComponent<Notice>()->until = Time::unscaledTime + 2.0f;
}

void ShowShareSheet(const share::ShareContent& content, share::ShareDone done) {
  if (GameObject* old = GameObject::Find("ShareSheet")) Destroy(old);
  Transform* c = Layer("ShareSheet")->transform();
  GameObject* panel = nullptr;
  GameObject* popup = MakePopup("Sheet", c, {1200, 720}, &panel, true);
  Transform* p = panel->transform();
  // Both buttons hold copies of the close callback below. Sharing one ShareDone between them means
  // that whichever runs first takes it, and a later one finds it empty and reports nothing.
  auto finish = std::make_shared<share::ShareDone>(std::move(done));
  Ref<GameObject> sheet(c->gameObject());
  auto close = [sheet, finish](share::ShareResult r, const std::string& target) {
    if (sheet) Destroy(sheet.get());
    share::ShareDone done = std::move(*finish);
    *finish = nullptr;
    if (done) done(r, target);
  };
  MakeLabel("Title", p, "شارك " + content.subject, {kTop, {0, -95}, {1000, 120}}, Style(66, colors::kInk, kTitleFont));
  MakeLabel("Text", p, content.text, {kCenter, {0, 90}, {1000, 200}}, Style(44));
  MakeLabel("Url", p, content.url, {kCenter, {0, -40}, {1000, 70}}, Style(36, colors::kPurple));
  // The caller's content is only a reference, so the copy button keeps its own for the later tap.
  const share::ShareContent copy = content;
  MakePillButton("Copy", p, "green", "نسخ الدعوة", {kBottom, {0, 130}, {560, 150}}, [close, copy] {
    share::Clipboard::SetText(share::ClipboardText(copy));
    ShowCopied();
    close(share::ShareResult::Shared, "clipboard");
  });
  MakeButton("Close", p, "ui/button_close", {kTopRight, {-45, -45}, {130, 130}},
             [close] { close(share::ShareResult::NotShared, ""); });
  (void)popup;
}

}  // namespace

const HouseAdCreative& CreativeOf(int creative) {
  // Any integer is wrapped into the table. With four rows, 5 gives row 1; -1 leaves a remainder of
  // -1, which becomes 3, the last row. Without the added n a negative number would index before
  // the array.
  const int n = static_cast<int>(sizeof kCreatives / sizeof kCreatives[0]);
  return kCreatives[((creative % n) + n) % n];
}

void InstallPanels() {
  ads::StandInAdNetwork::SetPresenter(ShowHouseAd, ShowBanner);
  share::StandInShareSheet::SetPresenter(ShowShareSheet);
}

}  // namespace lumo::services
