/*
 * Fetches pictures with endless retries and turns a waiting screen on and off from two shared
 * values: how many pictures are missing and since when fetching has been failing. Each fetch
 * routine reports to the component through Waiting, then Failed for each failed attempt and
 * Arrived once; Update reads the result every frame.
 */
#include "games/pictures/common/PicturesComing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/Downloads.h"

namespace lumo::pictures {

void PicturesComing::Failed() {
  // Only the first failure sets the time; restarting it at each retry would keep pushing the
  // patience limit away.
  if (failingSince_ < 0) failingSince_ = Time::unscaledTime;
}

void PicturesComing::Arrived() {
  missing_ = std::max(0, missing_ - 1);
  if (missing_ == 0) failingSince_ = -1;
}

void PicturesComing::Update() {
  if (!screen) return;
  const bool show = missing_ > 0 && failingSince_ >= 0 && Time::unscaledTime - failingSince_ >= patience;
  if (show && !screen->activeSelf()) {
    Log::Warning("The game's pictures did not come; the child is asked to come back soon.");
    screen->SetActive(true);
  } else if (missing_ == 0 && screen->activeSelf()) {
    screen->SetActive(false);
  }
}

// Attempt 3 gives 0.5 * 2^2 = 2 s; attempt 6 would give 16 and is held at 8, and an attempt below
// 1 counts as the first.
float RetryPause(int attempt) { return std::min(8.0f, 0.5f * std::pow(2.0f, static_cast<float>(std::max(0, attempt - 1)))); }

Task FetchPictureUntilItComes(std::string url, std::function<void(std::shared_ptr<Texture2D>)> arrived,
                              std::function<void(const std::string& error)> failed, bool readable) {
  Ref<PicturesComing> watch(FindObjectOfType<PicturesComing>(true));
  if (watch) watch->Waiting();
  for (int attempt = 1;; ++attempt) {
    auto req = WebRequestTexture::GetTexture(url, readable);
    req->Send();
    co_await WaitDone(req);
    if (auto texture = DownloadHandlerTexture::GetContent(*req)) {
      if (watch) watch->Arrived();
      arrived(texture);
      co_return;
    }
    if (attempt == 1 && failed) failed(req->error());
    if (watch) watch->Failed();
    const float pause = RetryPause(attempt);
    Log::Info("The picture " + url + " did not come (" + req->error() + "); trying again in " +
              std::to_string(static_cast<int>(std::lround(pause * 1000))) + " ms.");
    // Real time: a paused game still gets its pictures.
    co_await WaitForSecondsRealtime(pause);
  }
}

}  // namespace lumo::pictures
