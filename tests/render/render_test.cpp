// Draw order, culling, camera conversions, label caching, and real pixels:
// the offscreen software renderer always, the desktop renderer under a
// virtual display (skipped when none can be opened).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <xcb/xcb.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/platform/X11Picture.h"
#include "engine/render/Camera.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SoftwareFrame.h"
#include "engine/ui/UI.h"
#include "tests/common/WindowHolds.h"
#include "tests/render/DemoScene.h"

using namespace lumo;

namespace {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    backend_ = HeadlessBackend::Create();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 5.4f;
  }
  void TearDown() override {
    World::Get().Reset();
    backend_.reset();
  }
  SpriteRenderer* Sprite(const std::string& name, Vec3 pos, int order, const std::string& layer = "Default",
                         Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->localPosition = pos;
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Whole(std::make_shared<Texture2D>(10, 10));
    sr->sortingOrder = order;
    sr->sortingLayerName = layer;
    return sr;
  }
  std::vector<std::string> Order() {
    World::Get().Frame(1.0f / 60);
    std::vector<std::string> out;
    for (Drawable* d : RenderSystem::Get().lastOrder()) out.push_back(d->name());
    return out;
  }
  std::unique_ptr<HeadlessBackend> backend_;
};

TEST_F(RenderTest, SortsByLayerThenOrderThenHierarchyAndCulls) {
  SortingLayer::SetLayers({"Background", "Default", "Front"});
  Sprite("front", {0, 0, 0}, -5, "Front");
  Sprite("b", {0, 0, 0}, 1);
  Sprite("a", {0, 0, 0}, 1);  // same order as b: hierarchy decides
  Sprite("sky", {0, 0, 0}, 100, "Background");
  Sprite("low", {0, 0, 0}, -1);
  Sprite("far away", {50, 0, 0}, 0);  // outside the view
  EXPECT_EQ(Order(), (std::vector<std::string>{"sky", "low", "b", "a", "front"}));
  EXPECT_EQ(RenderSystem::Get().lastFrame().culled, 1);
}

TEST_F(RenderTest, SortingGroupSortsItsChildrenAsOneUnit) {
  GameObject* piece = GameObject::Create("piece");
  piece->AddComponent<SortingGroup>()->sortingOrder = 5;
  Sprite("photo", {0, 0, 0}, 0, "Default", piece->transform());
  Sprite("frame", {0, 0, 0}, 100, "Default", piece->transform());
  Sprite("between", {0, 0, 0}, 6);
  Sprite("under", {0, 0, 0}, 4);
  // The group's inside order 100 does not lift "frame" above "between".
  EXPECT_EQ(Order(), (std::vector<std::string>{"under", "photo", "frame", "between"}));
}

TEST_F(RenderTest, CameraConversionsRoundTrip) {
  Camera* cam = Camera::main();
  cam->transform()->localPosition = {3, -2, -10};
  Vec3 w = cam->ScreenToWorldPoint({0, 0, 10});
  EXPECT_NEAR(w.x, 3 - 9.6f, 1e-4f);
  EXPECT_NEAR(w.y, -2 - 5.4f, 1e-4f);
  EXPECT_NEAR(w.z, 0, 1e-4f);
  Vec3 s = cam->WorldToScreenPoint({4, -1, 0});
  EXPECT_NEAR(s.x, 960 + 100, 1e-3f);
  EXPECT_NEAR(s.y, 540 + 100, 1e-3f);
  Vec3 v = cam->ViewportToWorldPoint({1, 1, 0});
  EXPECT_NEAR(v.x, 3 + 9.6f, 1e-4f);
  EXPECT_NEAR(v.y, -2 + 5.4f, 1e-4f);
}

TEST_F(RenderTest, LabelsRenderOnlyWhenTheirTextChanges) {
  if (!TextEngineAvailable()) GTEST_SKIP() << "built without the text engine";
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* go = CreateUIObject("Clock", canvas->transform());
  go->GetComponent<RectTransform>()->sizeDelta = {300, 100};
  auto* t = go->AddComponent<Text>();
  t->text = "00:01";
  for (int i = 0; i < 5; ++i) World::Get().Frame(1.0f / 60);
  EXPECT_EQ(t->renderCount(), 1);
  t->text = "00:02";
  World::Get().Frame(1.0f / 60);
  EXPECT_EQ(t->renderCount(), 2);
  t->color = Color(1, 0, 0, 0.5f);  // colour and alpha tint the picture; no new layout
  World::Get().Frame(1.0f / 60);
  EXPECT_EQ(t->renderCount(), 2);
}

TEST_F(RenderTest, AChangingLabelDrawsFromTheGlyphAtlasThenSettlesIntoAPicture) {
  if (!TextEngineAvailable()) GTEST_SKIP() << "built without the text engine";
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto label = [&](const char* name, Vec2 pos) {
    GameObject* go = CreateUIObject(name, canvas->transform());
    go->GetComponent<RectTransform>()->sizeDelta = {400, 120};
    go->GetComponent<RectTransform>()->anchoredPosition = pos;
    auto* t = go->AddComponent<Text>();
    t->fontSize = 64;
    t->color = Color(0.2f, 0.1f, 0.4f);
    return t;
  };
  Text* clock = label("Clock", {0, 200});
  Text* title = label("Title", {0, -200});
  clock->text = "00:00";
  title->text = "عالم";
  auto frame = [] { World::Get().Frame(1.0f / 60); };
  auto quads = [](Text* t) {
    VertexHelper vh;
    t->Populate(vh);
    return vh.indices.size() / 6;
  };
  frame();
  title->text = "عالم لومو";  // set again once (a download, a translation): still one picture
  for (int i = 1; i <= 4; ++i) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "00:%02d", i);
    clock->text = buf;
    frame();
  }
  ASSERT_TRUE(clock->mainTexture());
  EXPECT_EQ(clock->mainTexture()->name, "glyph atlas 0") << "a label that keeps changing draws its glyphs";
  EXPECT_EQ(quads(clock), 5u);
  EXPECT_EQ(title->mainTexture()->name, "label");
  EXPECT_EQ(quads(title), 1u);

  // Glyph by glyph, it looks as its picture does (up to rounding where glyphs overlap).
  Texture2D glyphs(1920, 1080), picture(1920, 1080);
  ASSERT_TRUE(backend_->RenderPixels(glyphs));
  for (int i = 0; i < 70; ++i) frame();  // still for more than a second
  EXPECT_EQ(clock->mainTexture()->name, "label") << "a still label is one picture again";
  EXPECT_EQ(quads(clock), 1u);
  ASSERT_TRUE(backend_->RenderPixels(picture));
  int inked = 0, off = 0;
  for (int y = 1080 - 200 - 540 - 60; y < 1080 - 200 - 540 + 60; ++y)
    for (int x = 760; x < 1160; ++x) {
      const Color a = glyphs.GetPixel(x, y), b = picture.GetPixel(x, y);
      const float d = std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
      inked += b.r < 0.9f;
      off += d > 3.0f / 255;
    }
  EXPECT_GT(inked, 500) << "the clock was drawn";
  EXPECT_LT(off, inked / 50) << "glyph drawing differs from the picture beyond rounding";
}

