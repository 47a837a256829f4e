#include "engine/media/PictureFile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/core/Settings.h"

namespace lumo {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool IsPng(const std::vector<uint8_t>& b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }
bool IsJpeg(const std::vector<uint8_t>& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// Walks the PNG chunks: complete when an IEND chunk lies wholly inside.
bool PngComplete(const std::vector<uint8_t>& b) {
  size_t p = 8;
  while (p + 12 <= b.size()) {
    uint32_t len = (uint32_t{b[p]} << 24) | (uint32_t{b[p + 1]} << 16) | (uint32_t{b[p + 2]} << 8) | b[p + 3];
    if (std::memcmp(&b[p + 4], "IEND", 4) == 0) return true;
    if (len > b.size()) return false;
    p += 12 + static_cast<size_t>(len);
  }
  return false;
}

// Walks the JPEG segments (scan data included) up to the EOI marker; a file
// that runs out first is cut short.
bool JpegComplete(const std::vector<uint8_t>& b) {
  size_t p = 2;
  const size_t n = b.size();
  while (p + 1 < n) {
    if (b[p] != 0xFF) return false;
    uint8_t m = b[p + 1];
    if (m == 0xFF) {  // fill byte
      ++p;
      continue;
    }
    if (m == 0xD9) return true;  // EOI
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a length
      p += 2;
      continue;
    }
    if (p + 3 >= n) return false;
    size_t len = (size_t{b[p + 2]} << 8) | b[p + 3];
    if (len < 2) return false;
    p += 2 + len;
    if (m == 0xDA) {
      // Entropy-coded data: runs to the next marker other than a stuffed
      // 0xFF00 or a restart marker.
      while (p + 1 < n) {
        if (b[p] == 0xFF && b[p + 1] != 0x00 && !(b[p + 1] >= 0xD0 && b[p + 1] <= 0xD7)) break;
        ++p;
      }
    }
  }
  return false;
}

bool Write(const std::vector<uint8_t>& bytes, const std::string& path, const char* format, std::string* error) {
  if (bytes.empty()) {
    if (error) *error = std::string("cannot encode the picture as ") + format;
    return false;
  }
  return WriteFileAtomic(path, bytes, error);
}

}  // namespace

std::string PictureFile::persistentDataPath() { return Settings::dataDir(); }

std::string PictureFile::PathInData(std::string_view relative) {
  while (!relative.empty() && relative.front() == '/') relative.remove_prefix(1);
  return persistentDataPath() + "/" + std::string(relative);
}

bool PictureFile::SavePNG(const Texture2D& texture, const std::string& path, std::string* error) {
  return Write(texture.EncodeToPNG(), path, "PNG", error);
}

bool PictureFile::SaveJPG(const Texture2D& texture, const std::string& path, int quality, std::string* error) {
  return Write(texture.EncodeToJPG(std::clamp(quality, 1, 100)), path, "JPEG", error);
}

bool PictureFile::LooksComplete(const std::vector<uint8_t>& bytes, std::string* error) {
  bool ok = true;
  if (IsPng(bytes)) ok = PngComplete(bytes);
  else if (IsJpeg(bytes)) ok = JpegComplete(bytes);
  if (!ok && error) *error = "the picture is cut short";
  return ok;
}

std::shared_ptr<Texture2D> PictureFile::Decode(const std::vector<uint8_t>& bytes, std::string* error) {
  if (bytes.empty()) {
    if (error) *error = "no picture data";
    return nullptr;
  }
  std::string why;
  int w = 0, h = 0;
  if (Texture2D::ReadSize(bytes.data(), bytes.size(), w, h) && !Texture2D::SizeAllowed(w, h, &why)) {
    if (error) *error = "too large: " + why;
    return nullptr;
  }
  if (!LooksComplete(bytes, error)) return nullptr;
  auto t = Texture2D::Decode(bytes, &why);
  if (!t && error) *error = "not a picture: " + why;
  return t;
}

std::shared_ptr<Texture2D> PictureFile::Load(const std::string& path, std::string* error, bool readable) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "no such file: " + path;
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes, error)) return nullptr;
  std::string why;
  auto t = Decode(bytes, &why);
  if (!t) {
    if (error) *error = path + ": " + why;
    return nullptr;
  }
  t->name = path;
  t->SetReadable(readable);
  return t;
}

bool PictureFile::Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool PictureFile::Delete(const std::string& path) {
  std::error_code ec;
  return std::filesystem::remove(path, ec);
}

bool PictureFile::CreateFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

}  // namespace lumo
