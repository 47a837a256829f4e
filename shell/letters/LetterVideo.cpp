/*
 * Points the panel's video player at the chosen letter's file each time the panel is enabled, and
 * stops it on disable. The letter comes from the LinkLettre preference, so it must be stored
 * before the panel opens.
 */
#include "shell/letters/LetterVideo.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/video/VideoPlayer.h"

namespace lumo::shell {

void OnlineVideoLoader::Awake() {
  Expose("Play", [this] { Play(); });
  // An address set beforehand is kept.
  if (videoUrl.empty()) videoUrl = content::SiteUrl("/media/videos/letters/");
}

void OnlineVideoLoader::OnEnable() {
  CurrentLettre = PlayerPrefs::GetString(keys::LinkLettre, "");
  auto n = content::ParseWholeNumber(CurrentLettre);
  // 0 stands for text that is not a number, so one test below rejects it together with zero and
  // negatives.
  LettreNbr = n ? *n : 0;
  if (!videoPlayer) return;
  if (LettreNbr <= 0) {
    Log::Warning("OnlineVideoLoader: no letter to play (\"" + CurrentLettre + "\")");
    return;
  }
  videoPlayer->url = videoUrl + std::to_string(LettreNbr) + ".mp4";
  if (audioSource) videoPlayer->audioSource = audioSource;
  videoPlayer->playOnAwake = true;
  videoPlayer->Prepare();
}

void OnlineVideoLoader::Play() {
  if (!videoPlayer) return;
  if (videoPlayer->isPrepared()) {
    // Only a prepared video is rewound; otherwise it is just told to play, unless it is already
    // playing.
    videoPlayer->SetFrame(0);
    videoPlayer->Play();
  } else if (!videoPlayer->isPlaying()) {
    videoPlayer->Play();
  }
}

void OnlineVideoLoader::OnDisable() {
  if (videoPlayer) videoPlayer->Stop();
}

}  // namespace lumo::shell
