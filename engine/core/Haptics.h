#pragma once
// Haptic feedback. Phones vibrate; the desktop has nothing to vibrate, so the
// pattern is logged, and tests read back the last patterns played.
#include <string>
#include <vector>

namespace lumo {

enum class HapticPattern { Selection, Success, Warning, Failure, Light, Medium, Heavy };

struct Haptics {
  static void Play(HapticPattern pattern);
  static const std::vector<HapticPattern>& played();
  static void Clear();
  static const char* Name(HapticPattern pattern);
};

}  // namespace lumo
