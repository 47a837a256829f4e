/*
 * Runs the parental gate and the settings menu behind it. Opening the gate draws three numbers and
 * shows their words; digit buttons pass their number to interChoice, which fills three slots and,
 * after the third, schedules checkpasscode. A right answer stores ActiveSettings as 1, and
 * menuSettings::Update, which polls that value, opens the menu. The gate and the menu thus meet in
 * the stored preference, not in a direct call.
 */
#include "shell/settings/ParentalGate.h"

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/anim/AnimatedMenu.h"
#include "engine/audio/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/common/Sound.h"

namespace lumo::shell {

namespace {
void SetLabel(const Ref<Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}
}  // namespace

// Registered under the name that Invoke and CancelInvoke use below; the three strings must match.
void ParentCheck::Awake() { Expose("checkpasscode", [this] { checkpasscode(); }); }

void ParentCheck::OnEnable() {
  _audio = FindSoundPlayer();
  number1 = number2 = number3 = 1;
  ClearChoices();
  attempt = 0;
  if (!_menu) _menu = FindObjectOfType<menuSettings>();
  thisGameO = gameObject();
  // The words must be split before DrawNumbers, which looks them up by index.
  NumberLettre = content::SplitList(Allnumbers, ",");
  DrawNumbers();
  SetDigitsInteractable(true);
}

// Three different numbers from 0 to 8, shown in words.
void ParentCheck::DrawNumbers() {
  std::vector<int> pool{0, 1, 2, 3, 4, 5, 6, 7, 8};
  int picked[3];
  for (int& p : picked) {
    // Taking each pick out of the pool prevents repeats: if index 2 comes up twice, the first
    // gives 2 and the second gives 3.
    int i = Random::Range(0, static_cast<int>(pool.size()));
    p = pool[i];
    pool.erase(pool.begin() + i);
  }
  number1 = picked[0];
  number2 = picked[1];
  number3 = picked[2];
  // With a word list that is too short, the digit itself is shown: n = 4 reads "5".
  auto word = [&](int n) { return n < static_cast<int>(NumberLettre.size()) ? NumberLettre[n] : std::to_string(n + 1); };
  NumberLettre1 = word(number1);
  NumberLettre2 = word(number2);
  NumberLettre3 = word(number3);
  SetLabel(NL1, NumberLettre1);
  SetLabel(NL2, NumberLettre2);
  SetLabel(NL3, NumberLettre3);
}

// An entry still waiting for its check belongs to this opening: closing the
// gate drops it, so it is never judged against the next opening's numbers.
void ParentCheck::OnDisable() { CancelInvoke("checkpasscode"); }

void ParentCheck::ClearChoices() {
  // 0 marks an empty slot, which works because the keypad has only 1 to 9.
  Choice1 = Choice2 = Choice3 = 0;
  SetLabel(NN1, "");
  SetLabel(NN2, "");
  SetLabel(NN3, "");
}

void ParentCheck::SetDigitsInteractable(bool on) {
  for (auto& b : btns)
    if (b) b->interactable = on;
}

void ParentCheck::interChoice(int nbr) {
  PlaySound(_audio, "Click", 1, 1);
  if (Choice1 == 0) {
    Choice1 = nbr;
    SetLabel(NN1, std::to_string(nbr));
  } else if (Choice2 == 0) {
    Choice2 = nbr;
    SetLabel(NN2, std::to_string(nbr));
  } else if (Choice3 == 0) {
    Choice3 = nbr;
    SetLabel(NN3, std::to_string(nbr));
    // No more digits until the answer is judged.
    SetDigitsInteractable(false);
    Invoke("checkpasscode", 0.5f);
  }
}

void ParentCheck::DeleteLastChoice() {
  if (Choice3 != 0) {
    Choice3 = 0;
    SetLabel(NN3, "");
    // Otherwise the pending check would judge an entry with an empty third slot and count it as a
    // wrong try.
    CancelInvoke("checkpasscode");
    SetDigitsInteractable(true);
  } else if (Choice2 != 0) {
    Choice2 = 0;
    SetLabel(NN2, "");
  } else if (Choice1 != 0) {
    Choice1 = 0;
    SetLabel(NN1, "");
  }
  PlaySound(_audio, "click", 1, 1);
}

void ParentCheck::closeP() {
  if (thisGameO) thisGameO->SetActive(false);
}

void ParentCheck::Vibrattions() { Haptics::Play(HapticPattern::Failure); }

void ParentCheck::checkpasscode() {
  // The drawn numbers count from 0, the digits from 1: a drawn 4 shows the word for five and needs
  // a tap on 5.
  if (Choice1 == number1 + 1 && Choice2 == number2 + 1 && Choice3 == number3 + 1) {
    Log::Info("Good Thas right!!!");
    if (_animM) _animM->Show();
    PlayerPrefs::SetInt(keys::ActiveSettings, 1);
    closeP();
    return;
  }
  Vibrattions();
  if (_anim) _anim->SetBool("Move", true);
  Log::Info("Ya !!!");
  // The first two wrong answers clear the slots and keep the same words; the third closes the
  // gate. Reopening draws new numbers and resets the count.
  if (attempt < 2) {
    ClearChoices();
    SetDigitsInteractable(true);
    ++attempt;
  } else {
    closeP();
  }
}

void buttonnumberScpt::OnEnable() {
  if (!ThisBtn) ThisBtn = GetComponent<Button>();
  if (ThisBtn) ThisBtn->interactable = true;
  if (!Instance) Instance = GetComponentInParent<ParentCheck>();
  // Last resort, which also finds a gate that is inactive.
  if (!Instance) Instance = FindObjectOfType<ParentCheck>(true);
}

void buttonnumberScpt::insertnbr() {
  if (Instance) Instance->interChoice(ThisNber);
}

void menuSettings::Start() {
  if (PrivacypolicesPanel) PrivacypolicesPanel->SetActive(PlayerPrefs::GetInt(keys::PPolices, 0) == 0);
  Activated = PlayerPrefs::GetInt(keys::ActiveSettings, 0);
}

void menuSettings::Update() {
  // Read anew each frame, so a change made anywhere takes effect on the next one. The popup is
  // touched only when its state differs.
  Activated = PlayerPrefs::GetInt(keys::ActiveSettings, 0);
  if (LumoMenu) {
    if (Activated == 0 && LumoMenu->activeSelf()) LumoMenu->SetActive(false);
    if (Activated == 1 && !LumoMenu->activeSelf()) LumoMenu->SetActive(true);
  }
}

void menuSettings::ShowParentPass() {
  if (ParentPassCode) ParentPassCode->SetActive(true);
}
void menuSettings::ShowSettings() { PlayerPrefs::SetInt(keys::ActiveSettings, 1); }
void menuSettings::HideSettings() { PlayerPrefs::SetInt(keys::ActiveSettings, 0); }

void menuSettings::ppagree() {
  // Stored so that Start leaves the policy closed from the next time on.
  PlayerPrefs::SetInt(keys::PPolices, 1);
  if (PrivacypolicesPanel) PrivacypolicesPanel->SetActive(false);
}

void panelpasscodeanim::Awake() {
  if (!anim) anim = GetComponent<Animator>();
  Expose("StopAnim", [this] { StopAnim(); });
}

void panelpasscodeanim::StopAnim() {
  if (anim) anim->SetBool("Move", false);
}

}  // namespace lumo::shell
