#pragma once
// Pictures a game cannot be played without (card faces, the jigsaw picture,
// the two difference pictures) are fetched until they come: a download that
// fails is tried again after a pause that grows (0.5 s, 1, 2, 4, then every
// 8 s) for as long as the scene is open, since the routine belongs to the
// component that started it.
//
// A scene that holds a PicturesComing shows its friendly screen ("no
// pictures now, come back soon", with the way back) once a picture has been
// failing for `patience` seconds, and hides it again when every picture has
// come. Without one, the pictures are still tried again.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace lumo {
class Texture2D;
}

namespace lumo::pictures {

class PicturesComing : public Component {
 public:
  Ref<GameObject> screen;  // inactive until pictures fail to come
  float patience = 3;      // seconds of failing before the screen shows

  void Update() override;
  int missing() const { return missing_; }
  bool screenShown() const { return screen && screen->activeSelf(); }
  std::string typeName() const override { return "PicturesComing"; }

  // Kept by the fetch routines below.
  void Waiting() { ++missing_; }
  void Failed();
  void Arrived();

 private:
  int missing_ = 0;
  float failingSince_ = -1;  // unscaled time of the first failure of the pictures still missing
};

// The pause before attempt `attempt` + 1 after `attempt` failures (1, 2, ...).
float RetryPause(int attempt);

// Downloads `url` until it comes; `arrived` gets the texture. `failed` hears
// the error of the first failure only (the log line of the game), later ones
// are logged once each as a retry.
Task FetchPictureUntilItComes(std::string url, std::function<void(std::shared_ptr<Texture2D>)> arrived,
                              std::function<void(const std::string& error)> failed, bool readable = false);

}  // namespace lumo::pictures
