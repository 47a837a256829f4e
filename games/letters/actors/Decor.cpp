/*
 * Moves scenery and makes small random choices. Constant rows describe each scroller and spinner
 * and are looked up by name. Each frame a scrolling texture turns the time since the level loaded
 * into an offset, which its renderer or raw-image variant writes on one axis, while a spinner adds
 * to angles it took over at Start.
 */
#include "games/letters/actors/Decor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace lumo::letters {

namespace {

template <class Row>
const Row& Named(std::span<const Row> rows, std::string_view name, const char* family) {
  for (const Row& r : rows)
    if (name == r.name) return r;
  Log::Error("No " + std::string(family) + " row named " + std::string(name));
  // An unknown name is logged and gets the first row, so the reference is always valid; the tables
  // must therefore not be empty.
  return rows.front();
}

const ScrollRow kScrollRows[] = {
    {"scrollbackground", false, 0.5f},
    {"scrollbackground1", false, 0.2f},
    {"scrollbackgroundSuper", true, 0.5f},
};

const SpinRow kSpinRows[] = {
    {"Rotate", {0, 1, 0}, 100, false},
    {"rotrot", {0, 1, 0}, 500, false},
    {"rotatewheel", {0, 0, 1}, -45, true},
};

}  // namespace

std::span<const ScrollRow> ScrollRows() { return kScrollRows; }
const ScrollRow& ScrollRowNamed(std::string_view name) { return Named<ScrollRow>(kScrollRows, name, "scroll"); }
std::span<const SpinRow> SpinRows() { return kSpinRows; }
const SpinRow& SpinRowNamed(std::string_view name) { return Named<SpinRow>(kSpinRows, name, "spinner"); }

// --- scrolling textures ------------------------------------------------------------

void ScrollingTexture::Update() {
  // Only the fraction matters to a wrapping texture; keeping it small keeps it exact.
  float offset = std::fmod(Time::timeSinceLevelLoad() * speed, 1.0f);
  // A negative speed leaves a negative remainder: -0.3 becomes 0.7, the same place on a wrapping
  // texture.
  if (offset < 0) offset += 1;
  Slide(offset);
}

void ScrollingRenderer::Awake() {
  if (!rend) rend = GetComponent<Renderer>();
  if (rend && !rend->material) rend->material = Material::Create();
}

void ScrollingRenderer::Slide(float offset) {
  if (!rend || !rend->material) return;
  Vec2& o = rend->material->mainTextureOffset;
  (row().alongY ? o.y : o.x) = offset;
}

void ScrollingRawImage::Awake() {
  if (!rend) rend = GetComponent<RawImage>();
}

void ScrollingRawImage::Slide(float offset) {
  // Without an image there is nothing to slide, and the frame passes quietly.
  if (!rend) return;
  (row().alongY ? rend->uvRect.y : rend->uvRect.x) = offset;
}

// --- spinners ----------------------------------------------------------------------

void Spinner::Start() {
  // Update writes all three angles, so they start from the placed ones; otherwise the object would
  // jump on its first turn.
  const Vec3 e = transform()->localEulerAngles;
  angle_x = e.x;
  angle_y = e.y;
  angle_z = e.z;
}

void Spinner::Update() {
  // A wheel turns by the frame, but only while the game's time runs: a game
  // stopped behind its result panel keeps its wheels still.
  if (Time::deltaTime <= 0) return;
  // At speed 100 a frame of 0.02 s turns 2 degrees; a per-frame wheel at -45 turns 45 whatever the
  // frame's length.
  const float step = row_.perFrame ? speed : speed * Time::deltaTime;
  auto turn = [step](float& angle, float along) { angle = std::fmod(angle + step * along, 360.0f); };
  turn(angle_x, row_.axis.x);
  turn(angle_y, row_.axis.y);
  turn(angle_z, row_.axis.z);
  transform()->localEulerAngles = {angle_x, angle_y, angle_z};
}

// --- a random place, and a list of textures -------------------------------------------

void randomize::Start() {
  const Transform* parent = transform()->parent();
  const int siblings = parent ? parent->childCount() : 1;
  // At most the first three places are drawn from: five siblings give the range 0 to 3, a lone
  // object 0 to 1.
  transform()->SetSiblingIndex(Random::Range(0, std::min(3, std::max(1, siblings))));
}

std::shared_ptr<Texture2D> Datatolist::Any() const {
  if (TextureList.empty()) return nullptr;
  return TextureList[static_cast<std::size_t>(Random::Range(0, static_cast<int>(TextureList.size())))];
}

}  // namespace lumo::letters
