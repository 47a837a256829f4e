#pragma once
// Pictures of the board's tools and contents, made from the drawing sprites:
// a pencil, crayon or paint pot in any colour is its paint layer tinted and
// its drawing laid over it. Pictures that the saved drawing paints too
// (stamps, brush patterns) keep a CPU copy of their pixels for it.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace lumo::drawing {

// "drawing/pencil" + colour: drawing/pencil_paint tinted, drawing/pencil_base over it.
std::shared_ptr<Texture2D> TintedArt(const std::string& name, Color colour, int width, int height);
// A sprite's picture as a texture whose pixels the board may read back.
std::shared_ptr<Texture2D> ReadableArt(const std::string& sprite, int width, int height);
// One colour all over (the table under the board's paper).
std::shared_ptr<Texture2D> SolidTexture(Color colour, int width, int height);

}  // namespace lumo::drawing
