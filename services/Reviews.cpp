/*
 * Holds the behaviour behind the update screen and the review prompt. A rating travels from
 * TapStar, which stores the stars and decides about the store, to Send, which acts on both and
 * calls the rated callback. The mascot's mood is kept in a preference and in animator bools, and
 * MascotMood turns the bools into a picture. GetReviewFromSrver saves the server's switch in the
 * preference that TapStar reads. The address watcher runs on its own.
 */
#include "services/Reviews.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Resources.h"
#include "engine/store/Store.h"
#include "engine/ui/UI.h"
#include "shell/common/Sound.h"

namespace lumo::services {

// --- the version label ---------------------------------------------------------------------------

void GetVer::OnEnable() {
  Text* label = verText ? verText : GetComponent<Text>();
  if (label) label->text = "الإصدار " + Application::version();
}

// --- the address watcher -------------------------------------------------------------------------

void URLChecker::Start() {
  // Taking the address itself as the last known one means an unmoved page logs nothing.
  // urlToMonitor must be set before Start runs.
  lastKnownURL = urlToMonitor;
  StartCoroutine(Watch());
}

Task URLChecker::Watch() {
  for (;;) {
    {
      std::shared_ptr<WebRequest> request = WebRequest::Head(urlToMonitor);
      // The redirect itself is the news: it is not followed.
      request->SetFollowRedirects(false);
      request->Send();
      co_await WaitDone(request);
      const long status = request->responseCode();
      // An unfollowed redirect may not count as a success, so status 300 to 399 is let through:
      // 302 goes on to the comparison, while a 404 is logged as an error.
      if (request->result() == WebResult::ConnectionError ||
          (request->result() != WebResult::Success && (status < 300 || status >= 400))) {
        Log::Error("Error checking URL: " + request->error());
      } else {
        // Status 200 means the page is at its own address, so a redirect that is later withdrawn
        // is logged as a change too. An answer without a Location header is ignored.
        const std::string now = status == 200 ? urlToMonitor : request->GetResponseHeader("Location");
        if (!now.empty() && now != lastKnownURL) {
          Log::Info("URL changed to: " + now);
          lastKnownURL = now;
        }
      }
    }  // the request is released before the wait
    co_await WaitForSeconds(kEverySeconds);
  }
}

// --- the mascot ----------------------------------------------------------------------------------

void ReviewAnimation::Apply() {
  if (!_anim) _anim = GetComponent<Animator>();
  if (!_anim) return;
  // Restores the mood saved by the last rating; with nothing saved, 0 selects idle.
  switch (PlayerPrefs::GetInt(keys::Reviewanim, 0)) {
    case 0: _anim->SetBool("idle", true); break;
    case 1: _anim->SetBool("happy", true); break;
    case 2: _anim->SetBool("sad", true); break;
    default: break;
  }
}

void ReviewAnimation::OnEnable() { Apply(); }
void ReviewAnimation::Start() { Apply(); }

void ReviewAnimation::setAnimationhappy() {
  // Saved before the animator is looked up, so the mood is remembered even when the object has
  // none.
  PlayerPrefs::SetInt(keys::Reviewanim, 1);
  if (!_anim) _anim = GetComponent<Animator>();
  if (!_anim) return;
  _anim->SetBool("happy", true);
  _anim->SetBool("idle", false);
  _anim->SetBool("sad", false);
}

void ReviewAnimation::setAnimationsad() {
  PlayerPrefs::SetInt(keys::Reviewanim, 2);
  if (!_anim) _anim = GetComponent<Animator>();
  if (!_anim) return;
  _anim->SetBool("sad", true);
  _anim->SetBool("idle", false);
  _anim->SetBool("happy", false);
}

void ReviewAnimation::showpopup() {
  if (RatePopup::instance) RatePopup::instance->ForceShow();
}

// Works in LateUpdate so that it sees the bools after the frame's updates have set them.
void MascotMood::LateUpdate() {
  auto* anim = GetComponent<Animator>();
  auto* image = GetComponent<Image>();
  if (!anim || !image) return;
  // The last mood set wins: happy and sad clear the others, idle is the rest.
  const std::string& want = anim->GetBool("happy") ? happy : anim->GetBool("sad") ? sad : idle;
  // The sprite is loaded only when the mood's path changes, not every frame.
  if (want == shown_) return;
  shown_ = want;
  auto* rt = GetComponent<RectTransform>();
  const int w = rt ? static_cast<int>(rt->sizeDelta.x) : 256, h = rt ? static_cast<int>(rt->sizeDelta.y) : 256;
  image->sprite = Resources::LoadSprite(want, w, h);
}

// --- the review switch ---------------------------------------------------------------------------

void GetReviewFromSrver::Awake() {
  if (url.empty()) url = content::GameQuery("AppData-039");
}

void GetReviewFromSrver::Start() { StartCoroutine(GetData()); }

// Each failure logs and returns before the preference is written, so the value from an earlier run
// stays in force. Only the first record of the list is read.
Task GetReviewFromSrver::GetData() {
  std::shared_ptr<WebRequest> request = content::RecordRequest(url);
  request->Send();
  co_await WaitDone(request);
  switch (request->result()) {
    case WebResult::Success: break;
    case WebResult::ProtocolError: Log::Error("HTTP Error: " + request->error()); co_return;
    default: Log::Error("Error: " + request->error()); co_return;
  }
  std::string why;
  std::optional<content::DataList> list = content::ParseDataList(request->text(), &why);
  if (!list) {
    Log::Error("Failed to process JSON data: " + why);
    co_return;
  }
  if (list->empty()) {
    Log::Error("No data found.");
    co_return;
  }
  std::optional<int> value = content::ParseWholeNumber(*list->At(0));
  if (!value) {
    Log::Error("Failed to parse data_string to integer.");
    co_return;
  }
  PlayerPrefs::SetInt(keys::Sendreveiw, *value);
  Log::Info("Data saved successfully.");
}

// --- the rating popup ----------------------------------------------------------------------------

void RatePopup::Awake() { instance = this; }
void RatePopup::OnDestroy() {
  // Cleared only if it still points here; a newer popup may already have taken the place in its
  // Awake.
  if (instance == this) instance = nullptr;
}

void RatePopup::Update() {
  // The back key counts only while the popup is visible.
  if (panel && panel->activeSelf() && Input::backPressed()) Hide();
}

void RatePopup::ForceShow() {
  // Hide leaves the rating as it was, so each opening has to start from none.
  stars = 0;
  sendToStore = false;
  for (Image* s : starImages)
    if (s) s->sprite = Resources::LoadSprite("stars/star_empty", 150, 150);
  if (panel) panel->SetActive(true);
}

void RatePopup::TapStar(const std::string& starName) {
  shell::PlaySound("Click");
  std::optional<int> n = content::ParseWholeNumber(starName);
  // The button's name is the rating; a name that is no number from 1 to 5 changes nothing, which
  // also keeps the star loop within its meaning.
  if (!n || *n < 1 || *n > 5) return;
  stars = *n;
  for (int i = 0; i < 5; ++i)
    if (starImages[i])
      starImages[i]->sprite = Resources::LoadSprite(i < stars ? "stars/star_full" : "stars/star_empty", 150, 150);
  // Decided again at every tap. With the threshold at 4 and the preference at 1, tapping 5 sets
  // the flag and then tapping 3 clears it.
  if (stars >= storeThreshold) {
    const int allowed = PlayerPrefs::GetInt(keys::Sendreveiw, 0);
    if (allowed == 1) sendToStore = true;
    if (allowed == 0) sendToStore = false;
  } else {
    sendToStore = false;
  }
}

void RatePopup::Send() {
  // Without a star nothing is sent and the popup stays open.
  if (stars == 0) return;
  const int given = stars;
  if (given >= storeThreshold && sendToStore) Application::OpenURL(store::kAppStorePage);
  // The popup is hidden before the callback runs, and the callback gets the copied rating, so
  // reopening the popup from there is not undone by this call.
  Hide();
  if (rated) rated(given);
}

void RatePopup::Hide() {
  if (panel) panel->SetActive(false);
}

void InAppRev::showpopup() {
  if (RatePopup::instance) RatePopup::instance->ForceShow();
}

// --- the update screen ---------------------------------------------------------------------------

void UpdateApp::UpdateGameGplay() { Application::OpenURL(store::kAppStorePage); }

void UpdateApp::UpdateGameLumoServer() {
  Application::OpenURL(content::ContentUrl("/lumoapp/Download/LumoWorld.apk"));
}

}  // namespace lumo::services
