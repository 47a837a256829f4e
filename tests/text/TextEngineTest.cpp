// The Arabic text engine against the real fonts (Debian's fonts-noto-core)
// and the real HarfBuzz command line tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

#include <fribidi.h>

#include "engine/core/Log.h"
#include "engine/text/TextEngine.h"
#include "engine/text/TextInternal.h"

using namespace lumo;
using namespace lumo::text;

namespace {

// Serves both as the engine's font folder in the fixture and as the prefix of the paths the tests
// expect.
const std::string kNoto = "/usr/share/fonts/truetype/noto";

// Valid UTF-8 only (the test's own literals).
std::u32string U32(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four. For D8 A8, 0xD8 & 0x1F = 0x18, and the loop below makes (0x18 << 6) | 0x28 =
    // U+0628.
    char32_t c = len == 1 ? b : b & (0x3F >> (len - 1));
    for (int k = 1; k < len; ++k) c = (c << 6) | (s[i + k] & 0x3F);
    out.push_back(c);
    i += len;
  }
  return out;
}

// The reverse of U32 for code points up to U+FFFF, since three bytes is the longest form it
// writes. U+0628 becomes 0xC0 | 0x18 = D8, then 0x80 | 0x28 = A8.
std::string U8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Offsets and advance are whole numbers at the requested font size, which is why the shaping test
// asks again at a larger size for finer values.
struct HbGlyph {
  uint32_t glyph;
  int dx, dy, ax;
};

// hb-shape's own answer for one word (glyph ids in visual order, advances in pixels).
std::vector<HbGlyph> HbShape(const std::string& fontPath, int size, const std::string& text) {
  // Direction, script and language are forced so hb-shape does not guess them from the text. Glyph
  // names are turned off because the pattern below accepts numeric ids only. Path and text sit
  // between single quotes in a shell command, so neither may contain one.
  const std::string cmd = std::string(LUMO_HB_SHAPE) + " --font-size=" + std::to_string(size) +
                          " --direction=rtl --script=arab --language=ar --no-glyph-names --output-format=json '" +
                          fontPath + "' '" + text + "'";
  std::string out;
  // If the tool cannot be started, the output stays empty, no glyph is parsed and the caller's
  // check for an empty answer fails the test.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  std::vector<HbGlyph> glyphs;
  // Relies on the tool writing the keys in the order g, cl, dx, dy, ax. The cluster is matched but
  // not captured, so the groups are 1 glyph, 2 dx, 3 dy and 4 ax. Offsets may be negative. Being
  // static, the pattern is compiled once.
  static const std::regex item(R"re(\{"g":(\d+),"cl":\d+,"dx":(-?\d+),"dy":(-?\d+),"ax":(-?\d+))re");
  for (std::sregex_iterator it(out.begin(), out.end(), item), end; it != end; ++it)
    glyphs.push_back({static_cast<uint32_t>(std::stoul((*it)[1])), std::stoi((*it)[2]), std::stoi((*it)[3]),
                      std::stoi((*it)[4])});
  return glyphs;
}

// Adds advances alone: an offset moves the glyph's drawing, not the pen, so it does not change the
// line's width.
float Width(const std::vector<ShapedGlyph>& g) {
  float w = 0;
  for (const ShapedGlyph& x : g) w += x.xAdvance;
  return w;
}

// Columns and rows that hold ink, as [min, max] (min > max when empty).
struct Ink {
  // The minimums start huge and the maximums at -1, so the first inked pixel sets both ends. An
  // image without ink keeps x1 at -1, which the alignment test uses to detect it.
  int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
  // Total alpha. Two pictures of the same text with equal sums have lost no ink relative to each
  // other.
  long sum = 0;
};
Ink InkOf(const TextImage& img) {
  Ink ink;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Alpha is the fourth byte of a pixel. The cast comes before the multiplication so the index
      // is computed in size_t, not int.
      const int a = img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + 3];
      if (a == 0) continue;
      ink.sum += a;
      ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
      ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
    }
  return ink;
}

// Counts warnings still held in the log, so the result covers what happened since the last
// Log::Clear.
int WarningsMentioning(const std::string& what) {
  int n = 0;
  for (const LogLine& l : Log::Lines())
    if (l.level == LogLevel::Warning && l.text.find(what) != std::string::npos) ++n;
  return n;
}

// The engine is one shared instance, so settings and cached results would leak from test to test.
// SetUp therefore restores font folder, cache limits, cache and log before each test.
class TextEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoToStderr(false);
    te.SetFontFolder(kNoto);
    te.SetCacheCapacity(512, 64u << 20);
    te.ClearCache();
    // Cleared last, so nothing logged by the steps above is counted as a warning of the test.
    Log::Clear();
  }
  // One test points the engine at a temporary folder and deletes it; this keeps the shared engine
  // from holding on to that path.
  void TearDown() override { te.SetFontFolder(kNoto); }

  static TextStyle Style(std::string font = "NotoNaskhArabic-Bold", int size = 48) {
    TextStyle s;
    s.font = std::move(font);
    s.pixelSize = size;
    return s;
  }
  TextEngine& te = TextEngine::Get();
};

// ---- Shaping --------------------------------------------------------------

struct HbCase {
  // File name without ".ttf", the form both TextStyle::font and FontPath take.
  const char* font;
  int size;
  const char* word;
};
void PrintTo(const HbCase& c, std::ostream* os) { *os << c.font << " " << c.size << " px \"" << c.word << "\""; }

