#include "shell/letters/tracing/LetterGuides.h"

namespace lumo::shell::tracing {

namespace {

LetterGuide Guided(std::vector<std::vector<Vec2>> strokes) { return {std::move(strokes)}; }

// Hah and its sisters: the cap from its left end to its right tip, back into
// the bowl and round to the tail. (The walk alone would start at the right tip.)
const std::vector<Vec2> kHahBody = {{0.38f, 0.64f}, {0.69f, 0.62f}, {0.34f, 0.34f}, {0.53f, 0.23f}, {0.68f, 0.26f}};
// Sad and dad: down the neck, over the top of the loop and back along its
// bottom, then the bowl (the walk would take the loop bottom first).
const std::vector<Vec2> kSadBody = {{0.44f, 0.56f}, {0.70f, 0.63f}, {0.83f, 0.55f},
                                    {0.66f, 0.43f}, {0.25f, 0.25f}, {0.16f, 0.44f}};
// Tah and zah: the loop and its base first, from the neck round to the left
// end, then the upright from the top down.
const std::vector<std::vector<Vec2>> kTahBody = {
    {{0.41f, 0.48f}, {0.59f, 0.63f}, {0.72f, 0.55f}, {0.55f, 0.43f}, {0.28f, 0.47f}},
    {{0.40f, 0.85f}, {0.41f, 0.50f}},
};
// Heads of fa, qaf and waw: from where the head meets the body, clockwise
// round the head (bottom, left, top, right), then on down the body.
const std::vector<Vec2> kFaBody = {{0.73f, 0.59f}, {0.65f, 0.57f}, {0.56f, 0.64f}, {0.62f, 0.71f},
                                   {0.69f, 0.67f}, {0.75f, 0.53f}, {0.46f, 0.43f}, {0.26f, 0.61f}};
const std::vector<Vec2> kQafBody = {{0.65f, 0.46f}, {0.55f, 0.44f}, {0.47f, 0.51f}, {0.57f, 0.60f},
                                    {0.64f, 0.53f}, {0.66f, 0.40f}, {0.49f, 0.26f}, {0.33f, 0.44f}};
const std::vector<Vec2> kWawBody = {{0.61f, 0.46f}, {0.53f, 0.44f}, {0.44f, 0.50f}, {0.50f, 0.59f},
                                    {0.59f, 0.53f}, {0.60f, 0.37f}, {0.50f, 0.29f}, {0.38f, 0.31f}};

}  // namespace

// Guide points are for NotoNaskhArabic-Bold as LetterPaths places it; the
// tracing sheet tool prints a letter's waypoints to help write new ones.
const std::vector<LetterInfo>& Letters() {
  static const std::vector<LetterInfo> table = {
      {"ا", "alif", 0, {}},
      {"ب", "ba", 1, {}},
      {"ت", "ta", 2, {}},
      {"ث", "tha", 3, {}},
      {"ج", "jim", 1, Guided({kHahBody})},
      {"ح", "hha", 0, Guided({kHahBody})},
      {"خ", "kha", 1, Guided({kHahBody})},
      {"د", "dal", 0, {}},
      {"ذ", "dhal", 1, {}},
      {"ر", "ra", 0, {}},
      {"ز", "zay", 1, {}},
      {"س", "sin", 0, {}},
      {"ش", "shin", 3, {}},
      {"ص", "sad", 0, Guided({kSadBody})},
      {"ض", "dad", 1, Guided({kSadBody})},
      {"ط", "tta", 0, Guided(kTahBody)},
      {"ظ", "dha", 1, Guided(kTahBody)},
      {"ع", "ain", 0, {}},
      {"غ", "ghain", 1, {}},
      {"ف", "fa", 1, Guided({kFaBody})},
      {"ق", "qaf", 2, Guided({kQafBody})},
      {"ك", "kaf", 0, {}},
      {"ل", "lam", 0, {}},
      {"م", "mim", 0, {}},
      {"ن", "nun", 1, {}},
      {"ه", "ha", 0, {}},
      {"و", "waw", 0, Guided({kWawBody})},
      {"ي", "ya", 2, {}},
  };
  return table;
}

}  // namespace lumo::shell::tracing
