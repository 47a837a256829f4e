/*
 * Wraps the shell's download-and-play with an error callback that copies `what` and `url`, so its
 * message does not depend on the caller's strings.
 */
#include "games/common/core/Voice.h"

#include "shell/common/ClipDownload.h"

namespace lumo::games {

Task DownloadAndPlay(const std::string& url, const std::string& what, const Ref<AudioSource>& source,
                     std::shared_ptr<AudioClip>* keep, bool* played) {
  return shell::DownloadAndPlay(url, source, keep, played, [what, url](const std::string& error) {
    return what + " " + url + " cannot be played: " + error;
  });
}

}  // namespace lumo::games
