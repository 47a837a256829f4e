#pragma once
// Shared set-up of the drawing tests: a clean world, preference store and data
// folder for every test; the built resources (art, clips) of this build; the
// real content server on loopback serving a small pack of line-art pictures
// whose parts are known; and pointer helpers that drive the board through the
// interface's real pointer events.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "drawing/DrawingScenes.h"
#include "drawing/board/CameraControl.h"
#include "drawing/board/GameManager.h"
#include "drawing/board/UIEvents.h"
#include "drawing/picture/PictureParts.h"
#include "drawing/saving/SavedDrawings.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/UI.h"
#include "server_process.hpp"
#include "tests/common/FramesUntil.h"

namespace lumo::drawing::testing {

namespace fs = std::filesystem;

// An 800 x 440 line-art picture: white paper, black outlines 4 px wide.
struct LineArt {
  std::shared_ptr<Texture2D> t = std::make_shared<Texture2D>(800, 440, std::vector<uint8_t>(800 * 440 * 4, 255));
  LineArt& Box(int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const bool edge = x < x0 + 4 || x >= x1 - 4 || y < y0 + 4 || y >= y1 - 4;
        if (edge) t->SetPixel(x, y, Color(0.13f, 0.13f, 0.13f, 1));
      }
    return *this;
  }
};

// Picture 1: the paper, box A, and box B holding box C: four parts.
inline LineArt PictureOne() {
  LineArt a;
  a.Box(100, 100, 300, 300).Box(400, 100, 700, 340).Box(500, 180, 600, 260);
  return a;
}
// Points of picture 1 (picture pixels, rows from the top).
inline constexpr Vec2 kInA{200, 200}, kInB{450, 220}, kInC{550, 220}, kOnPaper{50, 400};

// The content server with a pack of three pictures ("AppG018-001" counts
// them), started once for the whole test program.
class PictureServer {
 public:
  static PictureServer& Get() {
    static PictureServer s;
    return s;
  }
  const std::string& base() const { return server_->base_url(); }
  std::string picture(int n) const { return base() + "/media/images/drawing/" + std::to_string(n) + ".png"; }

  // A pack of its own (records by game code, files by path), on a server of its own.
  static std::unique_ptr<lumo::test::ServerProcess> Serve(const fs::path& root,
                                                          const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [path, body] : files) {
      fs::create_directories((root / path).parent_path());
      std::ofstream(root / path, std::ios::binary) << body;
    }
    fs::create_directories(root / "records");
    auto server = std::make_unique<lumo::test::ServerProcess>();
    if (!server->start(LUMO_SERVER_BIN, {"--pack", root.string(), "--db", (root / "server.db").string()})) {
      ADD_FAILURE() << "the content server did not start: " << server->error();
    }
    return server;
  }

  // Asks the server to close the connection the client keeps open to it, so
  // that the server can stop at once (it waits for open connections).
  static void HangUp(const std::string& base) {
    auto r = WebRequest::Get(base + "/App/Get.php?game_code=bye");
    r->SetRequestHeader("Connection", "close");
    r->Send();
    for (int i = 0; i < 2000 && !r->IsDone(); ++i) {
      HttpClient::Instance().Poll();
      HttpClient::Instance().WaitForActivity(5);
    }
  }
  void Stop() {
    if (!server_) return;
    HangUp(server_->base_url());
    server_.reset();
  }

  static std::string Records(std::initializer_list<std::string> values) {
    std::string out = "{\"Gdata\": [";
    int i = 0;
    for (const std::string& v : values) {
      if (i++ > 0) out += ",";
      out += "{\"data_id\": \"" + std::to_string(i) + "\", \"data_string\": \"" + v + "\"}";
    }
    return out + "]}";
  }

 private:
  PictureServer() {
    auto png = [](const LineArt& a) {
      const std::vector<uint8_t> bytes = a.t->EncodeToPNG();
      return std::string(bytes.begin(), bytes.end());
    };
    LineArt two;
    two.Box(300, 120, 500, 320);
    server_ = Serve(dir_.path(), {
                                    {"records/AppG018-001.json", Records({"3", "{{BASE}}/media/images/drawing/"})},
                                    {"media/images/drawing/1.png", png(PictureOne())},
                                    {"media/images/drawing/2.png", png(two)},
                                    {"media/images/drawing/3.png", png(LineArt())},
                                    // Not in the set: a picture that answers slowly.
                                    {"media/images/drawing/slow.png", png(two)},
                                    {"faults.json", R"({"/media/images/drawing/slow.png": {"delay_ms": 400}})"},
                                });
  }
  lumo::test::TempDir dir_;
  std::unique_ptr<lumo::test::ServerProcess> server_;
};

