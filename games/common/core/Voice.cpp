#include "games/common/core/Voice.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/media/Downloads.h"

namespace lumo::letters {

Task DownloadAndPlay(const std::string& url, const std::string& what, const Ref<AudioSource>& source,
                     std::shared_ptr<AudioClip>* keep, bool* played) {
  auto req = WebRequestMultimedia::GetAudioClip(url);
  req->Send();
  co_await WaitDone(req);
  if (req->result() == WebResult::ConnectionError) {
    Log::Error(req->error());
    co_return;
  }
  auto clip = DownloadHandlerAudioClip::GetContent(*req);
  if (!clip) {
    Log::Warning(what + " " + url + " cannot be played: " + req->error());
    co_return;
  }
  *keep = clip;
  if (!source) co_return;
  source->clip = clip;
  source->Play();
  *played = true;
}

}  // namespace lumo::letters
