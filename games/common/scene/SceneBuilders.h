#pragma once
// The builders of the game scenes, each registered by the file that builds
// its scene, under the scene's name:
//
//   void BuildBalloonGame() { ... }
//   LUMO_GAME_SCENE("BaloonGame", BuildBalloonGame);
//
// A game area's catalogue row names its scenes; the area registers each of
// them with the scene registry from here (RegisterGameScene). A row's scene
// that no file builds is an error: logged at start-up, and failed by the
// area's catalogue test. The game libraries are
// linked whole (their CMakeLists), so a scene file that nothing else refers
// to is in the app all the same.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::games {

using GameSceneBuild = std::function<void()>;

// Called by LUMO_GAME_SCENE before main; true.
bool AddGameSceneBuilder(const char* scene, GameSceneBuild build);
// The builder of `scene` (null: no file builds it).
const GameSceneBuild* GameSceneBuilder(std::string_view scene);
// Registers `scene` with the scene registry by its builder; false, with an
// error logged, when no file builds it.
bool RegisterGameScene(const char* scene);
// The scenes two files say they build (none in a sound build).
const std::vector<std::string>& GameScenesBuiltTwice();

}  // namespace lumo::games

#define LUMO_GAME_SCENE_JOIN2(a, b) a##b
#define LUMO_GAME_SCENE_JOIN(a, b) LUMO_GAME_SCENE_JOIN2(a, b)
// Registers the builder of `scene` (a scene name) from the file that builds it.
#define LUMO_GAME_SCENE(scene, ...)                                                    \
  [[maybe_unused]] static const bool LUMO_GAME_SCENE_JOIN(kGameSceneBuilt, __LINE__) = \
      ::lumo::games::AddGameSceneBuilder(scene, __VA_ARGS__)
