#pragma once
// Updates and reviews: the version label, the address watcher, the review
// switch from the content server, the mascot whose mood remembers the last
// rating, the star-rating popup and the update screen's two links.
//
// RatePopup is the app's own rating prompt: five big stars a child or a parent
// can tap ("1" to "5"), a send button and a close button. A tap plays "Click"
// and lights the stars up to the one tapped. From `storeThreshold` stars on,
// sending the rating on to the store is allowed only when "Sendreveiw" is 1;
// a send then opens the app's store page (engine/store/Store.h). Every send
// sets the mascot's mood: happy from the threshold on, sad below it.
#include <functional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace lumo {
class Text;
class Image;
class Animator;
}  // namespace lumo

namespace lumo::services {

// Shows the app's version on its label whenever it becomes active, in Arabic
// like every other text a child sees ("الإصدار 1.0").
class GetVer : public Component {
 public:
  Text* verText = nullptr;  // null: the label on this object
  void OnEnable() override;
};

class URLChecker : public Component {
 public:
  std::string urlToMonitor = "https://example.com/lumo";
  std::string lastKnownURL;
  static constexpr float kEverySeconds = 10.0f;
  void Start() override;
  Task Watch();
};

class ReviewAnimation : public Component {
 public:
  Animator* _anim = nullptr;  // null: the animator on this object
  void OnEnable() override;
  void Start() override;
  void setAnimationhappy();
  void setAnimationsad();
  void showpopup();

 private:
  void Apply();
};

class GetReviewFromSrver : public Component {
 public:
  std::string url;  // default: the query "AppData-039", no player parameter
  void Awake() override;
  void Start() override;
  Task GetData();
};

class RatePopup : public Component {
 public:
  static inline RatePopup* instance = nullptr;
  int storeThreshold = 4;
  int stars = 0;
  bool sendToStore = false;
  Ref<GameObject> panel;  // shown by ForceShow
  Image* starImages[5] = {};
  std::function<void(int stars)> rated;  // after a send

  void Awake() override;
  void OnDestroy() override;
  void Update() override;  // the device back key closes it
  void ForceShow();
  void TapStar(const std::string& starName);
  void Send();
  void Hide();
};

class InAppRev : public Component {
 public:
  void showpopup();
};

class UpdateApp : public Component {
 public:
  void UpdateGameGplay();
  void UpdateGameLumoServer();
};

// Mascot moods drawn from the animator's bools ("idle", "happy", "sad").
class MascotMood : public Component {
 public:
  std::string idle = "characters/lumo_wave", happy = "characters/lumo_happy", sad = "characters/lumo_thinking";
  void LateUpdate() override;

 private:
  std::string shown_;
};

}  // namespace lumo::services
