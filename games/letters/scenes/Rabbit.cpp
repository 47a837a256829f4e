#include "games/letters/scenes/Rabbit.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "games/letters/actors/Hero.h"
#include "games/letters/button/AnswerButton.h"
#include "shell/common/Sound.h"

namespace lumo::letters {

using namespace rabbit_tags;

namespace {

// The speed a stopped row gets back. It equals the default of MovingTiles::Speed, so change both
// together.
constexpr float kRowSpeed = 2;
constexpr float kSinkTime = 1.5f;
constexpr float kBackTime = 1.0f;

// A tile's row is its direct parent; the result is null for a tile without one.
MovingTiles* RowOf(GameObject* tile) {
  Transform* parent = tile ? tile->transform()->parent() : nullptr;
  return parent ? parent->gameObject()->GetComponent<MovingTiles>() : nullptr;
}

}  // namespace

// --- the rows ------------------------------------------------------------------------------

void MovingTiles::Update() { transform()->Translate({-Speed * Time::deltaTime, 0, 0}, Space::World); }

void RiverManager::Update() {
  // On the last row with a right letter: over to the far bank.
  if (line == 4 && playercontroller) playercontroller->FinishPostision();
}

// --- the rabbit ----------------------------------------------------------------------------

void PlayerControllerRabbit::Awake() {
  // The delayed calls below pass Invoke only a name, so these strings must match theirs exactly.
  Expose("backtoidl", [this] { backtoidl(); });
  Expose("BackToStart", [this] { BackToStart(); });
  Expose("died", [this] { died(); });
  Expose("initialPostision", [this] { initialPostision(); });
  Expose("diedSinkLettre", [this] { diedSinkLettre(); });
  if (!rb) rb = GetComponent<Rigidbody2D>();
  if (!animator) animator = GetComponent<BoolPoses>();
  // Read before the rabbit rides any tile. Detach returns it to this parent, which must outlive
  // the ride.
  home_ = transform()->parent();
}

// The pending initialPostision matters after a crossing: BackToStart has already put the rabbit on
// the start bank, but line is not yet back at 1.
bool PlayerControllerRabbit::CanJump() const {
  return enabled() && !jumping_ && !waiting_ && !sinking_ && where_ != Where::River && where_ != Where::FarBank &&
         !IsInvoking("initialPostision");
}

GameObject* PlayerControllerRabbit::standingOn() const {
  return where_ == Where::Tile && transform()->parent() ? transform()->parent()->gameObject() : nullptr;
}

bool PlayerControllerRabbit::JumpOnto(GameObject* tile) {
  if (!tile || !CanJump()) return false;
  const Vec3 p = tile->transform()->position();
  return Jump({p.x, p.y}, tile, Where::Tile);
}

bool PlayerControllerRabbit::JumpInto(Vec2 water) {
  if (!CanJump()) return false;
  return Jump(water, nullptr, Where::River);
}

// Does not ask CanJump, so each caller makes its own checks first. Detach comes first so that the
// rabbit no longer moves with the tile it leaves.
bool PlayerControllerRabbit::Jump(Vec2 to, GameObject* tile, Where landing) {
  Detach();
  // In the air it touches nothing: leaving a tile sets its row going again.
  SetCollider(false);
  const Vec3 p = transform()->position();
  from_ = {p.x, p.y};
  to_ = to;
  target_ = tile;
  landing_ = landing;
  jumping_ = true;
  t_ = 0;
  if (animator) animator->SetBool("IsJumping", true);
  shell::PlaySound("hop", 0.8f);
  return true;
}

void PlayerControllerRabbit::Update() {
  if (!jumping_) return;
  // With jumpTime 0.5 a frame of 0.02 s adds 0.04, so a jump takes about 25 frames. The cap at 1
  // keeps a long frame from overshooting the target.
  t_ = std::min(1.0f, t_ + Time::deltaTime / jumpTime);
  // A tile drifts on while the rabbit is in the air: it lands where the tile is.
  if (target_) {
    const Vec3 p = target_->transform()->position();
    to_ = {p.x, p.y};
  }
  const Vec2 ground = from_ + (to_ - from_) * t_;
  transform()->SetPosition({ground.x, ground.y, transform()->position().z});
  // Only the Body child rises; the root stays on the straight way. The curve is 0 at both ends and
  // highest at t_ 0.5: 4 * 0.9 * 0.25 = 0.9, which is jumpHeight.
  if (Transform* body = transform()->Find("Body")) body->localPosition.y = 4 * jumpHeight * t_ * (1 - t_);
  if (t_ >= 1) Land();
}

void PlayerControllerRabbit::Land() {
  jumping_ = false;
  if (animator) animator->SetBool("IsJumping", false);
  if (Transform* body = transform()->Find("Body")) body->localPosition.y = 0;
  where_ = landing_;
  if (landing_ == Where::Tile) {
    if (GameObject* tile = target_.get()) {
      // It rides the tile, and waits for the tile's answer.
      transform()->SetParent(tile->transform(), true);
      // Set before the collider comes back on, so that the tile's verdict can clear it afterwards.
      waiting_ = true;
    } else {
      // As with a jump into the water, CanJump now refuses until the rabbit is put back on the
      // start bank.
      where_ = Where::River;  // the tile left the river meanwhile
    }
  }
  // Whatever it landed on, its triggers now tell.
  if (auto* on = target_ ? target_->GetComponent<Movetoriver>() : nullptr)
    on->activecollider();
  else
    SetCollider(true);
  target_.reset();
}

void PlayerControllerRabbit::SetCollider(bool on) {
  if (auto* c = GetComponent<Collider2D>()) c->SetEnabled(on);
}

// Keeps the world position. Does nothing when the parent is not a tile, so it can be called in any
// state.
void PlayerControllerRabbit::Detach() {
  if (transform()->parent() && transform()->parent()->gameObject()->GetComponent<Movetoriver>())
    transform()->SetParent(home_, true);
}

// Clears every flag that CanJump tests, whatever the rabbit was doing. It leaves line alone;
// callers that end a try reset it themselves.
void PlayerControllerRabbit::PutOnStartBank() {
  Detach();
  jumping_ = waiting_ = sinking_ = false;
  target_.reset();
  if (Transform* body = transform()->Find("Body")) body->localPosition.y = 0;
  transform()->SetPosition({IntialPos_x, IntialPos_y, IntialPos_z});
  SetCollider(true);
  where_ = Where::StartBank;
}

void PlayerControllerRabbit::SetRows(float speed) {
  for (const Ref<GameObject>& row : lines)
    if (row)
      if (auto* m = row->GetComponent<MovingTiles>()) m->Speed = speed;
}

void PlayerControllerRabbit::backtoidl() {
  if (animator) animator->SetBool("IsDied", false);
}

void PlayerControllerRabbit::BackToStart() { PutOnStartBank(); }

void PlayerControllerRabbit::initialPostision() {
  PutOnStartBank();
  if (riverManager) riverManager->line = 1;
}

// RiverManager calls this every frame while line is 4. The first call starts the jump; later ones
// stop at the test, since the rabbit is then in the air or on the far bank.
void PlayerControllerRabbit::FinishPostision() {
  // Over from the last row to the carrots.
  if (where_ != Where::Tile || jumping_ || !enabled()) return;
  waiting_ = false;
  Jump({FinishPos_x, FinishPos_y}, nullptr, Where::FarBank);
}

void PlayerControllerRabbit::sinkLettre() {
  if (animator) animator->SetBool("IsDied", true);
  Log::Info("SinkLettre");
  sinking_ = true;
  shell::PlaySound("splash", 0.8f);
  shell::PlaySound("Wrong answer");
  shell::PlaySound("hawelmaraokhra");
  Invoke("diedSinkLettre", kSinkTime);
}

void PlayerControllerRabbit::diedSinkLettre() {
  PutOnStartBank();
  backtoidl();
  if (riverManager) riverManager->line = 1;
}

// The end of a fall into the water. Unlike diedSinkLettre, it also tells the tracker through Sink.
void PlayerControllerRabbit::died() {
  if (auto* rabbit = dynamic_cast<ArabicCharacterRabbit*>(arabicCharacter.get())) rabbit->Sink();
  PutOnStartBank();
  backtoidl();
  if (riverManager) riverManager->line = 1;
}

void PlayerControllerRabbit::OnTriggerEnter2D(Collider2D* other) {
  if (other->CompareTag(kRiver)) {
    if (animator) animator->SetBool("IsDied", true);
    Log::Info("RiverrOk");
    where_ = Where::River;
    sinking_ = true;
    // The rows stand still while the rabbit is in the water. Moving it to the start bank ends the
    // contact, and OnTriggerExit2D starts them again.
    SetRows(0);
    shell::PlaySound("splash", 0.8f);
    shell::PlaySound("Wrong answer");
    shell::PlaySound("hawelmaraokhra");
    Invoke("died", kSinkTime);
  } else if (other->CompareTag(kLettre)) {
    OnRiver = false;
    // Sibling indexes count from zero, so the row's third child gives Place 3.
    Place = other->transform()->GetSiblingIndex() + 1;
  } else if (other->CompareTag(kWin)) {
    // Being taken off the far bank by this call is what ends the Finish contact and counts the
    // crossing.
    Invoke("BackToStart", kBackTime);
  }
}

void PlayerControllerRabbit::OnTriggerExit2D(Collider2D* other) {
  if (other->CompareTag(kRiver)) {
    if (animator) animator->SetBool("IsDied", false);
    Log::Info("RiverrOut");
    SetRows(kRowSpeed);
  } else if (other->CompareTag(kFinish)) {
    // Off the far bank: one crossing.
    if (riverManager) riverManager->line += 1;
    // The crossing has taken line from 4 to 5, which matches no row and no longer triggers
    // FinishPostision. After this delay initialPostision sets it to 1 and the next crossing can
    // begin.
    Invoke("initialPostision", kBackTime);
    if (arabicCharacter) arabicCharacter->IncreaseRightresp();
    shell::PlaySound("True answer");
    shell::PlaySound("raaii3");
  }
}

// --- the tiles -----------------------------------------------------------------------------

void Movetoriver::Awake() {
  Expose("Makechild", [this] { Makechild(); });
  Expose("activecollider", [this] { activecollider(); });
  if (!Parent) Parent = gameObject();
}

// The player and the manager are looked up at the first tap and then kept. A tap for another row
// does nothing, and JumpOnto still refuses a rabbit that cannot jump.
void Movetoriver::Makechild() {
  if (!Player_) Player_ = GameObject::Find(kPlayer);
  if (!riverManager) riverManager = FindObjectOfType<RiverManager>();
  if (!Player_ || !riverManager || !riverManager->Allows(line)) return;
  if (auto* rabbit = Player_->GetComponent<PlayerControllerRabbit>()) rabbit->JumpOnto(Parent.get());
}

// Called by Land for the tile the rabbit came down on.
void Movetoriver::activecollider() {
  if (!Player_) Player_ = GameObject::Find(kPlayer);
  if (Player_)
    if (auto* c = Player_->GetComponent<Collider2D>()) c->SetEnabled(true);
}

void LettreRiverLineManager::Start() {
  if (!riverManager) riverManager = FindObjectOfType<RiverManager>();
  if (!Btn) Btn = GetComponent<Button>();
  if (!Movetoriver_) Movetoriver_ = GetComponent<BtnClickRabbit>();
  // The tile's own Line_ overrides the line set on this component.
  if (auto* tile = dynamic_cast<BtnClickRabbit*>(Movetoriver_.get())) line = tile->Line_;
}

void LettreRiverLineManager::Update() {
  if (!riverManager) return;
  lineInRiverManager = riverManager->line;
  // Written every frame, so a value set elsewhere lasts only until the next Update.
  if (auto* b = dynamic_cast<Button*>(Btn.get())) b->interactable = riverManager->Allows(line);
}

void ActivateRiver::OnTriggerEnter2D(Collider2D* other) {
  if (!other->CompareTag(kLettre)) return;
  // Counts tiles because two can overlap the stretch: going 1, 2, 1 the water stays hidden, and it
  // returns only at 0.
  if (++tiles_ == 1 && River) River->SetActive(false);
}

void ActivateRiver::OnTriggerExit2D(Collider2D* other) {
  if (!other->CompareTag(kLettre)) return;
  // The count stops at 0, so an exit without a matching entry cannot make it negative.
  tiles_ = std::max(0, tiles_ - 1);
  if (tiles_ == 0 && River) River->SetActive(true);
}

void RiverTap::OnPointerClick(PointerEventData& e) {
  if (!rabbit || !riverManager || !riverManager->Allows(line)) return;
  // Across the river the rabbit aims at the tapped point, but its height is that of this row's
  // water.
  rabbit->JumpInto({e.worldPosition.x, transform()->position().y});
}

// --- the tile's answer button --------------------------------------------------------------

void BtnClickRabbit::OnTriggerEnter2D(Collider2D* other) {
  if (other->CompareTag(kPlayer)) {
    // The rabbit landed: its row stops while the letter is judged.
    if (MovingTiles* row = RowOf(gameObject())) row->Speed = 0;
    btnclk();
  } else if (other->CompareTag(kDestroy)) {
    // Out of the river; a rabbit still on it falls in.
    if (auto* rabbit = FindObjectOfType<PlayerControllerRabbit>())
      if (rabbit->standingOn() == gameObject()) rabbit->Detach();
    // A riding rabbit is a child of the tile and would be destroyed with it, hence the Detach
    // before this.
    lumo::Destroy(gameObject());
  }
}

// A tile serves for one landing: once the rabbit's contact ends, the row moves again and the tile
// goes. Jump and PutOnStartBank both detach the rabbit first, so it is not destroyed along with
// it.
void BtnClickRabbit::OnTriggerExit2D(Collider2D* other) {
  if (!other->CompareTag(kPlayer)) return;
  if (MovingTiles* row = RowOf(gameObject())) row->Speed = kRowSpeed;
  lumo::Destroy(gameObject());
}

void BtnClickRabbit::LandedRight() {
  if (!riverManager) riverManager = FindObjectOfType<RiverManager>();
  // From 1 to 2 this opens the next row; from 3 to 4 it makes RiverManager send the rabbit to the
  // far bank.
  if (riverManager) riverManager->line += 1;
  if (happyStar) happyStar->SetActive(true);
  shell::PlaySound("True answer");
  if (auto* rabbit = FindObjectOfType<PlayerControllerRabbit>()) rabbit->TileWasRight();
}

// line stays as it is while the rabbit sinks; diedSinkLettre sets it back to 1.
void BtnClickRabbit::LandedWrong() {
  if (MadStar) MadStar->SetActive(true);
  if (auto* rabbit = FindObjectOfType<PlayerControllerRabbit>()) rabbit->sinkLettre();
}

}  // namespace lumo::letters