TEST_F(RenderTest, DrawnTexturesKeepNoPixelsTheyCanMakeAgainUnlessAskedTo) {
  int made = 0;
  auto red = [&made](std::vector<uint8_t>& rgba, std::string*) {
    ++made;
    rgba.assign(16 * 16 * 4, 0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 3] = 255;
    return true;
  };
  auto lazy = Texture2D::Lazy(16, 16, red, "lazy");
  auto hiddenOnly = Texture2D::Lazy(16, 16, red, "hidden");
  auto plain = std::make_shared<Texture2D>(16, 16);  // made by code: no source
  plain->SetPixel(3, 3, Color(0, 1, 0));
  auto encoded = plain->EncodeToPNG();
  auto decoded = Texture2D::Decode(encoded);
  auto readable = Texture2D::Decode(encoded);
  readable->SetReadable(true);
  ASSERT_TRUE(decoded && readable);
  EXPECT_FALSE(lazy->pixelsInMemory()) << "nothing made before it is drawn";

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto show = [&](const std::shared_ptr<Texture2D>& t, Vec2 at, bool active = true) {
    GameObject* go = CreateUIObject(t->name, canvas->transform());
    go->GetComponent<RectTransform>()->anchoredPosition = at;
    go->GetComponent<RectTransform>()->sizeDelta = {16, 16};
    go->AddComponent<Image>()->sprite = Sprite::Whole(t);
    go->SetActive(active);
  };
  show(lazy, {-100, 0});
  show(plain, {-50, 0});
  show(decoded, {0, 0});
  show(readable, {50, 0});
  show(hiddenOnly, {100, 0}, false);  // a popup not open
  World::Get().Frame(1.0f / 60);
  Texture2D frame(1920, 1080);
  ASSERT_TRUE(backend_->RenderPixels(frame));
  EXPECT_EQ(made, 1) << "the hidden one is never made";
  EXPECT_FALSE(hiddenOnly->pixelsInMemory());
  EXPECT_FALSE(lazy->pixelsInMemory()) << "uploaded, and made again when needed";
  EXPECT_FALSE(decoded->pixelsInMemory()) << "a decoded picture keeps its file's bytes only";
  EXPECT_TRUE(readable->pixelsInMemory());
  EXPECT_TRUE(plain->pixelsInMemory()) << "pixels made by code are the only copy";
  EXPECT_GT(frame.GetPixel(860, 540).r, 0.9f) << "the lazy one was drawn";

  // Reading them again gives the same pixels.
  EXPECT_EQ(lazy->GetPixel(5, 5), Color(1, 0, 0, 1));
  EXPECT_EQ(made, 2);
  EXPECT_EQ(decoded->pixels(), plain->pixels());

  // Changing pixels of a texture with a source: the change is the picture now,
  // drawn at the next frame and kept.
  ASSERT_TRUE(backend_->RenderPixels(frame));
  lazy->SetPixel(8, 8, Color(0, 0, 1));
  ASSERT_TRUE(backend_->RenderPixels(frame));
  EXPECT_TRUE(lazy->pixelsInMemory());
  EXPECT_EQ(lazy->GetPixel(8, 8), Color(0, 0, 1, 1));
  EXPECT_EQ(made, 2) << "its source is not asked again";
  int blue = 0;
  for (int y = 530; y < 550; ++y)
    for (int x = 850; x < 870; ++x) blue += frame.GetPixel(x, y).b > 0.9f;
  EXPECT_EQ(blue, 1) << "the changed pixel was uploaded";
}

TEST_F(RenderTest, SpritesAreRasterisedWhenDrawnAndKeptOnDiskPerSize) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("lumo-raster-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "res" / "sprites" / "ui");
  auto writeSvg = [&](const char* fill) {
    std::ofstream(dir / "res" / "sprites" / "ui" / "dot.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
        << "<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"" << fill << "\"/></svg>";
  };
  writeSvg("#ff0000");
  Settings::Override("LUMO_RESOURCE_DIR", (dir / "res").string());
  Settings::Override("LUMO_CACHE_DIR", (dir / "cache").string());
  Resources::ClearCache();
  auto cached = [&] {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "cache" / "sprites", ec)) names.push_back(e.path().filename().string());
    return names;
  };

  // The size is known at once; the shape of the document is kept (as the rasteriser does).
  auto a = Resources::LoadSprite("ui/dot", 100, 100);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->texture->width(), 100);
  EXPECT_EQ(a->texture->height(), 50);
  EXPECT_FALSE(a->texture->pixelsInMemory()) << "not rasterised before it is needed";
  EXPECT_EQ(Resources::LoadSprite("ui/dot", 100, 100)->texture, a->texture) << "shared while in use";
  EXPECT_EQ(a->texture->GetPixel(50, 25), Color(1, 0, 0, 1));
  rastercache::Flush();
  ASSERT_EQ(cached().size(), 1u) << "the raster is kept for the next run";

  // A next run reads it instead of rasterising: put other pixels in the file
  // and those are what comes back.
  std::vector<uint8_t> green(100 * 50 * 4, 0);
  for (std::size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
  ASSERT_TRUE(rastercache::Write((dir / "cache" / "sprites" / cached().front()).string(), 100, 50, green));
  a.reset();
  Resources::ClearCache();
  auto b = Resources::LoadSprite("ui/dot", 100, 100);
  EXPECT_EQ(b->texture->GetPixel(50, 25), Color(0, 1, 0, 1));

  // An edited SVG is rasterised again under a name of its own.
  writeSvg("#0000ff");
  b.reset();
  Resources::ClearCache();
  auto c = Resources::LoadSprite("ui/dot", 100, 100);
  EXPECT_EQ(c->texture->GetPixel(50, 25), Color(0, 0, 1, 1));
  rastercache::Flush();
  EXPECT_EQ(cached().size(), 2u);
  EXPECT_FALSE(Resources::LoadSprite("ui/missing", 10, 10)) << "a missing sprite is still refused at once";

  Resources::ClearCache();
  Settings::ClearOverrides();
  fs::remove_all(dir);
}

