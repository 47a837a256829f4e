#include "engine/render/SdlRenderBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Resample.h"

namespace lumo {
namespace {

constexpr int kW = Screen::kReferenceWidth;
constexpr int kH = Screen::kReferenceHeight;

uint64_t NextBackendId() {
  static uint64_t next = 0;
  return ++next;
}

// The GPU copy of a Texture2D, kept in its backendData slot. The SDL texture is
// freed with the record unless its renderer is already gone (SDL freed it then).
struct Upload {
  SDL_Texture* texture = nullptr;
  uint64_t backend = 0;
  int width = 0, height = 0;
  float scale = 1;        // of the picture's size the texture was made at
  float windowScale = 1;  // the window's when it was made (a new one makes it again)
  // Render textures: a target, the recipe generation and epoch it holds, and
  // how many of its painters are drawn.
  bool target = false;
  uint64_t generation = 0, epoch = 0;
  std::size_t drawn = 0;
  // Every pixel uploaded is opaque: drawn with blending off when its
  // vertices are opaque too (the same pixels, and what lies under it need not
  // be read).
  bool opaque = false;
  std::weak_ptr<bool> rendererAlive;
  ~Upload() {
    auto alive = rendererAlive.lock();
    if (texture && alive && *alive) SDL_DestroyTexture(texture);
  }
};

SDL_Vertex Mid(const SDL_Vertex& a, const SDL_Vertex& b) {
  SDL_Vertex m;
  m.position = {(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2};
  m.color = {static_cast<Uint8>((a.color.r + b.color.r) / 2), static_cast<Uint8>((a.color.g + b.color.g) / 2),
             static_cast<Uint8>((a.color.b + b.color.b) / 2), static_cast<Uint8>((a.color.a + b.color.a) / 2)};
  m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2};
  return m;
}

float Len2(const SDL_Vertex& a, const SDL_Vertex& b) {
  float dx = a.position.x - b.position.x, dy = a.position.y - b.position.y;
  return dx * dx + dy * dy;
}

// Splits a triangle at the midpoint of its longest edge until every edge is short.
void Split(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, std::vector<SDL_Vertex>& out,
           std::vector<int>& idx, int depth) {
  constexpr float kMax2 = 192.0f * 192.0f;
  float ab = Len2(a, b), bc = Len2(b, c), ca = Len2(c, a);
  if (depth >= 10 || (ab <= kMax2 && bc <= kMax2 && ca <= kMax2)) {
    int base = static_cast<int>(out.size());
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    idx.insert(idx.end(), {base, base + 1, base + 2});
    return;
  }
  if (ab >= bc && ab >= ca) {
    SDL_Vertex m = Mid(a, b);
    Split(a, m, c, out, idx, depth + 1);
    Split(m, b, c, out, idx, depth + 1);
  } else if (bc >= ca) {
    SDL_Vertex m = Mid(b, c);
    Split(a, b, m, out, idx, depth + 1);
    Split(a, m, c, out, idx, depth + 1);
  } else {
    SDL_Vertex m = Mid(c, a);
    Split(a, b, m, out, idx, depth + 1);
    Split(m, b, c, out, idx, depth + 1);
  }
}

// SDL's software renderer reads a triangle's texels at whole texel
// coordinates, (int)(u * width), and steps back one texel from the largest
// coordinate of each triangle so that u = 1 lands on the last column. A
// triangle whose three corners share that coordinate has no largest one to
// step back from: a stroke's round cap or join along the edge of its
// pattern (v = 1 at every corner) reads the row after the last, past the end
// of the picture. Such a triangle is moved onto the last row (or column),
// which is the texel its neighbours show there.
void KeepOnTexture(SDL_Vertex* tri, int tw, int th) {
  auto keep = [tri](float SDL_FPoint::*axis, int size) {
    const float n = static_cast<float>(size);
    for (int i = 0; i < 3; ++i)
      if (static_cast<int>(tri[i].tex_coord.*axis * n) != size) return;
    for (int i = 0; i < 3; ++i) tri[i].tex_coord.*axis = (n - 0.5f) / n;
  };
  keep(&SDL_FPoint::x, tw);
  keep(&SDL_FPoint::y, th);
}

// A batch that is one opaque, untinted quad covering its whole texture at
// exactly the texture's size, on whole pixels, upright: `dst` (SDL pixels,
// y down). A render texture shown so is copied, not filled as triangles, so
// that every pixel lands as it was drawn (the software renderer's triangle
// filler can sample a neighbouring texel at the edge of its steps).
bool IsPlainCopy(const std::vector<SDL_Vertex>& v, const int* idx, int count, int texW, int texH, SDL_Rect& dst) {
  if (count != 6) return false;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 6; ++i) {
    const SDL_Vertex& p = v[idx[i]];
    if (p.color.r != 255 || p.color.g != 255 || p.color.b != 255 || p.color.a != 255) return false;
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
  }
  auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
  if (!whole(x0) || !whole(y0) || !whole(x1) || !whole(y1)) return false;
  if (std::lround(x1 - x0) != texW || std::lround(y1 - y0) != texH) return false;
  for (int i = 0; i < 6; ++i) {
    const SDL_Vertex& p = v[idx[i]];
    const bool left = std::fabs(p.position.x - x0) < 1e-3f, right = std::fabs(p.position.x - x1) < 1e-3f;
    const bool top = std::fabs(p.position.y - y0) < 1e-3f, bottom = std::fabs(p.position.y - y1) < 1e-3f;
    if (!(left || right) || !(top || bottom)) return false;
    if (std::fabs(p.tex_coord.x - (left ? 0.0f : 1.0f)) > 1e-5f || std::fabs(p.tex_coord.y - (top ? 0.0f : 1.0f)) > 1e-5f)
      return false;
  }
  dst = SDL_Rect{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), texW, texH};
  return true;
}

