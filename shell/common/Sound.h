#pragma once
// The scene's sound player (the audio-manager service): plays a clip of the
// built-in library by name at a volume and a pitch.
#include <string>

#include "engine/core/Object.h"

namespace lumo {
class Component;
class AudioManager;
}

namespace lumo::shell {

void PlaySound(const std::string& clip, float volume = 1.0f, float pitch = 1.0f);
// Through a component's own reference to the sound player (found when it
// started); the scene's sound player when that one is gone.
void PlaySound(const Ref<AudioManager>& player, const std::string& clip, float volume = 1.0f, float pitch = 1.0f);
// The scene's sound player, or null.
AudioManager* FindSoundPlayer();
// The sound player component of the scene, or null.
Component* SoundPlayerComponent();

}  // namespace lumo::shell
