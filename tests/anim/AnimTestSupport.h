#pragma once
// Shared pieces of the animation tests: a world that starts empty, a tinted
// component, and a component that records the operations called on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Colorable.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace lumo::testing {

// Anything tinted (sprites, images and labels implement Colorable the same way).
struct Tinted : Component, Colorable {
  Color color = Color::white();
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

// Exposes named operations and records each call, in order.
struct Receiver : Component {
  std::vector<std::string>* calls = nullptr;
  std::vector<std::string> own;
  void Listen(std::initializer_list<const char*> ops) {
    for (const char* op : ops) Expose(op, [this, name = std::string(op)] { (calls ? *calls : own).push_back(name); });
  }
  int Count(const std::string& op) const {
    int n = 0;
    for (auto& c : (calls ? *calls : own)) n += c == op;
    return n;
  }
};

class AnimWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Tween::CancelAll();
    Log::Clear();
  }
  void TearDown() override {
    Tween::CancelAll();
    World::Get().Reset();
  }
  static void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) World::Get().Frame(dt);
  }
};

}  // namespace lumo::testing
