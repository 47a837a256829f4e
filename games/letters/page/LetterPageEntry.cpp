/*
 * Builds a letter game's loader and start panel and returns the tap action for its button. A tap
 * calls the loader's fetch operation by name; the loader opens the start panel once a set is
 * stored, and the panel's Play control calls the load operation. Meanwhile FetchSign watches the
 * loader's busy state each frame and turns it into a spinner or a shake. Callbacks hold Refs and
 * test them when they run.
 */
#include "games/letters/page/LetterPageEntry.h"

#include "content/Query.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "games/letters/Catalogue.h"
#include "games/letters/loader/LetterLoader.h"
#include "shell/common/Widgets.h"

namespace lumo::letters {

using namespace shell::ui;

namespace {

// Start panels sit on a canvas of their own, above everything on the page.
Transform* StartPanelCanvas() {
  // The canvas is shared by name: the first panel built creates it and later ones find it.
  if (GameObject* c = GameObject::Find("StartPanels")) return c->transform();
  return MakeCanvas("StartPanels", 20)->transform();
}

GameObject* MakeSpinner(const std::string& name, Transform* parent, const Box& box) {
  GameObject* node = MakeNode(name, parent, box);
  MakeImage("Track", node->transform(), "ui/progress_ring_track", {kCenter, {0, 0}, box.size})->raycastTarget = false;
  Image* ring = MakeImage("Ring", node->transform(), "ui/progress_ring", {kCenter, {0, 0}, box.size});
  ring->raycastTarget = false;
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillAmount = 0.3f;
  // One full turn a second without end, in unscaled time so that it keeps turning when game time
  // is slowed or stopped.
  Tween::RotateZ(ring->gameObject(), -360, 1.0f).SetLoops(-1).SetUnscaledTime();
  // Spinners start hidden and the owner shows them. The one on the loading sheet is switched on at
  // once, because the sheet's own active state decides whether it is seen.
  node->SetActive(false);
  return node;
}

GameObject* BuildStartPanel(const LetterGame& game, LetterLoader& loader) {
  GameObject* card = nullptr;
  GameObject* root = MakePopup(std::string(game.scene) + "Start", StartPanelCanvas(), {1200, 800}, &card);
  auto* voice = root->AddComponent<AudioSource>();
  voice->playOnAwake = false;
  auto* panel = root->AddComponent<StartPanelGame>();
  panel->audioSource = voice;

  Transform* p = card->transform();
  MakeImage("Ribbon", p, "ui/header_ribbon", {kTop, {0, 10}, {860, 172}});
  MakeLabel("Name", p, game.title, {kTop, {0, 22}, {700, 120}}, Style(58, colors::kWhite, kTitleFont, true));
  MakeImage("Icon", p, game.icon, {kCenter, {390, 70}, {280, 280}});
  // Left empty here: StartPanelGame fills it from the preferences each time the panel is enabled,
  // after the loader has stored the new set.
  Text* title = MakeLabel("Title", p, "", {kCenter, {-130, 90}, {760, 280}}, Style(64, colors::kInk, kBodyFont));
  title->raycastTarget = false;
  panel->Title = title;

  Ref<StartPanelGame> sp(panel);
  MakeButton("Listen", p, "ui/button_sound_on", {kBottom, {-430, 200}, {150, 150}}, [sp] {
    // Until the download has delivered a clip, a tap does nothing.
    if (sp && sp->audioSource && sp->myClip) sp->audioSource->Play();
  }, nullptr);
  MakeButton("Close", p, "ui/button_close", {kTopRight, {-40, -40}, {120, 120}}, [r = Ref<GameObject>(root)] {
    if (r) r->SetActive(false);
  });

  GameObject* loading = MakeStretched("Loading", p);
  loading->AddComponent<Image>()->color = Color(1, 1, 1, 0.8f);
  MakeSpinner("Spinner", loading->transform(), {kCenter, {0, 40}, {200, 200}})->SetActive(true);
  MakeLabel("Label", loading->transform(), "جارٍ التحميل…", {kCenter, {0, -130}, {600, 100}}, Style(56, colors::kInk, kTitleFont));
  loading->SetActive(false);

  Ref<LetterLoader> l(&loader);
  Ref<GameObject> sign(loading);
  Button* play = MakeButton("Play", p, "ui/button_play", {kBottom, {0, 230}, {240, 240}}, [l, sign] {
    // The sign is drawn in this frame; the game scene follows at its end.
    if (sign) sign->SetActive(true);
    // The name in the row is the one the loader exposed in Awake, so this ends in LoadScene.
    if (l) l->CallOperation(l->row().load);
  });
  MakeLabel("Label", play->transform(), "هيا نلعب", {kCenter, {0, -145}, {360, 70}}, Style(46, colors::kInk, kTitleFont));
  return root;
}

}  // namespace

std::function<void()> BuildLetterPageEntry(const LetterGame& game, Transform* canvas, GameObject* button) {
  const LoaderRow& row = game.loader;
  GameObject* holder = GameObject::Create(row.name);
  LetterLoader* loader = holder->AddComponent<LetterLoader>(game);
  loader->jsonURL = content::GameQuery(game.setPrefix);
  loader->startPanel = BuildStartPanel(game, *loader);

  auto* sign = button->AddComponent<FetchSign>();
  sign->loader = loader;
  // The same object the loader opens, which is how the sign tells a stored set from a failed
  // fetch.
  sign->startPanel = loader->startPanel;
  sign->spinner = MakeSpinner("Loading", button->transform(), {kCenter, {0, 0}, {150, 150}});

  Ref<LetterLoader> l(loader);
  // The closure owns a copy of the name, so it does not depend on the row when the tap comes.
  const std::string fetch = row.fetch;
  return [l, fetch] {
    if (l) l->CallOperation(fetch);
  };
}

void FetchSign::Update() {
  const bool busy = loader && loader->busy();
  if (spinner && spinner->activeSelf() != busy) spinner->SetActive(busy);
  // Acts only on the frame where busy turns false. GetData lowers its count and opens the panel
  // without suspending in between, so a successful fetch is not seen here as idle with the panel
  // still closed. With no start panel set, each finished fetch shakes.
  if (wasBusy_ && !busy && !(startPanel && startPanel->activeSelf())) {
    // Nothing came: a little shake says "try again".
    GameObject* b = gameObject();
    const Vec3 at = b->transform()->localEulerAngles;
    // The swing starts from the present angle: a button tilted by 5 degrees swings towards 13, not
    // 8.
    Tween::RotateZ(b, at.z + 8, 0.08f).SetLoops(4, LoopType::PingPong).SetUnscaledTime();
  }
  // Stored after the test, so one ended fetch gives one shake.
  wasBusy_ = busy;
}

}  // namespace lumo::letters
