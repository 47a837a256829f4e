#pragma once
// What the jigsaw scenes show and play around the pieces: the picture of
// "UrlPhoto" fetched as every part of the jigsaw shows it, the reference
// picture (`DownloadMainImage`), and the completion jingle (`PuzzleNumber`)
// that counts the pieces in and plays when the last one is.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace lumo {
class Animator;
class AudioClip;
class AudioManager;
class AudioSource;
class Image;
}  // namespace lumo

namespace lumo::pictures {

// Downloads the picture of "UrlPhoto" and hands it to `done` once it has
// come; the first failure's error is logged, and the picture is tried again
// while the scene is open (see PicturesComing.h).
Task FetchUrlPhoto(std::function<void(std::shared_ptr<Texture2D>)> done);

// The sprite the jigsaw shows a picture with: the whole picture, pivot at the
// centre, 100 pixels a unit.
std::shared_ptr<Sprite> JigsawPictureSprite(const std::shared_ptr<Texture2D>& picture);

// The reference picture: "UrlPhoto" on its own image, so the child sees what
// the pieces make. Without the picture the image keeps what the scene gave it.
class DownloadMainImage : public Component {
 public:
  Ref<Image> image;  // its own image when not set
  void Awake() override;
  bool arrived() const { return arrived_; }
  std::string typeName() const override { return "DownloadMainImage"; }

 private:
  bool arrived_ = false;
};

// The completion jingle: each placed piece calls NextPiece; at `PuzzleCount`
// it logs "Finish", sets the animator's "Final", downloads `soundurl` and
// plays it at the preference "FXSoundVolume" (default 1), and two seconds
// later plays "happy-kids" at that volume.
//
// `ind` 1 to 3 takes `soundurl` from the preference
// "ImageUrlUrlGetjsonPazzleGameB003-00<ind>" followed by "sound.mp3"; any
// other `ind` keeps the `soundurl` the scene set (the picture's word).
class PuzzleNumber : public Component {
 public:
  PuzzleNumber();
  int PuzzleCount = 16;
  int index = 0;
  Ref<Animator> _anim;
  Ref<AudioManager> _audio;  // the scene's sound player when not set
  int ind = 1;
  std::string soundurl;

  void Start() override;
  void OnEnable() override;
  void NextPiece();
  void Finish();
  AudioSource* source() const { return source_.get(); }
  std::string typeName() const override { return "PuzzleNumber"; }

 private:
  Task PlaySound();
  float Volume() const;
  Ref<AudioSource> source_;
};

}  // namespace lumo::pictures