class ShapeAgainstHbShape : public TextEngineTest, public ::testing::WithParamInterface<HbCase> {};

// Compares glyph ids at the real size, then advances and offsets against a second run at 64 times
// the size. Both lists are in visual order, so equal indexes mean the same glyph.
TEST_P(ShapeAgainstHbShape, SameGlyphsAndWidth) {
  const HbCase c = GetParam();
  const std::string path = kNoto + "/" + c.font + ".ttf";
  // Checked first: if the engine had fallen back to another font, the comparison would be between
  // two different files.
  ASSERT_EQ(te.FontPath(c.font), path);
  const std::vector<HbGlyph> hb = HbShape(path, c.size, c.word);
  ASSERT_FALSE(hb.empty()) << "hb-shape gave nothing";
  // The same at 64 times the size: hb-shape's rounding then stays under 1/64 pixel per glyph.
  const std::vector<HbGlyph> fine = HbShape(path, c.size * 64, c.word);
  // The loop below walks both runs with one index, so they must have the same number of glyphs.
  ASSERT_EQ(fine.size(), hb.size());
  const std::vector<ShapedGlyph> ours = te.Shape(c.word, Style(c.font, c.size));
  ASSERT_EQ(ours.size(), hb.size());
  int hbWidth = 0, fineWidth = 0;
  for (std::size_t i = 0; i < hb.size(); ++i) {
    EXPECT_EQ(ours[i].glyph, hb[i].glyph) << "glyph " << i;
    // An advance of 1000 at 64 times the size means 15.625 px here. Rounding to a whole unit at
    // that size is worth at most 0.5 / 64, about 0.008 px, well inside the 0.02 allowed.
    EXPECT_NEAR(ours[i].xAdvance, fine[i].ax / 64.0, 0.02) << "glyph " << i;
    // Marks (the fatha of بَ) sit where the font's anchors put them.
    EXPECT_NEAR(ours[i].xOffset, fine[i].dx / 64.0, 0.02) << "glyph " << i;
    EXPECT_NEAR(ours[i].yOffset, fine[i].dy / 64.0, 0.02) << "glyph " << i;
    hbWidth += hb[i].ax;
    fineWidth += fine[i].ax;
  }
  // hb-shape rounds each advance to a whole pixel; ours are exact.
  EXPECT_NEAR(Width(ours), hbWidth, 0.5 * hb.size());
  // The per-glyph tolerance is multiplied by the glyph count because small errors can add up along
  // the word.
  EXPECT_NEAR(Width(ours), fineWidth / 64.0, 0.02 * hb.size());
}

// Several families and sizes, so that agreement does not hinge on one font's tables. The last case
// is a letter with a vowel mark, which exercises the offset checks.
INSTANTIATE_TEST_SUITE_P(Words, ShapeAgainstHbShape,
                         ::testing::Values(HbCase{"NotoNaskhArabic-Bold", 48, "كتاب"},
                                           HbCase{"NotoNaskhArabic-Bold", 48, "سنحاول"},
                                           HbCase{"NotoNaskhArabic-Regular", 32, "لومو"},
                                           HbCase{"NotoSansArabic-Bold", 64, "الحروف"},
                                           HbCase{"NotoKufiArabic-Bold", 40, "عالم"},
                                           HbCase{"NotoNaskhArabic-Bold", 72, "بَ"}));

TEST_F(TextEngineTest, JoinedFormsDifferFromIsolatedLetters) {
  const TextStyle s = Style();
  // كتاب: kaf initial, teh medial, alef final; beh stays isolated (alef does not join to its left).
  std::vector<ShapedGlyph> word = te.Shape("كتاب", s);
  ASSERT_EQ(word.size(), 4u);
  // Shape returns glyphs in visual order, so the last letter comes first. Clusters are character
  // indexes, and sorting by them restores reading order to match the letters array below.
  std::sort(word.begin(), word.end(), [](auto& a, auto& b) { return a.cluster < b.cluster; });
  const char* letters[] = {"ك", "ت", "ا", "ب"};
  float isolatedWidth = 0;
  for (int i = 0; i < 4; ++i) {
    const std::vector<ShapedGlyph> alone = te.Shape(letters[i], s);
    ASSERT_EQ(alone.size(), 1u);
    isolatedWidth += alone[0].xAdvance;
    if (i < 3)
      EXPECT_NE(word[i].glyph, alone[0].glyph) << "letter " << i << " kept its isolated form";
    else
      EXPECT_EQ(word[i].glyph, alone[0].glyph) << "the last letter should stay isolated";
  }
  // The joined word must also be measured with its joined forms; summing the widths of the
  // isolated letters would give a clearly different number.
  EXPECT_GT(std::abs(Width(word) - isolatedWidth), 2.0f);

  // Lam followed by alef: one ligature glyph in Noto Sans Arabic; Naskh draws
  // it with its own pair of glyphs, neither of them the plain letters.
  EXPECT_EQ(te.Shape("لا", Style("NotoSansArabic-Bold")).size(), 1u);
  const std::vector<ShapedGlyph> lamAlef = te.Shape("لا", s);
  ASSERT_EQ(lamAlef.size(), 2u);
  // Letters shaped alone give the isolated glyph ids that must not turn up inside the pair.
  const uint32_t lam = te.Shape("ل", s)[0].glyph, alef = te.Shape("ا", s)[0].glyph;
  for (const ShapedGlyph& g : lamAlef) {
    EXPECT_NE(g.glyph, lam);
    EXPECT_NE(g.glyph, alef);
  }
}

