// Checks what the `assets` target lays out under the resource folder: the clips
// the code plays by name, the fonts, and every sprite as the engine's SVG
// loader (SDL2_image / nanosvg) renders it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks the built resource folder, and the sprite sources behind it, for sound clips, fonts and
// SVG sprites. Clips are decoded through one audio device shared by the fixture's tests, then
// measured for length, level and loop seam. Sprite sources are scanned as text for constructs the
// renderer would lose, and the built copies are rasterised and examined pixel by pixel. The
// decoding and rendering helpers copy their results into plain vectors and free SDL's objects
// before returning. Both folders come from build definitions, so the assets must be built before
// these tests run.
const fs::path kRes = LUMO_RESOURCE_DIR;
const fs::path kSrc = LUMO_ASSETS_SOURCE_DIR;

// Reads in binary mode so that font headers arrive unchanged. A file that cannot be opened gives
// an empty string, which then fails the caller's content check.
std::string read_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// ------------------------------------------------------------------ sound

struct Pcm {
  std::vector<int16_t> samples;
  int rate = 0;
  // Holds for mono only, where one sample is one moment in time. An unset rate gives 0 instead of
  // a division by zero.
  double seconds() const { return rate ? double(samples.size()) / rate : 0; }
};

struct Levels {
  double rms = 0, peak = 0, lead_in = 0;  // lead_in: seconds before the first audible sample
};

// Levels are fractions of full scale, from 0 to 1. The rms is taken over the whole clip, pauses
// included, so long silence lowers it.
Levels measure(const Pcm& pcm) {
  Levels l;
  double sum = 0;
  // The size serves as "none found yet", so a clip with no audible sample reports its whole length
  // as lead-in.
  size_t first = pcm.samples.size();
  for (size_t i = 0; i < pcm.samples.size(); ++i) {
    // abs works on the promoted int, so -32768 is handled too and gives exactly 1.0.
    double v = std::abs(pcm.samples[i]) / 32768.0;
    sum += v * v;
    l.peak = std::max(l.peak, v);
    // 0.02 is a sample value of about 655. If sample 2205 is the first above it at 44.1 kHz, the
    // lead-in is 0.05 s.
    if (v > 0.02 && first == pcm.samples.size()) first = i;
  }
  if (!pcm.samples.empty()) l.rms = std::sqrt(sum / pcm.samples.size());
  l.lead_in = pcm.rate ? double(first) / pcm.rate : 0;
  return l;
}

// Decodes through SDL_mixer, the way the sound player loads clips. The device
// is the dummy driver opened mono 16-bit at 44.1 kHz, so chunks come back in
// that format whatever the file holds.
class ClipDecoder : public ::testing::Test {
 protected:
  static constexpr int kRate = 44100;
  static void SetUpTestSuite() {
    // Must be set before SDL_Init, which chooses the driver; with the dummy one the tests need no
    // sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  static bool decode(const fs::path& p, Pcm& out) {
    Mix_Chunk* c = Mix_LoadWAV(p.c_str());
    if (!c) return false;
    const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
    // alen counts bytes and a sample takes two, so 88200 bytes are 44100 samples, or one second.
    // The samples are copied because freeing the chunk frees its buffer.
    out.samples.assign(s, s + c->alen / 2);
    // The mixer has already converted the clip, so this is the device's rate and not the file's.
    out.rate = kRate;
    Mix_FreeChunk(c);
    return true;
  }
};

// The bounds are in seconds, and both ends are allowed.
struct ClipRule {
  std::string name;
  const char* ext;
  double min_s, max_s;
};

std::vector<ClipRule> required_clips() {
  std::vector<ClipRule> r = {
      {"Click", ".wav", 0.01, 0.25},
      {"click", ".wav", 0.01, 0.25},
      {"Click_Soft_02", ".wav", 0.01, 0.3},
      {"True answer", ".wav", 0.3, 2.0},
      {"Wrong answer", ".wav", 0.2, 1.5},
      {"happy-kids", ".wav", 0.8, 4.0},
      {"level-completed", ".wav", 1.0, 4.0},
      {"رائع", ".wav", 0.3, 3.0},
      {"raaii3", ".wav", 0.3, 3.0},
      {"سنحاول من جديد", ".wav", 0.6, 4.0},
      {"hawelmaraokhra", ".wav", 0.6, 4.0},
      {"جيد", ".wav", 0.3, 3.0},
      {"jaid", ".wav", 0.3, 3.0},
      {"Background Music", ".ogg", 30.0, 60.0},
      {"Backgroud music1", ".ogg", 20.0, 60.0},
  };
  // Adds the numbered clips "001" to "028"; the zero padding is part of the file name.
  for (int i = 1; i <= 28; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "%03d", i);
    r.push_back({code, ".wav", 0.3, 2.0});
  }
  return r;
}

