#pragma once
// Small mesh helpers shared by the renderers and the interface graphics.
#include "engine/render/RenderBackend.h"

namespace lumo::geom {

// A quad given by its corners in screen pixels (bottom-left, bottom-right,
// top-right, top-left) with texture coordinates running u0..u1 from left to
// right and v0..v1 from top to bottom. Coordinates outside 0..1 repeat the
// texture: the quad is cut at every whole texture so each piece maps inside it.
void WrappedQuad(DrawList& list, Texture2D* tex, const Vec2 corners[4], Color color, float u0, float u1, float v0,
                 float v1);

// A plain quad (no repeat).
void Quad(DrawList& list, Texture2D* tex, const Vec2 corners[4], Color color, float u0, float u1, float v0, float v1);

}  // namespace lumo::geom