TEST_F(TextEngineTest, LatinAndBracketsComeFromTheFallbackFont) {
  // Noto Naskh has neither Latin letters nor brackets: they come from Noto Sans.
  const std::vector<ShapedGlyph> g = te.Shape("الإصدار (Ver 1.2)", Style());
  // Glyph 0 is the font's "not defined" glyph, so its presence would mean no font in the chain
  // supplied the character.
  for (const ShapedGlyph& x : g) EXPECT_NE(x.glyph, 0u) << "missing glyph at cluster " << x.cluster;
  // Visual order: "(Ver 1.2)" on the left, left to right, then the Arabic word right to left.
  const std::u32string text = U32("الإصدار (Ver 1.2)");
  // V is character 9: seven Arabic letters, a space and the bracket come before it. So ver + 4 is
  // "1", ver + 6 is "2", and 0 and 6 are the first and last letters of the Arabic word.
  const std::size_t ver = text.find(U'V');
  std::vector<uint32_t> clusters;
  for (const ShapedGlyph& x : g) clusters.push_back(x.cluster);
  // Gives the position in visual order of the glyph for a character. An absent cluster yields the
  // past-the-end position, which is never less than another, so the ordering checks fail when
  // their left side is missing.
  auto posOf = [&](uint32_t cl) { return std::find(clusters.begin(), clusters.end(), cl) - clusters.begin(); };
  EXPECT_LT(posOf(ver), posOf(ver + 1));             // "V" before "e"
  EXPECT_LT(posOf(ver + 4), posOf(ver + 6));         // "1" before "2"
  EXPECT_LT(posOf(ver + 6), posOf(0));               // the number before the Arabic word
  EXPECT_LT(posOf(6), posOf(0));                     // the Arabic word right to left
  // The fallback is chosen glyph by glyph within one line, and it keeps the bold weight of the
  // requested font.
  EXPECT_EQ(g[posOf(ver)].font, "NotoSans-Bold");
  EXPECT_EQ(g[posOf(0)].font, "NotoNaskhArabic-Bold");
}

// ---- Bidi -----------------------------------------------------------------

struct BidiCase {
  const char* logical;
  Direction base;
  // The characters as they appear from left to right, whatever the base direction.
  const char* visual;
};
void PrintTo(const BidiCase& c, std::ostream* os) {
  *os << "\"" << c.logical << "\" base " << static_cast<int>(c.base) << " -> \"" << c.visual << "\"";
}

class BidiOrder : public TextEngineTest, public ::testing::WithParamInterface<BidiCase> {};

// Checks the order twice, through VisualOrder and through the line Render reports, so the text
// that is drawn cannot drift from the text that is queried.
TEST_P(BidiOrder, VisualOrder) {
  const BidiCase c = GetParam();
  EXPECT_EQ(te.VisualOrder(c.logical, c.base), c.visual);
  // The rendered line reads the same.
  TextStyle s = Style();
  s.direction = c.base;
  // A zero box sets no width to wrap at, so a label gives exactly one line to compare.
  auto img = te.Render(c.logical, s, 0, 0);
  ASSERT_EQ(img->lines.size(), 1u);
  EXPECT_EQ(img->lines[0].visual, c.visual);
}

// Numbers, times and fractions keep their digit order inside right-to-left text, brackets are
// mirrored, and a vowel mark stays after its letter. A closing "!" has no direction of its own and
// follows the base: on the left for right-to-left, on the right for left-to-right. Auto takes the
// base from the text's own letters, so Arabic and Latin labels end differently.
INSTANTIATE_TEST_SUITE_P(
    Labels, BidiOrder,
    ::testing::Values(BidiCase{"الإصدار Ver 1.2", Direction::RightToLeft, "Ver 1.2 رادصإلا"},
                      BidiCase{"الوقت 01:07", Direction::RightToLeft, "01:07 تقولا"},
                      BidiCase{"01:07", Direction::RightToLeft, "01:07"},
                      BidiCase{"السؤال 1/5", Direction::RightToLeft, "1/5 لاؤسلا"},
                      BidiCase{"الدرس 3 من 10", Direction::RightToLeft, "10 نم 3 سردلا"},
                      BidiCase{"(مرحبا)", Direction::RightToLeft, "(ابحرم)"},
                      BidiCase{"أَ بَ", Direction::RightToLeft, "بَ أَ"},
                      BidiCase{"عربي!", Direction::RightToLeft, "!يبرع"},
                      BidiCase{"عربي!", Direction::LeftToRight, "يبرع!"},
                      BidiCase{"عربي!", Direction::Auto, "!يبرع"},
                      BidiCase{"Ver 1.2!", Direction::Auto, "Ver 1.2!"}));

// ---- Layout ---------------------------------------------------------------