TEST_F(ClipDecoder, RequiredClipsDecodeWithSensibleLengthAndLevel) {
  for (const auto& rule : required_clips()) {
    SCOPED_TRACE(rule.name);
    fs::path p = kRes / "clips" / (rule.name + rule.ext);
    // An ASSERT ends the whole test, so clips after the first missing one are not looked at in
    // that run.
    ASSERT_TRUE(fs::exists(p)) << p;
    Pcm pcm;
    ASSERT_TRUE(decode(p, pcm)) << Mix_GetError();
    EXPECT_GE(pcm.seconds(), rule.min_s);
    EXPECT_LE(pcm.seconds(), rule.max_s);
    Levels l = measure(pcm);
    EXPECT_GT(l.rms, 0.01) << "silent or nearly so";
    EXPECT_GT(l.peak, 0.25) << "not normalised";
    // Only the WAV clips must start at once; the Ogg music is exempt from the lead-in limit.
    if (std::string(rule.ext) == ".wav") {
      EXPECT_LT(l.lead_in, 0.06) << "leading silence not trimmed";
    }
  }
}

// Every file in the clip folder, also those other manifests add: a mono 16-bit
// WAV at 22.05 or 44.1 kHz (checked on the file itself), or an Ogg the mixer
// decodes.
TEST_F(ClipDecoder, EveryBuiltClipIsMono16BitAndDecodes) {
  int count = 0;
  for (const auto& e : fs::directory_iterator(kRes / "clips")) {
    const fs::path& p = e.path();
    SCOPED_TRACE(p.filename().string());
    ++count;
    if (p.extension() == ".wav") {
      SDL_AudioSpec wav;
      Uint8* buf = nullptr;
      Uint32 len = 0;
      // The spec describes the file as stored. decode() could not show this, since its output is
      // always in the device's format.
      ASSERT_NE(SDL_LoadWAV(p.c_str(), &wav, &buf, &len), nullptr) << SDL_GetError();
      SDL_FreeWAV(buf);
      EXPECT_EQ(wav.channels, 1);
      EXPECT_EQ(wav.format, AUDIO_S16LSB);
      EXPECT_TRUE(wav.freq == 22050 || wav.freq == 44100) << wav.freq;
      // The length is in bytes, so this asks for more than 200 samples, about 9 ms at 22.05 kHz.
      EXPECT_GT(len, 400u);
    } else {
      EXPECT_EQ(p.extension(), ".ogg") << "unexpected file in the clip folder";
    }
    Pcm pcm;
    EXPECT_TRUE(decode(p, pcm)) << Mix_GetError();
  }
  // An empty folder would pass the loop without a single check. The list has 15 named and 28
  // numbered clips, so at least 43 files are expected.
  EXPECT_GE(count, int(required_clips().size()));
}

// The music loops: the step from the last sample to the first must look like
// the steps around it, or the loop point clicks.
TEST_F(ClipDecoder, MusicLoopsWithoutAClickAtTheSeam) {
  for (const char* name : {"Background Music.ogg", "Backgroud music1.ogg"}) {
    SCOPED_TRACE(name);
    Pcm pcm;
    ASSERT_TRUE(decode(kRes / "clips" / name, pcm));
    const auto& s = pcm.samples;
    // The loop below reads up to 32 samples in from each end, so a very short clip would be
    // indexed out of range.
    ASSERT_GT(s.size(), 1000u);
    // Becomes the largest step between neighbouring samples among the first 32 and the last 32.
    int local = 0;
    for (size_t i = 1; i < 32; ++i) {
      local = std::max(local, std::abs(int(s[i]) - int(s[i - 1])));
      local = std::max(local, std::abs(int(s[s.size() - i]) - int(s[s.size() - i - 1])));
    }
    int seam = std::abs(int(s.front()) - int(s.back()));
    // The seam may be twice the largest nearby step: 100 allows 200. The floor of 32 lets a nearly
    // silent seam move by up to 64.
    EXPECT_LE(seam, 2 * std::max(local, 32)) << "the loop point jumps; steps around it are at most " << local;
  }
}

