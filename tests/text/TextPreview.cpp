// Renders sample labels into one PNG for a quick look by eye:
//   text_preview [out.png] [font folder]
// Each label is drawn tinted on a light card; a thin frame shows its box.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/text/TextEngine.h"

using namespace lumo;
using namespace lumo::text;

namespace {

// Uses the image only as a coverage mask: its alpha decides how much tint lands on the canvas, and
// its own red, green and blue are ignored.
void Blit(Texture2D& dst, const TextImage& img, int ox, int oy, Color tint) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const int dx = ox + x, dy = oy + y;
      // Pixels that fall outside the canvas are dropped, so an image may overhang any edge.
      if (dx < 0 || dy < 0 || dx >= dst.width() || dy >= dst.height()) continue;
      // Byte 3 of each RGBA pixel is alpha. With tint.a at 1, a byte of 51 gives a = 0.2, moving
      // the canvas colour a fifth of the way to the tint.
      const float a = img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3] / 255.0f * tint.a;
      if (a <= 0) continue;
      const Color d = dst.GetPixel(dx, dy);
      dst.SetPixel(dx, dy, {d.r + (tint.r - d.r) * a, d.g + (tint.g - d.g) * a, d.b + (tint.b - d.b) * a, 1});
    }
}

// Draws a one-pixel outline whose far edges are at ox + w - 1 and oy + h - 1. Unlike Blit it does
// no clipping, so the caller keeps it on the canvas.
void Frame(Texture2D& dst, int ox, int oy, int w, int h, Color c) {
  for (int x = ox; x < ox + w; ++x) {
    dst.SetPixel(x, oy, c);
    dst.SetPixel(x, oy + h - 1, c);
  }
  for (int y = oy; y < oy + h; ++y) {
    dst.SetPixel(ox, y, c);
    dst.SetPixel(ox + w - 1, y, c);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string out = argc > 1 ? argv[1] : "text_preview.png";
  TextEngine& te = TextEngine::Get();
  // Set before the first Render below, so that every sample is drawn with the chosen folder in
  // place.
  if (argc > 2) te.SetFontFolder(argv[2]);

  struct Sample {
    std::string text;
    TextStyle style;
    int w, h;
  };
  auto style = [](std::string font, int size, HAlign h = HAlign::Right) {
    TextStyle s;
    s.font = std::move(font);
    s.pixelSize = size;
    s.halign = h;
    return s;
  };
  std::vector<Sample> samples = {
      {"عالم لومو", style("NotoNaskhArabic-Bold", 64), 560, 110},
      {"الحروف", style("NotoKufiArabic-Bold", 56), 560, 110},
      {"ابدأ", style("NotoSansArabic-Bold", 64), 560, 110},
      {"رائع!", style("NotoNaskhArabic-Bold", 64, HAlign::Center), 560, 110},
      {"سنحاول من جديد", style("NotoNaskhArabic-Regular", 56), 560, 110},
      {"أَ بَ تَ", style("NotoNaskhArabic-Bold", 64, HAlign::Left), 560, 120},
      {"الإصدار Ver 1.2", style("NotoSansArabic-Regular", 48), 560, 90},
      {"الوقت 01:07", style("NotoKufiArabic-Regular", 48), 560, 100},
      {"السؤال 1/5 (جديد)", style("NotoNaskhArabic-Bold", 48), 560, 100},
      {"الدرس 3 من 10", style("NotoNaskhArabic-Bold", 48, HAlign::Center), 560, 100},
      {"تعلم الحروف العربية مع لومو في رحلة ممتعة بين الكلمات والصور والألعاب الجميلة",
       style("NotoNaskhArabic-Bold", 40), 560, 300},
      {"كلمةطويلةجدالاتتسعفيالسطرالواحد", style("NotoNaskhArabic-Bold", 48), 300, 200},
  };
  TextStyle fit = style("NotoNaskhArabic-Bold", 72, HAlign::Center);
  fit.bestFit = true;
  samples.push_back({"سنحاول من جديد مرة أخرى", fit, 300, 90});
  samples.push_back({"عالم لومو: الحروف والكلمات 1/5", style("NotoNaskhArabic-Regular", 20), 300, 40});

  const int colW = 600, pad = 20;
  // x and y are the top left corner of the next label.
  int y = pad, x = pad, colH = 0, maxH = 0;
  struct Pos { int x, y; };
  std::vector<Pos> pos;
  for (const Sample& s : samples) {
    // Starts a new column when the label and its padding would pass 1000. The eighth sample does
    // so: 920 + 100 + 20 = 1040, so it goes to x = 620, y = 20.
    if (y + s.h + pad > 1000) {
      x += colW;
      maxH = std::max(maxH, y);
      y = pad;
    }
    pos.push_back({x, y});
    y += s.h + pad;
    // Never reset between columns, so it ends as the tallest column, bottom padding included.
    colH = std::max(colH, y);
  }
  maxH = std::max(maxH, colH);
  // x is still the last column's left edge. Here that is 1220, giving a canvas 1820 wide and 920
  // high.
  Texture2D canvas(x + colW, maxH);
  for (int py = 0; py < canvas.height(); ++py)
    for (int px = 0; px < canvas.width(); ++px) canvas.SetPixel(px, py, Color::Hex(0xFFF6E0));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Sample& s = samples[i];
    auto img = te.Render(s.text, s.style, s.w, s.h);
    // One pixel larger on each side, so the frame surrounds the label's box without covering it.
    Frame(canvas, pos[i].x - 1, pos[i].y - 1, s.w + 2, s.h + 2, Color::Hex(0xC0B090));
    Blit(canvas, *img, pos[i].x, pos[i].y, Color::Hex(0x2A3A8C));
    std::printf("%-40s size %d lines %zu\n", s.style.font.c_str(), img->usedPixelSize, img->lines.size());
  }
  std::string error;
  if (!WriteFileAtomic(out, canvas.EncodeToPNG(), &error)) {
    std::fprintf(stderr, "cannot write %s: %s\n", out.c_str(), error.c_str());
    return 1;
  }
  std::printf("wrote %s\n", out.c_str());
  return 0;
}
