/*
 * Runs the rounds of blown bubbles and judges the taps on them. The spawner keeps itself going by
 * timers: making one bubble schedules the owl's next blow and the bubble after it. It also holds
 * the place in the letter list, but a bubble moves that place on, in its own Start. A tap compares
 * the bubble's letter with kOwlTarget, reports to owlgameManager and swaps the bubble's life timer
 * for a shorter one.
 */
#include "games/arcade/owl/Owl.h"

#include "content/Formats.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/common/actors/Bot.h"
#include "shell/common/Sound.h"

namespace lumo::arcade {

// --- the owl and the pops ------------------------------------------------------------

void owlanim::Awake() {
  if (!anim) anim = GetComponent<Animator>();
  Expose("animOwl", [this] { animOwl(); });
  Expose("blowsound", [this] { blowsound(); });
}

void owlanim::animOwl() {
  if (anim) anim->SetBool("BlowWind", true);
  blowsound();
}

void owlanim::blowsound() { shell::PlaySound("mixkit-human-mouth-fast-blow-2659", 0.3f); }

void popitsound::Popitsound() { shell::PlaySound("mixkit-long-pop-2358", 0.5f); }
void popitsound::Bsound() { shell::PlaySound(kOwlTarget, 2.0f); }

// --- the spawner ---------------------------------------------------------------------

void SpawnManagerJumper::Awake() {
  Expose("SpawnOneBubble", [this] { SpawnOneBubble(); });
  Expose("animowll", [this] { animowll(); });
}

void SpawnManagerJumper::Start() {
  Indx = 0;
  if (owl) owl->animOwl();
  Invoke("SpawnOneBubble", 2.0f, [this] { SpawnOneBubble(); });
}

void SpawnManagerJumper::animowll() {
  if (owl) owl->animOwl();
}

// With spawnRate 4 and a bubble at 0 s, BlowWind goes off at 0.4 s, the owl blows at 2.4 s and the
// next bubble comes at 4.4 s. The rounds go on even when bubble or fishesParent is unset. A
// spawnRate below 2 would make the owl's delay negative.
void SpawnManagerJumper::SpawnOneBubble() {
  if (bubble && fishesParent) {
    GameObject* b = bubble.Instantiate(fishesParent->transform()->position(), {}, fishesParent->transform());
    if (auto* s = b->GetComponent<BubbleScript>()) s->spawnM = this;
  }
  // The next round 0.4 s later: the owl blows 2 s before its bubble.
  Invoke("NextRound", 0.4f, [this] {
    if (owl && owl->anim) owl->anim->SetBool("BlowWind", false);
    Invoke("animowll", static_cast<float>(spawnRate) - 2.0f, [this] { animowll(); });
    Invoke("SpawnOneBubble", static_cast<float>(spawnRate), [this] { SpawnOneBubble(); });
  });
}

// --- a bubble ------------------------------------------------------------------------

void BubbleScript::Awake() {
  if (!_anim) _anim = GetComponent<Animator>();
  if (!body) body = GetComponent<Rigidbody2D>();
  if (!circle) circle = GetComponent<CircleCollider2D>();
  Expose("clickbtnBubble", [this] { clickbtnBubble(); });
  Expose("Destroyif", [this] { Destroyif(); });
}

void BubbleScript::Start() {
  if (!OwlMan) OwlMan = FindObjectOfType<owlgameManager>();
  if (!Bot) Bot = FindObjectOfType<games::BotCheer>();
  if (!spawnM) spawnM = FindObjectOfType<SpawnManagerJumper>();
  Answers = content::SplitList(AllLettre, ",");
  Invoke("Destroyif", kLife, [this] { Destroyif(); });
  const int at = spawnM ? spawnM->Indx : 0;
  // The letter is taken before addindx moves the shared index on, so the next bubble gets the
  // following one. An index past the end of the list gives an empty letter, which a tap counts as
  // wrong.
  ltr = at < static_cast<int>(Answers.size()) ? Answers[static_cast<std::size_t>(at)] : "";
  if (spawnM) spawnM->addindx();
  if (Lettre) Lettre->text = content::Trim(ltr);
}

void BubbleScript::clickbtnBubble() {
  if (tapped_) return;
  tapped_ = true;
  if (body) body->constraints = RigidbodyConstraints2D::FreezeAll;
  if (body) body->SetVelocity({0, 0});
  if (circle) circle->SetEnabled(false);  // no second tap
  if (auto* b = GetComponent<Button>()) b->interactable = false;
  const bool right = content::Trim(ltr) == kOwlTarget;
  if (auto* pop = GetComponent<popitsound>()) {
    pop->Popitsound();
    if (right) pop->Bsound();
  }
  // Hides the body alone; the root carries the effects and the timer that removes the bubble.
  if (bubble) bubble->SetActive(false);
  if (right) {
    if (OwlMan) OwlMan->updategoodscore();
    if (Bot) Bot->Cheer();
    if (_anim) _anim->SetBool("Popit", true);
    if (rightEffect) rightEffect->SetActive(true);
    // Without the cancel, a bubble popped right at 9.5 s would vanish at 10 s instead of 11.5 s.
    CancelInvoke("Destroyif");
    Invoke("Destroyif", kRightGone, [this] { Destroyif(); });
  } else {
    if (OwlMan) OwlMan->updateBAdscore();
    if (Bot) Bot->Sulk();
    if (_anim) _anim->SetBool("PopitFalse", true);
    if (wrongEffect) wrongEffect->SetActive(true);
    CancelInvoke("Destroyif");
    Invoke("Destroyif", kWrongGone, [this] { Destroyif(); });
  }
  if (Lettre) Lettre->text = "";
}

void BubbleScript::Destroyif() { Destroy(gameObject()); }

}  // namespace lumo::arcade
