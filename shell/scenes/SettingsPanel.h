#pragma once
// The grown-ups' settings: the privacy policy asked once, the parental gate and
// the settings menu it opens.
#include "engine/core/Object.h"

namespace lumo {
class Button;
}

namespace lumo::shell {

class menuSettings;
class ParentCheck;

struct SettingsParts {
  menuSettings* menu = nullptr;
  ParentCheck* gate = nullptr;
  GameObject* gatePanel = nullptr;
  GameObject* settingsMenu = nullptr;
  GameObject* privacyPanel = nullptr;
  Button* quit = nullptr;
};

// Number words for one to nine, in order.
inline constexpr const char* kNumberWords = "واحد,اثنان,ثلاثة,أربعة,خمسة,ستة,سبعة,ثمانية,تسعة";

SettingsParts BuildSettingsPanels(Transform* canvas);

}  // namespace lumo::shell
