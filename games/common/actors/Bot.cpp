#include "games/common/actors/Bot.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "games/common/panel/PanelView.h"
#include "shell/common/Sound.h"

namespace lumo::games {

void BotSound::Awake() {
  if (!anim) anim = GetComponent<Animator>();
  gameObject()->tag = kGameMascotTag;  // the result panel's own Lumo takes his place
  // Bound to the bot's animation events and to scene controls.
  Expose("happybot", [this] { happybot(); });
  Expose("Sadbot", [this] { Sadbot(); });
  Expose("backtoidleHappy", [this] { backtoidleHappy(); });
  Expose("backtoidleSad", [this] { backtoidleSad(); });
  Expose("BotYeysound", [this] { BotYeysound(); });
  Expose("BotSadSound", [this] { BotSadSound(); });
}

void BotSound::Start() {
  if (!audioManager) audioManager = shell::FindSoundPlayer();
}

void BotSound::happybot() {
  if (anim) anim->SetBool("Happy", true);
}
void BotSound::Sadbot() {
  if (anim) anim->SetBool("Sad", true);
}
void BotSound::backtoidleHappy() {
  if (anim) anim->SetBool("Happy", false);
}
void BotSound::backtoidleSad() {
  if (anim) anim->SetBool("Sad", false);
}
void BotSound::BotYeysound() { shell::PlaySound(audioManager, "True answer", 0.5f); }
void BotSound::BotSadSound() { shell::PlaySound(audioManager, "Wrong answer", 0.5f); }

// --- cheering the game ----------------------------------------------------------------

void BotCheer::Awake() {
  if (!bot) bot = GetComponent<BotSound>();
  Expose("Cheer", [this] { Cheer(); });
  Expose("Sulk", [this] { Sulk(); });
  Expose("Poke", [this] { Poke(); });
}

void BotCheer::Start() {
  const auto now = tallies ? tallies() : std::nullopt;
  if (!now) return;
  right_ = now->first;
  wrong_ = now->second;
}

// Two numbers compared a frame: the answer buttons need not know the bot.
void BotCheer::Update() {
  const auto now = tallies ? tallies() : std::nullopt;
  if (!now) return;
  const auto [right, wrong] = *now;
  if (right == right_ && wrong == wrong_) return;
  // Both in one frame: the wrong answer is the news.
  if (wrong > wrong_)
    Sulk();
  else if (right > right_)
    Cheer();
  right_ = right;
  wrong_ = wrong;
}

void BotCheer::Cheer() { Show(true); }
void BotCheer::Sulk() { Show(false); }

// One pose at a time, for `hold` seconds from the latest answer.
void BotCheer::Show(bool happy) {
  if (!bot) return;
  BackToIdle();
  happy ? bot->happybot() : bot->Sadbot();
  CancelInvoke("BackToIdle");
  Invoke("BackToIdle", hold, [this] { BackToIdle(); });
}

void BotCheer::Poke() {
  Cheer();
  if (!pokeSound.empty()) shell::PlaySound(pokeSound, 0.8f);
}

void BotCheer::BackToIdle() {
  if (!bot) return;
  bot->backtoidleHappy();
  bot->backtoidleSad();
}

}  // namespace lumo::games