// The demo's red badge sits at screen (1850, 990): row 90 from the top.
void ExpectDemoPixels(const Texture2D& frame) {
  Color badge = frame.GetPixel(1850, 1080 - 990);
  EXPECT_GT(badge.r, 0.95f);
  EXPECT_LT(badge.g, 0.05f);
  EXPECT_LT(badge.b, 0.05f);
  // The green button's face at its centre (960, 670), left of the label.
  Color button = frame.GetPixel(960 - 150, 1080 - 680);
  EXPECT_GT(button.g, button.r);
  EXPECT_GT(button.g, button.b);
}

// A backend that keeps its frame, as a window does, and counts what it gets.
struct KeepingBackend final : RenderBackend {
  int clears = 0, submits = 0;
  void Clear(Color) override { ++clears; }
  void Submit(const DrawList&) override { ++submits; }
  bool ReadPixels(Texture2D&) override { return false; }
  void Present() override {}
  bool drawsPixels() const override { return false; }
  bool keepsUnchangedFrames() const override { return true; }
};

TEST_F(RenderTest, AWindowFrameIsDrawnOnlyWhenSomethingOnScreenChanged) {
  SpriteRenderer* sprite = Sprite("s", {0, 0, 0}, 0);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* panel = CreateUIObject("Panel", canvas->transform());
  GameObject* box = CreateUIObject("Box", panel->transform());
  box->GetComponent<RectTransform>()->sizeDelta = {200, 100};
  Image* image = box->AddComponent<Image>();
  image->type = ImageType::Filled;
  GameObject* labelGo = CreateUIObject("Label", canvas->transform());
  labelGo->GetComponent<RectTransform>()->sizeDelta = {300, 100};
  Text* label = labelGo->AddComponent<Text>();
  label->text = "أ";
  World::Get().Frame(1.0f / 60);

  KeepingBackend window;
  RenderSystem& rs = RenderSystem::Get();
  rs.RequestRedraw();
  rs.Render(window);
  ASSERT_TRUE(rs.lastFrameDrawn());
  rs.Render(window);
  EXPECT_FALSE(rs.lastFrameDrawn()) << "nothing changed";
  const int submitsWhenStill = window.submits;
  rs.Render(window);
  EXPECT_EQ(window.submits, submitsWhenStill) << "an unchanged frame reaches the backend";

  // Every way app code changes the screen, setters and plain fields alike.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a transform field", [&] { sprite->transform()->localPosition.x += 0.5f; }},
      {"a parent's transform", [&] { panel->transform()->localPosition.y += 1; }},
      {"a sprite colour field", [&] { sprite->color = Color(1, 0, 0); }},
      {"pixels of a texture in use", [&] { sprite->sprite->texture->SetPixel(1, 1, Color(0, 1, 0)); }},
      {"an object hidden", [&] { sprite->gameObject()->SetActive(false); }},
      {"an object shown", [&] { sprite->gameObject()->SetActive(true); }},
      {"the camera's background", [&] { Camera::main()->backgroundColor = Color(0.2f, 0.3f, 0.4f); }},
      {"an image colour", [&] { image->color.a = 0.5f; }},
      {"a fill amount", [&] { image->fillAmount = 0.25f; }},
      {"a rectangle's size", [&] { box->GetComponent<RectTransform>()->sizeDelta.x = 260; }},
      {"a label's text", [&] { label->text = "ب"; }},
      {"a new object", [&] { CreateUIObject("New", canvas->transform())->AddComponent<Image>(); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    rs.Render(window);
    EXPECT_TRUE(rs.lastFrameDrawn()) << what;
    rs.Render(window);
    EXPECT_FALSE(rs.lastFrameDrawn()) << what << ", drawn again with nothing new";
  }
  // Setting a value to what it already was shows nothing new.
  image->fillAmount = 0.25f;
  sprite->transform()->localPosition = sprite->transform()->localPosition;
  rs.Render(window);
  EXPECT_FALSE(rs.lastFrameDrawn());
  rs.RequestRedraw();
  rs.Render(window);
  EXPECT_TRUE(rs.lastFrameDrawn()) << "a lost render target is drawn again";
}

// Sprites with soft edges, half-transparent and turned: what a board bakes.
struct BakeScene {
  std::vector<SpriteRenderer*> sprites;
  SpriteRenderer* shown = nullptr;  // the render texture, over the whole view
  std::shared_ptr<RenderTexture> target;
  LineRenderer* extra = nullptr;
  int calls[3] = {0, 0, 0};

  static std::shared_ptr<Texture2D> SoftDisc(Color c) {
    auto t = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const float d = std::hypot(x - 31.5f, y - 31.5f);
        t->SetPixel(x, y, c.WithAlpha(c.a * std::clamp(30 - d, 0.0f, 1.0f)));
      }
    return t;
  }
  void Build() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    auto* c = cam->AddComponent<Camera>();
    c->orthographicSize = 5.4f;  // 100 pixels a unit
    c->backgroundColor = Color(0.93f, 0.9f, 1);
    const Color colours[3] = {Color(1, 0.2f, 0.1f), Color(0.1f, 0.5f, 1, 0.6f), Color(0.2f, 0.8f, 0.3f)};
    for (int i = 0; i < 3; ++i) {
      GameObject* go = GameObject::Create("Disc" + std::to_string(i));
      go->transform()->localPosition = {-2.0f + 1.7f * i, 0.6f * i - 0.5f, 0};
      go->transform()->localEulerAngles.z = 17.0f * i;
      go->transform()->localScale = {3.1f + i, 2.3f, 1};
      auto* sr = go->AddComponent<SpriteRenderer>();
      sr->sprite = Sprite::Whole(SoftDisc(colours[i]));
      sr->sortingOrder = i;
      sprites.push_back(sr);
    }
    // A half-transparent shape of vertex colour only (a stroke's fading rim).
    GameObject* line = GameObject::Create("Rim");
    auto* lr = line->AddComponent<LineRenderer>();
    lr->SetPositions({{-6, -3, 0}, {5, 3.5f, 0}});
    lr->startWidth = lr->endWidth = 0.6f;
    lr->colorGradient = Gradient::Between(Color(0.9f, 0.3f, 0.6f, 0.45f), Color(0.9f, 0.3f, 0.6f, 0.45f));
    lr->sortingOrder = 1;  // over the first two discs, under the third
    extra = lr;
    target = std::make_shared<RenderTexture>(1920, 1080, c->backgroundColor);
    GameObject* go = GameObject::Create("Baked");
    shown = go->AddComponent<SpriteRenderer>();
    shown->sprite = Sprite::Whole(target);
    shown->sortingOrder = -10;
    go->SetActive(false);
  }
  // Sprite i drawn into the render texture instead of the frame.
  void Bake(int i) {
    SpriteRenderer* sr = sprites[i];
    sr->forceRenderingOff = true;
    int* count = &calls[i];
    target->Add([sr, count](DrawList& list) {
      ++*count;
      DrawContext ctx;
      ctx.camera = Camera::main();
      ctx.list = &list;
      sr->Draw(ctx);
    });
    shown->gameObject()->SetActive(true);
  }
};