bool AllOpaque(const uint8_t* rgba, std::size_t bytes) {
  for (std::size_t i = 3; i < bytes; i += 4)
    if (rgba[i] != 255) return false;
  return true;
}

// Which cells of Texture2D::kContentBin texels square hold a pixel that is
// not wholly transparent (see Texture2D::content).
void FindContent(const uint8_t* rgba, bool opaque, Texture2D& tex) {
  constexpr int kBin = Texture2D::kContentBin;
  const int w = tex.width(), h = tex.height();
  const int cw = (w + kBin - 1) / kBin, ch = (h + kBin - 1) / kBin;
  tex.contentWidth = cw;
  tex.contentVersion = tex.version();
  tex.content.assign(static_cast<std::size_t>(cw) * ch, opaque ? 1 : 0);
  if (opaque) return;
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = rgba + static_cast<std::size_t>(y) * w * 4;
    uint8_t* cells = tex.content.data() + static_cast<std::size_t>(y / kBin) * cw;
    for (int x = 0; x < w; ++x)
      if (row[x * 4 + 3]) cells[x / kBin] = 1;
  }
}

// The area of a triangle (SDL pixels) inside `clip`: the triangle is cut by
// the clip's four edges (Sutherland-Hodgman) and the rest measured.
double AreaInside(const SDL_FPoint& a, const SDL_FPoint& b, const SDL_FPoint& c, const SDL_Rect& clip) {
  SDL_FPoint in[9] = {a, b, c}, out[9];
  int n = 3;
  const float edges[4] = {static_cast<float>(clip.x), static_cast<float>(clip.x + clip.w), static_cast<float>(clip.y),
                          static_cast<float>(clip.y + clip.h)};
  for (int e = 0; e < 4 && n > 0; ++e) {
    const bool vertical = e < 2, keepAbove = e % 2 == 0;
    auto inside = [&](const SDL_FPoint& p) {
      const float v = vertical ? p.x : p.y;
      return keepAbove ? v >= edges[e] : v <= edges[e];
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const SDL_FPoint &p = in[i], &q = in[(i + 1) % n];
      const bool pin = inside(p), qin = inside(q);
      if (pin) out[m++] = p;
      if (pin != qin) {
        const float pv = vertical ? p.x : p.y, qv = vertical ? q.x : q.y;
        const float t = (edges[e] - pv) / (qv - pv);
        out[m++] = SDL_FPoint{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
      }
    }
    n = m;
    std::copy(out, out + n, in);
  }
  double area = 0;
  for (int i = 0; i < n; ++i) area += static_cast<double>(in[i].x) * in[(i + 1) % n].y - static_cast<double>(in[(i + 1) % n].x) * in[i].y;
  return std::fabs(area) / 2;
}

// lround(clamp(v) * 255), which rounds halves up here, without the library call:
// taking the integer part off a float below 256 is exact.
uint8_t U8(float v) {
  const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  if (!(x == x)) return static_cast<uint8_t>(std::lround(x));  // NaN: as before
  const int i = static_cast<int>(x);
  return static_cast<uint8_t>(i + (x - static_cast<float>(i) >= 0.5f ? 1 : 0));
}

}  // namespace

