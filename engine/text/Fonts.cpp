/*
 * Turns font names into loaded faces, renders their glyphs to grey bitmaps and packs those into
 * atlas pages. A stem goes through Resolve to an index into faces_, Chain lists the faces to try
 * after it, Glyph renders by index through a cache, and GlyphAtlas::Find copies a bitmap onto a
 * page. Faces are only added until the library is destroyed, so an index stays valid even after
 * SetFolder. Resolve can return -1, which must not reach Chain or Glyph: they index faces_
 * unchecked.
 */
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/text/TextInternal.h"

namespace lumo::text::detail {
namespace {

// Arabic fonts tried, in order, when a stem is missing; each in the weight asked for first.
constexpr const char* kArabicFamilies[] = {"NotoNaskhArabic", "NotoSansArabic", "NotoKufiArabic"};
// Tried for characters the Arabic fonts lack (Latin letters, brackets in Naskh).
constexpr const char* kLatinFamily = "NotoSans";

// Glyph bitmaps kept before the cache starts over.
constexpr std::size_t kGlyphBudgetBytes = 16u << 20;

// Case matters, and the word may stand anywhere: "X-SemiBold" counts as bold too.
bool IsBoldStem(const std::string& stem) { return stem.find("Bold") != std::string::npos; }

bool ReadWhole(const std::string& path, std::vector<uint8_t>& out) {
  // Opened at the end, so tellg gives the size. An empty file counts as a failure.
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  if (!f) return false;
  const std::streamoff size = f.tellg();
  if (size <= 0) return false;
  out.resize(static_cast<std::size_t>(size));
  f.seekg(0);
  return static_cast<bool>(f.read(reinterpret_cast<char*>(out.data()), size));
}

}  // namespace

FontFace::~FontFace() {
  // FreeType and HarfBuzz both read from bytes without a copy of their own. As a member, bytes is
  // freed only after this body, when nothing points into it any more.
  if (hbFont) hb_font_destroy(hbFont);
  if (hbFace) hb_face_destroy(hbFace);
  if (blob) hb_blob_destroy(blob);
  if (ft) FT_Done_Face(ft);
}

bool FontFace::Has(char32_t c) const {
  // Glyph 0 is the font's "missing" glyph, so a mapping to it counts as not having the character.
  hb_codepoint_t g = 0;
  return hb_font_get_nominal_glyph(hbFont, c, &g) && g != 0;
}

FontLibrary::FontLibrary() {
  if (FT_Init_FreeType(&ft_) != 0) {
    ft_ = nullptr;
    Log::Error("TextEngine: FreeType could not start; labels will be empty");
  }
}

FontLibrary::~FontLibrary() {
  // Faces must go before the library: FT_Done_FreeType frees the faces still open, and their
  // destructors would then free them again.
  glyphs_.clear();
  faces_.clear();
  if (ft_) FT_Done_FreeType(ft_);
}

void FontLibrary::SetFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Compared after trailing slashes are cut, so "fonts/" after "fonts" keeps the caches.
  if (folder == folder_) return;
  folder_ = std::move(folder);
  // Stems resolve again against the new folder; loaded files stay loaded.
  byStem_.clear();
  chains_.clear();
  noFontLogged_ = false;
}

std::string FontLibrary::folder() const { return folder_.empty() ? Settings::resourceDir() + "/fonts" : folder_; }

