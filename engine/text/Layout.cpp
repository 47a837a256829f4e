// Bidi analysis, itemisation into shaped pieces, line breaking and per-line
// reordering. Lines are broken in logical order on the shaped widths and only
// then put in visual order, so a wrapped Arabic paragraph reads right to left
// and top to bottom, and the numbers and Latin inside it keep their order.
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/text/TextInternal.h"

namespace lumo::text::detail {
namespace {

bool IsParagraphBreak(char32_t c) { return c == U'\n' || c == 0x2028 || c == 0x2029; }

// Drops carriage returns and control characters, turns tabs into spaces,
// then splits at line breaks. "a\n" is two paragraphs, the second empty.
std::vector<std::u32string> SplitParagraphs(const std::u32string& text) {
  std::vector<std::u32string> out(1);
  for (char32_t c : text) {
    if (IsParagraphBreak(c)) {
      out.emplace_back();
    } else if (c == U'\t') {
      out.back().push_back(U' ');
    } else if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
      continue;
    } else {
      out.back().push_back(c);
    }
  }
  return out;
}

FriBidiParType ToFribidi(Direction d) {
  switch (d) {
    case Direction::RightToLeft: return FRIBIDI_PAR_RTL;
    case Direction::LeftToRight: return FRIBIDI_PAR_LTR;
    case Direction::Visual: return FRIBIDI_PAR_LTR;
    case Direction::Auto: break;
  }
  return FRIBIDI_PAR_ON;
}

}  // namespace

bool SimpleLevels(const std::u32string& text, Direction base, std::vector<int8_t>& levels, uint32_t& baseDir) {
  // Digits with separators between them ("01:07", "3.5", "1,250", "12/30"),
  // the text of clocks, scores and counters: one number, which every base
  // direction shows left to right. FriBidi would give the same levels.
  if (base == Direction::Visual || text.empty()) return false;
  auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char32_t c = text[i];
    if (digit(c)) continue;
    const bool separator = c == U':' || c == U'.' || c == U',' || c == U'/';
    if (!separator || i == 0 || i + 1 == n || !digit(text[i - 1]) || !digit(text[i + 1])) return false;
  }
  const bool rtl = base == Direction::RightToLeft;
  levels.assign(n, static_cast<int8_t>(rtl ? 2 : 0));
  baseDir = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  return true;
}

namespace {

void Analyse(Paragraph& p, Direction base) {
  const auto n = static_cast<FriBidiStrIndex>(p.text.size());
  FriBidiParType dir = ToFribidi(base);
  p.types.assign(n, 0);
  p.levels.assign(n, 0);
  if (uint32_t simpleDir = 0; SimpleLevels(p.text, base, p.levels, simpleDir)) {
    fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(p.text.data()), n, p.types.data());
    p.baseDir = simpleDir;
    return;
  }
  if (base == Direction::Visual) {
    // Every character at level 0: shown, and shaped, in the order given.
    if (n > 0) fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(p.text.data()), n, p.types.data());
    p.baseDir = FRIBIDI_PAR_LTR;
    return;
  }
  if (n > 0) {
    const auto* str = reinterpret_cast<const FriBidiChar*>(p.text.data());
    fribidi_get_bidi_types(str, n, p.types.data());
    std::vector<FriBidiBracketType> brackets(n);
    fribidi_get_bracket_types(str, n, p.types.data(), brackets.data());
    if (fribidi_get_par_embedding_levels_ex(p.types.data(), brackets.data(), n, &dir, p.levels.data()) == 0) {
      // Out of memory inside FriBidi: show the text in its base direction.
      dir = base == Direction::LeftToRight ? FRIBIDI_PAR_LTR : FRIBIDI_PAR_RTL;
      std::fill(p.levels.begin(), p.levels.end(), static_cast<int8_t>(dir == FRIBIDI_PAR_RTL ? 1 : 0));
    }
  }
  if (dir != FRIBIDI_PAR_RTL && dir != FRIBIDI_PAR_LTR) dir = FRIBIDI_PAR_LTR;  // neutral-only text under Auto
  p.baseDir = dir;
}