TEST_F(TextEngineTest, LongSentenceWrapsIntoLinesReadingTopToBottom) {
  const std::string sentence = "تعلم الحروف العربية مع لومو في رحلة ممتعة بين الكلمات والصور والألعاب الجميلة";
  TextStyle s = Style("NotoNaskhArabic-Bold", 40);
  // Right alignment makes the left edge vary with the line's width, so x plus width can be checked
  // against the box for each line.
  s.halign = HAlign::Right;
  const int boxW = 400, boxH = 600;
  auto img = te.Render(sentence, s, boxW, boxH);
  ASSERT_GE(img->lines.size(), 3u);
  std::u32string joined;
  // Starts below zero so that a first line at y = 0 passes the strictly increasing check.
  int lastY = -1;
  for (const TextLine& l : img->lines) {
    EXPECT_LE(l.width, boxW);
    EXPECT_GT(l.width, 0);
    EXPECT_NEAR(l.x + l.width, boxW, 1) << "right aligned";
    EXPECT_GT(l.y, lastY);
    lastY = l.y;
    // Pure Arabic: the logical line is the visual one backwards.
    std::u32string v = U32(l.visual);
    std::reverse(v.begin(), v.end());
    // The space at a wrap point belongs to neither line, so it is put back to rebuild the
    // sentence.
    if (!joined.empty()) joined.push_back(U' ');
    joined += v;
  }
  EXPECT_EQ(joined, U32(sentence)) << "lines must hold the words in reading order";
  // A line breaks only where the next word did not fit.
  for (std::size_t i = 0; i + 1 < img->lines.size(); ++i) {
    std::u32string next = U32(img->lines[i + 1].visual);
    // In a visual right-to-left line the first word to be read stands last, after the final space.
    // On a line with one word rfind gives npos, and npos + 1 wraps to 0, which takes the whole
    // line.
    const std::u32string firstWordOfNext = next.substr(next.rfind(U' ') + 1);
    // Turned back into reading order before measuring, because Measure takes logical text and the
    // letters would join differently when reversed.
    const std::string w = U8(std::u32string(firstWordOfNext.rbegin(), firstWordOfNext.rend()));
    const float space = te.Measure(" ", s).x;
    // Line, space and next word together must exceed the box; the one pixel of slack allows for
    // rounded line widths.
    EXPECT_GT(img->lines[i].width + space + te.Measure(w, s).x, boxW - 1) << "line " << i << " could hold one more word";
  }
  // Measuring agrees with the rendering, and the ink stays in the box.
  const Vec2 m = te.Measure(sentence, s, boxW);
  EXPECT_LE(m.x, boxW);
  // The measured height runs from the top of the first line to the bottom of the last, leaving out
  // the empty space of the 600 px box.
  EXPECT_NEAR(m.y, img->lines.back().y + img->lines.back().height - img->lines.front().y, 2);
  const Ink ink = InkOf(*img);
  EXPECT_GT(ink.x0, 0);
  EXPECT_LT(ink.x1, boxW);
}

TEST_F(TextEngineTest, WordWiderThanTheBoxIsCutInside) {
  const std::string word = "كلمةطويلةجدالاتتسعفيالسطرالواحد";
  const TextStyle s = Style();
  const int boxW = 200;
  // Precondition for the line count below: a word more than twice as wide as the box needs at
  // least three lines.
  ASSERT_GT(te.Measure(word, s).x, 2 * boxW);
  auto img = te.Render(word, s, boxW, 0);
  ASSERT_GE(img->lines.size(), 3u);
  std::u32string joined;
  for (const TextLine& l : img->lines) {
    EXPECT_LE(l.width, boxW);
    // The last line holds whatever remains and may be short, so it is told apart by address and
    // exempted from the fill check.
    if (&l != &img->lines.back()) {
      EXPECT_GT(l.width, boxW * 3 / 4) << "a cut line should be filled";
    }
    std::u32string v = U32(l.visual);
    std::reverse(v.begin(), v.end());
    // Joined without a space, unlike in the sentence test: these cuts fall inside a word, and no
    // character may be lost or repeated at them.
    joined += v;
  }
  EXPECT_EQ(joined, U32(word));
  // Without wrapping the word stays whole on one line, clipped by the box.
  TextStyle noWrap = s;
  noWrap.wrap = false;
  EXPECT_EQ(te.Render(word, noWrap, boxW, 0)->lines.size(), 1u);
}

TEST_F(TextEngineTest, AlignmentPlacesTheLineInTheBox) {
  const int W = 600, H = 300;
  struct Case {
    HAlign h;
    VAlign v;
  };
  for (Case c : {Case{HAlign::Left, VAlign::Top}, Case{HAlign::Center, VAlign::Middle},
                 Case{HAlign::Right, VAlign::Bottom}, Case{HAlign::Right, VAlign::Top}}) {
    TextStyle s = Style();
    s.halign = c.h;
    s.valign = c.v;
    auto img = te.Render("عالم لومو", s, W, H);
    ASSERT_EQ(img->width, W);
    ASSERT_EQ(img->height, H);
    ASSERT_EQ(img->lines.size(), 1u);
    const TextLine& l = img->lines[0];
    // A 200 px line in the 600 px box belongs at 0, 200 or 400 for left, center and right. The
    // vertical position follows the same arithmetic with heights.
    const int wantX = c.h == HAlign::Left ? 0 : c.h == HAlign::Center ? (W - l.width) / 2 : W - l.width;
    const int wantY = c.v == VAlign::Top ? 0 : c.v == VAlign::Middle ? (H - l.height) / 2 : H - l.height;
    EXPECT_NEAR(l.x, wantX, 1);
    EXPECT_NEAR(l.y, wantY, 1);
    const Ink ink = InkOf(*img);
    ASSERT_GE(ink.x1, 0) << "no ink";
    // Letters do not fill their advances evenly, so the centre of the ink may stray from the
    // centre of the line by up to a quarter of its width.
    EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, l.x + l.width / 2.0, l.width / 4.0) << "the ink follows the line";
    // Dots and descenders may reach slightly past the line box, hence the 4 px on both sides.
    EXPECT_GE(ink.y0, l.y - 4);
    EXPECT_LE(ink.y1, l.y + l.height + 4);
  }
}

