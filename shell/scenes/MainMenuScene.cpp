// The main menu "MainMenuAndro": the five sections, the music volume panel and
// the grown-ups' settings behind the parental gate.
#include "content/Keys.h"
#include "engine/anim/AnimatedMenu.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "shell/ShellScenes.h"
#include "shell/common/Widgets.h"
#include "shell/music/Music.h"
#include "shell/navigation/MainMenu.h"
#include "shell/scenes/SceneParts.h"
#include "shell/scenes/SettingsPanel.h"
#include "shell/settings/ParentalGate.h"

namespace lumo::shell {

using namespace ui;

namespace {

struct Section {
  const char* name;
  const char* icon;
  const char* label;
  void (MenuAndroScript::*go)();
};

musiccanvascript* VolumePanel(Transform* c, Button* opener) {
  GameObject* panel = nullptr;
  GameObject* popup = MakePopup("VolumePanel", c, {900, 400}, &panel, false, "ui/panel_small");
  Transform* p = panel->transform();
  LabelStyle t;
  t.size = 64;
  t.font = kTitleFont;
  MakeLabel("Title", p, "الصوت", {kTop, {0, -80}, {600, 110}}, t);
  // Read from the right, as the words are: the loudspeaker, then the slider filling leftwards.
  Slider* slider = MakeSlider("VolSla", p, {kCenter, {-70, -40}, {560, 56}});
  slider->direction = Slider::Direction::RightToLeft;
  auto* vol = popup->AddComponent<musiccanvascript>();
  vol->VolSla = slider;
  vol->SettingsPanel = popup;
  Ref<musiccanvascript> v(vol);
  slider->onValueChanged.AddListener([v](float) {
    if (v) v->SetVolume();
  });
  // The mute toggle: the loudspeaker mutes, the crossed one brings the sound back.
  Button* muteOff = MakeButton("MuteOff", p, "ui/button_sound_on", {kCenter, {320, -40}, {130, 130}}, [v] {
    if (v) v->setMute();
  });
  Button* muteOn = MakeButton("MuteOn", p, "ui/button_sound_off", {kCenter, {320, -40}, {130, 130}}, [v] {
    if (v) v->DesMute();
  });
  vol->MuteOn = muteOn->gameObject();
  vol->MuteOff = muteOff->gameObject();
  MakeButton("Close", p, "ui/button_close", {kTopRight, {-40, -40}, {120, 120}}, [v] {
    if (v) v->HideSettingsPanel();
  });
  opener->onClick.AddListener([v] {
    if (v) v->ShowSettingsPanel();
  });
  popup->SetActive(false);
  return vol;
}

}  // namespace

void BuildMainMenu() {
  Transform* c = MakeScreen("backgrounds/main_menu", Color::Hex(0x8FD8FF));

  GameObject* menuObject = GameObject::Create("MenuManager");
  auto* menu = menuObject->AddComponent<MenuAndroScript>();
  Ref<MenuAndroScript> m(menu);

  MakeImage("Ribbon", c, "ui/header_ribbon", {kTop, {0, -130}, {1100, 220}});
  LabelStyle title;
  title.size = 84;
  title.color = colors::kWhite;
  title.font = kTitleFont;
  title.shadow = true;
  MakeLabel("Title", c, "عالم لومو", {kTop, {0, -118}, {900, 170}}, title);

  // Sections from right to left, the way a child reads.
  const Section sections[] = {
      {"Letters", "icons/section_letters", "الحروف", &MenuAndroScript::GoToMyLettres},
      {"Words", "icons/section_words", "الكلمات", &MenuAndroScript::GoToMyWords},
      {"Stories", "icons/section_stories", "القصص", &MenuAndroScript::GoToMyStories},
      {"Games", "icons/section_games", "الألعاب", &MenuAndroScript::GoToMyGames},
      {"Videos", "icons/section_videos", "الفيديو", nullptr},
  };
  GameObject* row = MakeNode("Sections", c, {kCenter, {0, 10}, {1800, 420}});
  for (int i = 0; i < 5; ++i) {
    const Section& s = sections[i];
    float x = 720.0f - 360.0f * i;
    auto go = s.go;
    Button* b = MakeButton(s.name, row->transform(), s.icon, {kCenter, {x, 40}, {310, 310}},
                           [m, go] {
                             if (!m) return;
                             if (go)
                               (m.get()->*go)();
                             else
                               m->LoadSceneName("videohati");
                           },
                           "Click_Soft_02");
    LabelStyle ls;
    ls.size = 58;
    ls.font = kTitleFont;
    ls.color = colors::kWhite;
    ls.shadow = true;
    MakeLabel("Label", b->transform(), s.label, {kCenter, {0, -205}, {340, 100}}, ls);
  }

  // Low enough that his antenna stays clear of the section labels.
  MakeImage("Lumo", c, "characters/lumo_wave", {kBottomLeft, {200, 165}, {290, 290}});

  // Buttons first, popups after them, so a popup covers everything it must.
  Button* volume = MakeButton("Volume", c, "ui/button_sound_on", {kTopRight, {-120, -120}, {150, 150}}, nullptr);
  Button* gear = MakeButton("Settings", c, "ui/button_settings", {kTopLeft, {120, -120}, {150, 150}}, nullptr);
  Ref<musiccanvascript> vol(VolumePanel(c, volume));
  SettingsParts settings = BuildSettingsPanels(c);
  Ref<menuSettings> ms(settings.menu);
  Ref<ParentCheck> gate(settings.gate);
  gear->onClick.AddListener([ms] {
    if (ms) ms->ShowParentPass();
  });
  settings.quit->onClick.AddListener([m] {
    if (m) m->QuitGame();
  });

  // The back key closes the panel on top. The privacy policy must be accepted
  // once, so on the first run it stays; seen again from the settings, it
  // closes. With no panel open the back key does nothing here: leaving the app
  // is for grown-ups, behind the gate.
  Ref<GameObject> privacy(settings.privacyPanel);
  MakeBackKey({{settings.gatePanel, [gate] { if (gate) gate->closeP(); }},
               {privacy, [privacy] { if (privacy) privacy->SetActive(false); },
                [] { return PlayerPrefs::GetInt(keys::PPolices, 0) == 1; }},
               {settings.settingsMenu, [ms] { if (ms) ms->HideSettings(); }},
               {vol ? vol->SettingsPanel : Ref<GameObject>(), [vol] { if (vol) vol->HideSettingsPanel(); }}},
              nullptr);
}

}  // namespace lumo::shell
