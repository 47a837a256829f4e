/*
 * Encodes the whole picture in memory before touching the path, so a failed encoding writes
 * nothing; both kinds of failure are logged here and returned as false.
 */
#include "engine/platform/PngFile.h"

#include <vector>

#include "engine/core/Log.h"

namespace lumo {

bool WritePng(const Texture2D& frame, const std::string& path) {
  std::vector<uint8_t> png = frame.EncodeToPNG();
  if (png.empty()) {
    Log::Error("screenshot: PNG encoding failed for " + path);
    return false;
  }
  std::string err;
  if (!WriteFileAtomic(path, png, &err)) {
    Log::Error("screenshot: cannot write " + path + ": " + err);
    return false;
  }
  Log::Info("screenshot: " + path);
  return true;
}

}  // namespace lumo
