#pragma once
// Small pieces the picture games share: the sound player, sprites made from
// downloaded pictures, and the done marks kept in the preference store.
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace lumo::pictures {

// Plays a clip of the built-in library through the scene's sound player.
void Play(const std::string& clip, float volume = 1.0f, float pitch = 1.0f);

// A sprite over the whole texture, rectangle (0, 0, width, height).
std::shared_ptr<Sprite> WholeSprite(const std::shared_ptr<Texture2D>& texture, Vec2 pivot, float pixelsPerUnit = 100);

// Done marks: an int under the picture's own address. An empty address is
// never a key: a picture whose address never arrived cannot be marked, and
// marking it must not mark every other such picture with it.
bool IsDone(const std::string& key);
// Writes 1 under `key`; false (and a log line naming `who`) for an empty key.
bool MarkDone(const std::string& key, const std::string& who);

}  // namespace lumo::pictures
