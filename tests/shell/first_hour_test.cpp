// What a new user meets in the first hour, scene by scene as the app builds
// them (every section registered): what is drawn in front of what, where
// pictures and badges sit, and the back key closing the panel on top first.
#include <optional>

#include "app/Scenes.h"
#include "content/Keys.h"
#include "engine/core/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "shell/navigation/SectionLinks.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::shell {
namespace {

using testing::DeadAddress;
using testing::ShellTest;

class FirstHourTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    backend_ = HeadlessBackend::Create();
    EventSystem::Get().Reset();
    const std::string dead = DeadAddress();
    Settings::Override("LUMO_CONTENT_URL", dead);
    Settings::Override("LUMO_PROBE_URL", dead.substr(dead.find("//") + 2));
    Settings::Override("LUMO_SETTINGS_URL", dead + "/App/RemoteSettings.json");
    app::RegisterScenes();
  }
  void TearDown() override {
    World::Get().Reset();
    backend_.reset();
    ShellTest::TearDown();
  }

 private:
  std::unique_ptr<HeadlessBackend> backend_;
};

// --- the balloon game's sky ------------------------------------------------------------

TEST_F(FirstHourTest, CloudsDriftBehindTheBalloons) {
  PlayerPrefs::SetString(keys::TrueLettres, "ب");
  PlayerPrefs::SetString(keys::AllLettres, "ب،ت،ث");
  Enter("BaloonGame");
  RunFor(0.5f);
  GameObject* sky = GameObject::Find("Clouds");
  ASSERT_NE(sky, nullptr);
  auto* clouds = sky->GetComponent<Canvas>();
  // Drawn with the world, by its order: an overlay would cover every balloon.
  EXPECT_FALSE(clouds->isOverlay()) << "the clouds are drawn over the whole game";
  int balloons = 0;
  for (SpriteRenderer* r : FindObjectsOfType<SpriteRenderer>()) {
    if (r->gameObject()->name.rfind("Sp", 0) != 0) continue;  // a balloon's look
    ++balloons;
    EXPECT_LT(clouds->sortOrder(), r->sortOrder());
  }
  EXPECT_GT(balloons, 0);
}

}  // namespace
}  // namespace lumo::shell
