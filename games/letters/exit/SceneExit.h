#pragma once
// The scene exit components (the `nulled` family): a panel shown once the
// preference "finalPanel" reads 2, and the ways out of a game that destroy the
// object a game keeps across scene loads first.
//
// Nothing in the app writes "finalPanel", so the letter games' scenes do not
// use these: their result panels carry play again and leave themselves. They
// are here, tested, for a scene that wants a panel shown from outside.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace lumo::letters {

class SceneExit;

struct SceneExitRow {
  const char* name;
  const char* leaveTo;          // the scene of GoMainScene (null: the component's SceneName)
  bool takesAudioManager;       // with no `managers` set, it takes the object named "AudioManager"
  SceneExit* (*add)(GameObject& go);  // adds the member to an object
};

std::span<const SceneExitRow> SceneExitRows();
const SceneExitRow& SceneExitRowNamed(std::string_view name);

class SceneExit : public Component {
 public:
  explicit SceneExit(const SceneExitRow& row) : row_(row) {}
  Ref<GameObject> finalPanel;
  Ref<GameObject> managers;  // the object kept across scene loads
  std::string SceneName;

  void ReloadScene();
  void GoMainScene();
  void Awake() override;
  void Start() override;
  void Update() override;
  std::string typeName() const override { return row_.name; }
  const SceneExitRow& row() const { return row_; }

 private:
  const SceneExitRow& row_;
};

template <class Self>
class SceneExitMember : public SceneExit {
 public:
  SceneExitMember() : SceneExit(SceneExitRowNamed(Self::kName)) {}
};

class nulled final : public SceneExitMember<nulled> {
 public:
  static constexpr const char* kName = "nulled";
};
class nulledBee final : public SceneExitMember<nulledBee> {
 public:
  static constexpr const char* kName = "nulledBee";
  void GoAlaabiScene();
};
class nulledBird final : public SceneExitMember<nulledBird> {
 public:
  static constexpr const char* kName = "nulledBird";
};
class nulledButter final : public SceneExitMember<nulledButter> {
 public:
  static constexpr const char* kName = "nulledButter";
};
class nulledParrot final : public SceneExitMember<nulledParrot> {
 public:
  static constexpr const char* kName = "nulledParrot";
};
class nulledRabbit final : public SceneExitMember<nulledRabbit> {
 public:
  static constexpr const char* kName = "nulledRabbit";
};
class nulledRobinHook final : public SceneExitMember<nulledRobinHook> {
 public:
  static constexpr const char* kName = "nulledRobinHook";
};

}  // namespace lumo::letters
