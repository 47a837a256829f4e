/*
 * Builds the grown-ups' panels on a canvas and wires them together: the settings menu with its two
 * volume rows, the progress page, the start-again question, the privacy policy and the parental
 * gate. The settings menu is not switched on or off directly here. The gate and the menu's close
 * button write the stored ActiveSettings value, and menuSettings::Update then brings the popup in
 * line with it. Buttons whose target is built further down are made without a handler and get a
 * listener once it exists, so the order of the blocks matters. The quit button is returned without
 * a handler.
 */
#include "shell/scenes/SettingsPanel.h"

#include "engine/anim/AnimatedMenu.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/ui/UI.h"
#include "shell/common/Widgets.h"
#include "shell/music/Music.h"
#include "shell/settings/ParentalGate.h"
#include "shell/settings/ProgressPage.h"
#include "shell/settings/StartAgain.h"

namespace lumo::shell {

using namespace ui;

namespace {

// The gate panel wobbles when the answer is wrong ("Move"); the end of the
// wobble calls StopAnim, which sets "Move" back.
std::shared_ptr<AnimatorController> ShakeController() {
  // Built on the first call; later calls return the same controller.
  static std::shared_ptr<AnimatorController> controller = [] {
    auto clip = std::make_shared<AnimationClip>("Shake");
    AnimationCurve wobble;
    // Pairs of seconds and degrees. The swing shrinks from 5 to 4 to 2 degrees and ends on 0, so
    // the panel is level again when the clip is over.
    const float keys[][2] = {{0, 0}, {0.07f, -5}, {0.14f, 5}, {0.21f, -4}, {0.28f, 4}, {0.35f, -2}, {0.42f, 2}, {0.5f, 0}};
    for (auto& k : keys) wobble.AddKey(k[0], k[1], Interp::Smooth);
    clip->SetCurve("", "localEulerAngles.z", wobble);
    // Fires at the time of the last key; any earlier and the wobble would be cut off while the
    // panel is still tilted.
    clip->AddEvent(0.5f, "StopAnim");
    auto c = std::make_shared<AnimatorController>("ParentGate");
    c->AddBool("Move");
    c->AddState("Idle");
    c->AddState("Shake", clip);
    // Move is a bool, so the controller stays in Shake until StopAnim clears it. A new wobble
    // needs Move to have gone back to false first.
    c->AddTransition("Idle", "Shake").If("Move");
    c->AddTransition("Shake", "Idle").IfNot("Move");
    return c;
  }();
  return controller;
}

}  // namespace

SettingsParts BuildSettingsPanels(Transform* c) {
  SettingsParts parts;
  // The manager is an object of its own, not part of a panel, because menuSettings::Update has to
  // switch the settings popup back on after it has been inactive.
  GameObject* manager = GameObject::Create("SettingsManager");
  parts.menu = manager->AddComponent<menuSettings>();
  Ref<menuSettings> menu(parts.menu);

  // --- the settings menu ---
  // From the top, as a parent looks for them: the music and the games' sounds,
  // the child's progress and starting again, then the privacy policy and quit.
  GameObject* menuPanel = nullptr;
  // MakePopup gives two objects: the returned root, which is what gets switched on and off, and
  // the inner panel, which holds the content. The other popups below are used the same way.
  GameObject* settingsMenu = MakePopup("LumoMenu", c, {1400, 960}, &menuPanel);
  parts.settingsMenu = settingsMenu;
  Transform* mp = menuPanel->transform();
  MakeLabel("Title", mp, "الإعدادات", {kTop, {0, -95}, {800, 120}}, Style(70, colors::kInk, kTitleFont));
  LabelStyle rowStyle = Style(44, colors::kInk, kTitleFont);
  rowStyle.align = TextAnchor::MiddleRight;
  // A row: its name on the right, a mute toggle, a slider filling from the right.
  auto volumeRow = [&](const char* name, const char* caption, float y, Slider** slider, GameObject** on, GameObject** off) {
    // Both mute buttons take the same spot in the row, so just one of them is meant to show at a
    // time. The widgets go back through the pointer arguments because a different component drives
    // each row.
    GameObject* row = MakeNode(name, mp, {kTop, {0, y}, {1200, 130}});
    MakeLabel("Label", row->transform(), caption, {kRight, {-180, 0}, {360, 110}}, rowStyle);
    *slider = MakeSlider("VolSla", row->transform(), {kCenter, {-200, 0}, {520, 56}});
    (*slider)->direction = Slider::Direction::RightToLeft;
    *off = MakeButton("MuteOff", row->transform(), "ui/button_sound_on", {kCenter, {150, 0}, {120, 120}}, nullptr)->gameObject();
    *on = MakeButton("MuteOn", row->transform(), "ui/button_sound_off", {kCenter, {150, 0}, {120, 120}}, nullptr)->gameObject();
  };
  Slider* musicSlider = nullptr;
  GameObject *musicOn = nullptr, *musicOff = nullptr;
  volumeRow("Music", "الموسيقى", -230, &musicSlider, &musicOn, &musicOff);
  auto* music = settingsMenu->AddComponent<musiccanvascript>();
  music->VolSla = musicSlider;
  music->MuteOn = musicOn;
  music->MuteOff = musicOff;
  Ref<musiccanvascript> mv(music);
  musicSlider->onValueChanged.AddListener([mv](float) {
    if (mv) mv->SetVolume();
  });
  // The button names tell the present state, not the action: MuteOff shows the sound-on picture
  // and mutes when tapped, MuteOn shows the sound-off picture and brings the sound back.
  musicOff->GetComponent<Button>()->onClick.AddListener([mv] {
    if (mv) mv->setMute();
  });
  musicOn->GetComponent<Button>()->onClick.AddListener([mv] {
    if (mv) mv->DesMute();
  });

  Slider* soundsSlider = nullptr;
  GameObject *soundsOn = nullptr, *soundsOff = nullptr;
  volumeRow("GameSounds", "أصوات الألعاب", -370, &soundsSlider, &soundsOn, &soundsOff);
  // A component separate from the music's, with its own slider and buttons, so the two volumes are
  // set independently.
  auto* sounds = settingsMenu->AddComponent<GameSoundsVolume>();
  sounds->VolSla = soundsSlider;
  sounds->MuteOn = soundsOn;
  sounds->MuteOff = soundsOff;
  Ref<GameSoundsVolume> sv(sounds);
  soundsSlider->onValueChanged.AddListener([sv](float) {
    if (sv) sv->SetVolume();
  });
  soundsOff->GetComponent<Button>()->onClick.AddListener([sv] {
    if (sv) sv->setMute();
  });
  soundsOn->GetComponent<Button>()->onClick.AddListener([sv] {
    if (sv) sv->DesMute();
  });

  // Two columns of 560-wide buttons centred at 300 and -300 leave a gap of 40 between them (20 to
  // -20). The handlers are null here because the progress page, the confirmation and the policy
  // panel do not exist yet.
  Button* progress = MakePillButton("Progress", mp, "purple", "تقدّم طفلك", {kCenter, {300, -40}, {560, 140}}, nullptr, 46);
  Button* again = MakePillButton("StartAgain", mp, "orange", "البدء من جديد", {kCenter, {-300, -40}, {560, 140}}, nullptr, 46);
  Button* privacy = MakePillButton("Privacy", mp, "blue", "سياسة الخصوصية", {kCenter, {300, -200}, {560, 140}}, nullptr, 46);
  parts.quit = MakePillButton("Quit", mp, "pink", "الخروج من التطبيق", {kCenter, {-300, -200}, {560, 140}}, nullptr, 46);
  MakeLabel("Version", mp, "الإصدار " + Application::version(), {kBottom, {0, 70}, {600, 70}}, Style(38));
  // Closing goes through the stored value. Deactivating the popup alone would not last:
  // ActiveSettings would still be 1 and the next menuSettings::Update would open it again.
  MakeButton("Close", mp, "ui/button_close", {kTopRight, {-45, -45}, {130, 130}}, [menu] {
    if (menu) menu->HideSettings();
  });
  // Also handed to the gate below, which calls Show on it after a right answer.
  auto* animated = settingsMenu->AddComponent<AnimatedMenu>();
  animated->panel = menuPanel;

  // The child's progress on this device, drawn from the app's own history when it opens.
  GameObject* progressPage = MakeProgressPage(c);
  // The page is switched on before its component is looked up and refreshed, so each opening shows
  // the history as it is now.
  progress->onClick.AddListener([p = Ref<GameObject>(progressPage)] {
    if (!p) return;
    p->SetActive(true);
    if (auto* page = p->GetComponentInChildren<ProgressPage>()) page->Refresh();
  });

  // Start again, once the grown-up has confirmed it.
  GameObject* confirmPanel = nullptr;
  GameObject* confirm = MakePopup("StartAgainConfirm", c, {1200, 720}, &confirmPanel);
  Transform* cp = confirmPanel->transform();
  MakeLabel("Title", cp, "البدء من جديد؟", {kTop, {0, -95}, {900, 120}}, Style(66, colors::kCoral, kTitleFont));
  MakeLabel("Message", cp, "تُمحى علامات ما أنهاه طفلك وأفضل نتائجه على هذا الجهاز. تبقى رسوماته والإعدادات.",
            {kCenter, {0, 40}, {1000, 220}}, Style(44));
  // Lies on the settings panel, not on the question, so it can be read once the question has
  // closed.
  Text* done = MakeLabel("Done", mp, "بدأنا من جديد!", {kBottom, {0, 150}, {800, 70}}, Style(40, colors::kGrass, kTitleFont));
  done->gameObject()->SetActive(false);
  MakePillButton("Yes", cp, "orange", "نعم، من جديد", {kBottom, {260, 130}, {440, 140}},
                 [cf = Ref<GameObject>(confirm), d = Ref<GameObject>(done->gameObject())] {
                   ClearProgress();
                   if (cf) cf->SetActive(false);
                   if (d) d->SetActive(true);
                 }, 44);
  MakePillButton("No", cp, "green", "لا", {kBottom, {-260, 130}, {440, 140}}, [cf = Ref<GameObject>(confirm)] {
    if (cf) cf->SetActive(false);
  }, 44);
  // Hides the note of an earlier reset first; otherwise it would still stand there while the
  // question is asked again, or after a "No".
  again->onClick.AddListener([cf = Ref<GameObject>(confirm), d = Ref<GameObject>(done->gameObject())] {
    if (d) d->SetActive(false);
    if (cf) cf->SetActive(true);
  });

  // --- the privacy policy, asked once ---
  GameObject* ppPanel = nullptr;
  // Opened from two places: menuSettings::Start, as long as no agreement is stored, and the
  // Privacy button at any later time. Agreeing again just stores the same value and closes it.
  GameObject* pp = MakePopup("PrivacyPolicy", c, {1300, 760}, &ppPanel, true);
  parts.privacyPanel = pp;
  Transform* ppt = ppPanel->transform();
  MakeLabel("Title", ppt, "سياسة الخصوصية", {kTop, {0, -100}, {1000, 120}}, Style(66, colors::kInk, kTitleFont));
  LabelStyle bodyStyle = Style(40);
  bodyStyle.align = TextAnchor::UpperRight;
  MakeLabel("Text", ppt,
            "عالم لومو تطبيق آمن للأطفال. لا نطلب اسم طفلك ولا صوره ولا مكانه. نحفظ تقدّمه في الألعاب برقم لا يدلّ "
            "عليه، لنقترح عليه ما يناسبه. الإعلانات في التطبيق موجّهة للأطفال ولا تتتبّعهم. بالضغط على «أوافق» "
            "تقبل هذه السياسة.",
            {kCenter, {0, 30}, {1100, 330}}, bodyStyle);
  MakePillButton("Agree", ppt, "green", "أوافق", {kBottom, {0, 120}, {460, 150}}, [menu] {
    if (menu) menu->ppagree();
  });
  privacy->onClick.AddListener([pp] {
    if (pp) pp->SetActive(true);
  });

  // --- the parental gate ---
  GameObject* gatePanel = nullptr;
  GameObject* gate = MakePopup("ParentPassCode", c, {1300, 900}, &gatePanel);
  parts.gatePanel = gate;
  Transform* gp = gatePanel->transform();
  auto* check = gate->AddComponent<ParentCheck>();
  parts.gate = check;
  // ParentCheck splits this list on each opening. A word's place is its digit less one, so the
  // order of the words must not change.
  check->Allnumbers = kNumberWords;
  check->_animM = animated;
  check->_menu = parts.menu;
  Ref<ParentCheck> pc(check);

  MakeLabel("Title", gp, "للكبار فقط", {kTop, {0, -85}, {800, 110}}, Style(62, colors::kCoral, kTitleFont));
  MakeLabel("Ask", gp, "اضغط على هذه الأرقام بالترتيب:", {kTop, {0, -180}, {1000, 80}}, Style(42));
  Text* words[3];
  Text* digits[3];
  for (int i = 0; i < 3; ++i) {
    // i = 0, 1, 2 gives x = 240, 0, -240.
    float x = 240.0f - 240.0f * i;  // the first word on the right, each above its slot
    // Words and digits start out empty: ParentCheck writes the words when it draws the numbers and
    // the digits as they are tapped.
    words[i] = MakeLabel("NL" + std::to_string(i + 1), gp, "", {kTop, {x, -270}, {230, 100}},
                         Style(50, colors::kPurple, kTitleFont));
    Image* slot = MakeImage("Slot" + std::to_string(i + 1), gp, "ui/number_tile_pressed", {kTop, {x, -375}, {110, 110}});
    digits[i] = MakeLabel("NN" + std::to_string(i + 1), slot->transform(), "", {kCenter, {0, 4}, {110, 110}},
                          Style(70, colors::kInk, kTitleFont));
  }
  // Words and slots must keep the same order, since the first digit tapped is compared with the
  // first word, and so on.
  check->NL1 = words[0];
  check->NL2 = words[1];
  check->NL3 = words[2];
  check->NN1 = digits[0];
  check->NN2 = digits[1];
  check->NN3 = digits[2];

  // The keypad sits clear of the slots above it and of the panel's border below.
  GameObject* keypad = MakeNode("Keypad", gp, {kBottom, {-60, 250}, {380, 380}});
  for (int n = 1; n <= 9; ++n) {
    // Digits run left to right and top to bottom. For n = 6, col is 2 and row is 1, which puts the
    // tile at (124, 0). Tiles of 112 at a step of 124 leave gaps of 12.
    int col = (n - 1) % 3, row = (n - 1) / 3;
    Vec2 pos{-124.0f + 124.0f * col, 124.0f - 124.0f * row};
    Button* b = MakeButton("btn" + std::to_string(n), keypad->transform(), "ui/number_tile", {kCenter, pos, {112, 112}}, nullptr,
                           nullptr);
    MakeLabel("Digit", b->transform(), std::to_string(n), {kCenter, {0, 4}, {104, 104}}, Style(60, colors::kInk, kTitleFont));
    auto* digit = b->gameObject()->AddComponent<buttonnumberScpt>();
    digit->ThisNber = n;
    digit->Instance = check;
    digit->ThisBtn = b;
    Ref<buttonnumberScpt> d(digit);
    b->onClick.AddListener([d] {
      if (d) d->insertnbr();
    });
    // Only buttons in this list are blocked while an entry waits for its check. Delete and Close
    // stay out of it, so the adult can still take back the last digit or leave.
    check->btns.push_back(b);
  }
  MakeButton("Delete", gp, "ui/button_delete", {kBottom, {290, 374}, {130, 130}}, [pc] {
    if (pc) pc->DeleteLastChoice();
  }, nullptr);
  MakeButton("Close", gp, "ui/button_close", {kTopRight, {-45, -45}, {130, 130}}, [pc] {
    if (pc) pc->closeP();
  });
  // The animator and panelpasscodeanim share this object, so the clip's StopAnim event finds its
  // receiver. Without that receiver Move would stay true and the controller would never return to
  // Idle.
  auto* anim = gatePanel->AddComponent<Animator>();
  anim->controller = ShakeController();
  gatePanel->AddComponent<panelpasscodeanim>()->anim = anim;
  check->_anim = anim;

  // menuSettings tests each of these before using it, so a panel left unset here would simply
  // never open or close through it, with no error.
  parts.menu->LumoMenu = settingsMenu;
  parts.menu->ParentPassCode = gate;
  parts.menu->PrivacypolicesPanel = pp;
  return parts;
}

}  // namespace lumo::shell
