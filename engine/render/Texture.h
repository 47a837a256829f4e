#pragma once
// Pictures. A Texture2D is RGBA8 pixels (row 0 is the top row); the renderer
// uploads them when it first draws the texture and again whenever version()
// changes. A Sprite is a rectangle of a texture with a pivot and a scale
// (pixels per world unit).
//
// Pixels in memory, and when they are not:
//  - A texture can have a source: a function that makes its pixels (a
//    picture file, a built-in sprite, a label, the encoded bytes of a
//    download). Textures the engine loads all have one. A texture with a
//    source frees its CPU copy once the renderer has uploaded it: the GPU
//    copy is what is drawn, and reading the pixels later (pixels(),
//    GetPixel, EncodeToPNG) makes them again from the source.
//  - Lazy textures (Lazy, and Resources' sprites) know their size from the
//    start and make their pixels only when first drawn or read: a hidden
//    popup costs nothing until it opens.
//  - SetReadable(true) keeps the CPU copy after uploads, for code that reads
//    and writes pixels while the texture is shown (a flood fill on a picture):
//    change them with SetPixel or mutablePixels(), and the next frame uploads
//    the change. Downloads and picture files take a readable flag for this.
//  - A texture made from pixels by code, or changed through SetPixel /
//    mutablePixels(), has no source any more: its CPU copy is the picture and
//    is always kept.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace lumo {

class RenderTexture;

class Texture2D {
 public:
  Texture2D(int width, int height);  // transparent
  Texture2D(int width, int height, std::vector<uint8_t> rgba);

  // The largest picture that is decoded: at most kMaxPicturePixels pixels in
  // all (4096 x 4096, 64 MiB of RGBA) and no side over kMaxPictureSide. A
  // picture's size is read from its header before anything is decoded, so a
  // small file that claims to be huge costs nothing.
  static constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;
  static constexpr int kMaxPictureSide = 8192;
  // The size written in a PNG, JPEG, GIF, BMP or WebP header. False (with the
  // reason) for other bytes, or a header cut short.
  static bool ReadSize(const uint8_t* data, size_t size, int& width, int& height, std::string* error = nullptr);
  // True when a picture of this size may be decoded; otherwise false with the
  // reason ("60000 x 60000 pixels, over the limit of 4096 x 4096").
  static bool SizeAllowed(int width, int height, std::string* error = nullptr);

  // PNG, JPEG, GIF, BMP, WebP. Null, with the reason in `error`, when the
  // bytes are not a picture, or its header says it is over the limit above
  // (nothing is decoded then).
  static std::shared_ptr<Texture2D> Decode(const std::vector<uint8_t>& encoded, std::string* error = nullptr);
  static std::shared_ptr<Texture2D> LoadFile(const std::string& path, std::string* error = nullptr);
  // SVG rasterised at the given size in pixels (0 x 0: the document's own size).
  static std::shared_ptr<Texture2D> LoadSvg(const std::string& path, int width, int height, std::string* error = nullptr);

  // SVG bytes rasterised as asked for askW x askH (the shape kept, see
  // Resources), which must give exactly width x height.
  static bool RasteriseSvg(const std::vector<uint8_t>& svg, int askW, int askH, int width, int height,
                           std::vector<uint8_t>& rgba, std::string* error = nullptr);

  // Makes width x height x 4 bytes of RGBA (row 0 at the top) into `rgba`.
  // False (with the reason) when it cannot; the texture is then transparent.
  using PixelSource = std::function<bool(std::vector<uint8_t>& rgba, std::string* error)>;
  // A texture whose pixels come from `source` when first drawn or read.
  // `anyThread`: the source may run on a worker thread (the renderer then
  // makes the pixels of several textures at once).
  static std::shared_ptr<Texture2D> Lazy(int width, int height, PixelSource source, std::string name = {},
                                         bool anyThread = false);

  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels, made first if they are not in memory.
  const std::vector<uint8_t>& pixels() const;
  // For changing them: the texture then has no source (see above).
  std::vector<uint8_t>& mutablePixels();
  Color GetPixel(int x, int y) const;  // y from the top
  void SetPixel(int x, int y, Color c);

