/*
 * Wraps the engine's sound, sprite and preference calls for the picture games; a done mark counts
 * as set when the int stored under the picture's address is anything but 0.
 */
#include "games/pictures/common/PictureCommon.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "shell/common/Sound.h"

namespace lumo::pictures {

void Play(const std::string& clip, float volume, float pitch) { shell::PlaySound(clip, volume, pitch); }

std::shared_ptr<Sprite> WholeSprite(const std::shared_ptr<Texture2D>& texture, Vec2 pivot, float pixelsPerUnit) {
  // Without a texture the result is a null sprite, so the size is never read through a null
  // pointer.
  if (!texture) return nullptr;
  return Sprite::Create(texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
                        pivot, pixelsPerUnit);
}

bool IsDone(const std::string& key) { return !key.empty() && PlayerPrefs::GetInt(key, 0) != 0; }

bool MarkDone(const std::string& key, const std::string& who) {
  if (key.empty()) {
    Log::Warning(who + ": the picture has no address, so it cannot be marked done");
    return false;
  }
  PlayerPrefs::SetInt(key, 1);
  return true;
}

}  // namespace lumo::pictures