Vertex Vertex::Make(Vec2 p, Color c, Vec2 uv) {
  Vertex v;
  v.x = p.x;
  v.y = p.y;
  v.r = U8(c.r);
  v.g = U8(c.g);
  v.b = U8(c.b);
  v.a = U8(c.a);
  v.u = uv.x;
  v.v = uv.y;
  return v;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, bool vsync, std::string* error) {
  std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
  b->window_ = window;
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  // OpenGL ES 2 first, as on phones: its renderer compiles fewer shader
  // variants than the desktop OpenGL one, which with a software GL is 12 MB
  // less memory for the same pixels. A driver named in SDL_RENDER_DRIVER wins.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  // SDL's batching of draw calls (off for a renderer picked by name) stays
  // off: with a software GL it kept 11 MB more at the main menu for about a
  // millisecond less before the first frame.
  b->renderer_ = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
  if (!b->renderer_) {
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    b->renderer_ = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
  }
  if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(window, -1, flags);
  if (!b->renderer_) {
    const std::string why = std::string("renderer: cannot create a renderer for the window: ") + SDL_GetError();
    if (error)
      *error = why;
    else
      Log::Error(why);
    return nullptr;
  }
  if (!b->Init()) return nullptr;
  // A window that could only have SDL's software renderer draws as the
  // offscreen backend does.
  b->subdivide_ = std::strcmp(b->rendererName(), "software") == 0;
  return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Offscreen() {
  std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
  b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!b->surface_) {
    Log::Error(std::string("renderer: cannot create the offscreen surface: ") + SDL_GetError());
    return nullptr;
  }
  b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
  b->subdivide_ = true;
  if (!b->renderer_) {
    Log::Error(std::string("renderer: cannot create the software renderer: ") + SDL_GetError());
    return nullptr;
  }
  if (!b->Init()) return nullptr;
  return b;
}

