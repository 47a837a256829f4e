/*
 * Sends out lettered ships one after another and scores the tap on each. The spawner hands every
 * ship its look, the letter list and a link back to itself; the ship's Start takes the letter at
 * the spawner's shared Indx, then calls addindx. A tap compares that letter with kShipTarget,
 * tells the game manager and the bot, and a timer removes the ship, tapped or not.
 */
#include "games/arcade/ships/Ships.h"

#include "content/Formats.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "games/arcade/common/Movers.h"
#include "games/common/actors/Bot.h"

namespace lumo::arcade {

// --- the spawner ---------------------------------------------------------------------

void SpawnManagerAlien::Awake() { Expose("SpawnOneBubble", [this] { SpawnOneBubble(); }); }

void SpawnManagerAlien::Start() {
  Indx = 0;
  // A list that fails this check only logs a warning; ships still come.
  if (!WalkReaches(AllLettre, kShipTarget))
    Log::Warning(std::string("SpawnManagerAlien: \"") + kShipTarget + "\" is not among the first " +
                 std::to_string(kWalkLength) + " letters of the ships' list; no ship can be right");
  Invoke("SpawnOneBubble", 2.0f, [this] { SpawnOneBubble(); });
}

void SpawnManagerAlien::SpawnOneBubble() {
  StartCoroutine(Particles());
  StartCoroutine(Ship());
}

Task SpawnManagerAlien::Particles() {
  // Ship also steps ovn, so each spawn moves the look on twice.
  ovn = NextLook(ovn);
  if (PS && fishesParent) {
    GameObject* fx = PS.Instantiate(fishesParent->transform()->position(), {}, PSParent ? PSParent->transform() : nullptr);
    Destroy(fx, 1.0f);
  }
  co_await WaitForSeconds(0.4f);
}

Task SpawnManagerAlien::Ship() {
  ovn = NextLook(ovn);
  if (ship && fishesParent) {
    GameObject* s = ship.Instantiate(fishesParent->transform()->position(), {}, fishesParent->transform());
    if (auto* o = s->GetComponent<OvniManager>()) {
      // The ship's Start reads these fields, so they must be set before it runs.
      o->ovniNbr = ovn;
      o->AllLettre = AllLettre;
      o->spawnM = this;
    }
  }
  co_await WaitForSeconds(0.4f);
  // Keeps the chain going even when no ship was made: with a spawnRate of 3, the next spawn comes
  // 3.4 s after this one.
  Invoke("SpawnOneBubble", static_cast<float>(spawnRate), [this] { SpawnOneBubble(); });
}

// --- a ship --------------------------------------------------------------------------

void OvniManager::Awake() {
  if (!Ovni) Ovni = gameObject();
  if (!body) body = GetComponent<Rigidbody2D>();
  Expose("clickbtnBubble", [this] { clickbtnBubble(); });
  Expose("destroyOvni", [this] { destroyOvni(); });
}

void OvniManager::Start() {
  if (!OwlMan) OwlMan = FindObjectOfType<OvnigameManager>();
  if (!Bot) Bot = FindObjectOfType<games::BotCheer>();
  transform()->SetParent(nullptr, true);
  // Looks 1 and 4 share the first model.
  if (ovni1) ovni1->SetActive(ovniNbr == 1 || ovniNbr == 4);
  if (ovni2) ovni2->SetActive(ovniNbr == 2);
  if (ovni3) ovni3->SetActive(ovniNbr == 3);
  if (!spawnM) spawnM = FindObjectOfType<SpawnManagerAlien>();
  Answers = content::SplitList(AllLettre, ",");
  const int at = spawnM ? spawnM->Indx : 0;
  // An index past the list's end gives a blank letter: with 3 letters, Indx 3 is already out.
  ltr = at < static_cast<int>(Answers.size()) ? Answers[static_cast<std::size_t>(at)] : "";
  if (spawnM) spawnM->addindx();
  if (Lettre) Lettre->text = content::Trim(ltr);
  Invoke("destroyOvni", kLife, [this] { destroyOvni(); });
}

void OvniManager::clickbtnBubble() {
  // Later taps must not score the same ship again.
  if (tapped_) return;
  tapped_ = true;
  if (body) body->constraints = RigidbodyConstraints2D::FreezeAll;
  if (auto* m = GetComponent<MovingTiles>()) m->SetEnabled(false);
  if (auto* b = GetComponent<Button>()) b->interactable = false;
  if (OvniAsset) OvniAsset->SetActive(false);
  // Must precede the Invokes below, which reuse the name; otherwise the lifetime timer could cut
  // the explosion short.
  CancelInvoke("destroyOvni");
  if (content::Trim(ltr) == kShipTarget) {
    if (TrueExpo) TrueExpo->SetActive(true);
    if (OwlMan) OwlMan->updategoodscore();
    if (Bot) Bot->Cheer();
    Invoke("destroyOvni", kRightGone, [this] { destroyOvni(); });
  } else {
    if (FalseExpo) FalseExpo->SetActive(true);
    if (OwlMan) OwlMan->updateBAdscore();
    if (Bot) Bot->Sulk();
    Invoke("destroyOvni", kWrongGone, [this] { destroyOvni(); });
  }
  if (Lettre) Lettre->text = "";
}

void OvniManager::destroyOvni() { Destroy(gameObject()); }

}  // namespace lumo::arcade
