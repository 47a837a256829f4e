#pragma once
// Pictures in memory. A Texture2D keeps its RGBA8 pixels on the CPU (row 0 is
// the top row); the renderer uploads them when it first draws the texture and
// again whenever version() changes. A Sprite is a rectangle of a texture with a
// pivot and a scale (pixels per world unit).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lumo {

class Texture2D {
 public:
  Texture2D(int width, int height);  // transparent
  Texture2D(int width, int height, std::vector<uint8_t> rgba);

  // PNG, JPEG (and anything else the image library reads). Null, with the
  // reason in `error`, when the bytes are not a picture.
  static std::shared_ptr<Texture2D> Decode(const std::vector<uint8_t>& encoded, std::string* error = nullptr);
  static std::shared_ptr<Texture2D> LoadFile(const std::string& path, std::string* error = nullptr);
  // SVG rasterised at the given size in pixels (0 x 0: the document's own size).
  static std::shared_ptr<Texture2D> LoadSvg(const std::string& path, int width, int height, std::string* error = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() {
    version_ = NextVersion();
    return pixels_;
  }
  Color GetPixel(int x, int y) const;  // y from the top
  void SetPixel(int x, int y, Color c);
  // Changes with every change of the pixels; unique among all textures of the
  // run, so (texture, version) names one picture even across reused addresses.
  uint64_t version() const { return version_; }
  void Touch() { version_ = NextVersion(); }

  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

  std::string name;
  // Renderer-owned upload of this texture (the GPU copy); reset to drop it.
  std::shared_ptr<void> backendData;
  uint64_t backendVersion = 0;

 private:
  static uint64_t NextVersion();
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = NextVersion();
};

struct Sprite {
  std::shared_ptr<Texture2D> texture;
  Rect rect;               // in texture pixels, origin at the texture's lower-left corner
  Vec2 pivot{0.5f, 0.5f};  // normalised within rect
  float pixelsPerUnit = 100;
  std::string name;
  // 9-slice borders in texture pixels: left, bottom, right, top (sliced images).
  float border[4] = {0, 0, 0, 0};
  bool hasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float pixelsPerUnit = 100);
  // The whole texture with the given pivot.
  static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture2D> texture, Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
  Vec2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

// Atomic file writes: the bytes go to a temporary file beside `path`, which is
// renamed over it, so a crash never leaves half a file behind.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string* error = nullptr);

}  // namespace lumo