int DifferingPixels(const Texture2D& a, const Texture2D& b) {
  int n = 0;
  for (std::size_t i = 0; i < a.pixels().size(); i += 4)
    n += std::memcmp(&a.pixels()[i], &b.pixels()[i], 3) != 0;
  return n;
}

// Drawn into a render texture and shown over the whole view, sprites give the
// pixels they give when drawn straight into the frame; a backend draws only
// the painters it has not drawn yet, and all of them after a Clear.
void ExpectBakedPixelsMatch(const std::function<bool(Texture2D&)>& render, bool window) {
  BakeScene scene;
  scene.Build();
  World::Get().Frame(1.0f / 60);
  Texture2D direct(1920, 1080), baked(1920, 1080);
  ASSERT_TRUE(render(direct));
  scene.Bake(0);
  scene.Bake(1);
  {
    LineRenderer* lr = scene.extra;
    lr->forceRenderingOff = true;
    scene.target->Add([lr](DrawList& list) {
      DrawContext ctx;
      ctx.camera = Camera::main();
      ctx.list = &list;
      lr->Draw(ctx);
    });
  }
  ASSERT_TRUE(render(baked));
  EXPECT_EQ(DifferingPixels(direct, baked), 0);
  EXPECT_EQ(scene.calls[0], 1);
  EXPECT_EQ(scene.calls[1], 1);
  // One more: only the new painter runs.
  scene.Bake(2);
  ASSERT_TRUE(render(baked));
  EXPECT_EQ(DifferingPixels(direct, baked), 0);
  EXPECT_EQ(scene.calls[0], 1) << "drawn again though the texture held it";
  EXPECT_EQ(scene.calls[2], 1);
  Color disc = baked.GetPixel(960 + 140, 540 - 70);
  EXPECT_GT(disc.g, 0.5f) << "the green disc is on the frame";
  // Cleared: the background alone, then what is added again.
  scene.target->Clear();
  for (auto* sr : scene.sprites) sr->forceRenderingOff = false;
  scene.extra->forceRenderingOff = false;
  scene.Bake(0);
  ASSERT_TRUE(render(baked));
  EXPECT_EQ(DifferingPixels(direct, baked), 0);
  EXPECT_EQ(scene.calls[0], 2);
  if (window) {
    // A window whose GPU lost its targets draws every painter again.
    static_cast<DesktopBackend*>(PlatformBackend::current())->sdl().TargetsLost();
    ASSERT_TRUE(render(baked));
    EXPECT_EQ(scene.calls[0], 3);
    EXPECT_EQ(DifferingPixels(direct, baked), 0);
  }
}

// A desktop window of width x height with vsync off, opened on a world reset;
// null where no window could be opened.
std::unique_ptr<DesktopBackend> OpenWindow(int width, int height) {
  World::Get().Reset();
  DesktopOptions o;
  o.vsync = false;
  o.width = width;
  o.height = height;
  return DesktopBackend::Create(o);
}

// A window's frame as a screenshot writes it (1920 x 1080 whatever the window's size).
bool WindowPixels(DesktopBackend& backend, Texture2D& out) {
  const std::string path = ::testing::TempDir() + "/lumo-screenshot-" + std::to_string(getpid()) + ".png";
  if (!backend.Screenshot(path)) return false;
  auto png = Texture2D::LoadFile(path);
  if (!png) return false;
  out = *png;
  return true;
}

TEST(RenderPixels, ARenderTextureShowsWhatItsPaintersDrawOffscreen) {
  World::Get().Reset();
  auto backend = HeadlessBackend::Create();
  ExpectBakedPixelsMatch([&](Texture2D& out) { return backend->RenderPixels(out); }, false);
  World::Get().Reset();
}

TEST(RenderPixels, ARenderTextureShowsWhatItsPaintersDrawInAWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
  // The reference size: a smaller window makes the render texture smaller
  // (AWindowMakesBigPicturesAtTheSizeItShowsThem), and its screenshot then
  // shows it enlarged.
  auto backend = OpenWindow(1920, 1080);
  if (!backend) GTEST_SKIP() << "no window could be opened";
  ExpectBakedPixelsMatch([&](Texture2D& out) { return WindowPixels(*backend, out); }, true);
  World::Get().Reset();
}

TEST(RenderPixels, OffscreenSoftwareRendererDrawsTheScene) {
  World::Get().Reset();
  auto backend = HeadlessBackend::Create();
  demo::BuildDemoScene();
  for (int i = 0; i < 3; ++i) World::Get().Frame(1.0f / 60);
  Texture2D frame(1920, 1080);
  ASSERT_TRUE(backend->RenderPixels(frame));
  ExpectDemoPixels(frame);
  World::Get().Reset();
}

