#pragma once
// The app's scene registry: every subsystem registers the scenes it builds.
#include <string>

namespace lumo::app {

// Registers every scene of the app; the splash comes first.
void RegisterScenes();
// Loads `name`, or the first scene when empty. False for an unknown name.
bool StartFirstScene(const std::string& name);

}  // namespace lumo::app