TEST_F(TextEngineTest, LineBreaksAndLineSpacing) {
  TextStyle s = Style();
  auto one = te.Render("سطر\nسطر آخر", s, 0, 0);
  ASSERT_EQ(one->lines.size(), 2u);
  // Distance between the line tops at the style's default spacing; it should equal one line height
  // and is the unit for the doubled case.
  const int step = one->lines[1].y - one->lines[0].y;
  EXPECT_NEAR(step, one->lines[0].height, 1);
  s.lineSpacing = 2.0f;
  auto two = te.Render("سطر\nسطر آخر", s, 0, 0);
  EXPECT_NEAR(two->lines[1].y - two->lines[0].y, 2 * step, 1);
  // With two lines there is one gap, so doubling the spacing adds about one step to the image, not
  // two; 2 px are left for rounding.
  EXPECT_GT(two->height, one->height + step - 2);
}

TEST_F(TextEngineTest, BestFitShrinksToTheLargestSizeThatFits) {
  const std::string text = "سنحاول من جديد مرة أخرى";
  TextStyle s = Style("NotoNaskhArabic-Bold", 72);
  // With best fit on, pixelSize is the upper limit and minSize the lower one for the size the
  // engine may pick.
  s.bestFit = true;
  s.minSize = 10;
  const int W = 300, H = 90;
  auto img = te.Render(text, s, W, H);
  EXPECT_LT(img->usedPixelSize, 72);
  EXPECT_GE(img->usedPixelSize, 10);
  // The chosen size is measured independently, wrapped to the same width, to confirm that it fits
  // in both directions.
  TextStyle at = s;
  at.pixelSize = img->usedPixelSize;
  const Vec2 fits = te.Measure(text, at, W);
  EXPECT_LE(fits.y, H + 0.5f);
  EXPECT_LE(fits.x, W + 0.5f);
  // Shows that the choice is the largest one. The size found is below 72, so the next one up was
  // still allowed and must overflow the height or the width.
  at.pixelSize = img->usedPixelSize + 1;
  const Vec2 tooBig = te.Measure(text, at, W);
  EXPECT_TRUE(tooBig.y > H + 0.5f || tooBig.x > W + 0.5f) << "one size larger would also have fitted";
  // Short text that already fits keeps its size; without best fit nothing shrinks.
  EXPECT_EQ(te.Render("ابدأ", s, W, 200)->usedPixelSize, 72);
  // The same text and box as in the first render, so the unchanged 72 comes from the flag alone.
  s.bestFit = false;
  EXPECT_EQ(te.Render(text, s, W, H)->usedPixelSize, 72);
}

TEST_F(TextEngineTest, UnboundedImageHoldsAllTheInk) {
  // Marks above and the descenders below can leave the line box; nothing may be cut.
  const std::string text = "أَ بَ تَ سنحاول";
  const TextStyle s = Style("NotoNaskhArabic-Bold", 56);
  auto free = te.Render(text, s, 0, 0);
  const Vec2 m = te.Measure(text, s);
  EXPECT_GE(free->width, static_cast<int>(m.x));
  EXPECT_GE(free->height, static_cast<int>(m.y));
  TextStyle left = s;
  // Placed at the top left of a box far larger than the text, the second picture serves as the
  // reference for how much ink the text has.
  left.halign = HAlign::Left;
  left.valign = VAlign::Top;
  auto boxed = te.Render(text, left, 2000, 1000);
  const Ink a = InkOf(*free), b = InkOf(*boxed);
  EXPECT_GT(a.sum, 0);
  // Ink cut off at an edge of the unbounded image would lower its alpha total; the next check
  // compares the horizontal extent as well.
  EXPECT_EQ(a.sum, b.sum);
  EXPECT_EQ(a.x1 - a.x0, b.x1 - b.x0);
}

// ---- Bad input ------------------------------------------------------------

TEST_F(TextEngineTest, EmptyTextGivesAnEmptyImage) {
  // Empty text ignores the requested 300 by 100 box and gives an image with no pixels and no
  // lines, so callers must cope with a zero size.
  auto img = te.Render("", Style(), 300, 100);
  EXPECT_EQ(img->width, 0);
  EXPECT_EQ(img->height, 0);
  EXPECT_TRUE(img->rgba.empty());
  EXPECT_TRUE(img->lines.empty());
  EXPECT_EQ(te.Measure("", Style()), Vec2(0, 0));
  EXPECT_EQ(te.VisualOrder(""), "");
}

struct Utf8Case {
  // Raw bytes, deliberately not valid UTF-8, so they must not go through U32.
  std::string bytes;
  std::string visualLtr;  // what the bytes decode to
};
// Prints the bytes in hex, since writing them raw would put invalid text in the test output. The
// unsigned type keeps 0xff from being sign-extended to ffffffff.
void PrintTo(const Utf8Case& c, std::ostream* os) {
  for (unsigned char b : c.bytes) *os << "\\x" << std::hex << static_cast<int>(b) << std::dec;
}

class InvalidUtf8 : public TextEngineTest, public ::testing::WithParamInterface<Utf8Case> {};