// Returns the face's index, or -1 when the file is missing, unreadable or not a scalable font.
int FontLibrary::Load(const std::string& path, const std::string& stem) {
  if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
  int index = -1;
  auto face = std::make_unique<FontFace>();
  if (ft_ && ReadWhole(path, face->bytes) &&
      FT_New_Memory_Face(ft_, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()), 0, &face->ft) == 0 &&
      FT_IS_SCALABLE(face->ft)) {
    face->stem = stem;
    face->path = path;
    face->bold = IsBoldStem(stem);
    face->blob = hb_blob_create(reinterpret_cast<const char*>(face->bytes.data()),
                                static_cast<unsigned>(face->bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face->hbFace = hb_face_create(face->blob, 0);
    face->hbFont = hb_font_create(face->hbFace);  // OpenType functions, scale = upem
    face->upem = std::max(1u, hb_face_get_upem(face->hbFace));
    hb_font_extents_t ext{};
    hb_font_get_h_extents(face->hbFont, &ext);
    face->ascender = ext.ascender;
    face->descender = ext.descender;
    face->lineGap = ext.line_gap;
    // With 1000 units per em, the ascender becomes 800.
    if (face->ascender - face->descender <= 0) {  // no usable metrics: take the em box
      face->ascender = face->upem * 4 / 5;
      face->descender = -face->upem / 5;
    }
    index = static_cast<int>(faces_.size());
    faces_.push_back(std::move(face));
  } else if (face->ft) {
    // Reached when FreeType opened the file but its font is not scalable. Cleared afterwards so
    // that the destructor does not free it twice.
    FT_Done_Face(face->ft);
    face->ft = nullptr;
  }
  // Failures are remembered as well, so a missing path is not tried on disk again, even if the
  // file appears later.
  byPath_[path] = index;
  return index;
}

int FontLibrary::FindAndLoad(const std::string& stem) {
  if (stem.empty()) return -1;
  // The app's folder wins over the system one when both have the stem.
  for (const std::string& dir : {folder(), std::string(kSystemFolder)}) {
    std::string path = dir + "/" + stem + ".ttf";
    if (int i = Load(path, stem); i >= 0) return i;
  }
  return -1;
}

int FontLibrary::Resolve(const std::string& stem) {
  if (auto it = byStem_.find(stem); it != byStem_.end()) return it->second;
  int index = FindAndLoad(stem);
  if (index < 0) {
    const bool bold = IsBoldStem(stem);
    std::vector<std::string> candidates;
    // Weight comes before family: for a missing bold stem, all three bold fonts are tried before a
    // regular one.
    for (bool b : {bold, !bold})
      for (const char* family : kArabicFamilies) candidates.push_back(std::string(family) + (b ? "-Bold" : "-Regular"));
    for (const std::string& c : candidates) {
      if (c == stem) continue;
      if ((index = FindAndLoad(c)) >= 0) break;
    }
    if (index >= 0) {
      Log::Warning("TextEngine: font \"" + stem + "\" not found in " + folder() + ", using \"" +
                   faces_[index]->stem + "\"");
    } else if (!noFontLogged_) {
      noFontLogged_ = true;
      Log::Error("TextEngine: no Arabic font found in " + folder() + " or " + kSystemFolder +
                 "; labels will be empty");
    }
  }
  // Stored under the name asked for, -1 included, so the search and its warning happen once per
  // stem until the folder changes.
  byStem_[stem] = index;
  return index;
}

const std::vector<int>& FontLibrary::Chain(int primary) {
  if (auto it = chains_.find(primary); it != chains_.end()) return it->second;
  std::vector<int> chain{primary};
  const bool bold = faces_[primary]->bold;
  auto add = [&](const std::string& stem) {
    // FindAndLoad rather than Resolve: a font that is not there is left out, not replaced by
    // another with a warning.
    int i = FindAndLoad(stem);
    if (i >= 0 && std::find(chain.begin(), chain.end(), i) == chain.end()) chain.push_back(i);
  };
  for (const char* family : kArabicFamilies) add(std::string(family) + (bold ? "-Bold" : "-Regular"));
  add(std::string(kLatinFamily) + (bold ? "-Bold" : "-Regular"));
  // Adds the regular weight behind a bold primary; for a regular one it repeats the line above and
  // is dropped as a duplicate.
  add(std::string(kLatinFamily) + "-Regular");
  return chains_.emplace(primary, std::move(chain)).first->second;
}

std::shared_ptr<const GlyphBitmap> FontLibrary::Glyph(int faceIndex, int pixelSize, uint32_t glyph, int subpixel) {
  pixelSize = std::clamp(pixelSize, 1, 4095);
  const uint64_t key = GlyphKey(faceIndex, pixelSize, glyph, subpixel);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  // Stays blank if a step below fails, and is cached that way, so a failing glyph is not rendered
  // again at each use.
  auto bmp = std::make_shared<GlyphBitmap>();
  FontFace& f = *faces_[faceIndex];
  // A FreeType face has one current size, shared by all its glyphs. If setting it fails,
  // ftPixelSize keeps the old value and the test below leaves the bitmap blank rather than the
  // wrong size.
  if (f.ftPixelSize != pixelSize && FT_Set_Pixel_Sizes(f.ft, 0, pixelSize) == 0) f.ftPixelSize = pixelSize;
  // Unhinted outlines: the advances come from HarfBuzz unhinted too, and the
  // sub-pixel phase keeps joined Arabic strokes meeting without seams.
  if (f.ftPixelSize == pixelSize &&
      FT_Load_Glyph(f.ft, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_NO_AUTOHINT) == 0) {
    FT_GlyphSlot slot = f.ft->glyph;
    // Outline units are 1/64 pixel: were kSubpixelSteps 4, subpixel 2 would shift the outline by
    // 32, half a pixel.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Translate(&slot->outline, subpixel * 64 / kSubpixelSteps, 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const FT_Bitmap& b = slot->bitmap;
      bmp->left = slot->bitmap_left;
      bmp->top = slot->bitmap_top;
      bmp->width = static_cast<int>(b.width);
      bmp->height = static_cast<int>(b.rows);
      bmp->alpha.resize(static_cast<std::size_t>(bmp->width) * bmp->height);
      for (int y = 0; y < bmp->height; ++y) {
        // Rows in FreeType's buffer lie pitch bytes apart, which can be more than the width; the
        // copy is packed tight.
        const unsigned char* row = b.buffer + static_cast<std::ptrdiff_t>(y) * b.pitch;
        std::copy(row, row + bmp->width, bmp->alpha.begin() + static_cast<std::ptrdiff_t>(y) * bmp->width);
      }
    }
  }
  // Counts more than the alpha bytes, so that blank glyphs fill the budget too and cannot pile up
  // without end.
  const std::size_t bytes = bmp->alpha.size() + sizeof(GlyphBitmap) + 32;
  if (glyphBytes_ + bytes > kGlyphBudgetBytes) ClearGlyphs();  // holders keep their bitmaps alive
  glyphBytes_ += bytes;
  return glyphs_.emplace(key, std::move(bmp)).first->second;
}

