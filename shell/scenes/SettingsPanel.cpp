#include "shell/scenes/SettingsPanel.h"

#include "engine/anim/AnimatedMenu.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/ui/UI.h"
#include "shell/common/Widgets.h"
#include "shell/settings/ParentalGate.h"

namespace lumo::shell {

using namespace ui;

namespace {

// The gate panel wobbles when the answer is wrong ("Move"); the end of the
// wobble calls StopAnim, which sets "Move" back.
std::shared_ptr<AnimatorController> ShakeController() {
  static std::shared_ptr<AnimatorController> controller = [] {
    auto clip = std::make_shared<AnimationClip>("Shake");
    AnimationCurve wobble;
    const float keys[][2] = {{0, 0}, {0.07f, -5}, {0.14f, 5}, {0.21f, -4}, {0.28f, 4}, {0.35f, -2}, {0.42f, 2}, {0.5f, 0}};
    for (auto& k : keys) wobble.AddKey(k[0], k[1], Interp::Smooth);
    clip->SetCurve("", "localEulerAngles.z", wobble);
    clip->AddEvent(0.5f, "StopAnim");
    auto c = std::make_shared<AnimatorController>("ParentGate");
    c->AddBool("Move");
    c->AddState("Idle");
    c->AddState("Shake", clip);
    c->AddTransition("Idle", "Shake").If("Move");
    c->AddTransition("Shake", "Idle").IfNot("Move");
    return c;
  }();
  return controller;
}

}  // namespace

SettingsParts BuildSettingsPanels(Transform* c) {
  SettingsParts parts;
  GameObject* manager = GameObject::Create("SettingsManager");
  parts.menu = manager->AddComponent<menuSettings>();
  Ref<menuSettings> menu(parts.menu);

  // --- the settings menu ---
  GameObject* menuPanel = nullptr;
  GameObject* settingsMenu = MakePopup("LumoMenu", c, {1100, 820}, &menuPanel);
  parts.settingsMenu = settingsMenu;
  Transform* mp = menuPanel->transform();
  MakeLabel("Title", mp, "الإعدادات", {kTop, {0, -100}, {800, 120}}, Style(70, colors::kInk, kTitleFont));
  Button* privacy = MakePillButton("Privacy", mp, "blue", "سياسة الخصوصية", {kCenter, {0, 90}, {620, 150}}, nullptr, 48);
  parts.quit = MakePillButton("Quit", mp, "pink", "الخروج من التطبيق", {kCenter, {0, -90}, {620, 150}}, nullptr, 48);
  MakeLabel("Version", mp, "الإصدار " + Application::version(), {kBottom, {0, 80}, {600, 70}}, Style(38));
  MakeButton("Close", mp, "ui/button_close", {kTopRight, {-45, -45}, {130, 130}}, [menu] {
    if (menu) menu->HideSettings();
  });
  auto* animated = settingsMenu->AddComponent<AnimatedMenu>();
  animated->panel = menuPanel;

  // --- the privacy policy, asked once ---
  GameObject* ppPanel = nullptr;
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
  check->Allnumbers = kNumberWords;
  check->_animM = animated;
  check->_menu = parts.menu;
  Ref<ParentCheck> pc(check);

  MakeLabel("Title", gp, "للكبار فقط", {kTop, {0, -85}, {800, 110}}, Style(62, colors::kCoral, kTitleFont));
  MakeLabel("Ask", gp, "اضغط على هذه الأرقام بالترتيب:", {kTop, {0, -180}, {1000, 80}}, Style(42));
  Text* words[3];
  Text* digits[3];
  for (int i = 0; i < 3; ++i) {
    float x = 340.0f - 340.0f * i;  // the first word on the right
    words[i] = MakeLabel("NL" + std::to_string(i + 1), gp, "", {kTop, {x, -270}, {320, 100}},
                         Style(56, colors::kPurple, kTitleFont));
    Image* slot = MakeImage("Slot" + std::to_string(i + 1), gp, "ui/number_tile_pressed", {kTop, {x * 0.55f, -375}, {110, 110}});
    digits[i] = MakeLabel("NN" + std::to_string(i + 1), slot->transform(), "", {kCenter, {0, 4}, {110, 110}},
                          Style(70, colors::kInk, kTitleFont));
  }
  check->NL1 = words[0];
  check->NL2 = words[1];
  check->NL3 = words[2];
  check->NN1 = digits[0];
  check->NN2 = digits[1];
  check->NN3 = digits[2];

  // The keypad sits clear of the slots above it and of the panel's border below.
  GameObject* keypad = MakeNode("Keypad", gp, {kBottom, {-60, 250}, {380, 380}});
  for (int n = 1; n <= 9; ++n) {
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
    check->btns.push_back(b);
  }
  MakeButton("Delete", gp, "ui/button_delete", {kBottom, {290, 374}, {130, 130}}, [pc] {
    if (pc) pc->DeleteLastChoice();
  }, nullptr);
  MakeButton("Close", gp, "ui/button_close", {kTopRight, {-45, -45}, {130, 130}}, [pc] {
    if (pc) pc->closeP();
  });
  auto* anim = gatePanel->AddComponent<Animator>();
  anim->controller = ShakeController();
  gatePanel->AddComponent<panelpasscodeanim>()->anim = anim;
  check->_anim = anim;

  parts.menu->LumoMenu = settingsMenu;
  parts.menu->ParentPassCode = gate;
  parts.menu->PrivacypolicesPanel = pp;
  return parts;
}

}  // namespace lumo::shell