// The desktop app opens its window and renderer on a thread of their own
// while it starts (PrepareEarly); the first frame to show takes them up, and
// the main thread then draws with the GL context the other thread made.
// Meanwhile the first frame is drawn on the CPU and shown in the window.
TEST(RenderPixels, AWindowOpenedAheadIsTakenUpAndDrawsTheScene) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
  World::Get().Reset();
  Log::Clear();
  DesktopOptions o;
  o.vsync = false;
  o.width = 960;
  o.height = 540;
  DesktopBackend::PrepareEarly(o);
  auto backend = DesktopBackend::Create(o);
  ASSERT_NE(backend, nullptr);
  demo::BuildDemoScene();
  const int64_t before = RenderSystem::Get().framesDrawn();
  for (int i = 0; i < 3; ++i) World::Get().Frame(1.0f / 60);
  EXPECT_GT(RenderSystem::Get().framesDrawn(), before) << "no frame was drawn in the window opened ahead";
  EXPECT_STREQ(backend->sdl().rendererName(), "opengles2");
  // Unless the renderer came first, the frame was shown ahead of it.
  EXPECT_FALSE(Log::Contains("the first frame waits for the renderer"));
  EXPECT_EQ(Log::Contains("the first frame is shown"), DesktopBackend::firstFrameShownAhead().has_value());
  Texture2D frame(1, 1);
  ASSERT_TRUE(WindowPixels(*backend, frame));
  ExpectDemoPixels(frame);
  backend.reset();
  World::Get().Reset();
}

// The first frame drawn on the CPU is the frame the window's renderer draws
// next, to within a level or so where a filter rounds another way.
TEST(RenderPixels, TheFirstFrameDrawnOnTheCpuIsTheOneTheWindowsRendererDraws) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
  // Pictures go up at their own size, as in a first frame.
  auto backend = OpenWindow(1920, 1080);
  if (!backend) GTEST_SKIP() << "no window could be opened";
  demo::BuildDemoScene();
  for (int i = 0; i < 3; ++i) World::Get().Frame(1.0f / 60);
  Texture2D window(1, 1);
  ASSERT_TRUE(WindowPixels(*backend, window));
  SoftwareFrame cpu;
  RenderSystem::Get().Render(cpu);
  std::vector<uint8_t> px;
  ASSERT_TRUE(cpu.Draw(px, 1920, 1080, 4));
  ASSERT_EQ(window.width(), 1920);
  const demo::FrameDifference d = demo::Compare(px, window, 16);
  EXPECT_LT(d.mean, 0.2) << "mean difference, in levels of 255";
  EXPECT_LT(d.farShare, 0.001) << "share of pixels far from the window's";
  World::Get().Reset();
}

// A picture put into a shown X11 window through our own connection is what
// the window then holds; a window gone, a hidden one or a picture of another
// size is refused with a reason, and no X error reaches Xlib's handler.
TEST(RenderPixels, APicturePutIntoAnX11WindowIsWhatTheWindowHolds) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
  auto backend = OpenWindow(320, 180);
  if (!backend) GTEST_SKIP() << "no window could be opened";
  const uint32_t id = x11::WindowOf(backend->window());
  ASSERT_NE(id, 0u) << "not an X11 window";
  x11::WindowPicture window(id);
  ASSERT_TRUE(window.ok()) << window.why();
  ASSERT_EQ(window.width(), 320);
  ASSERT_EQ(window.height(), 180);
  std::vector<uint8_t> picture(320 * 180 * 4);
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      uint8_t* p = picture.data() + (y * 320 + x) * 4;
      p[0] = static_cast<uint8_t>(x);  // blue
      p[1] = static_cast<uint8_t>(y);  // green
      p[2] = static_cast<uint8_t>(255 - x / 2);
      p[3] = 255;
    }
  ASSERT_TRUE(window.Put(picture)) << window.why();
  // Read back through a connection of the test's own.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  xcb_get_image_reply_t* image =
      xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, id, 0, 0, 320, 180, ~0u), nullptr);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(xcb_get_image_data_length(image), 320 * 180 * 4);
  const uint8_t* held = xcb_get_image_data(image);
  int wrong = 0;
  for (std::size_t i = 0; i < picture.size(); ++i)
    if (i % 4 != 3) wrong += held[i] != picture[i];
  EXPECT_EQ(wrong, 0);
  free(image);
  xcb_disconnect(c);

  std::vector<uint8_t> small(10 * 10 * 4, 255);
  EXPECT_FALSE(window.Put(small));
  EXPECT_EQ(window.why(), "the picture is not the window's size");
  x11::WindowPicture gone(0x1fffffff);
  EXPECT_FALSE(gone.ok());
  EXPECT_EQ(gone.why(), "the window is gone");
  EXPECT_FALSE(gone.Put(picture));
  SDL_HideWindow(backend->window());
  SDL_Delay(50);  // the unmap reaches the server
  x11::WindowPicture hidden(id);
  EXPECT_FALSE(hidden.ok());
  EXPECT_EQ(hidden.why(), "the window is not shown");
  backend.reset();
  World::Get().Reset();
}

TEST(RenderPixels, DesktopWindowScreenshotUnderVirtualDisplay) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
  // The screenshot is 1920 x 1080 whatever the window size.
  auto backend = OpenWindow(960, 540);
  if (!backend) GTEST_SKIP() << "no window could be opened";
  demo::BuildDemoScene();
  for (int i = 0; i < 3; ++i) World::Get().Frame(1.0f / 60);
  Texture2D frame(1, 1);
  ASSERT_TRUE(WindowPixels(*backend, frame));
  ASSERT_EQ(frame.width(), 1920);
  ASSERT_EQ(frame.height(), 1080);
  ExpectDemoPixels(frame);
  World::Get().Reset();
}