// Visual order of [s, e) of a paragraph: map[v] is the logical index (from s)
// shown at visual position v; `levels` comes back with the line's levels.
void ReorderLine(const Paragraph& p, int s, int e, std::vector<FriBidiStrIndex>& map, std::vector<int8_t>& levels) {
  const int len = e - s;
  map.resize(len);
  std::iota(map.begin(), map.end(), 0);
  levels.assign(p.levels.begin() + s, p.levels.begin() + e);
  if (len == 0) return;
  // One left-to-right level all along (a number, Latin): already in order.
  if (!(levels[0] & 1) && std::all_of(levels.begin(), levels.end(), [&](int8_t l) { return l == levels[0]; })) return;
  if (fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, p.types.data() + s, len, 0, p.baseDir, levels.data(), nullptr,
                           map.data()) == 0) {
    std::iota(map.begin(), map.end(), 0);
  }
}

std::u32string VisualString(const Paragraph& p, int s, const std::vector<FriBidiStrIndex>& map,
                            const std::vector<int8_t>& levels) {
  std::u32string out;
  out.reserve(map.size());
  for (FriBidiStrIndex li : map) {
    FriBidiChar c = p.text[s + li];
    if (levels[li] & 1) fribidi_get_mirror_char(c, &c);
    out.push_back(static_cast<char32_t>(c));
  }
  return out;
}

bool ContinuesCluster(char32_t c) {
  if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF)) return true;
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

bool IsRealScript(hb_script_t s) {
  return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN && s != HB_SCRIPT_INVALID;
}

Piece MakePiece(FontLibrary& fonts, Shaper& shaper, const Paragraph& p, int start, int end, int level, bool space,
                int face, uint32_t script) {
  Piece q;
  q.start = start;
  q.end = end;
  q.level = level;
  q.space = space;
  q.face = face;
  q.script = script;
  // Spaces shape the same whatever surrounds them: no context keeps them shared in the cache.
  char32_t before = (!space && start > 0) ? p.text[start - 1] : 0;
  char32_t after = (!space && end < static_cast<int>(p.text.size())) ? p.text[end] : 0;
  q.run = shaper.Shape(fonts, face, level & 1, script, before, after,
                       std::u32string_view(p.text).substr(start, end - start));
  return q;
}

void Itemise(FontLibrary& fonts, Shaper& shaper, Paragraph& p, int primary) {
  const int n = static_cast<int>(p.text.size());
  if (n == 0) return;
  const std::vector<int>& chain = fonts.Chain(primary);
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();

  // Font per character: the first of the chain that has it; marks and joiners
  // stay with their base so a cluster never spans two fonts.
  std::vector<int> face(n, primary);
  std::vector<hb_script_t> script(n);
  for (int i = 0; i < n; ++i) {
    const char32_t c = p.text[i];
    script[i] = hb_unicode_script(uf, c);
    if (i > 0 && ContinuesCluster(c)) {
      face[i] = face[i - 1];
      continue;
    }
    for (int f : chain) {
      if (fonts.face(f).Has(c)) {
        face[i] = f;
        break;
      }
    }
  }

  struct Span {
    int start, end;
    hb_script_t script;
  };
  std::vector<Span> spans;
  int start = 0;
  hb_script_t cur = IsRealScript(script[0]) ? script[0] : HB_SCRIPT_INVALID;
  for (int i = 1; i <= n; ++i) {
    bool cut = i == n;
    if (!cut) {
      const bool sp = IsBreakSpace(p.text[i]), prevSp = IsBreakSpace(p.text[i - 1]);
      const bool scriptChange = IsRealScript(script[i]) && cur != HB_SCRIPT_INVALID && script[i] != cur;
      cut = p.levels[i] != p.levels[i - 1] || sp != prevSp || face[i] != face[i - 1] || scriptChange;
    }
    if (cut) {
      spans.push_back({start, i, cur});
      if (i < n) {
        start = i;
        cur = IsRealScript(script[i]) ? script[i] : HB_SCRIPT_INVALID;
      }
    } else if (cur == HB_SCRIPT_INVALID && IsRealScript(script[i])) {
      cur = script[i];
    }
  }
  // Digits, spaces and punctuation take the script of the text around them.
  hb_script_t fallback = p.baseDir == FRIBIDI_PAR_RTL ? HB_SCRIPT_ARABIC : HB_SCRIPT_LATIN;
  for (const Span& s : spans)
    if (s.script != HB_SCRIPT_INVALID) {
      fallback = s.script;
      break;
    }
  hb_script_t last = fallback;
  for (Span& s : spans) {
    if (s.script == HB_SCRIPT_INVALID) s.script = last;
    last = s.script;
  }

  p.pieces.reserve(spans.size());
  for (const Span& s : spans)
    p.pieces.push_back(MakePiece(fonts, shaper, p, s.start, s.end, p.levels[s.start], IsBreakSpace(p.text[s.start]),
                                 face[s.start], s.script));
}