void FontLibrary::ClearGlyphs() {
  glyphs_.clear();
  glyphBytes_ = 0;
}

// ---- Glyph atlas ------------------------------------------------------------

const GlyphAtlas::Slot* GlyphAtlas::Find(uint64_t key, const GlyphBitmap& b) {
  if (auto it = slots_.find(key); it != slots_.end()) return &it->second;
  // Needs an empty texel on every side. Callers must expect null for a glyph too large for a page.
  if (b.width + 2 > kSize || b.height + 2 > kSize) return nullptr;
  // The open shelf of the last page, a new shelf below it, or a new page.
  if (pages_.empty()) pages_.emplace_back().alpha.assign(static_cast<std::size_t>(kSize) * kSize, 0);
  pages_.back().version = pages_.back().version ? pages_.back().version : ++versions_;
  PageData* pg = &pages_.back();
  // A full shelf is closed below its tallest glyph plus one empty row: a shelf at y 1 with height
  // 20 is followed by one at y 22.
  if (pg->x + b.width + 1 > kSize) {
    pg->shelfY += pg->shelfH + 1;
    pg->shelfH = 0;
    pg->x = 1;
  }
  // Only the last page takes new glyphs; space left on earlier ones stays unused.
  if (pg->shelfY + b.height + 1 > kSize) {
    pages_.emplace_back().alpha.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    pg = &pages_.back();
    pg->version = ++versions_;
  }
  Slot slot{static_cast<int>(pages_.size()) - 1, pg->x, pg->shelfY};
  for (int y = 0; y < b.height; ++y)
    std::copy(b.alpha.begin() + static_cast<std::ptrdiff_t>(y) * b.width,
              b.alpha.begin() + static_cast<std::ptrdiff_t>(y + 1) * b.width,
              pg->alpha.begin() + static_cast<std::ptrdiff_t>(slot.y + y) * kSize + slot.x);
  pg->x += b.width + 1;
  pg->shelfH = std::max(pg->shelfH, b.height);
  // Raised for each glyph added, so a copy of the page made before can be told from the current
  // one. The counter is shared, so no two pages get the same number.
  pg->version = ++versions_;
  return &slots_.emplace(key, slot).first->second;
}

const std::vector<uint8_t>& GlyphAtlas::Page(int page) const {
  // Static, so the reference returned for a page that does not exist stays valid.
  static const std::vector<uint8_t> none;
  return page >= 0 && page < pages() ? pages_[page].alpha : none;
}

uint64_t GlyphAtlas::Version(int page) const { return page >= 0 && page < pages() ? pages_[page].version : 0; }

void GlyphAtlas::Clear() {
  // Versions go on counting, so that pictures made of old pages are replaced.
  pages_.clear();
  slots_.clear();
}

}  // namespace lumo::text::detail