  // Keep the CPU copy after uploads (see above). Off by default.
  void SetReadable(bool keep) { readable_ = keep; }
  // Linear filtering blends colour from neighbouring texels, and fully
  // transparent ones are usually black: this gives each of them the colour of
  // its most opaque neighbour (the renderer does it before uploading). `px`
  // may be `src`: only transparent texels are written, only others are read.
  static void SpreadEdgeColour(const uint8_t* src, uint8_t* px, int w, int h);
  // The transparent pixels already carry the colour of their neighbours (a
  // label's picture is white all over; sprites are spread when rasterised),
  // so the renderer need not do it again.
  void SetEdgesColoured(bool on) { edgesColoured_ = on; }
  bool edgesColoured() const { return edgesColoured_; }
  bool readable() const { return readable_; }
  // Where the pixels come from when they are not in memory; an empty
  // function takes the source away (the copy is then always kept).
  void SetSource(PixelSource source, bool anyThread = false);
  bool hasSource() const { return static_cast<bool>(source_); }
  bool pixelsInMemory() const { return resident_; }
  // Frees the CPU copy now when it can be made again (a source, not readable).
  void ReleasePixels();
  // Bytes of texture pixels held in memory by all textures together.
  static int64_t residentBytes();

  // --- for renderers ---
  // The pixels to upload, made first if needed. `scratch` tells whether the
  // caller may change them in place (they are freed by UploadDone anyway).
  std::vector<uint8_t>& PixelsForUpload(bool& scratch);
  // After an upload: frees the CPU copy unless it must stay (readable, or no source).
  void UploadDone();
  // Makes the pixels of several textures, on worker threads where their
  // sources allow it.
  static void MakePixels(const std::vector<Texture2D*>& textures);

  Texture2D(const Texture2D& other);
  Texture2D& operator=(const Texture2D& other);
  ~Texture2D();
  // Changes with every change of the pixels; unique among all textures of the
  // run, so (texture, version) names one picture even across reused addresses.
  uint64_t version() const { return version_; }
  void Touch() { version_ = NextVersion(); }

  std::vector<uint8_t> EncodeToPNG() const;
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

  // A texture the renderer draws into (see RenderTexture.h), or null.
  RenderTexture* renderTexture() const { return drawnBy_; }

  std::string name;
  // Where the picture holds a pixel that is not wholly transparent: cells of
  // kContentBin x kContentBin texels, row by row from the top, contentWidth
  // cells across (1 where one does), found by the renderer when it uploads
  // the picture; empty while not known. A blended picture changes no pixel
  // where it is transparent, so the render pass's damage of a picture drawn
  // upright is only where its content lands (a strip of clouds sliding
  // through its place changes the sky only at the clouds).
  // contentVersion is the version() they were found for: they say nothing
  // of the pixels after a change.
  static constexpr int kContentBin = 16;
  std::vector<uint8_t> content;
  int contentWidth = 0;
  uint64_t contentVersion = 0;
  // Renderer-owned upload of this texture (the GPU copy); reset to drop it.
  std::shared_ptr<void> backendData;
  uint64_t backendVersion = 0;

 protected:
  // Of a size, with no pixels in memory and no source (render textures).
  struct NoPixels {};
  Texture2D(int width, int height, NoPixels);
  RenderTexture* drawnBy_ = nullptr;

 private:
  static uint64_t NextVersion();
  void Resident(bool on) const;  // keeps residentBytes() right
  void Make() const;             // pixels from the source, or transparent
  int width_ = 0, height_ = 0;
  mutable std::vector<uint8_t> pixels_;
  mutable bool resident_ = true;
  PixelSource source_;
  bool sourceAnyThread_ = false;
  bool readable_ = false;
  bool edgesColoured_ = false;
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
