// Shows the test scene. With --screenshot FILE it renders a few frames, writes
// the frame as PNG and exits; run it under scripts/xvfb-run.sh for the desktop
// renderer, or with --headless for the offscreen software renderer.
#include <cstring>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "tests/render/DemoScene.h"

int main(int argc, char** argv) {
  std::string shot;
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) shot = argv[++i];
    if (!std::strcmp(argv[i], "--headless")) headless = true;
  }
  std::unique_ptr<lumo::PlatformBackend> backend;
  if (!headless) {
    lumo::DesktopOptions o;
    o.vsync = shot.empty();
    backend = lumo::DesktopBackend::Create(o);
  }
  if (!backend) backend = lumo::HeadlessBackend::Create();
  lumo::demo::BuildDemoScene();
  if (!shot.empty()) {
    for (int i = 0; i < 20; ++i) lumo::World::Get().Frame(1.0f / 60);
    return backend->Screenshot(shot) ? 0 : 1;
  }
  if (auto* d = dynamic_cast<lumo::DesktopBackend*>(backend.get())) d->Run();
  return 0;
}
