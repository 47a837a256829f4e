/*
 * Builds the fixed scene that the render tests and the demo draw, and measures how far two frames
 * of it differ. Building first settles where art comes from, then fills the world in layers, then
 * the canvas over it. Each picture except the badge is asked for by name with a fallback colour,
 * so the scene has the same objects with or without the art files. Positions and the badge's
 * colour are relied on by pixel checks elsewhere, so moving or recolouring things here can break
 * those tests.
 */
#include "tests/render/DemoScene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace lumo::demo {
namespace {

// A flat colour square when an asset is missing.
std::shared_ptr<Sprite> Plain(Color c, int w = 64, int h = 64) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
  return Sprite::Whole(t);
}

std::shared_ptr<Sprite> Art(const std::string& name, int w, int h, Color fallback) {
  auto s = Resources::LoadSprite(name, w, h);
  return s ? s : Plain(fallback, w > 0 ? w : 64, h > 0 ? h : 64);
}

// The label stretches over its parent, so a caller's later sizeDelta and anchoredPosition are
// offsets from the parent's rectangle. It takes no raycasts, which leaves a press on a button's
// text to the button's own image.
GameObject* Label(const std::string& name, Transform* parent, const std::string& text, int size, Color color) {
  GameObject* go = CreateUIObject(name, parent);
  auto* rt = go->GetComponent<RectTransform>();
  rt->Stretch();
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->raycastTarget = false;
  return go;
}

GameObject* MakeButton(const std::string& name, Transform* parent, const std::string& sprite, const std::string& text,
                       Vec2 pos) {
  GameObject* go = CreateUIObject(name, parent);
  auto* rt = go->GetComponent<RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = {420, 140};
  auto* img = go->AddComponent<Image>();
  img->sprite = Art(sprite, 420, 140, Color::Hex(0x7CCB3A));
  go->AddComponent<Button>();
  GameObject* label = Label("Text", go->transform(), text, 64, Color::white());
  label->GetComponent<RectTransform>()->sizeDelta = {0, -20};
  label->GetComponent<RectTransform>()->anchoredPosition = {0, 8};
  return go;
}

}  // namespace

void UseProjectArt() {
  namespace fs = std::filesystem;
  // A resource folder that already has UI sprites wins. Without one, and without
  // LUMO_PROJECT_ASSETS at build time, nothing changes and Art gives its plain colours.
  if (fs::exists(Settings::resourceDir() + "/sprites/ui")) return;
#ifdef LUMO_PROJECT_ASSETS
  Settings::Override("LUMO_RESOURCE_DIR", LUMO_PROJECT_ASSETS);
#endif
}

