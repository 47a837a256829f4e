#include "games/pictures/jigsaw/PictureAndJingle.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/media/Downloads.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Graphic.h"
#include "games/pictures/common/PictureCommon.h"
#include "games/pictures/common/PicturesComing.h"

namespace lumo::pictures {

Task FetchUrlPhoto(std::function<void(std::shared_ptr<Texture2D>)> done) {
  return FetchPictureUntilItComes(PlayerPrefs::GetString(keys::UrlPhoto), std::move(done),
                                  [](const std::string& error) { Log::Error(error); });
}

std::shared_ptr<Sprite> JigsawPictureSprite(const std::shared_ptr<Texture2D>& picture) {
  return WholeSprite(picture, {0.5f, 0.5f}, 100);
}

// --- the reference picture -----------------------------------------------------------

void DownloadMainImage::Awake() {
  if (!image) image = GetComponent<Image>();
  StartCoroutine(FetchUrlPhoto([this](std::shared_ptr<Texture2D> picture) {
    if (!picture) return;
    if (image) image->sprite = JigsawPictureSprite(picture);
    arrived_ = true;
  }));
}

// --- the completion jingle -------------------------------------------------------------

PuzzleNumber::PuzzleNumber() {
  Expose("NextPiece", [this] { NextPiece(); });
  Expose("Finish", [this] { Finish(); });
}

void PuzzleNumber::Start() {
  source_ = gameObject()->AddComponent<AudioSource>();
  source_->playOnAwake = false;
  if (ind >= 1 && ind <= 3) soundurl = PlayerPrefs::GetString(keys::PuzzleJingleUrlPrefix + content::D3(ind)) + "sound.mp3";
}

void PuzzleNumber::OnEnable() { index = 0; }

void PuzzleNumber::NextPiece() {
  if (++index == PuzzleCount) Finish();
}

float PuzzleNumber::Volume() const { return PlayerPrefs::GetFloat(keys::FXSoundVolume, 1.0f); }

void PuzzleNumber::Finish() {
  Log::Info("Finish");
  if (_anim) _anim->SetBool("Final", true);
  StartCoroutine(PlaySound());
  Invoke("happy-kids", 2.0f, [this] {
    if (AudioManager* player = _audio ? _audio.get() : AudioManager::instance()) player->Play("happy-kids", Volume());
  });
}

Task PuzzleNumber::PlaySound() {
  auto req = WebRequestMultimedia::GetAudioClip(soundurl, AudioType::MPEG);
  req->Send();
  co_await WaitDone(req);
  auto clip = DownloadHandlerAudioClip::GetContent(*req);
  if (!clip) {
    Log::Error("Error downloading sound: " + req->error());
    co_return;
  }
  if (!source_) co_return;
  source_->clip = clip;
  source_->volume = Volume();
  source_->Play();
}

}  // namespace lumo::pictures
