/*
 * Keeps one map from scene name to title, filled by registration and read by the lookups.
 */
#include "shell/settings/GameTitles.h"

namespace lumo::shell {

namespace {
// Created on first use, so registering during static initialisation works too.
std::map<std::string, std::string, std::less<>>& Titles() {
  static std::map<std::string, std::string, std::less<>> titles;
  return titles;
}
}  // namespace

void RegisterGameTitle(std::string_view scene, std::string_view title) {
  if (scene.empty() || title.empty()) return;
  // A second title for the same scene replaces the first.
  Titles().insert_or_assign(std::string(scene), std::string(title));
}

std::string GameTitle(std::string_view scene) {
  const auto it = Titles().find(scene);
  return it != Titles().end() ? it->second : std::string(scene);
}

const std::map<std::string, std::string, std::less<>>& GameTitles() { return Titles(); }

}  // namespace lumo::shell