bool SdlRenderBackend::Init() {
  id_ = NextBackendId();
  alive_ = std::make_shared<bool>(true);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (window_) {
    // A window draws straight into its own buffer, in reference pixels that
    // SDL scales and letterboxes: no 1920 x 1080 frame in between (a quarter
    // of the memory of a software GL, and no extra copy per frame).
    SDL_RenderSetLogicalSize(renderer_, kW, kH);
    const char* full = std::getenv("LUMO_FULL_REDRAW");
    keepBack_ = !(full && std::strcmp(full, "1") == 0);
    const char* whole = std::getenv("LUMO_PRESENT_WHOLE");
    presentWhole_ = whole && std::strcmp(whole, "1") == 0;
    return true;
  }
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
  if (!target_) {
    Log::Error(std::string("renderer: cannot create the 1920x1080 frame target: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
  SetTarget(target_, kH);
  return true;
}

SdlRenderBackend::~SdlRenderBackend() {
  if (back_ && renderer_) SDL_DestroyTexture(back_);
  if (alive_) *alive_ = false;  // the textures die with the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

const char* SdlRenderBackend::rendererName() const {
  static SDL_RendererInfo info;
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) return info.name;
  return "none";
}

float SdlRenderBackend::ScaleFor(const Texture2D* tex) const {
  // Only pictures that can be made again at any time (sprites, labels) and
  // big enough to matter; pictures changed in place (glyph pages, canvases)
  // keep every pixel.
  constexpr int64_t kSmallest = 256 << 10;
  if (uploadScale_ >= 1 || !tex->hasSource() || int64_t{tex->width()} * tex->height() * 4 < kSmallest) return 1;
  // The pictures of the very first frame go up as they are: shrinking them
  // would only make the child wait longer for the first picture.
  if (RenderSystem::Get().framesDrawn() == 0) return 1;
  return uploadScale_;
}

bool SdlRenderBackend::NeedsUpload(const Texture2D* tex) const {
  const auto* up = static_cast<const Upload*>(tex->backendData.get());
  return !up || up->backend != id_ || up->width != tex->width() || up->height != tex->height() ||
         tex->backendVersion != tex->version() || up->windowScale != uploadScale_;
}

void SdlRenderBackend::UpdateUploadScale() {
  // A screenshot draws with what the window has, and so does a render texture
  // (whose size the renderer would give here instead of the window's).
  if (!window_ || capture_ || (current_ && current_ != back_)) return;
  int ow = kW, oh = kH;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  // In twelfths, rounded up, so that a window dragged a few pixels bigger
  // does not make every picture again.
  const double s = std::min(static_cast<double>(ow) / kW, static_cast<double>(oh) / kH);
  uploadScale_ = static_cast<float>(std::min(1.0, std::ceil(s * 12 - 1e-3) / 12));
}

SDL_Texture* SdlRenderBackend::TextureFor(Texture2D* tex) {
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return nullptr;
  if (RenderTexture* rt = tex->renderTexture()) return Realise(rt);
  auto* up = static_cast<Upload*>(tex->backendData.get());
  bool fresh = !up || up->target || up->backend != id_ || up->width != tex->width() || up->height != tex->height() ||
               up->windowScale != uploadScale_;
  if (fresh) {
    auto rec = std::make_shared<Upload>();
    rec->backend = id_;
    rec->width = tex->width();
    rec->height = tex->height();
    rec->scale = ScaleFor(tex);
    rec->windowScale = uploadScale_;
    const float scale = rec->scale;
    rec->rendererAlive = alive_;
    const int tw = std::max(1, static_cast<int>(std::lround(tex->width() * scale)));
    const int th = std::max(1, static_cast<int>(std::lround(tex->height() * scale)));
    rec->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, tw, th);
    if (!rec->texture) {
      Log::Warning(std::string("renderer: cannot create a texture for ") + tex->name + ": " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(rec->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(rec->texture, SDL_ScaleModeLinear);
    up = rec.get();
    tex->backendData = rec;
    tex->backendVersion = 0;
  }
  if (tex->backendVersion != tex->version()) {
    bool scratch = false;
    std::vector<uint8_t>& px = tex->PixelsForUpload(scratch);
    if (up->scale < 1) {
      // Made at the size the window shows it: the edge colour spread first,
      // so that the shrunk edges carry colour, not black.
      const uint8_t* from = px.data();
      if (!tex->edgesColoured()) {
        if (scratch) {
          Texture2D::SpreadEdgeColour(px.data(), px.data(), tex->width(), tex->height());
        } else {
          bleed_.resize(px.size());
          std::memcpy(bleed_.data(), px.data(), px.size());
          Texture2D::SpreadEdgeColour(px.data(), bleed_.data(), tex->width(), tex->height());
          from = bleed_.data();
        }
      }
      int tw = 0, th = 0;
      SDL_QueryTexture(up->texture, nullptr, nullptr, &tw, &th);
      ShrinkRgba(from, tex->width(), tex->height(), shrunk_, tw, th);
      UploadBands(up->texture, shrunk_.data(), tw, th);
      if (bleed_.capacity() > (4u << 20)) std::vector<uint8_t>().swap(bleed_);
      std::vector<uint8_t>().swap(shrunk_);
    } else if (tex->edgesColoured()) {
      UploadBands(up->texture, px.data(), tex->width(), tex->height());
    } else if (scratch) {
      // Freed after the upload: bleed in place.
      Texture2D::SpreadEdgeColour(px.data(), px.data(), tex->width(), tex->height());
      UploadBands(up->texture, px.data(), tex->width(), tex->height());
    } else {
      bleed_.resize(px.size());
      std::memcpy(bleed_.data(), px.data(), px.size());
      Texture2D::SpreadEdgeColour(px.data(), bleed_.data(), tex->width(), tex->height());
      UploadBands(up->texture, bleed_.data(), tex->width(), tex->height());
      if (bleed_.capacity() > (4u << 20)) std::vector<uint8_t>().swap(bleed_);  // do not keep a big scratch
    }
    up->opaque = AllOpaque(px.data(), px.size());
    FindContent(px.data(), up->opaque, *tex);
    tex->backendVersion = tex->version();
    tex->UploadDone();
    ++stats_.uploads;
  }
  return up->texture;
}

void SdlRenderBackend::UploadBands(SDL_Texture* texture, const uint8_t* rgba, int w, int h) {
  // A band of rows at a time: the driver copies each call through a buffer
  // of its own, which then stays small instead of the size of the picture.
  const int rows = std::max(1, (1 << 20) / std::max(1, w * 4));
  for (int y = 0; y < h; y += rows) {
    const SDL_Rect band{0, y, w, std::min(rows, h - y)};
    SDL_UpdateTexture(texture, &band, rgba + static_cast<std::size_t>(y) * w * 4, w * 4);
  }
}

void SdlRenderBackend::SetClip(const std::optional<Rect>& clip) {
  // In the frame's own target, only the part of the damage drawn now.
  const bool damaged = area_ && current_ == FrameTarget();
  if (!clip && !damaged) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r;
  if (clip) {
    const float h = static_cast<float>(currentHeight_), k = currentScale_;
    int x0 = static_cast<int>(std::floor(clip->x * k));
    int x1 = static_cast<int>(std::ceil(clip->xMax() * k));
    int top = static_cast<int>(std::floor((h - clip->yMax()) * k));
    int bottom = static_cast<int>(std::ceil((h - clip->y) * k));
    r = SDL_Rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    if (damaged && !SDL_IntersectRect(&r, area_, &r)) r = {0, 0, 0, 0};
  } else {
    r = *area_;
  }
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};  // nothing visible
  SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderBackend::EnsureBack() {
  // The window's own scale, as SDL draws into it (reference pixels to window pixels).
  SetTarget(nullptr, kH);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  const int w = std::max(1, static_cast<int>(std::lround(kW * sx)));
  const int h = std::max(1, static_cast<int>(std::lround(kH * sy)));
  if (back_ && w == backW_ && h == backH_ && backEpoch_ == targetEpoch_) return false;
  if (back_) SDL_DestroyTexture(back_);
  back_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!back_) {
    Log::Warning(std::string("renderer: no back picture for the window; every frame is drawn whole: ") + SDL_GetError());
    keepBack_ = false;
    return true;
  }
  SDL_SetTextureBlendMode(back_, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(back_, SDL_ScaleModeNearest);
  backW_ = w;
  backH_ = h;
  backScale_ = sx;
  backEpoch_ = targetEpoch_;
  return true;
}

void SdlRenderBackend::SetDamage(const std::optional<std::vector<Rect>>& damage) {
  damage_.clear();
  damaged_ = false;
  intoBack_ = false;
  if (!redrawsDamage()) return;
  // Each part with a few pixels more all round for filtering and edges, in
  // the target's pixels, y down. Parts that then meet are one: a pixel in
  // two of them would be drawn twice.
  auto toPixels = [&](float k, int w, int h, int pad) {
    for (const Rect& d : *damage) {
      const int x0 = std::max(0, static_cast<int>(std::floor(d.x * k)) - pad);
      const int x1 = std::min(w, static_cast<int>(std::ceil(d.xMax() * k)) + pad);
      const int top = std::max(0, static_cast<int>(std::floor((kH - d.yMax()) * k)) - pad);
      const int bottom = std::min(h, static_cast<int>(std::ceil((kH - d.y) * k)) + pad);
      if (x1 > x0 && bottom > top) damage_.push_back(SDL_Rect{x0, top, x1 - x0, bottom - top});
    }
    for (bool merged = true; merged;) {
      merged = false;
      for (std::size_t i = 0; i < damage_.size() && !merged; ++i)
        for (std::size_t j = i + 1; j < damage_.size() && !merged; ++j)
          if (SDL_HasIntersection(&damage_[i], &damage_[j])) {
            SDL_UnionRect(&damage_[i], &damage_[j], &damage_[i]);
            damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(j));
            merged = true;
          }
    }
    damaged_ = true;
  };
  if (direct_) {
    // The window's buffer holds the last frame unless the window changed
    // its size or lost its targets since.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const bool stale = windowStale_ || ow != windowW_ || oh != windowH_ || windowEpoch_ != targetEpoch_;
    windowStale_ = false;
    windowW_ = ow;
    windowH_ = oh;
    windowEpoch_ = targetEpoch_;
    // In the window's logical pixels, which SDL scales to the window's: its
    // scissor may lose up to two of the window's pixels at an edge, so the
    // parts have that much more, and their clears are drawn under the same
    // scissor (SetClip) so that they cover what is drawn again.
    const SDL_Rect vp = viewport();
    const float scale = std::max(1e-3f, static_cast<float>(vp.w) / kW);
    if (damage && !stale) toPixels(1, kW, kH, 3 + static_cast<int>(std::ceil(2 / scale)));
    return;
  }
  if (!damage) {
    // A whole frame goes straight into the window: the back picture would
    // only add its copy. It is let go (a window's worth of memory), and
    // made and drawn whole again before it is next patched.
    backStale_ = true;
    if (back_) SDL_DestroyTexture(back_);
    back_ = nullptr;
    return;
  }
  const bool fresh = EnsureBack();
  if (!back_) return;
  intoBack_ = true;
  if (fresh || backStale_) {
    backStale_ = false;
    return;  // drawn whole into the back picture
  }
  toPixels(backScale_, backW_, backH_, 2);
}

void SdlRenderBackend::Clear(Color c) {
  if (window_ && !capture_ && ((intoBack_ && back_) || damaged_)) {
    // The damage (or all of the back picture), without blending.
    SDL_Texture* frame = FrameTarget();
    SetTarget(frame, kH, frame ? backScale_ : 1.0f);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, U8(c.r), U8(c.g), U8(c.b), 255);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (!damaged_) SDL_RenderFillRect(renderer_, nullptr);
    for (const SDL_Rect& r : damage_) {
      area_ = &r;
      SetClip(std::nullopt);
      SDL_RenderFillRect(renderer_, nullptr);
    }
    area_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  if (window_ && !capture_) {
    SetTarget(nullptr, kH);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!frameStarted_) {
      // The whole window first: the bands around the 16:9 picture.
      frameStarted_ = true;
      SDL_SetRenderDrawColor(renderer_, U8(letterboxColor.r), U8(letterboxColor.g), U8(letterboxColor.b), 255);
      SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, U8(c.r), U8(c.g), U8(c.b), 255);
    SDL_RenderFillRect(renderer_, nullptr);
    return;
  }
  SetTarget(target_, kH);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, U8(c.r), U8(c.g), U8(c.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderBackend::SetTarget(SDL_Texture* target, int height, float scale) {
  if (target != current_) SDL_SetRenderTarget(renderer_, target);
  current_ = target;
  currentHeight_ = height;
  currentScale_ = scale;
}

bool SdlRenderBackend::BeginCapture() {
  if (!window_ || capture_) return capture_;
  target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
  if (!target_) {
    Log::Error(std::string("renderer: cannot create a 1920x1080 target for the screenshot: ") + SDL_GetError());
    return false;
  }
  capture_ = true;
  SetTarget(target_, kH);
  return true;
}

void SdlRenderBackend::EndCapture() {
  if (!capture_) return;
  capture_ = false;
  SetTarget(nullptr, kH);
  SDL_DestroyTexture(target_);
  target_ = nullptr;
}

void SdlRenderBackend::Submit(const DrawList& list) {
  SDL_Texture* frame = FrameTarget();
  SetTarget(frame, kH, frame && frame == back_ ? backScale_ : 1.0f);
  if (!damaged_ || frame != FrameTarget()) {
    DrawNow(list);
    return;
  }
  // Each part of the damage in turn, under its scissor.
  for (const SDL_Rect& r : damage_) {
    area_ = &r;
    DrawNow(list);
  }
  area_ = nullptr;
}

void SdlRenderBackend::Prepare(RenderTexture& texture) {
  const int before = stats_.triangles;
  Realise(&texture);
  stats_.targetTriangles += stats_.triangles - before;
  stats_.triangles = before;
}

SDL_Texture* SdlRenderBackend::Realise(RenderTexture* rt) {
  if (rt->width() <= 0 || rt->height() <= 0) return nullptr;
  UpdateUploadScale();
  // A window makes it at the size it shows it, as it does big pictures: its
  // painters draw in reference pixels, scaled into the smaller target.
  const float scale = window_ ? uploadScale_ : 1.0f;
  auto* up = static_cast<Upload*>(rt->backendData.get());
  if (!up || !up->target || up->backend != id_ || up->width != rt->width() || up->height != rt->height() ||
      up->scale != scale) {
    auto rec = std::make_shared<Upload>();
    rec->backend = id_;
    rec->width = rt->width();
    rec->height = rt->height();
    rec->scale = scale;
    rec->target = true;
    rec->rendererAlive = alive_;
    const int tw = std::max(1, static_cast<int>(std::lround(rt->width() * scale)));
    const int th = std::max(1, static_cast<int>(std::lround(rt->height() * scale)));
    rec->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!rec->texture) {
      if (!rt->failed())
        Log::Warning(std::string("renderer: cannot create a render texture of ") + std::to_string(tw) + "x" +
                     std::to_string(th) + ": " + SDL_GetError());
      rt->SetFailed();
      return nullptr;
    }
    SDL_SetTextureBlendMode(rec->texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(rec->texture, SDL_ScaleModeLinear);
    up = rec.get();
    rt->backendData = rec;
  }
  const bool restart = up->generation != rt->generation() || up->epoch != targetEpoch_;
  const auto& painters = rt->painters();
  // A texture drawn inside its own recipe shows what it held so far.
  const bool inside = std::find(realising_.begin(), realising_.end(), rt) != realising_.end();
  if (inside || (!restart && up->drawn >= painters.size())) {
    rt->backendVersion = rt->version();
    return up->texture;
  }
  // Keep the texture alive while its own painters run.
  std::shared_ptr<void> keep = rt->backendData;
  SDL_Texture* const previous = current_;
  const int previousHeight = currentHeight_;
  const float previousScale = currentScale_;
  realising_.push_back(rt);
  SetTarget(up->texture, rt->height(), up->scale);
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (restart) {
    const Color c = rt->background();
    SDL_SetRenderDrawColor(renderer_, U8(c.r), U8(c.g), U8(c.b), U8(c.a));
    SDL_RenderClear(renderer_);
    up->generation = rt->generation();
    up->epoch = targetEpoch_;
    up->drawn = 0;
  }
  DrawList list;
  for (std::size_t i = up->drawn; i < painters.size(); ++i) {
    list.Clear();
    painters[i](list);
    DrawNow(list);
  }
  up->drawn = painters.size();
  realising_.pop_back();
  SetTarget(previous, previousHeight, previousScale);
  rt->backendVersion = rt->version();
  return up->texture;
}

void SdlRenderBackend::DrawNow(const DrawList& list) {
  const auto& verts = list.vertices();
  if (verts.empty()) return;
  UpdateUploadScale();
  // Render textures first (they switch the target and use the scratch
  // buffers below), then textures drawn for the first time make their pixels,
  // a few at once (on worker threads), and are uploaded (and their pixels
  // freed) before the next few: a new scene never holds all its pictures in
  // memory at once.
  for (const auto& b : list.batches())
    if (b.texture && b.texture->renderTexture()) Realise(b.texture->renderTexture());
  pending_.clear();
  for (const auto& b : list.batches())
    if (b.texture && !b.texture->renderTexture() && !b.texture->pixelsInMemory() && NeedsUpload(b.texture) &&
        std::find(pending_.begin(), pending_.end(), b.texture) == pending_.end())
      pending_.push_back(b.texture);
  constexpr int64_t kWaveBytes = 12 << 20;
  for (std::size_t i = 0; i < pending_.size();) {
    std::vector<Texture2D*> wave;
    int64_t bytes = 0;
    for (; i < pending_.size() && wave.size() < 4 && (wave.empty() || bytes < kWaveBytes); ++i) {
      wave.push_back(pending_[i]);
      bytes += static_cast<int64_t>(pending_[i]->width()) * pending_[i]->height() * 4;
    }
    Texture2D::MakePixels(wave);
    for (Texture2D* t : wave) TextureFor(t);
  }
  const float h = static_cast<float>(currentHeight_), k = currentScale_;
  scratch_.resize(verts.size());
  // (Times 1 is exact: the frame's own positions are unchanged.)
  for (size_t i = 0; i < verts.size(); ++i) {
    const Vertex& v = verts[i];
    scratch_[i] = SDL_Vertex{{v.x * k, (h - v.y) * k}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
  }
  const auto& idx = list.indices();
  const bool intoFrame = realising_.empty();
  for (const auto& b : list.batches()) {
    if (b.indexCount <= 0) continue;
    if (area_ && current_ == FrameTarget()) {
      // A batch wholly outside the part of the damage drawn now is left out.
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (int i = 0; i < b.indexCount; ++i) {
        const SDL_FPoint& p = scratch_[idx[b.firstIndex + i]].position;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
      }
      if (x1 < area_->x || x0 > area_->x + area_->w || y1 < area_->y || y0 > area_->y + area_->h) continue;
    }
    SDL_Texture* t = b.texture ? TextureFor(b.texture) : nullptr;
    if (b.texture && !t) continue;
    SetClip(b.clip);
    // Opaque pictures and colours are drawn with blending off. (Render
    // textures always are: what they hold is the picture.)
    bool opaque = !t || b.texture->renderTexture() || static_cast<const Upload*>(b.texture->backendData.get())->opaque;
    for (int i = 0; opaque && i < b.indexCount; ++i) opaque = scratch_[idx[b.firstIndex + i]].color.a == 255;
    if (!t)
      SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    else if (!b.texture->renderTexture())
      SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    CountFill(scratch_, idx.data() + b.firstIndex, b.indexCount, intoFrame, !opaque);
    SDL_Rect dst;
    if (t && b.texture->renderTexture() && IsPlainCopy(scratch_, idx.data() + b.firstIndex, b.indexCount, static_cast<int>(std::lround(b.texture->width() * k)),
                    static_cast<int>(std::lround(b.texture->height() * k)), dst)) {
      SDL_RenderCopy(renderer_, t, nullptr, &dst);
    } else if (subdivide_) {
      small_.clear();
      smallIdx_.clear();
      for (int i = 0; i + 2 < b.indexCount; i += 3) {
        const int* tri = idx.data() + b.firstIndex + i;
        Split(scratch_[tri[0]], scratch_[tri[1]], scratch_[tri[2]], small_, smallIdx_, 0);
      }
      if (t) {
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        for (std::size_t first = 0; first + 2 < small_.size(); first += 3) KeepOnTexture(&small_[first], tw, th);
      }
      SDL_RenderGeometry(renderer_, t, small_.data(), static_cast<int>(small_.size()), smallIdx_.data(),
                         static_cast<int>(smallIdx_.size()));
    } else {
      SDL_RenderGeometry(renderer_, t, scratch_.data(), static_cast<int>(scratch_.size()), idx.data() + b.firstIndex,
                         b.indexCount);
    }
    ++stats_.batches;
    stats_.triangles += b.indexCount / 3;
  }
  SetClip(std::nullopt);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderBackend::CountFill(const std::vector<SDL_Vertex>& v, const int* idx, int count, bool intoFrame,
                                 bool blended) {
  // The clip as set (SDL pixels of the target), else the whole target.
  SDL_Rect clip;
  if (!SDL_RenderIsClipEnabled(renderer_)) {
    clip = SDL_Rect{0, 0, kW, kH};  // the window, in its logical pixels
    if (current_) SDL_QueryTexture(current_, nullptr, nullptr, &clip.w, &clip.h);
  } else {
    SDL_RenderGetClipRect(renderer_, &clip);
  }
  double area = 0;
  for (int i = 0; i + 2 < count; i += 3)
    area += AreaInside(v[idx[i]].position, v[idx[i + 1]].position, v[idx[i + 2]].position, clip);
  area /= static_cast<double>(currentScale_) * currentScale_;
  if (!intoFrame) {
    stats_.targetFilled += area;
    return;
  }
  stats_.filled += area;
  if (blended) stats_.blended += area;
}

bool SdlRenderBackend::ReadPixels(Texture2D& out) {
  if (!target_) {
    Log::Error("renderer: a window's frame is read between BeginCapture and EndCapture");
    return false;
  }
  if (out.width() != kW || out.height() != kH) out = Texture2D(kW, kH);
  SetTarget(target_, kH);
  std::vector<uint8_t>& px = out.mutablePixels();
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), kW * 4) != 0) {
    Log::Error(std::string("renderer: cannot read the frame: ") + SDL_GetError());
    return false;
  }
  // The frame is opaque; some drivers leave the alpha channel undefined.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  return true;
}

SDL_Rect SdlRenderBackend::viewport() const {
  int ow = kW, oh = kH;
  if (window_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  return Letterbox(ow, oh);
}

bool SdlRenderBackend::FindKeptWindowBuffer() {
  // Only a software GL: its swap is a copy into the window anyway, with no
  // display refresh to wait for, so copying parts of the buffer instead
  // shows the same frames. (SDL makes an OpenGL ES window through GLX where
  // the GLX driver offers ES contexts, as Mesa's does.)
  if (presentWhole_) return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const char* name = getString ? reinterpret_cast<const char*>(getString(0x1F01 /* GL_RENDERER */)) : nullptr;
  if (!name || !(std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe"))) return false;
  glxDisplay_ = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
  glxDrawable_ = reinterpret_cast<unsigned long (*)()>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
  using QueryExtensions = const char* (*)(void*, int);
  auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
  copySubBuffer_ = reinterpret_cast<void (*)(void*, unsigned long, int, int, int, int)>(
      SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
  if (!glxDisplay_ || !glxDrawable_ || !query || !copySubBuffer_) return false;
  void* display = glxDisplay_();
  if (!display || !glxDrawable_()) return false;  // not GLX (EGL, Wayland)
  const char* extensions = query(display, 0);
  return extensions && std::strstr(extensions, "GLX_MESA_copy_sub_buffer") != nullptr;
}

void SdlRenderBackend::PresentDamage() {
  SDL_RenderFlush(renderer_);
  void* display = glxDisplay_();
  const unsigned long drawable = glxDrawable_();
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  if (!display || !drawable) {
    SDL_RenderPresent(renderer_);
    windowStale_ = true;  // a swap leaves the buffer undefined
    return;
  }
  if (!damaged_) {
    copySubBuffer_(display, drawable, 0, 0, ow, oh);
    stats_.presented = double{kW} * kH;
    return;
  }
  // Each part in the window's pixels (y up, as GL has them), a pixel more
  // all round than SDL's scissor reached.
  const SDL_Rect vp = viewport();
  const double k = static_cast<double>(vp.w) / kW;
  for (const SDL_Rect& r : damage_) {
    const int x0 = std::max(0, vp.x + static_cast<int>(std::floor(r.x * k)) - 1);
    const int x1 = std::min(ow, vp.x + static_cast<int>(std::ceil((r.x + r.w) * k)) + 1);
    const int top = std::max(0, vp.y + static_cast<int>(std::floor(r.y * k)) - 1);
    const int bottom = std::min(oh, vp.y + static_cast<int>(std::ceil((r.y + r.h) * k)) + 1);
    if (x1 <= x0 || bottom <= top) continue;
    copySubBuffer_(display, drawable, x0, oh - bottom, x1 - x0, bottom - top);
    stats_.presented += static_cast<double>(x1 - x0) * (bottom - top) / (k * k);
  }
}

void SdlRenderBackend::Present() {
  if (!window_ || capture_) return;
  SetTarget(nullptr, kH);
  if (direct_) {
    PresentDamage();
  } else {
    if (intoBack_ && back_) {
      // The bands around the frame, and the back picture into the window.
      SDL_RenderSetClipRect(renderer_, nullptr);
      SDL_SetRenderDrawColor(renderer_, U8(letterboxColor.r), U8(letterboxColor.g), U8(letterboxColor.b), 255);
      SDL_RenderClear(renderer_);
      const SDL_Rect dst{0, 0, kW, kH};
      SDL_RenderCopy(renderer_, back_, nullptr, &dst);
      stats_.filled += double{kW} * kH;
    }
    SDL_RenderPresent(renderer_);
    stats_.presented = double{kW} * kH;
    if (!directChecked_ && keepBack_) {
      // After the first present, when the renderer's context is current here.
      directChecked_ = true;
      direct_ = FindKeptWindowBuffer();
      windowStale_ = true;
      if (direct_ && back_) {
        SDL_DestroyTexture(back_);
        back_ = nullptr;
      }
    }
  }
  frameStarted_ = false;
  damage_.clear();
  damaged_ = false;
  intoBack_ = false;
}

Vec2 SdlRenderBackend::EventToReference(float logicalX, float logicalY) {
  return {logicalX, static_cast<float>(kH) - logicalY};
}

Vec2 SdlRenderBackend::TouchToReference(float normalizedX, float normalizedY) {
  return EventToReference(normalizedX * kW, normalizedY * kH);
}

}  // namespace lumo