struct Scales {
  FontLibrary& fonts;
  float pixelSize;
  float of(int face) const { return pixelSize / static_cast<float>(fonts.face(face).upem); }
  float width(const Piece& q) const { return q.run->advance * of(q.face); }
};

// Cuts the word made of pieces [i, j) so that its first part fits `avail`
// (at least one cluster). Returns the index of the piece that starts the
// rest, splitting (and reshaping) one piece when the cut falls inside it;
// kNoCut when the word is a single cluster.
constexpr std::size_t kNoCut = static_cast<std::size_t>(-1);
std::size_t CutWord(FontLibrary& fonts, Shaper& shaper, const Paragraph& para, std::vector<Piece>& ps, std::size_t i,
                    std::size_t j, float avail, const Scales& sc) {
  const int wordStart = ps[i].start, wordEnd = ps[j - 1].end;
  int best = -1, first = -1;
  float acc = 0;
  for (std::size_t k = i; k < j; ++k) {
    const Piece& q = ps[k];
    // Prefix widths at each cluster start, in logical order.
    std::vector<std::pair<uint32_t, int32_t>> g;
    g.reserve(q.run->glyphs.size());
    for (const Glyph& gl : q.run->glyphs) g.emplace_back(gl.cluster, gl.ax);
    std::sort(g.begin(), g.end());
    const float s = sc.of(q.face);
    int64_t prefix = 0;
    bool over = false;
    for (std::size_t m = 0; m < g.size();) {
      const uint32_t cl = g[m].first;
      const int pos = q.start + static_cast<int>(cl);
      if (pos > wordStart) {
        if (first < 0) first = pos;
        if (acc + prefix * s <= avail) {
          best = pos;
        } else {
          over = true;
          break;
        }
      }
      for (; m < g.size() && g[m].first == cl; ++m) prefix += g[m].second;
    }
    if (over) break;
    acc += sc.width(q);
  }
  if (best < 0) best = first;
  if (best < 0 || best >= wordEnd) return kNoCut;
  std::size_t k = i;
  while (k < j && ps[k].end <= best) ++k;
  if (ps[k].start == best) return k;
  const Piece whole = ps[k];
  ps[k] = MakePiece(fonts, shaper, para, whole.start, best, whole.level, false, whole.face, whole.script);
  ps.insert(ps.begin() + static_cast<std::ptrdiff_t>(k) + 1,
            MakePiece(fonts, shaper, para, best, whole.end, whole.level, false, whole.face, whole.script));
  return k + 1;
}

Line MakeLine(const Paragraph& para, int paraIndex, const std::vector<Piece>& ps, std::size_t a, std::size_t b,
              const Scales& sc) {
  Line line;
  line.paragraph = paraIndex;
  while (b > a && ps[b - 1].space) --b;  // trailing spaces neither count nor show
  if (a == b) {
    line.start = a < ps.size() ? ps[a].start : static_cast<int>(para.text.size());
    return line;
  }
  const int s = ps[a].start, e = ps[b - 1].end;
  line.start = s;
  std::vector<FriBidiStrIndex> map;
  std::vector<int8_t> levels;
  ReorderLine(para, s, e, map, levels);
  line.visual = VisualString(para, s, map, levels);

  // Each piece has one level, so it stays in one block after reordering; the
  // pieces go in the order their characters first appear.
  std::vector<int> pieceOf(e - s);
  for (std::size_t k = a; k < b; ++k)
    for (int c = ps[k].start; c < ps[k].end; ++c) pieceOf[c - s] = static_cast<int>(k);
  std::vector<bool> placed(b - a, false);
  float x = 0;
  for (FriBidiStrIndex li : map) {
    const int k = pieceOf[li];
    if (placed[k - a]) continue;
    placed[k - a] = true;
    line.runs.push_back({ps[k], x, sc.of(ps[k].face)});
    x += sc.width(ps[k]);
  }
  line.width = x;
  return line;
}

}  // namespace

