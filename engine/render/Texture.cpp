/*
 * Loads, holds and saves RGBA pictures whose pixels may be dropped from memory and made again on
 * demand. Loaders check the size claimed by the header, decode through SDL_image into packed
 * bytes, then attach a source that can repeat the decoding. Reading goes through Make, which runs
 * that source when the pixels are absent; an upload may drop them again afterwards. Editing the
 * pixels discards the source, since it could no longer reproduce them. A shared counter follows
 * the bytes held, and a version number marks each change of content. Sprite construction and
 * whole-file reading and writing sit at the end.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/Log.h"

namespace lumo {
namespace {

// Converts any surface (freed here) to tightly packed RGBA8 bytes (R first in memory).
bool PixelsOf(SDL_Surface* s, std::vector<uint8_t>& px, int& w, int& h, std::string* error) {
  // Callers hand over a loader's result unchecked, so a failed load arrives here as null and its
  // message is still the library's latest error.
  if (!s) {
    if (error) *error = IMG_GetError();
    return false;
  }
  // A surface already in the wanted format is used as it is, so `rgba` and `s` may be the same
  // pointer; the comparison on the next line keeps it from being freed twice.
  SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_ABGR8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  if (rgba != s) SDL_FreeSurface(s);
  if (!rgba) {
    if (error) *error = SDL_GetError();
    return false;
  }
  w = rgba->w;
  h = rgba->h;
  px.resize(static_cast<size_t>(w) * h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be larger than w * 4, while the texture's rows
  // have no padding.
  for (int y = 0; y < h; ++y)
    std::memcpy(px.data() + static_cast<size_t>(y) * w * 4, static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

// Takes over the surface: PixelsOf frees it on success and on failure, so a caller must not touch
// it afterwards.
std::shared_ptr<Texture2D> FromSurface(SDL_Surface* s, std::string* error) {
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  if (!PixelsOf(s, px, w, h, error)) return nullptr;
  return std::make_shared<Texture2D>(w, h, std::move(px));
}

// A source that makes the same picture again, checking it still has the size.
Texture2D::PixelSource Again(std::function<SDL_Surface*()> load, int w, int h) {
  // The size is checked because the texture keeps its width and height while its pixels are away,
  // and sprites or uploads may already rely on them. A file replaced by one of another size
  // therefore fails here.
  return [load = std::move(load), w, h](std::vector<uint8_t>& px, std::string* error) {
    int pw = 0, ph = 0;
    if (!PixelsOf(load(), px, pw, ph, error)) return false;
    if (pw != w || ph != h) {
      if (error) *error = "the picture changed size";
      return false;
    }
    return true;
  };
}

// The surface borrows the texture's bytes rather than copying them, so the texture must outlive it
// and keep its pixels meanwhile. Calling pixels() makes them first if they were released.
SDL_Surface* ToSurface(const Texture2D& t) {
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.pixels().data()), t.width(), t.height(), 32,
                                            t.width() * 4, SDL_PIXELFORMAT_ABGR8888);
}


// Gives an empty vector for a picture without area and for a failed save; there is no separate
// error. `quality` matters only for JPEG.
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
    // The stream starts at 0 and each write moves it on, so its position after saving is the
    // length of the encoded file; the rest of the buffer is unused.
    Sint64 n = SDL_RWtell(rw);
    if (n > 0) out.assign(buffer.begin(), buffer.begin() + n);
  }
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

}  // namespace

namespace {
// Sum of width * height * 4 over the textures whose pixels are held. Atomic, because textures can
// be created and destroyed on several threads.
std::atomic<int64_t> g_residentBytes{0};
}

Texture2D::Texture2D(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(static_cast<size_t>(width_) * height_ * 4, 0) {
  g_residentBytes += static_cast<int64_t>(pixels_.size());
}

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(rgba)) {
  // Forces the buffer to the size the dimensions ask for, which the indexing elsewhere relies on:
  // a 2 x 2 picture given 12 bytes gets 4 zero bytes more, and a longer buffer is cut.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4, 0);
  g_residentBytes += static_cast<int64_t>(pixels_.size());
}

// Allocates and counts nothing. The first call that needs the pixels makes them, as zeros if no
// source has been set by then.
Texture2D::Texture2D(int width, int height, NoPixels)
    : width_(std::max(0, width)), height_(std::max(0, height)), resident_(false) {}

// Reading o.pixels() makes the other texture's pixels if they were released, so a copy can cost a
// decode. The copy gets a version of its own and does not take over the backend's data.
Texture2D::Texture2D(const Texture2D& o)
    : name(o.name),
      width_(o.width_),
      height_(o.height_),
      pixels_(o.pixels()),
      source_(o.source_),
      sourceAnyThread_(o.sourceAnyThread_),
      readable_(o.readable_),
      edgesColoured_(o.edgesColoured_),
      version_(NextVersion()) {
  g_residentBytes += static_cast<int64_t>(pixels_.size());
}

Texture2D& Texture2D::operator=(const Texture2D& o) {
  if (this == &o) return *this;
  // Must come before the size changes: Resident works out the bytes to subtract from the current
  // width_ and height_, so the old picture has to leave the counter while its dimensions are still
  // here.
  Resident(false);
  name = o.name;
  width_ = o.width_;
  height_ = o.height_;
  pixels_ = o.pixels();
  resident_ = false;
  Resident(true);
  source_ = o.source_;
  sourceAnyThread_ = o.sourceAnyThread_;
  readable_ = o.readable_;
  edgesColoured_ = o.edgesColoured_;
  // What the backend holds was made from the old picture, so it is let go and the version it was
  // made from goes back to 0.
  backendData.reset();
  backendVersion = 0;
  version_ = NextVersion();
  return *this;
}

Texture2D::~Texture2D() { Resident(false); }

// Moves the flag and the counter together, and does nothing when the state is already right, so
// bytes are not counted twice. A 1920 x 1080 picture adds or removes 8,294,400 bytes. The pixel
// vector itself is left to the caller.
void Texture2D::Resident(bool on) const {
  if (on == resident_) return;
  resident_ = on;
  const int64_t bytes = static_cast<int64_t>(width_) * height_ * 4;
  g_residentBytes += on ? bytes : -bytes;
}

int64_t Texture2D::residentBytes() { return g_residentBytes.load(); }

std::shared_ptr<Texture2D> Texture2D::Lazy(int width, int height, PixelSource source, std::string name,
                                           bool anyThread) {
  // Starting at 0 x 0 avoids allocating the full picture; the real size is written in afterwards,
  // without pixels.
  auto t = std::make_shared<Texture2D>(0, 0);
  t->width_ = std::max(0, width);
  t->height_ = std::max(0, height);
  t->resident_ = false;  // no bytes were counted for the 0 x 0 picture
  t->source_ = std::move(source);
  t->sourceAnyThread_ = anyThread;
  t->name = std::move(name);
  // With no source there is nothing to wait for, so the picture becomes transparent pixels
  // straight away.
  if (!t->source_) t->Make();
  return t;
}

// Const because readers call it: the picture stays the same, only its bytes come into memory. It
// takes no lock, so one texture must not be made from two threads at once; SoftwareFrame::Draw
// makes its pictures before starting its threads for this reason.
void Texture2D::Make() const {
  if (resident_) return;
  const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
  std::vector<uint8_t> px;
  std::string error;
  if (source_ && (!source_(px, &error) || px.size() != bytes)) {
    Log::Warning("texture \"" + name + "\": its pixels could not be made (" +
                 (error.empty() ? std::string("wrong size") : error) + "); drawn transparent");
    px.clear();
  }
  px.resize(bytes, 0);
  pixels_ = std::move(px);
  Resident(true);
}

const std::vector<uint8_t>& Texture2D::pixels() const {
  Make();
  return pixels_;
}

// The version moves on when the reference is handed out, not when bytes are written through it.
// Code that keeps the reference and writes again later has to call this again for the change to be
// noticed.
std::vector<uint8_t>& Texture2D::mutablePixels() {
  Make();
  source_ = nullptr;  // the pixels are the picture now
  version_ = NextVersion();
  return pixels_;
}

// The pixels are made from the old source before it is replaced. The new source must give width *
// height * 4 bytes, or a later Make falls back to transparent.
void Texture2D::SetSource(PixelSource source, bool anyThread) {
  Make();  // the current pixels stay what they are
  source_ = std::move(source);
  sourceAnyThread_ = anyThread;
}

// Keeps the pixels when they are marked readable or when no source could bring them back; without
// that test an edited picture would be lost.
void Texture2D::ReleasePixels() {
  if (!resident_ || readable_ || !source_) return;
  Resident(false);
  // Swapping with an empty vector gives the memory back, whereas clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
}

// `scratch` uses the same test as ReleasePixels: true means UploadDone will drop these bytes, so
// changes made to them for the upload do not last. When false, the bytes stay on as the texture's
// own picture.
std::vector<uint8_t>& Texture2D::PixelsForUpload(bool& scratch) {
  Make();
  scratch = !readable_ && source_;
  return pixels_;
}

void Texture2D::UploadDone() { ReleasePixels(); }

void Texture2D::MakePixels(const std::vector<Texture2D*>& textures) {
  std::vector<Texture2D*> work, here;
  for (Texture2D* t : textures) {
    // Repeats are skipped because two workers would otherwise run the same texture's source at
    // once. Null entries and pictures already in memory need no work.
    if (!t || t->resident_ || std::find(work.begin(), work.end(), t) != work.end() ||
        std::find(here.begin(), here.end(), t) != here.end())
      continue;
    (t->sourceAnyThread_ && t->source_ ? work : here).push_back(t);
  }
  // Threads pay off only for two or more pictures; a single one joins `here` and goes through Make
  // on this thread.
  if (work.size() > 1) {
    struct Job {
      std::vector<uint8_t> px;
      std::string error;
      bool ok = false;
    };
    std::vector<Job> jobs(work.size());
    std::atomic<size_t> next{0};
    auto run = [&] {
      // Each fetch_add hands out a different index, so a picture is made by one thread and its Job
      // is written by that thread alone. A thread that finishes a small picture simply takes the
      // next.
      for (size_t i; (i = next.fetch_add(1)) < work.size();) jobs[i].ok = work[i]->source_(jobs[i].px, &jobs[i].error);
    };
    // The calling thread is one of the n, so n - 1 are started: 6 pictures on 8 cores give n = 4
    // and three new threads. hardware_concurrency may return 0 when unknown, which the clamp turns
    // into 1.
    const size_t n = std::min<size_t>(work.size(), std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 4));
    std::vector<std::thread> threads;
    for (size_t k = 1; k < n; ++k) threads.emplace_back(run);
    run();
    for (auto& th : threads) th.join();
    // The textures are changed only here, after the join and on the calling thread; the workers
    // wrote to their Jobs alone. A failed or wrong-sized result becomes transparent, as in Make.
    for (size_t i = 0; i < work.size(); ++i) {
      Texture2D* t = work[i];
      const size_t bytes = static_cast<size_t>(t->width_) * t->height_ * 4;
      if (!jobs[i].ok || jobs[i].px.size() != bytes) {
        Log::Warning("texture \"" + t->name + "\": its pixels could not be made (" +
                     (jobs[i].error.empty() ? std::string("wrong size") : jobs[i].error) + "); drawn transparent");
        jobs[i].px.assign(bytes, 0);
      }
      t->pixels_ = std::move(jobs[i].px);
      t->Resident(true);
    }
  } else {
    here.insert(here.end(), work.begin(), work.end());
  }
  for (Texture2D* t : here) t->Make();
}

namespace {

// Put together byte by byte, so these work at any address and on any host byte order. The casts to
// unsigned keep the shift by 24 out of the sign bit.
uint32_t Be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]; }
uint32_t Le16(const uint8_t* p) { return (uint32_t{p[1]} << 8) | p[0]; }
uint32_t Le24(const uint8_t* p) { return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]; }
uint32_t Le32(const uint8_t* p) { return (uint32_t{p[3]} << 24) | Le24(p); }

// JPEG: the first start-of-frame segment holds the size; the segments before
// it (EXIF, tables) are skipped by their lengths.
bool JpegSize(const uint8_t* b, size_t n, int& w, int& h) {
  // Starts after the two-byte start-of-image marker, which ReadSize has already matched.
  size_t p = 2;
  while (p + 3 < n) {
    if (b[p] != 0xFF) return false;
    const uint8_t m = b[p + 1];
    // Extra 0xFF bytes may pad the space before a marker, so step one byte and look again.
    if (m == 0xFF) {
      ++p;
      continue;
    }
    // These markers stand alone without a length field; reading one would take the following bytes
    // for a size.
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
      p += 2;
      continue;
    }
    if (m == 0xD9 || m == 0xDA) return false;  // no frame before the picture data
    // The length counts its own two bytes but not the marker, so less than 2 is invalid and the
    // next segment lies at p + 2 + len: a segment at 2 with length 16 is followed by one at 20.
    const size_t len = Be16(&b[p + 2]);
    if (len < 2) return false;
    // 0xC4, 0xC8 and 0xCC lie in the same range but do not start a frame, so they are skipped by
    // length like other segments.
    const bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (frame) {
      if (p + 9 > n || len < 7) return false;
      h = static_cast<int>(Be16(&b[p + 5]));
      w = static_cast<int>(Be16(&b[p + 7]));
      return true;
    }
    p += 2 + len;
  }
  return false;
}

bool WebpSize(const uint8_t* b, size_t n, int& w, int& h) {
  // The furthest byte read below is b[29], the end of the VP8X height, so this one test covers all
  // three layouts.
  if (n < 30) return false;
  if (std::memcmp(b + 12, "VP8X", 4) == 0) {
    w = static_cast<int>(Le24(b + 24)) + 1;
    h = static_cast<int>(Le24(b + 27)) + 1;
    return true;
  }
  if (std::memcmp(b + 12, "VP8L", 4) == 0) {
    if (b[20] != 0x2F) return false;
    // Width and height are stored less one, in 14 bits each, width lowest. For 800 x 600 the value
    // is 799 + (599 << 14) = 9,814,815; the mask gives back 799 and the shift 599.
    const uint32_t bits = Le32(b + 21);
    w = static_cast<int>(bits & 0x3FFF) + 1;
    h = static_cast<int>((bits >> 14) & 0x3FFF) + 1;
    return true;
  }
  if (std::memcmp(b + 12, "VP8 ", 4) == 0) {
    if (b[23] != 0x9D || b[24] != 0x01 || b[25] != 0x2A) return false;
    // The low 14 bits are the size; the two above them are a scaling hint and must be masked off.
    w = static_cast<int>(Le16(b + 26) & 0x3FFF);
    h = static_cast<int>(Le16(b + 28) & 0x3FFF);
    return true;
  }
  return false;
}

}  // namespace

// Picks the format by its leading bytes, not by a file name, and checks the length before reading
// each field, so a cut-off header fails instead of reading past `n`. `width` and `height` are
// written only on success.
bool Texture2D::ReadSize(const uint8_t* b, size_t n, int& width, int& height, std::string* error) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  int w = -1, h = -1;
  bool known = true, ok = false;
  if (n >= 8 && std::memcmp(b, kPng, 8) == 0) {
    // The IHDR chunk comes first: its width and height are big-endian.
    ok = n >= 24 && std::memcmp(b + 12, "IHDR", 4) == 0;
    if (ok) {
      const uint32_t pw = Be32(b + 16), ph = Be32(b + 20);
      // A value too large for an int becomes -1, which the test for a positive size below turns
      // into an error.
      w = pw > 0x7FFFFFFFu ? -1 : static_cast<int>(pw);
      h = ph > 0x7FFFFFFFu ? -1 : static_cast<int>(ph);
    }
  } else if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) {
    ok = JpegSize(b, n, w, h);
  } else if (n >= 6 && (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)) {
    ok = n >= 10;
    if (ok) {
      w = static_cast<int>(Le16(b + 6));
      h = static_cast<int>(Le16(b + 8));
    }
  } else if (n >= 2 && b[0] == 'B' && b[1] == 'M') {
    ok = n >= 26;
    if (ok) {
      w = static_cast<int32_t>(Le32(b + 18));
      const int32_t bh = static_cast<int32_t>(Le32(b + 22));  // negative: rows from the top
      // INT32_MIN has no positive counterpart in 32 bits, so it is refused rather than negated. A
      // height of -1080 gives 1080.
      h = bh == INT32_MIN ? -1 : (bh < 0 ? -bh : bh);
    }
  } else if (n >= 12 && std::memcmp(b, "RIFF", 4) == 0 && std::memcmp(b + 8, "WEBP", 4) == 0) {
    ok = WebpSize(b, n, w, h);
  } else {
    known = false;
  }
  if (!known) {
    if (error) *error = "not a PNG, JPEG, GIF, BMP or WebP picture";
    return false;
  }
  if (!ok || w <= 0 || h <= 0) {
    if (error) *error = "the picture's header holds no size";
    return false;
  }
  width = w;
  height = h;
  return true;
}

// The product is taken in 64 bits, so it cannot overflow. Sizes of zero or less are refused with
// the same message as sizes that are too large.
bool Texture2D::SizeAllowed(int width, int height, std::string* error) {
  if (width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
      int64_t{width} * height <= kMaxPicturePixels)
    return true;
  if (error)
    *error = std::to_string(width) + " x " + std::to_string(height) + " pixels, over the limit of 4096 x 4096 (" +
             std::to_string(kMaxPicturePixels) + " pixels, no side over " + std::to_string(kMaxPictureSide) + ")";
  return false;
}

std::shared_ptr<Texture2D> Texture2D::Decode(const std::vector<uint8_t>& encoded, std::string* error) {
  if (encoded.empty()) {
    if (error) *error = "empty picture data";
    return nullptr;
  }
  // The size first: the decoder would set aside width x height x 4 bytes for
  // whatever the header claims.
  int headerW = 0, headerH = 0;
  if (!ReadSize(encoded.data(), encoded.size(), headerW, headerH, error) || !SizeAllowed(headerW, headerH, error))
    return nullptr;
  // Pictures also decode on worker threads (downloads): the image library
  // loads its codecs once, whichever thread gets here first.
  static std::once_flag codecs;
  std::call_once(codecs, [] { IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG); });
  SDL_RWops* rw = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
  auto t = FromSurface(IMG_Load_RW(rw, 1), error);
  if (!t) return nullptr;
  // The limit was checked against the header alone, so pixels of another size must not get through
  // on its word.
  if (t->width() != headerW || t->height() != headerH) {
    if (error) *error = "the picture's header does not match its pixels";
    return nullptr;
  }
  // The encoded bytes (a fraction of the pixels) make the picture again.
  auto bytes = std::make_shared<const std::vector<uint8_t>>(encoded);
  // The encoded bytes are shared by pointer: copying a texture copies its source, and both then
  // use one buffer. Each call opens its own stream over bytes that do not change, so it may run on
  // a worker thread.
  t->SetSource(Again([bytes] { return IMG_Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1); },
                     t->width(), t->height()),
               true);
  return t;
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path, std::string* error) {
  {
    // Its size first, from the start of the file (a JPEG's frame header may
    // follow a long EXIF block, so up to 256 KiB).
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> head(256 * 1024);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than 256 KiB ends the read early and sets the stream's fail state, but gcount
    // still tells how much arrived.
    head.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    int w = 0, h = 0;
    std::string why;
    if (head.empty()) {
      if (error) *error = "cannot read " + path;
      return nullptr;
    }
    if (!ReadSize(head.data(), head.size(), w, h, &why) || !SizeAllowed(w, h, &why)) {
      if (error) *error = path + ": " + why;
      return nullptr;
    }
  }
  auto t = FromSurface(IMG_Load(path.c_str()), error);
  if (!t) return nullptr;
  t->name = path;
  // The path is kept, not the contents, so the file must stay in place while the pixels may need
  // making again. If another picture of the same size replaces it, the new one appears after a
  // release.
  t->SetSource(Again([path] { return IMG_Load(path.c_str()); }, t->width(), t->height()), true);
  return t;
}

// `askW` and `askH` go to the rasteriser, while `width` and `height` are the size its result must
// have. `rgba` may already hold a picture of the wrong size when this returns false, so use it
// only on true.
bool Texture2D::RasteriseSvg(const std::vector<uint8_t>& svg, int askW, int askH, int width, int height,
                             std::vector<uint8_t>& rgba, std::string* error) {
  if (svg.empty()) {
    if (error) *error = "empty SVG";
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, askW, askH);
  SDL_RWclose(rw);
  int w = 0, h = 0;
  if (!PixelsOf(s, rgba, w, h, error)) return false;
  if (w != width || h != height) {
    if (error) *error = "rasterised at " + std::to_string(w) + "x" + std::to_string(h);
    return false;
  }
  return true;
}

std::shared_ptr<Texture2D> Texture2D::LoadSvg(const std::string& path, int width, int height, std::string* error) {
  // Captures by value because the same function serves now and later as the texture's source,
  // after the arguments are gone. The size kept for checking is that of the first result, not the
  // one asked for.
  auto load = [path, width, height]() -> SDL_Surface* {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return s;
  };
  SDL_Surface* s = load();
  if (!s && error) *error = SDL_GetError();
  auto t = s ? FromSurface(s, error) : nullptr;
  if (!t) return nullptr;
  t->name = path;
  t->SetSource(Again(load, t->width(), t->height()), true);
  return t;
}

Color Texture2D::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const uint8_t* p = &pixels()[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color::RGBA8(p[0], p[1], p[2], p[3]);
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // The whole picture must be in memory before the source is dropped, or the other texels would be
  // lost.
  Make();
  source_ = nullptr;  // the pixels are the picture now
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  // Clamped and rounded to the nearest step: 0.5 becomes 127.5 and is stored as 128, and 1.7 is
  // stored as 255.
  auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  p[0] = b(c.r);
  p[1] = b(c.g);
  p[2] = b(c.b);
  p[3] = b(c.a);
  version_ = NextVersion();
}

// Linear filtering blends colour from neighbouring texels; fully transparent
// texels usually hold black, which would show as dark fringes around shapes.
// Give each transparent texel the colour of its most opaque neighbour first.
// `px` may be `src` itself: only the colour of transparent texels is written,
// and only the colour of texels that are not transparent is read.
void Texture2D::SpreadEdgeColour(const uint8_t* src, uint8_t* px, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = src + static_cast<size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      if (row[x * 4 + 3] != 0) continue;
      size_t i = (static_cast<size_t>(y) * w + x) * 4;
      int best = -1, bestA = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        int yy = y + dy;
        if (yy < 0 || yy >= h) continue;
        for (int dx = -1; dx <= 1; ++dx) {
          int xx = x + dx;
          if (xx < 0 || xx >= w || (dx == 0 && dy == 0)) continue;
          size_t j = (static_cast<size_t>(yy) * w + xx) * 4;
          // Strictly greater, so between equally opaque neighbours the first one wins, going row
          // by row from the upper left. If all are transparent, `best` stays -1 and the texel is
          // left alone: colour spreads by one texel only.
          if (src[j + 3] > bestA) {
            bestA = src[j + 3];
            best = static_cast<int>(j);
          }
        }
      }
      // Three bytes only: alpha stays 0, so the shape does not grow, and when working in place
      // this texel is still not read as a colour source for its neighbours.
      if (best >= 0) std::memcpy(&px[i], &src[best], 3);
    }
  }
}

// One sequence serves all textures, so two pictures do not share a number. It starts at 1, which
// leaves 0 free to mean nothing uploaded yet. Relaxed order is enough because only uniqueness
// matters.
uint64_t Texture2D::NextVersion() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return SaveWith(*this, true, 0); }
std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const { return SaveWith(*this, false, quality); }

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // Zero, negative and NaN values all fail the comparison and become 100, so dividing by it later
  // stays possible.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture2D> texture, Vec2 pivot, float pixelsPerUnit) {
  // The size is read before the texture is moved away on the next line. A null texture gives an
  // empty rectangle.
  Rect r(0, 0, texture ? static_cast<float>(texture->width()) : 0, texture ? static_cast<float>(texture->height()) : 0);
  return Create(std::move(texture), r, pivot, pixelsPerUnit);
}

// Writes everything to a temporary file beside the target, then renames it into place, so a reader
// finds either the old contents or the new, not a half-written file. Being in the same directory
// keeps the rename within one file system.
bool WriteFileAtomic(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path target(path);
  // An error here is not reported at once: if the directory is really absent, opening the
  // temporary file fails and gives the message.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // A name of this write's own: two writes of one file (on two threads) never
  // share their temporary file.
  static std::atomic<uint64_t> writes{0};
  std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++writes);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::string("cannot create ") + tmp + ": " + std::strerror(errno);
    return false;
  }
  size_t off = 0;
  while (off < bytes.size()) {
    // write may take fewer bytes than asked, so `off` moves by what was accepted and the loop
    // sends the rest. An interrupted call is simply repeated.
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
  // Opened at its end so that tellg gives the size for a single allocation; seekg then returns to
  // the start. An empty file succeeds with `out` empty.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  const std::streamoff size = in.tellg();
  out.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  return true;
}

}  // namespace lumo
