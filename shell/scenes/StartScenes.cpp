// The splash, the screens it can divert to, the loading screens and the
// "coming soon" screen of sections built elsewhere.
#include "content/Query.h"
#include "engine/anim/Tween.h"
#include "engine/core/Application.h"
#include "engine/render/Renderer.h"
#include "engine/store/Store.h"
#include "engine/ui/UI.h"
#include "shell/ShellScenes.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/LoadingRoutes.h"
#include "shell/navigation/SceneHistory.h"
#include "shell/navigation/SectionLinks.h"
#include "shell/scenes/SceneParts.h"
#include "shell/startup/Startup.h"

namespace lumo::shell {

using namespace ui;

namespace {

// Fades its image in whenever it becomes active (the splash's closing fade).
class FadeInOnEnable : public Component {
 public:
  float duration = 1.0f;
  // The alpha is reset on each activation, not just the first, so the fade starts from fully
  // transparent even if an earlier one had finished.
  void OnEnable() override {
    if (auto* img = GetComponent<Image>()) {
      img->color.a = 0;
      Tween::Alpha(gameObject(), 1.0f, duration);
    }
  }
};

// The box height follows the font size: size 150 gives a box 330 high, room for the tall marks of
// the script and the shadow.
Text* Title(Transform* parent, const std::string& text, Vec2 pos, int size = 96, Color color = colors::kWhite) {
  LabelStyle s;
  s.size = size;
  s.color = color;
  s.font = kTitleFont;
  s.shadow = true;
  return MakeLabel("Title", parent, text, {kTop, pos, {1700, static_cast<float>(size) * 2.2f}}, s);
}

// Only white text gets a shadow, to stand out from the background pictures. Dark text, such as
// that on the popups' light panels, goes without.
Text* Body(Transform* parent, const std::string& name, const std::string& text, Box box, int size = 48,
           Color color = colors::kWhite) {
  LabelStyle s;
  s.size = size;
  s.color = color;
  s.shadow = color == colors::kWhite;
  return MakeLabel(name, parent, text, box, s);
}

}  // namespace

void BuildSplash() {
  Transform* c = MakeScreen("backgrounds/splash", Color::Hex(0xFFB4A2));

  // The history component sits on an object of its own, apart from the canvas.
  GameObject* history = GameObject::Create("SceneHistory");
  history->AddComponent<SceneManagerScript>();

  Title(c, "عالم لومو", {0, -230}, 150);
  Body(c, "Tagline", "نتعلّم الحروف ونلعب معًا", {kTop, {0, -410}, {1400, 120}}, 60);
  MakeImage("Lumo", c, "characters/lumo_wave", {kBottom, {0, 400}, {380, 380}});

  // Busy spinner: a ring that fills in 20 steps.
  MakeImage("SpinnerTrack", c, "ui/progress_ring_track", {kBottom, {0, 130}, {130, 130}});
  // Same place and size as the track, so the filled part covers it exactly. It starts empty and
  // grows from the top; circleloading, on the same object, drives it.
  Image* ring = MakeImage("Spinner", c, "ui/progress_ring", {kBottom, {0, 130}, {130, 130}});
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = FillOrigin::Radial360Top;
  ring->fillAmount = 0;
  ring->gameObject()->AddComponent<circleloading>();

  // No version here: a child has no use for it (grown-ups find it in the settings).

  // The closing fade, shown from 11 s.
  Image* fade = MakeColor("Fade", c, {kCenter, {0, 0}, {1920, 1080}}, Color::Hex(0xFFF4E6));
  // Replaces the fixed 1920 by 1080 box, so the fade also covers canvases of other proportions.
  fade->GetComponent<RectTransform>()->Stretch();
  // The fade is left inactive once set up. FreeVersionManager gets the object below, and
  // activating it is all that is needed, because OnEnable then starts the tween.
  fade->gameObject()->AddComponent<FadeInOnEnable>();
  fade->gameObject()->SetActive(false);

  // Warning shown when the device does not render the mask as authored.
  GameObject* warnPanel = nullptr;
  GameObject* warn = MakePopup("ComptabilityPAnel", c, {1100, 500}, &warnPanel);
  Body(warnPanel->transform(), "Message", "قد لا يعرض جهازك هذا التطبيق بشكل صحيح.", {kCenter, {0, 0}, {950, 300}}, 52,
       colors::kInk);

  // The start-up checks share one object. The query and the fade are handed to FreeVersionManager
  // here, as it does not get them from the scene in any other way shown by this builder.
  GameObject* manager = GameObject::Create("SplashManager");
  auto* fvm = manager->AddComponent<FreeVersionManager>();
  fvm->UrlVersion = content::PlayerQuery("AppData-000");
  fvm->fade = fade->gameObject();
  manager->AddComponent<CheckPlayerLumo>();
  manager->AddComponent<neversleep>();

  // The check sits beside the mask it is about and receives the warning popup, which therefore has
  // to be built first. The cutoff leaves out mask pixels with an alpha below 0.2.
  GameObject* mask = GameObject::Create("CompatibilityMask");
  mask->AddComponent<SpriteMask>()->alphaCutoff = 0.2f;
  mask->AddComponent<checkcomptability>()->ComptabilityPAnel = warn;
}

// Built without background music. Retry runs the same Checkinternet component again, which is
// given the splash as its scene, so that start-up can be gone through afresh.
void BuildNoInternet() {
  Transform* c = MakeScreen("backgrounds/no_internet", Color::Hex(0x3A3B7A), Music::None);
  MakeImage("Lumo", c, "characters/lumo_thinking", {kCenter, {0, 150}, {340, 340}});
  Title(c, "لا يوجد اتصال بالإنترنت", {0, -120}, 84);
  Body(c, "Hint", "تأكّد من اتصال الجهاز بالإنترنت، ثم حاول مرة أخرى.", {kCenter, {0, -110}, {1500, 110}}, 50);
  GameObject* manager = GameObject::Create("Connection");
  auto* check = manager->AddComponent<Checkinternet>();
  check->SceneName = kSplashScene;
  Ref<Checkinternet> ref(check);
  MakePillButton("Retry", c, "green", "حاول مرة أخرى", {kCenter, {0, -300}, {520, 170}}, [ref] {
    if (ref) ref->check();
  });
}

// Offers two ways to update, each opening a page outside the app, while GetAppversion looks at the
// version with a waiting popup at hand.
void BuildNewUpdate() {
  Transform* c = MakeScreen("backgrounds/update", Color::Hex(0x4CC9F0), Music::None);
  Title(c, "يتوفّر إصدار جديد!", {0, -180}, 110);
  Body(c, "Hint", "حدّث عالم لومو لتلعب بألعاب جديدة وتقرأ قصصًا جديدة.", {kTop, {0, -390}, {1500, 120}}, 52);
  MakeImage("Lumo", c, "characters/lumo_happy", {kLeft, {330, -120}, {360, 360}});
  // The store and download buttons open the app's pages.
  MakePillButton("Store", c, "green", "التحديث من المتجر", {kCenter, {-60, -180}, {640, 170}},
                 [] { Application::OpenURL(store::kAppStorePage); });
  MakePillButton("Download", c, "blue", "تنزيل التطبيق", {kCenter, {-60, -380}, {640, 170}},
                 [] { Application::OpenURL(content::SiteUrl("/lumoapp/Download/LumoWorld.apk")); });
  LabelStyle small;
  small.size = 40;
  small.color = colors::kWhite;
  small.align = TextAnchor::MiddleLeft;
  small.shadow = true;
  MakeLabel("Version", c, "الإصدار " + Application::version(), {kBottomLeft, {190, 60}, {340, 70}}, small);

  GameObject* checkingPanel = nullptr;
  GameObject* checking = MakePopup("UpdatePanel", c, {800, 300}, &checkingPanel, true, "ui/panel_small");
  Body(checkingPanel->transform(), "Message", "لحظة من فضلك...", {kCenter, {0, 0}, {700, 160}}, 56, colors::kInk);
  // The probe lives outside the popup it controls, so switching the popup off does not switch off
  // the probe too.
  GameObject* probe = GameObject::Create("VersionProbe");
  probe->AddComponent<GetAppversion>()->UpdatePanel = checking;
}

// Sets up its camera and canvas by hand instead of through MakeScreen, so this short-lived scene
// gets no sound player and no music controller.
void BuildLoadingScene() {
  MakeCamera(Color::Hex(0x9B5DE5));
  GameObject* canvas = MakeCanvas("Canvas");
  Transform* c = canvas->transform();
  MakeBackground(c, "backgrounds/splash");
  MakeImage("Lumo", c, "characters/lumo_happy", {kCenter, {0, 180}, {300, 300}});
  MakeImage("BarFrame", c, "ui/loading_bar_frame", {kCenter, {0, -60}, {520, 60}});
  // The fill is smaller than its frame, 500 by 45 inside 520 by 60, which leaves a rim of 10 at
  // the sides and 7.5 above and below.
  Image* bar = MakeImage("Bar", c, "ui/loading_bar_fill", {kCenter, {0, -60}, {500, 45}});
  // A filled image is cut, not scaled: at a fillAmount of 0.5 the left 250 units show. It starts
  // at 0 so no full bar flashes up before Loading takes over.
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillOrigin = FillOrigin::Left;
  bar->fillAmount = 0;
  LabelStyle s;
  s.size = 44;
  s.color = colors::kWhite;
  Text* label = MakeLabel("Label", c, Loading::kLabel, {kCenter, {0, -140}, {600, 80}}, s);
  label->visualOrder = true;  // already in display order
  // Loading gets the bar and the label directly, so both must exist by now.
  GameObject* screen = GameObject::Create("LoadingScreen");
  auto* loading = screen->AddComponent<Loading>();
  loading->bar = bar;
  loading->label = label;
  GameObject::Create("LoaderCallback")->AddComponent<LoaderCallback>();
}

// One builder serves any unfinished section; the scene name only decides the title in the ribbon.
void BuildPlaceholder(const std::string& sceneName) {
  Transform* c = MakeScreen("backgrounds/coming_soon", Color::Hex(0xBDEBFF));
  MakeHeader(c, SceneTitle(sceneName), 1000);
  LabelStyle big;
  big.size = 150;
  big.color = colors::kCoral;
  big.font = kTitleFont;
  // The texts are centred 120 to the right to make room for the picture, which spans -725 to -395;
  // this label's box begins at -330.
  MakeLabel("ComingSoon", c, "قريبًا!", {kCenter, {120, 80}, {900, 260}}, big);
  LabelStyle note;
  note.size = 50;
  MakeLabel("Note", c, "نحضّر لك هذه الصفحة، عُد إلينا قريبًا.", {kCenter, {120, -110}, {1100, 120}}, note);
  MakeImage("Lumo", c, "characters/lumo_thinking", {kCenter, {-560, 0}, {330, 330}});

  // Covers both the button on the screen and the device back key, so neither needs wiring here.
  MakeWayBack(c, "MainMenuAndro");
}

}  // namespace lumo::shell
