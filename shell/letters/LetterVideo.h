#pragma once
// The letter's own video in the letter page's video panel: whenever the
// panel opens, the video of the letter in "LinkLettre" (its number in plain
// decimal + ".mp4" under the web site's "/media/videos/letters/") is given to
// the engine's video player with its sound on the panel's audio source, and
// plays once prepared; closing the panel stops it.
#include <string>

#include "engine/core/Object.h"

namespace lumo {
class AudioSource;
class VideoPlayer;
}  // namespace lumo

namespace lumo::shell {

class OnlineVideoLoader final : public Component {
 public:
  Ref<AudioSource> audioSource;
  Ref<VideoPlayer> videoPlayer;
  std::string CurrentLettre;
  int LettreNbr = 0;
  std::string videoUrl;  // base address; default: the web site's "/media/videos/letters/"
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // The big play button: plays again from the start.
  void Play();
  std::string typeName() const override { return "OnlineVideoLoader"; }
};

}  // namespace lumo::shell
