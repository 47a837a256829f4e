#pragma once
// Pictures on the device: PNG and JPEG files, read and written whole.
//
// Files are written through WriteFileAtomic (a temporary file beside the
// target, then a rename), so a crash mid-write leaves the old file or the new
// one, never half a picture. Reading checks that the file is a whole picture:
// a PNG without its end chunk or a JPEG without its end marker is refused with
// an error instead of showing a half-grey picture.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"

namespace lumo {

struct PictureFile {
  // The app's persistent data folder (Settings::dataDir()).
  static std::string persistentDataPath();
  // persistentDataPath() + "/" + relative; `relative` may hold sub-folders.
  static std::string PathInData(std::string_view relative);

  static bool SavePNG(const Texture2D& texture, const std::string& path, std::string* error = nullptr);
  static bool SaveJPG(const Texture2D& texture, const std::string& path, int quality = 75, std::string* error = nullptr);
  // Null, with the reason, when the file is missing, cut short or not a picture.
  // The texture keeps the file's bytes, not its pixels, once drawn (see
  // Texture.h); `readable` keeps the pixels too, for code that reads and
  // changes them while the picture is shown (a flood fill).
  static std::shared_ptr<Texture2D> Load(const std::string& path, std::string* error = nullptr, bool readable = false);

  static bool Exists(const std::string& path);
  static bool Delete(const std::string& path);
  static bool CreateFolder(const std::string& path);

  // Whether `bytes` hold a PNG or JPEG up to its end (true for other formats,
  // which the decoder judges by itself).
  static bool LooksComplete(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
  // LooksComplete, then Texture2D::Decode.
  static std::shared_ptr<Texture2D> Decode(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
};

}  // namespace lumo
