#pragma once
// What was played, for tests and the scripted driver: one entry per sound
// started, on every backend. The newest kMaxKept entries are kept.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

struct AudioLogEntry {
  std::string clip;    // the clip's name
  float volume = 1;    // the volume it started at (source volume x one-shot scale; 0 when muted)
  float pitch = 1;
  std::string source;  // name of the object that played it
  std::string kind;    // "Play", "PlayOneShot", "Sound" (the sound player), "Music"
  int64_t frame = 0;   // Time::frameCount when it started
};

class AudioLog {
 public:
  static void Record(AudioLogEntry entry);
  static const std::vector<AudioLogEntry>& Entries();
  static void Clear();
  // Entries whose clip has this name.
  static int Count(std::string_view clip);
  // The newest entry for this clip, or null.
  static const AudioLogEntry* Last(std::string_view clip);
  static constexpr std::size_t kMaxKept = 10000;
};

}  // namespace lumo
