#pragma once
// A frame written as a PNG file (atomically), logged either way.
#include <string>

#include "engine/render/Texture.h"

namespace lumo {

bool WritePng(const Texture2D& frame, const std::string& path);

}  // namespace lumo