TEST(Fonts, ArabicFamiliesAndLicenceAreInPlace) {
  for (const char* family : {"NotoNaskhArabic", "NotoKufiArabic", "NotoSansArabic", "NotoSans"})
    for (const char* style : {"Regular", "Bold"}) {
      fs::path p = kRes / "fonts" / (std::string(family) + "-" + style + ".ttf");
      SCOPED_TRACE(p.string());
      ASSERT_TRUE(fs::exists(p));
      // The explicit length 4 below is needed because the literal starts with a zero byte and
      // would otherwise become an empty string. A file shorter than four bytes simply fails to
      // match.
      std::string head = read_text(p).substr(0, 4);
      EXPECT_TRUE(head == std::string("\0\1\0\0", 4) || head == "OTTO" || head == "true") << "not a font file";
    }
  EXPECT_NE(read_text(kRes / "fonts" / "LICENSE-Noto.txt").find("SIL Open Font License"), std::string::npos);
}

// ---------------------------------------------------------------- sprites

std::vector<fs::path> svgs_under(const fs::path& root) {
  std::vector<fs::path> v;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.path().extension() == ".svg") v.push_back(e.path());
  // Directory order is unspecified; sorting keeps the order of failures the same from run to run.
  std::sort(v.begin(), v.end());
  return v;
}

// Keeps only the last folder, so a sprite nested deeper is still named by its direct parent.
std::string sprite_id(const fs::path& p) {  // "ui/button_play"
  return p.parent_path().filename().string() + "/" + p.stem().string();
}

TEST(Sprites, NamesTheShellUsesExist) {
  std::vector<std::string> names = {
      "ui/button_play", "ui/button_back", "ui/button_home", "ui/button_close", "ui/button_settings",
      "ui/button_sound_on", "ui/button_sound_off", "ui/button_replay", "ui/button_next", "ui/button_previous",
      "ui/button_share", "ui/button_delete", "ui/button_pill_green", "ui/button_pill_blue",
      "ui/button_pill_orange", "ui/button_pill_pink", "ui/button_pill_purple", "ui/panel", "ui/panel_small",
      "ui/slider_track", "ui/slider_fill", "ui/slider_knob", "ui/progress_ring", "ui/loading_bar_frame",
      "ui/loading_bar_fill", "ui/check", "ui/lock", "ui/speech_bubble", "ui/number_tile", "ui/header_ribbon",
      "stars/star_full", "stars/star_empty", "stars/star_burst", "effects/sparkle", "effects/confetti_1",
      "effects/bubble", "effects/glow", "effects/cloud_puff", "backgrounds/splash", "backgrounds/main_menu",
      "backgrounds/letters", "backgrounds/letter_page", "backgrounds/settings", "backgrounds/no_internet",
      "backgrounds/update", "backgrounds/coming_soon", "icons/section_letters", "icons/section_words",
      "icons/section_stories", "icons/section_games", "icons/section_videos", "icons/section_drawing",
      "icons/game_balloon", "icons/game_bee", "icons/game_bird", "icons/game_butterfly", "icons/game_fish",
      "icons/game_frog", "icons/game_parrot", "icons/game_rabbit", "icons/game_archer", "icons/game_spider",
      "icons/game_superhero", "icons/game_witch", "icons/game_mole", "icons/game_car", "icons/game_camera",
      "icons/game_video", "characters/lumo_wave", "characters/lumo_happy", "characters/lumo_thinking"};
  int tiles = 0;
  for (const auto& p : svgs_under(kRes / "sprites"))
    if (p.stem().string().rfind("letter_tile_", 0) == 0) ++tiles;
  EXPECT_GE(tiles, 6) << "letter tiles in at least six colours";
  for (const auto& n : names) EXPECT_TRUE(fs::exists(kRes / "sprites" / (n + ".svg"))) << n;
}

// What nanosvg silently drops, or renders wrongly, must not appear in a
// source: the sprite would lose parts without any error.
TEST(Sprites, SourcesUseOnlyWhatTheRasteriserSupports) {
  const std::string readme = read_text(kSrc / "README.md");
  // The first half matches elements, the second attributes. "style" is refused only as an element,
  // so a style="..." attribute passes.
  const std::regex forbidden(R"(<(text|filter|mask|clipPath|pattern|use|style|image|symbol|foreignObject)\b|\b(filter|mask|clip-path)\s*=)");
  // Gradient coordinates must be percentages (or user space): nanosvg reads a
  // bare 0..1 fraction as pixels and the gradient collapses to one colour.
  const std::regex grad(R"(<(linear|radial)Gradient\b[^>]*>)");
  // The closing quote must follow the digits directly, so x1="0.5" is caught and x1="50%" is not.
  const std::regex bare_coord(R"(\b(x1|y1|x2|y2|cx|cy|r|fx|fy)="[0-9.]+")");
  auto sources = svgs_under(kSrc / "sprites");
  ASSERT_GT(sources.size(), 50u);
  for (const auto& p : sources) {
    SCOPED_TRACE(p.string());
    std::string text = read_text(p);
    std::smatch m;
    EXPECT_FALSE(std::regex_search(text, m, forbidden)) << "unsupported: " << m.str();
    for (auto it = std::sregex_iterator(text.begin(), text.end(), grad); it != std::sregex_iterator(); ++it) {
      std::string tag = it->str();
      // With userSpaceOnUse, plain numbers are real coordinates, so the check does not apply.
      if (tag.find("userSpaceOnUse") == std::string::npos) {
        EXPECT_FALSE(std::regex_search(tag, bare_coord)) << "fractional gradient coordinate in " << tag;
      }
    }
    // Described where it is listed, or in its own file (a game's art: "<desc>what it shows</desc>").
    static const std::regex described(R"(<desc>\s*[^<\s][^<]*</desc>)");
    EXPECT_TRUE(readme.find(sprite_id(p)) != std::string::npos || std::regex_search(text, described))
        << "not listed in assets/README.md, and no <desc> of its own";
  }
}

