// Renders SVG sprites through SDL2_image (nanosvg) exactly as the engine loads
// them, so an artist can see what survives the rasteriser.
//
//   lumo-svg-preview one  IN.svg OUT.png [WIDTH HEIGHT]
//       one sprite; without a size, at the size written in the SVG
//   lumo-svg-preview sheet OUT.png CELL COLUMNS IN.svg...
//       a contact sheet: every sprite fitted into a CELL x CELL square on a
//       checkerboard (so transparency shows), its file name underneath
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

SDL_Surface* load_svg(const char* path, int w, int h) {
  SDL_RWops* rw = SDL_RWFromFile(path, "rb");
  if (!rw) {
    std::fprintf(stderr, "cannot open %s: %s\n", path, SDL_GetError());
    return nullptr;
  }
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (!s) std::fprintf(stderr, "cannot render %s: %s\n", path, IMG_GetError());
  return s;
}

// Natural size: rendering with 0 x 0 keeps the width and height of the file.
bool natural_size(const char* path, int& w, int& h) {
  SDL_Surface* s = load_svg(path, 0, 0);
  if (!s) return false;
  w = s->w;
  h = s->h;
  SDL_FreeSurface(s);
  return true;
}

void checkerboard(SDL_Surface* dst, const SDL_Rect& r) {
  const int sq = 12;
  for (int y = r.y; y < r.y + r.h; y += sq)
    for (int x = r.x; x < r.x + r.w; x += sq) {
      bool dark = (((x - r.x) / sq) + ((y - r.y) / sq)) % 2;
      SDL_Rect c{x, y, std::min(sq, r.x + r.w - x), std::min(sq, r.y + r.h - y)};
      SDL_FillRect(dst, &c, dark ? SDL_MapRGB(dst->format, 200, 204, 210) : SDL_MapRGB(dst->format, 236, 238, 242));
    }
}

int one(int argc, char** argv) {
  int w = argc >= 6 ? std::atoi(argv[4]) : 0;
  int h = argc >= 6 ? std::atoi(argv[5]) : 0;
  SDL_Surface* s = load_svg(argv[2], w, h);
  if (!s) return 1;
  int rc = IMG_SavePNG(s, argv[3]) == 0 ? 0 : 1;
  if (rc) std::fprintf(stderr, "cannot write %s: %s\n", argv[3], IMG_GetError());
  SDL_FreeSurface(s);
  return rc;
}

int sheet(int argc, char** argv) {
  const char* out = argv[2];
  const int cell = std::atoi(argv[3]);
  const int cols = std::atoi(argv[4]);
  std::vector<const char*> files(argv + 5, argv + argc);
  if (cell <= 0 || cols <= 0 || files.empty()) return 2;
  const int label_h = 22, pad = 8;
  const int rows = (int(files.size()) + cols - 1) / cols;
  const int cw = cell + 2 * pad, ch = cell + 2 * pad + label_h;
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, cols * cw, rows * ch, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(dst, nullptr, SDL_MapRGB(dst->format, 255, 255, 255));
  TTF_Font* font = nullptr;
  if (TTF_Init() == 0) font = TTF_OpenFont("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", 13);
  int failures = 0;
  for (size_t i = 0; i < files.size(); ++i) {
    const int cx = int(i % cols) * cw, cy = int(i / cols) * ch;
    SDL_Rect area{cx + pad, cy + pad, cell, cell};
    checkerboard(dst, area);
    int nw = 0, nh = 0;
    SDL_Surface* s = nullptr;
    if (natural_size(files[i], nw, nh)) {
      // Fit the longer side into the cell, keeping the aspect ratio.
      double k = double(cell) / std::max(nw, nh);
      s = load_svg(files[i], std::max(1, int(nw * k)), std::max(1, int(nh * k)));
    }
    if (s) {
      SDL_Rect at{area.x + (cell - s->w) / 2, area.y + (cell - s->h) / 2, s->w, s->h};
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(s, nullptr, dst, &at);
      SDL_FreeSurface(s);
    } else {
      ++failures;
      SDL_FillRect(dst, &area, SDL_MapRGB(dst->format, 255, 0, 0));
    }
    if (font) {
      std::string name = files[i];
      auto slash = name.find_last_of('/');
      if (slash != std::string::npos) {
        auto up = name.find_last_of('/', slash - 1);
        name = name.substr(up == std::string::npos ? 0 : up + 1);
      }
      name += "  " + std::to_string(nw) + "x" + std::to_string(nh);
      SDL_Surface* t = TTF_RenderUTF8_Blended(font, name.c_str(), SDL_Color{40, 40, 60, 255});
      if (t) {
        SDL_Rect at{cx + pad, cy + pad + cell + 2, t->w, t->h};
        SDL_BlitSurface(t, nullptr, dst, &at);
        SDL_FreeSurface(t);
      }
    }
  }
  if (font) TTF_CloseFont(font);
  int rc = IMG_SavePNG(dst, out) == 0 ? 0 : 1;
  SDL_FreeSurface(dst);
  if (failures) std::fprintf(stderr, "%d sprite(s) failed to render (red cells)\n", failures);
  return rc || failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (SDL_Init(0) != 0) return 1;
  int rc = 2;
  if (argc >= 4 && std::string(argv[1]) == "one") rc = one(argc, argv);
  else if (argc >= 6 && std::string(argv[1]) == "sheet") rc = sheet(argc, argv);
  else std::fprintf(stderr, "usage: %s one IN.svg OUT.png [W H] | sheet OUT.png CELL COLS IN.svg...\n", argv[0]);
  SDL_Quit();
  return rc;
}
