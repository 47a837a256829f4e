/*
 * Fetches a clip in a coroutine, stores it and plays it; each failure is logged and ends the
 * routine early.
 */
#include "shell/common/ClipDownload.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/media/Downloads.h"

namespace lumo::shell {

Task DownloadAndPlay(std::string url, Ref<AudioSource> source, std::shared_ptr<AudioClip>* keep, bool* played,
                     ClipWarning cannotPlay) {
  auto req = WebRequestMultimedia::GetAudioClip(url);
  req->Send();
  co_await WaitDone(req);
  if (req->result() == WebResult::ConnectionError) {
    Log::Error(req->error());
    co_return;
  }
  auto clip = DownloadHandlerAudioClip::GetContent(*req);
  if (!clip) {
    Log::Warning(cannotPlay(req->error()));
    co_return;
  }
  *keep = clip;
  // The source may be gone after the wait; the clip is already in `keep` by then, and `played` is
  // left as it was.
  if (!source) co_return;
  source->clip = clip;
  source->Play();
  if (played) *played = true;
}

}  // namespace lumo::shell