TEST(RenderPixels, AWindowMakesBigPicturesAtTheSizeItShowsThem) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
  // Half the reference size: big pictures are made at half size.
  auto backend = OpenWindow(960, 540);
  if (!backend) GTEST_SKIP() << "no window could be opened";
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->orthographicSize = 5.4f;
  World::Get().Frame(1.0f / 60);  // the first frame's pictures go up whole
  // Columns one pixel wide, black and white: drawn from a half-size texture
  // they average to grey; from the whole picture they stay black and white.
  auto stripes = [](int w, int h) {
    return Texture2D::Lazy(w, h, [w, h](std::vector<uint8_t>& px, std::string*) {
      px.assign(static_cast<size_t>(w) * h * 4, 255);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 2) std::fill_n(px.begin() + (static_cast<size_t>(y) * w + x) * 4, 3, 0);
      return true;
    });
  };
  auto place = [](const std::shared_ptr<Texture2D>& t, Vec3 at) {
    GameObject* go = GameObject::Create("stripes");
    go->transform()->localPosition = at;
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Whole(t);
    return sr;
  };
  place(stripes(800, 400), {-4, 0, 0});                      // 1.25 MB: made smaller
  SpriteRenderer* small = place(stripes(200, 200), {5, 0, 0});  // 160 KB: kept whole, too small to matter
  for (int i = 0; i < 3; ++i) World::Get().Frame(1.0f / 60);
  const std::string path = ::testing::TempDir() + "/lumo-window-scale-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(backend->Screenshot(path));
  auto png = Texture2D::LoadFile(path);
  ASSERT_TRUE(png);
  // The centres of the two sprites, in screenshot pixels (row 0 at the bottom).
  const int bigX = 960 - 400, smallX = 960 + 500, y = 540;
  float bigSpread = 0, smallSpread = 0;
  for (int dx = 0; dx < 2; ++dx) {
    bigSpread = std::max(bigSpread, std::abs(png->GetPixel(bigX + dx, y).r - png->GetPixel(bigX + dx + 1, y).r));
    smallSpread = std::max(smallSpread, std::abs(png->GetPixel(smallX + dx, y).r - png->GetPixel(smallX + dx + 1, y).r));
  }
  EXPECT_LT(bigSpread, 0.2f) << "the big picture was not made at the window's size";
  EXPECT_NEAR(png->GetPixel(bigX, y).r, 0.5f, 0.15f);
  EXPECT_GT(smallSpread, 0.8f) << "a small picture lost its pixels";

  // A render texture of the whole view is made at the window's size too (a
  // quarter of the memory here): the small stripes drawn into it are grey.
  auto target = std::make_shared<RenderTexture>(1920, 1080, Color::white());
  target->Add([small](DrawList& list) {
    DrawContext ctx;
    ctx.camera = Camera::main();
    ctx.list = &list;
    small->Draw(ctx);
  });
  small->forceRenderingOff = true;
  GameObject* baked = GameObject::Create("Baked");
  auto* shown = baked->AddComponent<SpriteRenderer>();
  shown->sprite = Sprite::Whole(target);
  shown->sortingOrder = -10;
  World::Get().Frame(1.0f / 60);
  ASSERT_TRUE(backend->Screenshot(path));
  png = Texture2D::LoadFile(path);
  ASSERT_TRUE(png);
  float bakedSpread = 0;
  for (int dx = 0; dx < 2; ++dx)
    bakedSpread = std::max(bakedSpread, std::abs(png->GetPixel(smallX + dx, y).r - png->GetPixel(smallX + dx + 1, y).r));
  EXPECT_LT(bakedSpread, 0.2f) << "the render texture was not made at the window's size";
  EXPECT_NEAR(png->GetPixel(smallX, y).r, 0.5f, 0.15f);
  std::remove(path.c_str());
  World::Get().Reset();
}

}  // namespace

