/*
 * Appends the sounds started to one process-wide list, oldest first, which the lookups scan by
 * clip name; there is no lock.
 */
#include "engine/audio/AudioLog.h"

namespace lumo {
namespace {
std::vector<AudioLogEntry>& Store() {
  static std::vector<AudioLogEntry> entries;
  return entries;
}
}  // namespace

void AudioLog::Record(AudioLogEntry entry) {
  auto& s = Store();
  // Dropping the oldest 1000 together means the list is shifted once in 1000 records. Pointers
  // from Last do not survive it.
  if (s.size() >= kMaxKept) s.erase(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(kMaxKept / 10));
  s.push_back(std::move(entry));
}

const std::vector<AudioLogEntry>& AudioLog::Entries() { return Store(); }
void AudioLog::Clear() { Store().clear(); }

int AudioLog::Count(std::string_view clip) {
  int n = 0;
  for (const auto& e : Store())
    if (e.clip == clip) ++n;
  return n;
}

const AudioLogEntry* AudioLog::Last(std::string_view clip) {
  auto& s = Store();
  for (auto it = s.rbegin(); it != s.rend(); ++it)
    if (it->clip == clip) return &*it;
  return nullptr;
}

}  // namespace lumo