TEST_P(InvalidUtf8, ReplacedWithOneWarningAndStillDrawn) {
  const Utf8Case c = GetParam();
  // A left-to-right base leaves these Latin strings in their logical order, so the decoded
  // characters can be compared directly.
  EXPECT_EQ(te.VisualOrder(c.bytes, Direction::LeftToRight), c.visualLtr);
  // VisualOrder decodes the same bytes and may have logged already; clearing here makes the count
  // below belong to Render.
  Log::Clear();
  // The valid tail shows that decoding picks up again after the bad bytes and that the label is
  // still drawn.
  auto img = te.Render(c.bytes + " بَ", Style(), 0, 0);
  EXPECT_GT(InkOf(*img).sum, 0);
  EXPECT_EQ(WarningsMentioning("invalid UTF-8"), 1);
  te.Render(c.bytes + " بَ", Style(), 0, 0);  // cached: no second warning
  EXPECT_EQ(WarningsMentioning("invalid UTF-8"), 1);
}

// A sequence that starts correctly but stops early becomes one U+FFFD: E2 82 gives one. Bytes that
// cannot begin or continue a valid sequence are replaced singly: A0 may not follow ED, so ED A0 80
// gives three. The literals are split before "b" because a hex escape would otherwise take it as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    Bytes, InvalidUtf8,
    ::testing::Values(Utf8Case{"a\xff" "b", "a\uFFFD" "b"},                         // never valid
                      Utf8Case{"a\x80\x80" "b", "a\uFFFD\uFFFD" "b"},               // stray continuations
                      Utf8Case{"a\xc0\xaf" "b", "a\uFFFD\uFFFD" "b"},               // overlong "/"
                      Utf8Case{"a\xed\xa0\x80" "b", "a\uFFFD\uFFFD\uFFFD" "b"},     // surrogate
                      Utf8Case{"a\xf4\x90\x80\x80", "a\uFFFD\uFFFD\uFFFD\uFFFD"},   // past U+10FFFF
                      Utf8Case{"a\xd8", "a\uFFFD"},                                 // Arabic letter cut short
                      Utf8Case{"a\xe2\x82" "b", "a\uFFFD" "b"}));                    // three-byte cut short

TEST_F(TextEngineTest, MissingFontFallsBackWithOneWarning) {
  auto wanted = te.Render("عالم لومو", Style("NoSuchFont-Bold"), 400, 100);
  auto naskh = te.Render("عالم لومو", Style("NotoNaskhArabic-Bold"), 400, 100);
  // Counted after both renders, so the existing Naskh font adds nothing to the single warning for
  // the missing one.
  EXPECT_EQ(WarningsMentioning("NoSuchFont-Bold"), 1);
  EXPECT_GT(InkOf(*wanted).sum, 0);
  EXPECT_EQ(wanted->rgba, naskh->rgba) << "a missing bold font falls back to Naskh bold";
  // A different text misses the result cache, so the font really is looked up again and the count
  // shows that the warning is not repeated.
  te.Render("رائع!", Style("NoSuchFont-Bold"), 400, 100);
  EXPECT_EQ(WarningsMentioning("NoSuchFont-Bold"), 1) << "one warning per font, not per label";
  // The fallback follows the weight in the requested name: a missing regular font gets Naskh
  // regular, not bold.
  EXPECT_EQ(te.FontPath("NoSuchFont-Regular"), kNoto + "/NotoNaskhArabic-Regular.ttf");
}

TEST_F(TextEngineTest, FontFolderFirstThenSystemFontsAndBrokenFilesAreSkipped) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time from sharing, and deleting, one
  // another's folder.
  const fs::path dir = fs::temp_directory_path() / ("lumo_text_fonts_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // A real font under another stem, and a file cut short.
  fs::copy_file(kNoto + "/NotoKufiArabic-Bold.ttf", dir / "Kids-Bold.ttf", fs::copy_options::overwrite_existing);
  {
    // Copies just the first 600 bytes, so the file exists and begins like a font but cannot be
    // loaded; finding a file is not enough.
    std::ifstream in(kNoto + "/NotoSansArabic-Bold.ttf", std::ios::binary);
    std::vector<char> head(600);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(dir / "Broken-Bold.ttf", std::ios::binary).write(head.data(), static_cast<std::streamsize>(head.size()));
  }
  te.SetFontFolder(dir.string());
  EXPECT_EQ(te.FontPath("Kids-Bold"), (dir / "Kids-Bold.ttf").string());
  EXPECT_EQ(te.FontPath("NotoNaskhArabic-Bold"), kNoto + "/NotoNaskhArabic-Bold.ttf") << "not copied yet: system font";
  // Using a system font under the requested name is a normal result and stays silent, unlike
  // substituting another font.
  EXPECT_EQ(WarningsMentioning("NotoNaskhArabic-Bold"), 0);
  auto broken = te.Render("الحروف", Style("Broken-Bold"), 0, 0);
  EXPECT_EQ(WarningsMentioning("Broken-Bold"), 1);
  EXPECT_GT(InkOf(*broken).sum, 0);
  // Asked after the render has tried the broken file: the name now resolves to the fallback, not
  // to the file in the folder.
  EXPECT_EQ(te.FontPath("Broken-Bold"), kNoto + "/NotoNaskhArabic-Bold.ttf");
  fs::remove_all(dir);
}

// ---- Caching --------------------------------------------------------------

