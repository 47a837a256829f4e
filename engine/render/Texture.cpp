#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace lumo {
namespace {

// Converts any surface to tightly packed RGBA8 bytes (R first in memory).
std::shared_ptr<Texture2D> FromSurface(SDL_Surface* s, std::string* error) {
  if (!s) {
    if (error) *error = IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  std::vector<uint8_t> px(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(px.data() + static_cast<size_t>(y) * rgba->w * 4, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  auto tex = std::make_shared<Texture2D>(rgba->w, rgba->h, std::move(px));
  SDL_FreeSurface(rgba);
  return tex;
}

SDL_Surface* ToSurface(const Texture2D& t) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.pixels().data()), t.width(), t.height(), 32,
                                            t.width() * 4, SDL_PIXELFORMAT_ABGR8888);
}


std::vector<uint8_t> SaveWith(const Texture2D& t, bool png, int quality) {
  std::vector<uint8_t> out;
  if (t.width() <= 0 || t.height() <= 0) return out;
  SDL_Surface* s = ToSurface(t);
  if (!s) return out;
  // SDL_image writes to an RWops; a growable memory stream collects the bytes.
  std::vector<uint8_t> buffer(static_cast<size_t>(t.width()) * t.height() * 4 + 65536);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  int rc = png ? IMG_SavePNG_RW(s, rw, 0) : IMG_SaveJPG_RW(s, rw, 0, quality);
  if (rc == 0) {
    Sint64 n = SDL_RWtell(rw);
    if (n > 0) out.assign(buffer.begin(), buffer.begin() + n);
  }
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {}

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::vector<uint8_t>& encoded, std::string* error) {
  if (encoded.empty()) {
    if (error) *error = "empty picture data";
    return nullptr;
  }
  // Pictures also decode on worker threads (downloads): the image library
  // loads its codecs once, whichever thread gets here first.
  static std::once_flag codecs;
  std::call_once(codecs, [] { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG); });
  SDL_RWops* rw = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
  return FromSurface(IMG_Load_RW(rw, 1), error);
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path, std::string* error) {
  auto t = FromSurface(IMG_Load(path.c_str()), error);
  if (t) t->name = path;
  return t;
}

std::shared_ptr<Texture2D> Texture2D::LoadSvg(const std::string& path, int width, int height, std::string* error) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  auto t = FromSurface(IMG_LoadSizedSVG_RW(rw, width, height), error);
  SDL_RWclose(rw);
  if (t) t->name = path;
  return t;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color::RGBA8(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  p[0] = b(c.r);
  p[1] = b(c.g);
  p[2] = b(c.b);
  p[3] = b(c.a);
  ++version_;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return SaveWith(*this, true, 0); }
std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const { return SaveWith(*this, false, quality); }

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture2D> texture, Vec2 pivot, float pixelsPerUnit) {
  Rect r(0, 0, texture ? static_cast<float>(texture->width()) : 0, texture ? static_cast<float>(texture->height()) : 0);
  return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string tmp = path + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::string("cannot create ") + tmp + ": " + std::strerror(errno);
    return false;
  }
  size_t off = 0;
  while (off < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (error) *error = std::string("cannot write ") + tmp + ": " + std::strerror(errno);
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    off += static_cast<size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    if (error) *error = std::string("cannot rename ") + tmp + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace lumo
