#pragma once
// A sound downloaded from the media server and played on an audio source: the
// spoken instruction of a start panel, the letter sound of an answer. The
// app's one download-and-play (shell/common/ClipDownload.h) with the games'
// warning: a sound that cannot be had or decoded (a 404 among them) is logged
// as "<what> <url> cannot be played: <error>"; nothing plays then and the game
// goes on.
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace lumo {
class AudioSource;
class AudioClip;
}  // namespace lumo

namespace lumo::games {

// `keep` receives the clip; true in `played` once it plays. The caller awaits
// it and keeps its arguments (named locals: no temporary in the co_await).
Task DownloadAndPlay(const std::string& url, const std::string& what, const Ref<AudioSource>& source,
                     std::shared_ptr<AudioClip>* keep, bool* played);

}  // namespace lumo::games
