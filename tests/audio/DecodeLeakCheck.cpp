// Run under LeakSanitizer (see CMakeLists.txt): decoding bodies that are not
// sounds, the answers a server gives instead of a file ("not json", an error
// page, a file cut short after a few bytes), must leave nothing allocated.
// LeakSanitizer fails the run at exit when something was left.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

int main() {
  const std::vector<std::string> bodies = {"not json", "RIFF", "RIFF\x24\0\0\0WAVE", "OggS\0\x02", "ID3\x03",
                                           std::string(11, 'x'), "<html><body>404</body></html>", std::string(4000, 'x')};
  int refused = 0;
  for (int round = 0; round < 50; ++round)
    for (const std::string& b : bodies) {
      std::string error;
      auto clip = lumo::AudioClip::Decode(std::vector<uint8_t>(b.begin(), b.end()), "junk", &error);
      if (!clip && !error.empty()) ++refused;
    }
  std::printf("%d of %zu refused with a reason\n", refused, 50 * bodies.size());
  return refused == static_cast<int>(50 * bodies.size()) ? 0 : 1;
}