// Rows are packed without padding, so pixel (x, y) is px[y * w + x].
struct Raster {
  int w = 0, h = 0;
  std::vector<uint32_t> px;  // RGBA32 as bytes R,G,B,A in memory
};

// Returns false if the file cannot be opened, parsed or converted, and leaves r untouched in those
// cases.
bool render_natural(const fs::path& p, Raster& r) {
  SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb");
  if (!rw) return false;
  // Zero for width and height asks for the size the SVG itself declares. The call does not close
  // the stream, so that is done next, whether or not it succeeded.
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 0, 0);
  SDL_RWclose(rw);
  if (!s) return false;
  // Fixes the byte order to R, G, B, A whatever format the loader returned; alpha() depends on it.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  if (!c) return false;
  r.w = c->w;
  r.h = c->h;
  r.px.resize(size_t(r.w) * r.h);
  // Copied row by row because the surface's pitch can be larger than w * 4 bytes.
  for (int y = 0; y < r.h; ++y)
    std::memcpy(&r.px[size_t(y) * r.w], static_cast<uint8_t*>(c->pixels) + y * c->pitch, size_t(r.w) * 4);
  SDL_FreeSurface(c);
  return true;
}

// Reads the fourth byte in memory, which is alpha on little-endian and big-endian machines alike;
// a shift would fit only one of them.
uint8_t alpha(uint32_t px) { return reinterpret_cast<const uint8_t*>(&px)[3]; }

TEST(Sprites, EveryCopiedSpriteRendersAtItsNaturalSizeAndIsNotBlank) {
  // The "re" delimiter is needed because the pattern contains )", which would end a plain raw
  // string. Width must come before height, and both must be whole numbers without a unit.
  const std::regex size_re(R"re(<svg\b[^>]*\bwidth="(\d+)"[^>]*\bheight="(\d+)")re");
  auto sprites = svgs_under(kRes / "sprites");
  // Compares the number of files only, which catches a sprite left over from, or not yet copied
  // after, a change in the sources.
  ASSERT_EQ(sprites.size(), svgs_under(kSrc / "sprites").size()) << "sprite copies out of step with the sources";
  for (const auto& p : sprites) {
    SCOPED_TRACE(sprite_id(p));
    std::string text = read_text(p);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, size_re)) << "the svg element needs width and height in pixels";
    Raster r;
    ASSERT_TRUE(render_natural(p, r)) << IMG_GetError();
    EXPECT_EQ(r.w, std::stoi(m[1]));
    EXPECT_EQ(r.h, std::stoi(m[2]));
    size_t visible = 0, opaque = 0;
    std::set<uint32_t> colours;
    for (uint32_t px : r.px) {
      if (alpha(px) > 16) ++visible;
      if (alpha(px) == 255) ++opaque;
      // Two colours are enough for the check below, so the set stops at 64 instead of growing with
      // a large background.
      if (colours.size() < 64 && alpha(px) > 16) colours.insert(px);
    }
    // More than a fiftieth of the pixels must be visible: for 1920 x 1080 that is over 41472.
    EXPECT_GT(visible, r.px.size() / 50) << "nearly blank";
    EXPECT_GE(colours.size(), 2u) << "a single flat colour";
    if (p.parent_path().filename() == "backgrounds") {
      EXPECT_EQ(r.w, 1920);
      EXPECT_EQ(r.h, 1080);
      // One pixel that is not fully opaque is enough to fail a background.
      EXPECT_EQ(opaque, r.px.size()) << "a background must cover the whole screen";
    }
  }
}

}  // namespace