std::u32string VisualOrder(const std::u32string& text, Direction base) {
  std::u32string out;
  bool firstPara = true;
  for (std::u32string& t : SplitParagraphs(text)) {
    if (!firstPara) out.push_back(U'\n');
    firstPara = false;
    Paragraph p;
    p.text = std::move(t);
    Analyse(p, base);
    std::vector<FriBidiStrIndex> map;
    std::vector<int8_t> levels;
    ReorderLine(p, 0, static_cast<int>(p.text.size()), map, levels);
    out += VisualString(p, 0, map, levels);
  }
  return out;
}

Prepared Prepare(FontLibrary& fonts, Shaper& shaper, const std::u32string& text, const TextStyle& style) {
  Prepared out;
  if (text.empty()) return out;
  out.face = fonts.Resolve(style.font);
  if (out.face < 0) return out;
  for (std::u32string& t : SplitParagraphs(text)) {
    Paragraph& p = out.paragraphs.emplace_back();
    p.text = std::move(t);
    Analyse(p, style.direction);
    Itemise(fonts, shaper, p, out.face);
  }
  return out;
}

Layout BreakLines(FontLibrary& fonts, Shaper& shaper, const Prepared& prepared, const TextStyle& style, int pixelSize,
                  float maxWidth) {
  Layout out;
  out.pixelSize = pixelSize;
  if (prepared.face < 0 || prepared.paragraphs.empty()) return out;
  const Scales sc{fonts, static_cast<float>(pixelSize)};
  const FontFace& primary = fonts.face(prepared.face);
  const float s = sc.of(prepared.face);
  out.ascender = primary.ascender * s;
  out.lineHeight = (primary.ascender - primary.descender + primary.lineGap) * s;
  out.lineAdvance = out.lineHeight * std::max(0.0f, style.lineSpacing);
  const bool wrap = maxWidth > 0;

  for (std::size_t pi = 0; pi < prepared.paragraphs.size(); ++pi) {
    const Paragraph& para = prepared.paragraphs[pi];
    std::vector<Piece> ps = para.pieces;
    std::size_t lineStart = 0, i = 0;
    float lineW = 0, pending = 0;
    bool content = false;
    while (i < ps.size()) {
      if (ps[i].space) {
        pending += sc.width(ps[i]);
        ++i;
        continue;
      }
      std::size_t j = i;
      float ww = 0;
      for (; j < ps.size() && !ps[j].space; ++j) ww += sc.width(ps[j]);
      if (wrap) {
        if (content && lineW + pending + ww > maxWidth) {
          out.lines.push_back(MakeLine(para, static_cast<int>(pi), ps, lineStart, i, sc));
          lineStart = i;
          lineW = pending = 0;
          content = false;
        }
        if (!content && pending + ww > maxWidth) {
          // Only a word wider than the whole box is cut inside.
          const std::size_t k = CutWord(fonts, shaper, para, ps, i, j, maxWidth - pending, sc);
          if (k != kNoCut) {
            out.brokeWord = true;
            out.lines.push_back(MakeLine(para, static_cast<int>(pi), ps, lineStart, k, sc));
            lineStart = i = k;
            lineW = pending = 0;
            continue;
          }
        }
      }
      lineW += pending + ww;
      pending = 0;
      content = true;
      i = j;
    }
    out.lines.push_back(MakeLine(para, static_cast<int>(pi), ps, lineStart, ps.size(), sc));
  }
  for (const Line& l : out.lines) out.width = std::max(out.width, l.width);
  out.height = out.lines.empty() ? 0 : out.lineHeight + (out.lines.size() - 1) * out.lineAdvance;
  return out;
}

}  // namespace lumo::text::detail