// A triangle along a texture's last column or row (every corner at u = 1 or
// v = 1, as on a stroke's round cap along the edge of its pattern) shows
// that column or row: the software renderer reads neither the next row nor
// past the end of the picture.
TEST(RenderPixels, TrianglesAlongATexturesLastColumnOrRowShowIt) {
  World::Get().Reset();
  auto backend = SdlRenderBackend::Offscreen();
  ASSERT_NE(backend, nullptr);
  // 8 x 8: green, with a blue last column and a red last row.
  Texture2D tex(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) tex.SetPixel(x, y, y == 7 ? Color(1, 0, 0, 1) : x == 7 ? Color(0, 0, 1, 1) : Color(0, 1, 0, 1));
  tex.Touch();
  struct Case {
    const char* what;
    Vec2 uv[3];
    Color expected;
  };
  const Case cases[] = {
      {"the last column", {{1, 0}, {1, 0.5f}, {1, 0.9f}}, Color(0, 0, 1, 1)},
      {"the last row", {{0, 1}, {0.5f, 1}, {0.9f, 1}}, Color(1, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backend->Clear(Color::white());
    // A triangle 300 pixels across, in the middle of the frame.
    const Vec2 at[3] = {{800, 400}, {1100, 400}, {950, 700}};
    Vertex v[3];
    for (int i = 0; i < 3; ++i) v[i] = Vertex::Make(at[i], Color::white(), c.uv[i]);
    const int idx[3] = {0, 1, 2};
    DrawList list;
    list.Add(&tex, v, 3, idx, 3);
    backend->Submit(list);
    Texture2D frame(1920, 1080);
    ASSERT_TRUE(backend->ReadPixels(frame));
    const Color got = frame.GetPixel(950, 1080 - 500);
    EXPECT_NEAR(got.r, c.expected.r, 0.02f);
    EXPECT_NEAR(got.g, c.expected.g, 0.02f);
    EXPECT_NEAR(got.b, c.expected.b, 0.02f);
  }
  World::Get().Reset();
}

// Opaque pictures and colours are drawn with blending off: the same pixels as
// blended, and the fill counted per batch (reference pixels, after clips),
// the blended part apart. The same on SDL's software renderer (screenshots,
// the headless driver) and in a window's GL renderer (its capture target).
namespace {

void ExpectOpaqueDrawnAsBlended(SdlRenderBackend& backend) {
  Texture2D opaque(4, 4), seeThrough(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      opaque.SetPixel(x, y, Color(1, 0, 0, 1));
      seeThrough.SetPixel(x, y, Color(0, 1, 0, 0.5f));
    }
  opaque.Touch();
  seeThrough.Touch();
  struct Case {
    const char* what;
    Texture2D* texture;
    float vertexAlpha;
    std::optional<Rect> clip;
    Color expected;   // over the blue background
    double filled;    // of the 200 x 100 quad
    bool blended;
  };
  const Case cases[] = {
      {"an opaque picture", &opaque, 1, std::nullopt, Color(1, 0, 0, 1), 20000, false},
      {"an opaque picture faded", &opaque, 0.5f, std::nullopt, Color(0.5f, 0, 0.5f, 1), 20000, true},
      {"a see-through picture", &seeThrough, 1, std::nullopt, Color(0, 0.5f, 0.5f, 1), 20000, true},
      {"an opaque colour", nullptr, 1, std::nullopt, Color(1, 1, 1, 1), 20000, false},
      {"a see-through colour", nullptr, 0.5f, std::nullopt, Color(0.5f, 0.5f, 1, 1), 20000, true},
      {"an opaque picture, half clipped", &opaque, 1, Rect(900, 500, 100, 100), Color(1, 0, 0, 1), 10000, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backend.ResetStats();
    backend.Clear(Color(0, 0, 1, 1));
    const Color tint(1, 1, 1, c.vertexAlpha);
    DrawList list;
    list.SetClip(c.clip);
    list.AddQuad(c.texture, Vertex::Make({900, 500}, tint, {0, 1}), Vertex::Make({1100, 500}, tint, {1, 1}),
                 Vertex::Make({1100, 600}, tint, {1, 0}), Vertex::Make({900, 600}, tint, {0, 0}));
    // A small see-through colour on top, drawn after: blended over the opaque
    // one. (A clip of the whole frame makes it a batch of its own: a batch is
    // drawn unblended only when all of it is opaque.)
    list.SetClip(Rect(0, 0, 1920, 1080));
    const Color veil(0, 0, 0, 0.5f);
    list.AddQuad(nullptr, Vertex::Make({950, 520}, veil, {}), Vertex::Make({960, 520}, veil, {}),
                 Vertex::Make({960, 530}, veil, {}), Vertex::Make({950, 530}, veil, {}));
    backend.Submit(list);
    EXPECT_NEAR(backend.stats().filled, c.filled + 100, 1);
    EXPECT_NEAR(backend.stats().blended, (c.blended ? c.filled : 0) + 100, 1);
    Texture2D frame(1920, 1080);
    ASSERT_TRUE(backend.ReadPixels(frame));
    const Color got = frame.GetPixel(920, 1080 - 550);  // inside the quad, under no veil
    EXPECT_NEAR(got.r, c.expected.r, 0.01f);
    EXPECT_NEAR(got.g, c.expected.g, 0.01f);
    EXPECT_NEAR(got.b, c.expected.b, 0.01f);
    const Color veiled = frame.GetPixel(955, 1080 - 525);
    EXPECT_NEAR(veiled.r, c.expected.r * 0.5f, 0.01f);
    EXPECT_NEAR(veiled.b, c.expected.b * 0.5f, 0.01f);
    const Color outside = frame.GetPixel(1050, 1080 - 550);  // clipped away, or the quad
    if (c.clip) EXPECT_NEAR(outside.b, 1, 0.01f);
  }
}

}  // namespace

TEST(RenderPixels, OpaquePicturesAreDrawnUnblendedWithTheSamePixelsOffscreen) {
  World::Get().Reset();
  auto backend = SdlRenderBackend::Offscreen();
  ASSERT_NE(backend, nullptr);
  ExpectOpaqueDrawnAsBlended(*backend);
  World::Get().Reset();
}

TEST(RenderPixels, OpaquePicturesAreDrawnUnblendedWithTheSamePixelsInAWindow) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
  auto backend = OpenWindow(1920, 1080);
  if (!backend) GTEST_SKIP() << "no window could be opened";
  ASSERT_TRUE(backend->sdl().BeginCapture());
  ExpectOpaqueDrawnAsBlended(backend->sdl());
  backend->sdl().EndCapture();
  World::Get().Reset();
}

// The window fits the screen it opens on: asked bigger than the screen, it
// keeps its shape at the screen's size; full screen, it is the screen from
// the start, with or without a window manager (the virtual display has none).
TEST(RenderPixels, TheWindowFitsTheScreenItOpensOn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
  xcb_connection_t* x = xcb_connect(nullptr, nullptr);
  if (!x || xcb_connection_has_error(x)) GTEST_SKIP() << "no X display";
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const int sw = screen->width_in_pixels, sh = screen->height_in_pixels;
  struct Case {
    const char* what;
    int width, height;
    bool fullScreen;
    int expectW, expectH;
  };
  const Case cases[] = {
      {"twice the screen", sw * 2, sh * 2, false, sw, sh},
      {"too tall", sw / 2, sh * 2, false, sw / 4, sh},
      {"full screen", 1280, 720, true, sw, sh},
      {"smaller than the screen", sw / 2, sh / 2, false, sw / 2, sh / 2},
  };
  auto expectSize = [&](DesktopBackend& backend, int w, int h) {
    xcb_get_geometry_reply_t* g =
        xcb_get_geometry_reply(x, xcb_get_geometry(x, x11::WindowOf(backend.window())), nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->width, w, 1);
    EXPECT_NEAR(g->height, h, 1);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(backend.sdl().renderer(), &ow, &oh);
    EXPECT_EQ(ow, g->width) << "the frame is drawn for a window of another size";
    EXPECT_EQ(oh, g->height);
    free(g);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Get().Reset();
    DesktopOptions o;
    o.vsync = false;
    o.width = c.width;
    o.height = c.height;
    o.fullScreen = c.fullScreen;
    auto backend = DesktopBackend::Create(o);
    if (!backend) GTEST_SKIP() << "no window could be opened";
    for (int i = 0; i < 3; ++i) World::Get().Frame(1.0f / 60);
    // The X window itself, as the X server has it.
    expectSize(*backend, c.expectW, c.expectH);
    if (c.fullScreen) {
      // Out of full screen and back, as the grown-ups' settings may ask.
      Screen::SetFullScreen(false);
      for (int i = 0; i < 3; ++i) World::Get().Frame(1.0f / 60);
      expectSize(*backend, 1280, 720);
      Screen::SetFullScreen(true);
      for (int i = 0; i < 3; ++i) World::Get().Frame(1.0f / 60);
      expectSize(*backend, sw, sh);
      Screen::SetFullScreen(false);
    }
    backend.reset();
  }
  xcb_disconnect(x);
  World::Get().Reset();
}

using lumo::test::WindowHolds;

// A window redraws only what changed: two small pictures at opposite corners
// moved are each drawn again in their old place and their new one, under a
// scissor of their own, and the window then holds what a whole frame would
// have drawn: where the window system keeps the window's buffer (only the
// damage put on screen) and with a back picture (put on screen whole).
TEST(RenderPixels, AWindowRedrawsOnlyWhatChangedAndShowsTheWholeFrame) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/xvfb-run.sh)";
  const char* full = std::getenv("LUMO_FULL_REDRAW");
  if (full && std::strcmp(full, "1") == 0) GTEST_SKIP() << "LUMO_FULL_REDRAW is set";
  for (const bool keptBuffer : {true, false}) {
    SCOPED_TRACE(keptBuffer ? "the window's own buffer" : "a back picture");
    if (keptBuffer)
      unsetenv("LUMO_PRESENT_WHOLE");
    else
      setenv("LUMO_PRESENT_WHOLE", "1", 1);
    auto backend = OpenWindow(640, 360);
    unsetenv("LUMO_PRESENT_WHOLE");
    if (!backend) GTEST_SKIP() << "no window could be opened";
    ASSERT_TRUE(backend->sdl().redrawsDamage());
    demo::DemoScene scene = demo::BuildDemoScene();
    scene.particles->SetActive(false);  // nothing else moves
    // A half-transparent square at the other corner: drawn twice where two
    // scissors met, it would come out darker.
    GameObject* glass = GameObject::Create("Glass");
    glass->transform()->localPosition = {-8.5f, -4.4f, 0};
    auto* sr = glass->AddComponent<SpriteRenderer>();
    sr->color = Color(0, 0, 1, 0.5f);
    sr->sprite = scene.badge->GetComponent<SpriteRenderer>()->sprite;
    sr->sortingOrder = 6;
    // A wide strip, transparent but for a green square at its left end:
    // slid along, it changes pixels only around the square.
    auto stripPicture = std::make_shared<Texture2D>(800, 100);
    for (int y = 18; y < 82; ++y)
      for (int x = 40; x < 104; ++x) stripPicture->SetPixel(x, y, Color(0, 0.6f, 0, 1));
    GameObject* strip = GameObject::Create("Strip");
    strip->transform()->localPosition = {0, -1.5f, 0};
    auto* stripRenderer = strip->AddComponent<SpriteRenderer>();
    stripRenderer->sprite = Sprite::Whole(stripPicture);
    stripRenderer->sortingOrder = 7;
    for (int i = 0; i < 3; ++i) World::Get().Frame(1.0f / 60);
    if (keptBuffer && !backend->sdl().presentsDamage())
      GTEST_SKIP() << "the window system keeps no window buffer here (no GLX_MESA_copy_sub_buffer)";
    EXPECT_EQ(backend->sdl().presentsDamage(), keptBuffer);
    RenderSystem& rs = RenderSystem::Get();
    for (int step = 0; step < 3; ++step) {
      SCOPED_TRACE(step);
      // A first small change draws the back picture whole (the frames before
      // it went straight into the window); the next one patches it.
      scene.badge->transform()->localPosition = {8.8f, 4.5f, 0};
      glass->transform()->localPosition = {-8.5f, -4.4f, 0};
      strip->transform()->localPosition = {0, -1.5f, 0};
      rs.Render(backend->sdl());
      backend->sdl().Present();
      scene.badge->transform()->localPosition = {7.4f, 4.5f - 0.2f * step, 0};
      glass->transform()->localPosition = {-8.5f + 0.3f * step, -4.0f, 0};
      strip->transform()->localPosition = {0.03f * (step + 1), -1.5f, 0};
      rs.Render(backend->sdl());
      ASSERT_TRUE(rs.lastFrameDrawn());
      ASSERT_TRUE(rs.lastDamage().has_value()) << "the whole frame was drawn for two small moves";
      // Each square is 80 x 80: the badge moved 150 across (its two places
      // are apart), the glass less, the strip's square a few pixels; the
      // parts lie apart, and the rest is untouched (the strip's 800 x 100
      // outside its square too).
      const std::vector<Rect> parts = *rs.lastDamage();
      ASSERT_GE(parts.size(), 2u) << "the two moves far apart are not two parts";
      float area = 0;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_LT(parts[i].width * parts[i].height, 300 * 200);
        EXPECT_GT(parts[i].width * parts[i].height, 80 * 80 - 1);
        area += parts[i].width * parts[i].height;
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
          const Rect &a = parts[i], &b = parts[j];
          const float gap = std::max({b.x - a.xMax(), a.x - b.xMax(), b.y - a.yMax(), a.y - b.yMax()});
          EXPECT_GE(gap, RenderBackend::kDamageGap) << "two parts overlap or touch";
        }
      }
      EXPECT_GT(area, 3 * 80 * 80);
      EXPECT_LT(area, 3 * 80 * 80 + 2 * 230 * 80) << "the strip's transparent part is in the damage";
      const double frame = 1920.0 * 1080.0;
      const double present = keptBuffer ? 0 : frame;
      EXPECT_LT(backend->sdl().stats().filled, present + 2 * 300 * 200) << "more than the damage was filled";
      backend->sdl().Present();
      if (keptBuffer)
        EXPECT_LT(backend->sdl().stats().presented, 2 * 300 * 200) << "more than the damage was put on screen";
      const std::vector<uint8_t> patched = WindowHolds(*backend, 640, 360);
      rs.RequestRedraw();
      rs.Render(backend->sdl());
      EXPECT_FALSE(rs.lastDamage().has_value());
      EXPECT_GT(backend->sdl().stats().filled, frame * 1.5) << "a whole frame fills every layer";
      // (Drawn straight into the window: the two ways give the same pixels.)
      backend->sdl().Present();
      const std::vector<uint8_t> whole = WindowHolds(*backend, 640, 360);
      ASSERT_EQ(patched.size(), 640u * 360 * 4);
      ASSERT_EQ(whole.size(), patched.size());
      int differ = 0;
      for (std::size_t i = 0; i < whole.size(); ++i) differ += whole[i] != patched[i];
      EXPECT_EQ(differ, 0) << "the patched frame is not the whole one";
    }
    backend.reset();
    World::Get().Reset();
  }
}