TEST_F(TextEngineTest, UnchangedLabelIsServedFromTheCache) {
  const TextStyle s = Style();
  auto a = te.Render("ابدأ", s, 300, 100);
  // The same pointer, not just equal pixels, proves that nothing was rendered again.
  EXPECT_EQ(te.Render("ابدأ", s, 300, 100).get(), a.get());
  EXPECT_EQ(te.cacheSize(), 1u);
  TextStyle bigger = s;
  bigger.pixelSize = 50;
  auto b = te.Render("ابدأ", bigger, 300, 100);
  // One pixel more in box width is already another entry: the box counts in the lookup along with
  // text and style.
  auto c = te.Render("ابدأ", s, 301, 100);
  EXPECT_NE(b->id, a->id);
  EXPECT_NE(c->id, a->id);
  EXPECT_NE(b->rgba, a->rgba);
  EXPECT_EQ(te.cacheSize(), 3u);
}

TEST_F(TextEngineTest, ResultCacheDropsTheLeastRecentlyUsed) {
  // Room for two results, with a byte limit far too large to matter, so the count alone forces the
  // eviction.
  te.SetCacheCapacity(2, 64u << 20);
  const TextStyle s = Style();
  auto a = te.Render("أ", s, 100, 100);
  auto b = te.Render("ب", s, 100, 100);
  te.Render("أ", s, 100, 100);  // "أ" is now the most recent
  te.Render("ت", s, 100, 100);  // evicts "ب"
  EXPECT_EQ(te.cacheSize(), 2u);
  // Also confirms that a cache hit refreshes an entry: by insertion order "أ" would have been the
  // one to go.
  EXPECT_EQ(te.Render("أ", s, 100, 100).get(), a.get());
  auto b2 = te.Render("ب", s, 100, 100);
  // The variable b still holds the first picture, so its address cannot be reused and a different
  // pointer means a new render.
  EXPECT_NE(b2.get(), b.get());
  EXPECT_EQ(b2->rgba, b->rgba) << "re-rendered the same";

  // A byte budget bounds big images too.
  te.ClearCache();
  // A 400 by 400 RGBA image takes 640,000 bytes and the budget is 1,920,000, so at most three of
  // the five fit. The lower bound of two leaves room for per-entry overhead while showing that the
  // cache was not simply emptied.
  te.SetCacheCapacity(100, 3 * 400 * 400 * 4);
  for (const char* t : {"أ", "ب", "ت", "ث", "ج"}) te.Render(t, s, 400, 400);
  EXPECT_LE(te.cacheSize(), 3u);
  EXPECT_GE(te.cacheSize(), 2u);
}

TEST_F(TextEngineTest, ClockTextChangesEveryFrame) {
  const TextStyle s = Style("NotoNaskhArabic-Bold", 40);
  // Empty at first, so the first picture differs from it by having any pixels; later ones are
  // compared with the second before.
  std::vector<uint8_t> previous;
  for (int t = 0; t < 5; ++t) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", t / 60, t % 60);
    auto img = te.Render(buf, s, 160, 60);
    ASSERT_EQ(img->lines.size(), 1u);
    EXPECT_EQ(img->lines[0].visual, buf) << "digits keep their order in an Arabic label";
    EXPECT_NE(img->rgba, previous);
    previous = img->rgba;
  }
}

// ---- Glyph runs -----------------------------------------------------------

// The picture a glyph run gives when its quads are put together the way
// Render composes glyphs (coverage "over" coverage).
std::vector<uint8_t> AlphaOf(const GlyphRun& run, TextEngine& te) {
  // Needs a run with a valid page. The writes are not bounds-checked, so the quads must already be
  // clipped to the run's width and height.
  std::vector<uint8_t> out(static_cast<std::size_t>(run.width) * run.height, 0);
  const std::vector<uint8_t>& page = te.AtlasPage(run.page);
  for (const GlyphQuad& q : run.quads)
    for (int y = 0; y < q.h; ++y)
      for (int x = 0; x < q.w; ++x) {
        // The atlas page holds one coverage byte per pixel in rows of kAtlasSize, so u and v are
        // pixel positions, not fractions.
        const unsigned sv = page[static_cast<std::size_t>(q.v + y) * TextEngine::kAtlasSize + q.u + x];
        uint8_t& d = out[static_cast<std::size_t>(q.y + y) * run.width + q.x + x];
        // Where glyphs overlap, coverage combines as d + s - d * s / 255 with rounding, so it
        // never passes 255. Two values of 128 give 256 - (16384 + 127) / 255 = 256 - 64 = 192. Any
        // other rounding would break the exact comparison with Render.
        d = static_cast<uint8_t>(d == 0 ? sv : d + sv - (d * sv + 127) / 255);
      }
  return out;
}

