// Pointer events reach world objects through their 2D colliders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PointerPicker.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace lumo {
namespace {

// Logs each event as the object's name plus the event, so a test checks both who was hit and in
// what order. The log pointer must be set before an event arrives, because the handlers use it
// directly.
class Tappable : public Component, public IPointerClickHandler, public IPointerDownHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->push_back(name() + ":down"); }
  void OnPointerClick(PointerEventData&) override { log->push_back(name() + ":click"); }
};

TEST(PickingTest, ATapReachesTheTopmostObjectUnderIt) {
  World::Get().Reset();
  EventSystem::Install();
  EventSystem::Get().Reset();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->localPosition = {0, 0, -10};
  cam->AddComponent<Camera>()->orthographicSize = 5;  // 10 units high: 108 pixels a unit

  std::vector<std::string> log;
  // Each object gets a 2 by 2 collider around its position: Back covers x from -1 to 1, Front from
  // -0.5 to 1.5 and Aside from 3 to 5. Back and Front overlap between -0.5 and 1.
  auto make = [&](const char* name, Vec3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->localPosition = at;
    go->AddComponent<BoxCollider2D>()->size = {2, 2};
    go->AddComponent<Tappable>()->log = &log;
    return go;
  };
  make("Back", {0, 0, 1});
  GameObject* front = make("Front", {0.5f, 0, 0});
  make("Aside", {4, 0, 0});
  ASSERT_TRUE(EventSystem::hasWorldPicker());
  EXPECT_EQ(PickWorldObjects({0.2f, 0}).front(), front);

  // Press and release each get their own frame, so the down event is handled before the release is
  // fed.
  auto tap = [&](Vec2 pixels) {
    Input::FeedPointerMove(pixels);
    Input::FeedPointerButton(0, true);
    World::Get().Frame(0.02f);
    Input::FeedPointerButton(0, false);
    World::Get().Frame(0.02f);
  };
  tap({960 + 0.2f * 108, 540});  // world (0.2, 0): Front over Back
  EXPECT_EQ(log, (std::vector<std::string>{"Front:down", "Front:click"}));
  log.clear();
  tap({960 - 0.8f * 108, 540});  // world (-0.8, 0): only Back
  EXPECT_EQ(log, (std::vector<std::string>{"Back:down", "Back:click"}));
  log.clear();
  // With its collider disabled Front is no longer hit, so the same tap falls through to Back.
  front->GetComponent<Collider2D>()->SetEnabled(false);
  tap({960 + 0.2f * 108, 540});
  EXPECT_EQ(log, (std::vector<std::string>{"Back:down", "Back:click"}));
  log.clear();
  tap({960 + 2.5f * 108, 540});  // between the objects: nothing
  EXPECT_TRUE(log.empty());
  World::Get().Reset();
}

}  // namespace
}  // namespace lumo
