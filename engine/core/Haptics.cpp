/*
 * Logs each haptic pattern played and keeps the recent ones in one process-wide list, which
 * readers get by reference and Clear() empties.
 */
#include "engine/core/Haptics.h"

#include "engine/core/Log.h"

namespace lumo {
namespace {
std::vector<HapticPattern>& Played() {
  static std::vector<HapticPattern> v;
  return v;
}
}  // namespace

const char* Haptics::Name(HapticPattern p) {
  switch (p) {
    case HapticPattern::Selection: return "selection";
    case HapticPattern::Success: return "success";
    case HapticPattern::Warning: return "warning";
    case HapticPattern::Failure: return "failure";
    case HapticPattern::Light: return "light";
    case HapticPattern::Medium: return "medium";
    case HapticPattern::Heavy: return "heavy";
  }
  return "?";
}

void Haptics::Play(HapticPattern pattern) {
  Played().push_back(pattern);
  // The 257th pattern pushes out the oldest, so the list stays at 256 and the remaining entries
  // move down one index.
  if (Played().size() > 256) Played().erase(Played().begin());
  Log::Info(std::string("Haptic feedback: ") + Name(pattern));
}

const std::vector<HapticPattern>& Haptics::played() { return Played(); }
void Haptics::Clear() { Played().clear(); }

}  // namespace lumo
