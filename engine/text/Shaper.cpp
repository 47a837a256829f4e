/*
 * Shapes one run of text with HarfBuzz, in a given face, direction and script, and keeps the
 * result in a cache. The key holds both neighbouring characters as well as the text, because a
 * neighbour can change how a letter joins. On a miss the one HarfBuzz buffer is cleared and
 * refilled, so calls must not overlap. Advances and offsets stay unscaled, which lets one run
 * serve every pixel size.
 */
#include <hb.h>

#include "engine/text/TextInternal.h"

namespace lumo::text::detail {

Shaper::Shaper() : buffer_(hb_buffer_create()) {}
Shaper::~Shaper() { hb_buffer_destroy(buffer_); }

std::size_t Shaper::KeyHash::operator()(const KeyView& k) const {
  std::size_t h = std::hash<std::u32string_view>()(k.text);
  h = HashMix(h, static_cast<std::size_t>(k.face) * 2 + (k.rtl ? 1 : 0));
  h = HashMix(h, k.script);
  // The two neighbours fill separate halves of the value, so swapping them changes what is hashed.
  h = HashMix(h, (static_cast<std::size_t>(k.before) << 32) ^ k.after);
  return h;
}

std::shared_ptr<const ShapedRun> Shaper::Shape(FontLibrary& fonts, int face, bool rtl, uint32_t script,
                                               char32_t before, char32_t after, std::u32string_view text) {
  if (auto* hit = cache_.Find(KeyView{face, rtl, script, before, after, text})) return *hit;

  // The text with its context: [before] text [after].
  std::u32string with;
  with.reserve(text.size() + 2);
  // A zero `before` or `after` means there is no neighbour on that side.
  if (before) with.push_back(before);
  with.append(text);
  if (after) with.push_back(after);
  // HarfBuzz numbers clusters from the start of `with`. With a `before`, the first character of
  // `text` is cluster 1, and subtracting the offset below stores it as 0.
  const unsigned offset = before ? 1 : 0;

  hb_buffer_clear_contents(buffer_);
  hb_buffer_add_utf32(buffer_, reinterpret_cast<const uint32_t*>(with.data()), static_cast<int>(with.size()), offset,
                      static_cast<int>(text.size()));
  hb_buffer_set_direction(buffer_, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer_, static_cast<hb_script_t>(script));
  static const hb_language_t arabic = hb_language_from_string("ar", -1);
  hb_buffer_set_language(buffer_, arabic);
  hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>((before ? 0 : HB_BUFFER_FLAG_BOT) |
                                                               (after ? 0 : HB_BUFFER_FLAG_EOT)));
  hb_shape(fonts.face(face).hbFont, buffer_, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, &count);
  auto run = std::make_shared<ShapedRun>();
  run->glyphs.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    run->glyphs.push_back({info[i].codepoint, info[i].cluster - offset, pos[i].x_advance, pos[i].x_offset,
                           pos[i].y_offset});
    run->advance += pos[i].x_advance;
  }
  const std::size_t bytes = text.size() * 4 + count * sizeof(Glyph) + 96;
  return cache_.Insert(Key{face, rtl, script, before, after, std::u32string(text)}, std::move(run), bytes);
}

}  // namespace lumo::text::detail
