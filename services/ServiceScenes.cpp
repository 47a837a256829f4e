/*
 * Adds ads, reminders, sharing and reviews to the main menu, and the version label and update
 * component to the update screen. RegisterScenes installs the panels and the store opener, then
 * registers two scene builders. Each builder first lets the shell build its screen, because the
 * functions here find the shell's objects by path and attach to them. Components are joined
 * through callbacks that hold Ref handles, so a callback whose target is gone does nothing.
 */
#include "services/ServiceScenes.h"

#include "content/Query.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/store/Store.h"
#include "engine/ui/UI.h"
#include "services/Ads.h"
#include "services/Panels.h"
#include "services/Reminder.h"
#include "services/Reviews.h"
#include "services/Sharing.h"
#include "shell/ShellScenes.h"
#include "shell/common/Widgets.h"

namespace lumo::services {

using namespace shell::ui;

namespace {

// Built on first use and then shared by each menu that is built. Its one state carries no picture:
// the bools are the data, and MascotMood chooses the sprite from them. Their names must match
// those used in ReviewAnimation.
std::shared_ptr<AnimatorController> MoodController() {
  static std::shared_ptr<AnimatorController> c = [] {
    auto m = std::make_shared<AnimatorController>("ReviewMascot");
    m->AddBool("idle");
    m->AddBool("happy");
    m->AddBool("sad");
    m->AddState("Mood");
    return m;
  }();
  return c;
}

// Wires the popup's buttons to a RatePopup on a separate object and its result to the mascot.
// Nothing is shown yet: the popup ends up inactive until ForceShow.
void BuildRatePopup(Transform* c, ReviewAnimation* mascot) {
  GameObject* panel = nullptr;
  GameObject* popup = MakePopup("RatePopup", c, {1300, 760}, &panel);
  Transform* p = panel->transform();
  // The popup's keeper stays active while the popup is hidden.
  auto* rate = GameObject::Create("RateGame")->AddComponent<RatePopup>();
  rate->panel = popup;
  Ref<RatePopup> r(rate);
  MakeLabel("Title", p, "هل أعجبك عالم لومو؟", {kTop, {0, -110}, {1100, 130}}, Style(70, colors::kInk, kTitleFont));
  MakeLabel("Ask", p, "اضغط على النجوم", {kTop, {0, -215}, {900, 80}}, Style(44));
  // Star 1 on the right, as Arabic is read.
  for (int i = 0; i < 5; ++i) {
    // The name is both the object's name and the rating passed to TapStar. Star 1 sits at x 440,
    // star 2 at 220 and star 5 at -440.
    const std::string name = std::to_string(i + 1);
    Button* star = MakeButton(name, p, "stars/star_empty", {kCenter, {440.0f - 220.0f * i, 10}, {190, 190}},
                              [r, name] {
                                if (r) r->TapStar(name);
                              },
                              nullptr);
    // Index i holds star i + 1, the order in which TapStar lights them.
    rate->starImages[i] = star->GetComponent<Image>();
  }
  MakePillButton("Send", p, "green", "أرسل", {kBottom, {0, 120}, {460, 150}}, [r] {
    if (r) r->Send();
  });
  MakeButton("Close", p, "ui/button_close", {kTopRight, {-45, -45}, {130, 130}}, [r] {
    if (r) r->Hide();
  });
  Ref<ReviewAnimation> m(mascot);
  // Copied once, so a later change of storeThreshold would move the store decision but not the
  // mascot's mood.
  const int threshold = rate->storeThreshold;
  rate->rated = [m, threshold](int stars) {
    if (!m) return;
    if (stars >= threshold)
      m->setAnimationhappy();
    else
      m->setAnimationsad();
  };
  popup->SetActive(false);
}

}  // namespace

void AddToMainMenu() {
  GameObject* canvas = GameObject::Find("Canvas");
  // Without the menu's canvas nothing is added, not even the parts that need no canvas.
  if (!canvas) return;
  Transform* c = canvas->transform();

  // Ads: the controller of the run, the frequency, the occasions.
  GameObject::Create("AdsManager")->AddComponent<AdsM>();
  GameObject::Create("AdsNbr")->AddComponent<AdsNbr>();
  auto* hook = GameObject::Create("loadAdsGame")->AddComponent<loadAdsGame>();
  Ref<loadAdsGame> h(hook);
  // Opening a section is an ad occasion. The listener is added beside the button's own, and a
  // section missing from the menu is skipped.
  for (const char* section : {"Letters", "Words", "Stories", "Games", "Videos"})
    if (GameObject* b = GameObject::Find(std::string("Canvas/Sections/") + section))
      if (auto* button = b->GetComponent<Button>()) button->onClick.AddListener([h] {
        if (h) h->ShowInter();
      });

  // The daily reminder and push.
  GameObject* reminders = GameObject::Create("Notifications");
  reminders->AddComponent<AndroidNotifications>();
  reminders->AddComponent<Pushnotification>();

  // The buttons go with the menu's own, before its popups, so that an open
  // popup covers them.
  Transform* after = nullptr;
  // If the settings button is not found, after stays null and the new buttons keep the place they
  // were created in.
  if (GameObject* gear = GameObject::Find("Canvas/Settings")) after = gear->transform();
  auto placeWithButtons = [&after](GameObject* go) {
    if (!after) return;
    // Each button goes directly after the previous one, and after then moves on to it. With the
    // settings button at index 4, share lands at 5, chat at 6 and the mascot at 7, so call order
    // is drawing order.
    go->transform()->SetSiblingIndex(after->GetSiblingIndex() + 1);
    after = go->transform();
  };

  // Sharing, next to the volume button.
  GameObject* shareObject = MakeButton("Share", c, "ui/button_share", {kTopRight, {-300, -120}, {150, 150}}, nullptr)->gameObject();
  auto* share = shareObject->AddComponent<ShareScp>();
  Ref<ShareScp> s(share);
  shareObject->GetComponent<Button>()->onClick.AddListener([s] {
    if (s) s->ShareBtn();
  });
  placeWithButtons(shareObject);
  // At the share button's height and 180 further left; with both 150 wide, a gap of 30 remains.
  Button* chat = MakeButton("Chat", c, "ui/letter_tile_green", {kTopRight, {-480, -120}, {150, 150}}, nullptr);
  MakeImage("Bubble", chat->transform(), "ui/speech_bubble", {kCenter, {0, 8}, {96, 80}});
  placeWithButtons(chat->gameObject());
  auto* direct = chat->gameObject()->AddComponent<NativeAndroidWhatsappContactDirectShare>();
  direct->shareButton = chat;
  direct->PhoneNbr = kChatPhone;
  direct->Message = kChatMessage;

  // Reviews: the switch, the mascot and its popup.
  GameObject::Create("GetReviewFromSrver")->AddComponent<GetReviewFromSrver>();
  Button* mascotButton = MakeButton("ReviewMascot", c, "characters/lumo_wave", {kBottomRight, {-200, 150}, {250, 250}}, nullptr);
  GameObject* mascotObject = mascotButton->gameObject();
  placeWithButtons(mascotObject);
  // Animator, ReviewAnimation and MascotMood must share this object, since the last two look up
  // the animator on it. MascotMood also replaces the sprite of the button's own image.
  mascotObject->AddComponent<Animator>()->controller = MoodController();
  auto* mascot = mascotObject->AddComponent<ReviewAnimation>();
  mascotObject->AddComponent<MascotMood>();
  MakeImage("Stars", mascotObject->transform(), "stars/star_full", {kTopLeft, {10, -10}, {90, 90}});
  Ref<ReviewAnimation> m(mascot);
  mascotButton->onClick.AddListener([m] {
    if (m) m->showpopup();
  });
  // Built after the buttons have been moved, so the popup comes later among the canvas's children
  // and covers them.
  BuildRatePopup(c, mascot);

  // The download page's address, watched for a move.
  GameObject::Create("URLChecker")->AddComponent<URLChecker>()->urlToMonitor = content::ContentUrl("/lumoapp");
}

void AddToUpdateScreen() {
  // verText is left null, so GetVer writes to the text on this same object.
  if (GameObject* label = GameObject::Find("Canvas/Version")) label->AddComponent<GetVer>();
  GameObject::Create("UpdateApp")->AddComponent<UpdateApp>();
}

void RegisterScenes() {
  // The presenters and the opener are in place before a scene can be built and ask for an ad, a
  // share sheet or the store page.
  InstallPanels();
  store::InstallOpener();
  SceneManager::Register("MainMenuAndro", [] {
    shell::BuildMainMenu();
    AddToMainMenu();
  });
  SceneManager::Register("NewUpdate", [] {
    shell::BuildNewUpdate();
    AddToUpdateScreen();
  });
}

}  // namespace lumo::services