// Stops the shared server when the tests are done.
class PictureServerEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { PictureServer::Get().Stop(); }
};
inline ::testing::Environment* const kPictureServerEnvironment =
    ::testing::AddGlobalTestEnvironment(new PictureServerEnvironment);

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    SceneManager::ClearRegistry();
    PlayerPrefs::Attach(nullptr);
    PlayerPrefs::DeleteAll();
    Log::SetEchoToStderr(false);
    Log::Clear();
    AudioLog::Clear();
    Input::Reset();
    EventSystem::Get().Reset();
    data_ = std::make_unique<lumo::test::TempDir>();
    Settings::Override("LUMO_DATA_DIR", data_->path().string());
    Settings::Override("LUMO_RESOURCE_DIR", LUMO_RESOURCE_DIR);
    Settings::Override("LUMO_CONTENT_URL", PictureServer::Get().base());
    ASSERT_TRUE(AudioSystem::Get().EnsureOpen());
    EventSystem::Install();
    hook_ = World::Get().AddHook(FramePhase::BeginFrame, 0, "http", [] { HttpClient::Instance().Poll(); });
  }

  void TearDown() override {
    World::Get().Reset();
    World::Get().RemoveHook(hook_);
    SceneManager::ClearRegistry();
    PlayerPrefs::Attach(nullptr);
    PlayerPrefs::DeleteAll();
    Input::Reset();
    Settings::ClearOverrides();
  }

  static void Frame(float dt = 1.0f / 60) { World::Get().Frame(dt); }
  static void RunFor(float seconds) {
    const float end = Time::time + seconds;
    while (Time::time < end - 1e-4f) Frame();
  }
  // Frames until `done` holds, by 3000 frames and 30 s of real time both.
  static bool FramesUntil(const std::function<bool()>& done, int maxFrames = 3000, double seconds = 30) {
    return lumo::test::FramesUntil(done, maxFrames, seconds);
  }

  // The colouring scene on picture n of the pack, with its parts built.
  void OpenBoard(int picture = 1) {
    PlayerPrefs::SetString("drawurl", PictureServer::Get().picture(picture));
    drawing::RegisterScenes();
    SceneManager::LoadScene("DrwingGame");
    Frame();
    ASSERT_TRUE(FramesUntil([] {
      auto* p = FindObjectOfType<PictureParts>();
      return p && p->pixels() != nullptr;
    })) << "the picture never reached the board";
    Frame();
    gm = FindObjectOfType<GameManager>();
    events = FindObjectOfType<UIEvents>();
    ASSERT_TRUE(gm && events);
  }

  // --- where things are on the screen (reference pixels, origin lower-left) ---
  // A pixel of the 800 x 440 picture at the initial zoom.
  static Vec2 OnPicture(Vec2 px) { return {960 + (px.x - 400) * 1.7f, 540 + (220 - px.y) * 1.7f}; }

  // --- the pointer ---
  static void Press(Vec2 at) {
    Input::FeedPointerMove(at);
    Input::FeedPointerButton(0, true);
    Frame();
  }
  static void MoveTo(Vec2 at) {
    Input::FeedPointerMove(at);
    Frame();
  }
  static void Release() {
    Input::FeedPointerButton(0, false);
    Frame();
  }
  static void Tap(Vec2 at) {
    Press(at);
    Release();
  }
  static void Drag(Vec2 from, Vec2 to, int frames = 20) {
    Press(from);
    for (int i = 1; i <= frames; ++i) MoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / frames));
    Release();
  }
  // A tap on an interface object, by name.
  static void Click(const std::string& name) {
    // When two scenes are loaded (a page over the board), the page's own object.
    GameObject* go = nullptr;
    const int active = SceneManager::GetActiveScene().handle;
    for (RectTransform* rt : FindObjectsOfType<RectTransform>()) {
      GameObject* g = rt->gameObject();
      if (g->name != name || !g->activeInHierarchy()) continue;
      if (!go || g->sceneHandle() == active) go = g;
    }
    ASSERT_NE(go, nullptr) << "no active " << name;
    lumo::ui::UpdateLayout();
    Vec3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    Tap(canvas->WorldToScreen((c[0] + c[2]) * 0.5f));
  }

  // A save paints over a few frames.
  static void WaitForSave() {
    SaveDrawing* saver = FindObjectOfType<SaveDrawing>();
    ASSERT_NE(saver, nullptr);
    ASSERT_TRUE(FramesUntil([saver] { return !saver->busy(); }));
  }

  Tool* ToolNamed(const std::string& name) const {
    for (Tool* t : FindObjectsOfType<Tool>(true))
      if (t->name() == name) return t;
    return nullptr;
  }
  History* history() const { return gm->history(); }
  std::vector<GameObject*> Strokes() const {
    std::vector<GameObject*> out;
    for (GameObject* go : gm->contentsOfCurrentShape())
      if (go->GetComponent<Line>()) out.push_back(go);
    return out;
  }
  ShapePart* PartAt(Vec2 picturePixel) const {
    const Vec2 screen = OnPicture(picturePixel);
    const Vec2 world = gm->drawCamera->ScreenToWorldPoint(Vec3(screen.x, screen.y, 0)).xy();
    for (ShapePart* p : FindObjectsOfType<ShapePart>())
      if (p->Coverage(world) == 255) return p;
    return nullptr;
  }

  GameManager* gm = nullptr;
  UIEvents* events = nullptr;

 private:
  std::unique_ptr<lumo::test::TempDir> data_;
  int hook_ = 0;
};

}  // namespace lumo::drawing::testing
