#pragma once
// A clip downloaded from the media server and played on an audio source: the
// letter page's letter name, a game's spoken instruction, the letter sound of
// an answer. A network error is logged as an error (its text); a clip that
// cannot be had or decoded (a 404 among them) is logged as the warning the
// caller writes from the request's error text (`cannotPlay`); nothing plays
// then and the caller goes on. The request is released when the routine ends.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace lumo {
class AudioSource;
class AudioClip;
}  // namespace lumo

namespace lumo::shell {

// The warning for a clip that cannot be played, from the request's error text (may be empty).
using ClipWarning = std::function<std::string(const std::string& error)>;

// `keep` receives the clip; true in `played` (where not null) once it plays.
// Every argument is held by the routine; `keep` and `played` must outlive it.
Task DownloadAndPlay(std::string url, Ref<AudioSource> source, std::shared_ptr<AudioClip>* keep, bool* played,
                     ClipWarning cannotPlay);

}  // namespace lumo::shell