DemoScene BuildDemoScene() {
  UseProjectArt();
  DemoScene d;
  // Everything up to EndBuild is one build; a return added in between would leave it open.
  World::Get().BeginBuild();

  d.camera = GameObject::Create("Main Camera");
  d.camera->tag = "MainCamera";
  auto* cam = d.camera->AddComponent<Camera>();
  // This is half the view's height: 1080 pixels over 10.8 units. With the camera at x = y = 0, a
  // world point (x, y) lands on screen at (960 + 100x, 540 + 100y).
  cam->orthographicSize = 5.4f;  // 100 pixels per world unit on the reference screen
  cam->backgroundColor = Color::Hex(0x8FD8FF);
  d.camera->transform()->localPosition = {0, 0, -10};

  // World: a background, characters, stars, a rainbow line and confetti.
  GameObject* bg = GameObject::Create("Background");
  auto* bgr = bg->AddComponent<SpriteRenderer>();
  bgr->sprite = Art("backgrounds/main_menu", 1920, 1080, Color::Hex(0xBDEBFF));
  bgr->sortingOrder = -10;

  GameObject* lumo = GameObject::Create("Lumo");
  lumo->transform()->localPosition = {-6.2f, -2.2f, 0};
  lumo->AddComponent<SpriteRenderer>()->sprite = Art("characters/lumo_happy", 360, 0, Color::Hex(0xFFB703));

  for (int i = 0; i < 3; ++i) {
    GameObject* star = GameObject::Create("Star" + std::to_string(i));
    // Gives x = 4.6, 6.1 and 7.6 with the middle star half a unit higher; the tilts are -12, 0 and
    // 12 degrees.
    star->transform()->localPosition = {4.6f + i * 1.5f, -3.6f + (i == 1 ? 0.5f : 0.0f), 0};
    star->transform()->localEulerAngles = {0, 0, -12.0f + i * 12};
    auto* sr = star->AddComponent<SpriteRenderer>();
    sr->sprite = Art(i < 2 ? "stars/star_full" : "stars/star_empty", 140, 140, Color::Hex(0xFFD60A));
    sr->sortingOrder = 2;
  }

  d.badge = GameObject::Create("Badge");
  d.badge->transform()->localPosition = {8.9f, 4.5f, 0};  // screen (1850, 990)
  auto* badge = d.badge->AddComponent<SpriteRenderer>();
  // Made from a plain colour and not from art, so the pixel checks find pure red whichever
  // resource folder is in use.
  badge->sprite = Plain(Color(1, 0, 0, 1), 80, 80);
  badge->sortingOrder = 5;

  d.line = GameObject::Create("Rainbow");
  auto* lr = d.line->AddComponent<LineRenderer>();
  std::vector<Vec3> pts;
  // 41 points from x = -4 to 4; the sine runs to 14 radians, a little over two waves.
  for (int i = 0; i <= 40; ++i) {
    float x = -4.0f + i * 0.2f;
    pts.push_back({x, -3.9f + 0.5f * std::sin(i * 0.35f), 0});
  }
  lr->SetPositions(pts);
  lr->startWidth = 0.28f;
  lr->endWidth = 0.18f;
  lr->numCapVertices = 4;
  lr->numCornerVertices = 2;
  Gradient g;
  g.SetKeys({{Color::Hex(0xFF595E), 0}, {Color::Hex(0xFFCA3A), 0.33f}, {Color::Hex(0x8AC926), 0.66f}, {Color::Hex(0x1982C4), 1}},
            {{1, 0}, {1, 1}});
  lr->colorGradient = g;
  lr->sortingOrder = 3;

  d.particles = GameObject::Create("Confetti");
  d.particles->transform()->localPosition = {-6.2f, 0.3f, 0};
  auto* ps = d.particles->AddComponent<ParticleSystem>();
  ps->sprite = Art("effects/sparkle", 48, 48, Color::Hex(0xFFD60A));
  ps->burstCount = 40;
  // With no steady rate, the particles come from the burst of 40 alone.
  ps->rateOverTime = 0;
  ps->startLifetime = {1.5f, 2.5f};
  ps->startSpeed = {1.5f, 3.0f};
  ps->startSize = {0.25f, 0.45f};
  ps->gravityModifier = 0.1f;
  ps->colorOverLifetime = Gradient::Between(Color::white(), Color(1, 1, 1, 0));
  ps->sortingOrder = 4;

  // Interface.
  d.canvas = GameObject::Create("Canvas");
  d.canvas->AddComponent<Canvas>();
  Transform* ct = d.canvas->transform();
  d.canvas->AddComponent<RectTransform>();

  GameObject* ribbon = CreateUIObject("Ribbon", ct);
  auto* rrt = ribbon->GetComponent<RectTransform>();
  // Anchor and pivot are both at the top centre, so the ribbon's top edge hangs 30 below the
  // canvas's top.
  rrt->anchorMin = rrt->anchorMax = {0.5f, 1};
  rrt->pivot = {0.5f, 1};
  rrt->anchoredPosition = {0, -30};
  rrt->sizeDelta = {900, 220};
  ribbon->AddComponent<Image>()->sprite = Art("ui/header_ribbon", 900, 220, Color::Hex(0xFF7AA2));
  d.title = Label("Title", ribbon->transform(), "عالم لومو", 110, Color::white());
  d.title->GetComponent<RectTransform>()->anchoredPosition = {0, 12};

  // Offsets are from the canvas centre: on the reference screen this button is centred at y = 540
  // + 130 = 670, where the pixel check samples its face.
  d.startButton = MakeButton("Start", ct, "ui/button_pill_green", "ابدأ", {0, 130});
  d.lettersButton = MakeButton("Letters", ct, "ui/button_pill_orange", "الحروف", {0, -50});

  // Slider: track, fill area with its fill, handle area with its knob.
  d.slider = CreateUIObject("Volume", ct);
  auto* srt = d.slider->GetComponent<RectTransform>();
  srt->anchoredPosition = {0, -250};
  srt->sizeDelta = {600, 48};
  d.slider->AddComponent<Image>()->sprite = Art("ui/slider_track", 600, 48, Color::Hex(0x5A4A8A));
  GameObject* fillArea = CreateUIObject("Fill Area", d.slider->transform());
  fillArea->GetComponent<RectTransform>()->Stretch();
  fillArea->GetComponent<RectTransform>()->sizeDelta = {-16, -16};
  GameObject* fill = CreateUIObject("Fill", fillArea->transform());
  auto* frt = fill->GetComponent<RectTransform>();
  frt->Stretch();
  fill->AddComponent<Image>()->sprite = Art("ui/slider_fill", 600, 48, Color::Hex(0x8AC926));
  fill->GetComponent<Image>()->raycastTarget = false;
  GameObject* handleArea = CreateUIObject("Handle Slide Area", d.slider->transform());
  handleArea->GetComponent<RectTransform>()->Stretch();
  // Narrows the knob's run to 600 - 40 = 560.
  handleArea->GetComponent<RectTransform>()->sizeDelta = {-40, 0};
  GameObject* knob = CreateUIObject("Handle", handleArea->transform());
  auto* krt = knob->GetComponent<RectTransform>();
  krt->sizeDelta = {80, 80};
  krt->anchorMin = {0, 0};
  krt->anchorMax = {0, 1};
  // The anchors span the area's full height, so the height here is added to it: 48 + 32 = 80,
  // which keeps the knob square.
  krt->sizeDelta = {80, 32};
  knob->AddComponent<Image>()->sprite = Art("ui/slider_knob", 80, 80, Color::white());
  knob->GetComponent<Image>()->preserveAspect = true;
  auto* slider = d.slider->AddComponent<Slider>();
  slider->fillRect = frt;
  slider->handleRect = krt;
  slider->targetGraphic = knob->GetComponent<Image>();
  slider->value = 0.6f;

  // Radial fill: a ring track with a ring drawn 70% around.
  GameObject* track = CreateUIObject("RingTrack", ct);
  auto* trt = track->GetComponent<RectTransform>();
  trt->anchorMin = trt->anchorMax = {1, 0.5f};
  trt->anchoredPosition = {-260, 120};
  trt->sizeDelta = {260, 260};
  track->AddComponent<Image>()->sprite = Art("ui/progress_ring_track", 260, 260, Color(1, 1, 1, 0.4f));
  d.ring = CreateUIObject("Ring", track->transform());
  d.ring->GetComponent<RectTransform>()->Stretch();
  auto* ring = d.ring->AddComponent<Image>();
  ring->sprite = Art("ui/progress_ring", 260, 260, Color::Hex(0xFFCA3A));
  ring->type = ImageType::Filled;
  ring->fillMethod = FillMethod::Radial360;
  ring->fillOrigin = FillOrigin::Radial360Top;
  ring->fillAmount = 0.7f;
  // Fixed text, not tied to the ring: change it together with fillAmount.
  Label("Percent", track->transform(), "70%", 64, Color::Hex(0x3D2C8D));

  World::Get().EndBuild();
  return d;
}

FrameDifference Compare(const std::vector<uint8_t>& bgra, const Texture2D& rgba, int far) {
  const std::vector<uint8_t>& ref = rgba.pixels();
  // Counts whole pixels of the shorter buffer, so reads stay inside both; pixels beyond that are
  // not compared.
  const std::size_t n = std::min(bgra.size(), ref.size()) / 4;
  int64_t total = 0, farCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Red and blue sit at swapped offsets in the two buffers, and alpha is ignored. Bytes B, G, R
    // = 10, 20, 30 against R, G, B = 33, 20, 10 differ by 3, from red.
    const int d = std::max({std::abs(bgra[i * 4 + 2] - ref[i * 4]), std::abs(bgra[i * 4 + 1] - ref[i * 4 + 1]),
                            std::abs(bgra[i * 4] - ref[i * 4 + 2])});
    total += d;
    // Strictly more than far: with far = 16, a difference of 16 is not counted and 17 is.
    farCount += d > far;
  }
  // Nothing to compare gives the worst result, which fails a closeness check and avoids dividing
  // by zero.
  if (n == 0) return {255, 1};
  return {static_cast<double>(total) / static_cast<double>(n), static_cast<double>(farCount) / static_cast<double>(n)};
}

}  // namespace lumo::demo