TEST_F(TextEngineTest, GlyphRunsPlaceEveryGlyphWhereThePictureHasIt) {
  struct Case {
    const char* what;
    std::string text;
    int size, boxW, boxH;
    bool wrap;
  };
  const Case cases[] = {
      {"joined Arabic", "مرحبا بكم في عالم لومو", 48, 700, 120, true},
      {"a clock", "01:07", 40, 200, 70, true},
      {"wrapped into lines", "تعلم الحروف العربية مع لومو في رحلة ممتعة", 36, 300, 0, true},
      {"cut by a small box", "الحروف", 90, 120, 50, true},
      {"unbounded", "Ver 1.0 عالم", 44, 0, 0, false},
  };
  for (const Case& c : cases) {
    TextStyle s = Style("NotoNaskhArabic-Bold", c.size);
    s.wrap = c.wrap;
    auto img = te.Render(c.text, s, c.boxW, c.boxH);
    auto run = te.RenderGlyphs(c.text, s, c.boxW, c.boxH);
    // AlphaOf uses the page as an index, so a negative one has to stop the test here.
    ASSERT_GE(run->page, 0) << c.what;
    EXPECT_EQ(run->width, img->width) << c.what;
    EXPECT_EQ(run->height, img->height) << c.what;
    ASSERT_EQ(run->lines.size(), img->lines.size()) << c.what;
    std::vector<uint8_t> alpha(img->rgba.size() / 4);
    // Render gives four bytes per pixel while the rebuilt picture has one, so just the alpha bytes
    // are compared.
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = img->rgba[i * 4 + 3];
    // Exact equality, including glyphs cut by the box edge. Comparing to a bool keeps a failure
    // from printing the contents of both arrays.
    EXPECT_TRUE(AlphaOf(*run, te) == alpha) << c.what << ": the quads make another picture";
  }
  // Glyphs stay in the atlas: the same text again adds none.
  const TextStyle s = Style("NotoNaskhArabic-Bold", 40);
  auto first = te.RenderGlyphs("12:34", s, 200, 70);
  // Taken after the first run has put its glyphs in the atlas; an unchanged version afterwards
  // means that the page was not modified.
  const uint64_t version = te.AtlasVersion(first->page);
  auto again = te.RenderGlyphs("12:34", s, 200, 70);
  EXPECT_EQ(te.AtlasVersion(first->page), version);
  ASSERT_EQ(again->quads.size(), first->quads.size());
  for (std::size_t i = 0; i < again->quads.size(); ++i) {
    EXPECT_EQ(again->quads[i].u, first->quads[i].u);
    EXPECT_EQ(again->quads[i].v, first->quads[i].v);
  }
}

TEST_F(TextEngineTest, NumbersSkipBidiWithFriBidisOwnLevels) {
  // Where SimpleLevels answers, its levels are FriBidi's; other text goes to FriBidi.
  struct Case {
    const char* text;
    bool simple;
  };
  // The shortcut takes digits with a single ".", ",", ":" or "/" between them. A separator at
  // either end, a space, a hyphen, any letter or an empty string makes it decline.
  const Case cases[] = {{"01:07", true}, {"3.5", true},   {"1,250", true},  {"12/30", true}, {"7", true},
                        {":07", false},  {"07:", false},  {"12 34", false}, {"1-2", false},  {"أ1", false},
                        {"", false},     {"ab", false}};
  for (Direction base : {Direction::RightToLeft, Direction::LeftToRight, Direction::Auto}) {
    for (const Case& c : cases) {
      const std::u32string u = U32(c.text);
      std::vector<int8_t> levels;
      uint32_t dir = 0;
      EXPECT_EQ(detail::SimpleLevels(u, base, levels, dir), c.simple) << c.text;
      // When the shortcut declines there are no levels to compare; this also keeps the empty
      // string away from FriBidi.
      if (!c.simple) continue;
      const auto n = static_cast<FriBidiStrIndex>(u.size());
      std::vector<FriBidiCharType> types(n);
      std::vector<FriBidiBracketType> brackets(n);
      std::vector<FriBidiLevel> want(n);
      // The cast relies on char32_t and FriBidiChar both being 32-bit code points. Types come
      // before brackets because the bracket lookup takes them as input.
      fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(u.data()), n, types.data());
      fribidi_get_bracket_types(reinterpret_cast<const FriBidiChar*>(u.data()), n, types.data(), brackets.data());
      // Rebuilt for each text because FriBidi takes it by address and may write the resolved
      // direction back. ON is the neutral value that leaves the direction to the text.
      FriBidiParType par = base == Direction::RightToLeft ? FRIBIDI_PAR_RTL
                           : base == Direction::LeftToRight ? FRIBIDI_PAR_LTR
                                                            : FRIBIDI_PAR_ON;
      // Returns 0 on failure, otherwise the highest level plus one. In a right-to-left paragraph
      // the digits get level 2, so they still read left to right.
      ASSERT_NE(fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &par, want.data()), 0);
      for (FriBidiStrIndex i = 0; i < n; ++i) EXPECT_EQ(levels[i], want[i]) << c.text << " at " << i;
    }
  }
  EXPECT_EQ(te.VisualOrder("01:07"), "01:07");
}

TEST_F(TextEngineTest, TheResultCacheIsBoundedByBytesNotByCount) {
  // A count limit of about a billion is out of reach, so whatever is evicted in this test goes
  // because of bytes.
  te.SetCacheCapacity(std::size_t(1) << 30, TextEngine::kDefaultCacheBytes);
  const TextStyle s = Style("NotoNaskhArabic-Bold", 10);
  // Many small labels all stay (twice what the old count bound of 512 kept)...
  for (int i = 0; i < 1024; ++i) te.Render(std::to_string(i), s, 0, 0);
  EXPECT_EQ(te.cacheSize(), 1024u);
  // ...while big pictures (2.9 MB each) push the oldest out to stay within the bytes.
  const TextStyle big = Style("NotoNaskhArabic-Bold", 200);
  // 1200 * 600 * 4 = 2,880,000 bytes for one picture. With at most two entries left after the
  // third, the 1024 small labels are gone too, as the older entries.
  for (int i = 0; i < 3; ++i) te.Render("لوحة " + std::to_string(i), big, 1200, 600);
  EXPECT_LE(te.cacheSize(), 2u) << "only what fits the byte budget is left";
  auto last = te.Render("لوحة 2", big, 1200, 600);
  EXPECT_EQ(te.Render("لوحة 2", big, 1200, 600).get(), last.get()) << "the newest is still served from the cache";
}

}  // namespace
