#pragma once
// The scene's sound player (the audio-manager service): plays a clip of the
// built-in library by name at a volume and a pitch.
#include <string>

namespace lumo {
class Component;
}

namespace lumo::shell {

void PlaySound(const std::string& clip, float volume = 1.0f, float pitch = 1.0f);
// The sound player component of the scene, or null.
Component* SoundPlayerComponent();

}  // namespace lumo::shell
