/*
 * Runs the jigsaw: one fetched picture is handed to the piece images, which cut it one per frame,
 * while the player drags pieces from the tray onto matching slots. A drop either locks the piece
 * and raises the manager's PlacedPieces, or sends it back to the tray and raises falseR. The
 * manager polls PlacedPieces in its own Update to open the end menu and stop the clock. Pieces
 * record their tray place in Awake, and later returns to the tray depend on it.
 */
#include "games/pictures/jigsaw/Jigsaw.h"

#include <algorithm>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/Downloads.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "games/pictures/common/PictureCommon.h"
#include "games/pictures/jigsaw/PictureAndJingle.h"

namespace lumo::pictures {

// --- piece pictures ----------------------------------------------------------------

void PieceImage::SetPicture(std::shared_ptr<Texture2D> picture) {
  // Only queues the picture; Update does the cutting. A picture set again before its turn replaces
  // the waiting one.
  pending_ = std::move(picture);
  cut_ = false;
}

void PieceImage::Update() {
  if (!pending_ || !cutter) return;
  // Pieces cut themselves in turn: the one with the lowest index still
  // waiting goes first, so sixteen cuts spread over sixteen frames.
  static int64_t lastFrame = -1;
  // The static is shared by all piece images, so the first to get here in a frame cuts and the
  // others wait for a later frame.
  if (lastFrame == Time::frameCount) return;
  lastFrame = Time::frameCount;
  auto piece = cutter->Cut(*pending_, index);
  // Clearing the pending picture keeps this piece from cutting again and taking another piece's
  // turn.
  pending_.reset();
  auto sprite = WholeSprite(piece, {0.5f, 0.5f}, 100);
  for (auto& img : targets)
    if (img) img->sprite = sprite;
  cut_ = true;
}

// --- the game ----------------------------------------------------------------------

PuzzleGameManager::PuzzleGameManager() { Expose("GameStarteds", [this] { GameStarteds(); }); }

void PuzzleGameManager::Awake() {
  if (Loading) Loading->SetActive(true);
  StartCoroutine(FetchUrlPhoto([this](std::shared_ptr<Texture2D> picture) {
    if (!picture) return;  // the pieces keep the scene's picture
    picture_ = picture;
    auto sprite = JigsawPictureSprite(picture);
    for (auto& img : images)
      if (img) img->sprite = sprite;
    for (auto& p : pieceImages)
      if (p) p->SetPicture(picture);
  }));
}

// The game starts after two seconds whether or not the picture has arrived.
void PuzzleGameManager::Start() { Invoke("GameStarteds", 2.0f); }

void PuzzleGameManager::GameStarteds() {
  GameStarted = true;
  if (Loading) Loading->SetActive(false);
}

void UpdateJigsawEndAndClock(int placedPieces, GameObject* endMenu, bool started, bool& gameOver, float& t, int& timeinS,
                             Text* clock) {
  // The end is tested before the clock, so the last time shown stays. Since gameOver is never
  // cleared here, the clock would stay stopped even if the count fell again.
  if (placedPieces >= PuzzleGameManager::kPieces) {
    if (endMenu && !endMenu->activeSelf()) endMenu->SetActive(true);
    gameOver = true;
    return;
  }
  if (started && !gameOver) {
    // The time counts from the loading of the level, so the wait before the start is included. It
    // is cut to whole seconds: 75.8 becomes 75.
    t = Time::timeSinceLevelLoad();
    timeinS = static_cast<int>(t);
    if (clock) clock->text = content::TimerText(static_cast<float>(timeinS));
  }
}

void PuzzleGameManager::Update() {
  UpdateJigsawEndAndClock(PlacedPieces, EndMenu.get(), GameStarted, gameOver, t, timeinS, GlobalTimer.get());
}

void PuzzleGameManager::PieceDropped(bool placed) {
  // The tray is refreshed after either outcome, but the listeners hear only of placed pieces.
  if (tray) tray->UpdateObjects();
  if (placed) onPlaced.Invoke();
}

// --- pieces ------------------------------------------------------------------------

void PazzlePieceKids::Awake() {
  if (!manager) manager = FindObjectOfType<PuzzleGameManager>(true);
  if (parento && transform()->parent() != parento->transform()) transform()->SetParent(parento->transform(), false);
  auto* rt = GetComponent<RectTransform>();
  // Read after the move to the tray above, so the position is relative to the tray.
  // BackToTrayPlace relies on that.
  startPosition = rt ? Vec3{rt->anchoredPosition.x, rt->anchoredPosition.y, 0} : transform()->localPosition;
  trayScale = transform()->localScale.x;
  siblingIndex_ = transform()->GetSiblingIndex();
}

void PazzlePieceKids::OnEnable() {
  Done = false;
  _canBeDragged = true;
  dragging_ = false;
  if (shadow) shadow->SetActive(false);
  // A piece that is not under its tray parent is left where it is, as startPosition has no meaning
  // under another parent.
  if (parento && transform()->parent() == parento->transform()) BackToTrayPlace();
}

void PazzlePieceKids::BackToTrayPlace() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) {
    transform()->localPosition = startPosition;
    return;
  }
  // The layout pass takes a transform that code moved (as dragging does) into
  // the anchored position; the drag's moves are dropped first, then the tray
  // place is laid out at once.
  rt->SetDrivenLocalPosition(transform()->localPosition);
  rt->SetAnchors({0.5f, 0.5f});
  rt->anchoredPosition = {startPosition.x, startPosition.y};
  rt->ForceUpdate();
}

Vec3 PazzlePieceKids::PointerWorld() const {
  Camera* cam = Camera::main();
  const Vec2 p = Input::mousePosition();
  return cam ? cam->ScreenToWorldPoint({p.x, p.y, 0}) : Vec3{p.x, p.y, 0};
}

void PazzlePieceKids::OnPointerDown(PointerEventData&) {
  if (Done || !_canBeDragged) return;
  dragging_ = true;
  // Keeping the world position stops the piece from jumping as it changes parent. Being last among
  // its siblings then draws it over the others.
  if (canvss) transform()->SetParent(canvss->transform(), true);
  transform()->SetAsLastSibling();
  transform()->localScale = {kDragScale, kDragScale, kDragScale};
  if (auto* rt = GetComponent<RectTransform>()) rt->SetAnchors({0.5f, 0.5f});
  // The shadow has the piece's shape once the piece is cut; a blank piece
  // (its picture not come yet) casts none rather than a rectangle.
  if (shadow) {
    auto* shade = shadow->GetComponent<Image>();
    shadow->SetActive(!shade || shade->sprite != nullptr);
  }
  // Moves the piece under the pointer at once, so a release before the next frame still drops it
  // at the right spot.
  Update();
}

void PazzlePieceKids::Update() {
  if (!dragging_) return;
  const Vec3 p = PointerWorld() + Offset;
  // Depth comes from Offset.z alone; the z of the pointer's world point is dropped.
  transform()->SetPosition({p.x, p.y, Offset.z});
}

void PazzlePieceKids::OnPointerUp(PointerEventData&) {
  if (Done || !dragging_) return;
  // Cleared before Drop, so that Update no longer pulls the piece away from where Drop puts it.
  dragging_ = false;
  Drop();
}

// Returns the first fitting slot found in the circle, which need not be the nearest. Filled slots
// are disabled by Drop and skipped here, so a second piece with the same matchValue can only take
// a slot that is still free.
PuzzleSlotKids* PazzlePieceKids::FindPlace(Vec2 center, int matchValue) {
  for (Collider2D* c : Physics2D::OverlapCircleAll(center, kSnapRadius)) {
    auto* slot = c->gameObject()->GetComponent<PuzzleSlotKids>();
    if (slot && slot->enabled() && slot->matchValue == matchValue) return slot;
  }
  return nullptr;
}

void PazzlePieceKids::Drop() {
  if (shadow) shadow->SetActive(false);
  const Vec3 here = transform()->position();
  if (PuzzleSlotKids* place = FindPlace({here.x, here.y}, matchValue)) {
    Play("True answer");
    // Counted before PieceDropped, so onPlaced listeners already see the new total.
    if (manager) ++manager->PlacedPieces;
    Log::Info("found!!");
    Done = true;
    place->SetEnabled(false);
    transform()->SetPosition(place->transform()->position());
    if (transform()->childCount() > 0) {
      // The glow under a placed piece shows, then fades away.
      GameObject* glow = transform()->GetChild(0)->gameObject();
      glow->SetActive(true);
      // Full alpha gives the fade its starting point: the glow holds for 0.4 s, then fades over
      // 1.2 s, and is gone about 1.6 s after the drop.
      if (auto* img = glow->GetComponent<Image>()) img->color.a = 1;
      Tween::Alpha(glow, 0, 1.2f).SetDelay(0.4f);
    }
    _canBeDragged = false;
    if (manager) manager->PieceDropped(true);
    return;
  }
  Play("Wrong answer");
  Log::Info("Not found!!");
  if (parento) {
    // The parent must be restored before BackToTrayPlace, whose position is relative to the tray.
    // The old sibling index puts the piece back in its order there.
    transform()->SetParent(parento->transform(), false);
    transform()->SetSiblingIndex(siblingIndex_);
  }
  transform()->localScale = {trayScale, trayScale, trayScale};
  BackToTrayPlace();
  if (manager) {
    ++manager->falseR;
    manager->PieceDropped(false);
  }
}

// --- done mark ---------------------------------------------------------------------

SetDonePuzzle::SetDonePuzzle() { Expose("setPuzzleDone", [this] { setPuzzleDone(); }); }
// The address is read once at the start, so the mark goes to this picture even if the stored
// address changes later.
void SetDonePuzzle::Start() { PhotoUrl = PlayerPrefs::GetString(keys::UrlPhoto); }
void SetDonePuzzle::setPuzzleDone() { MarkDone(PhotoUrl, "SetDonePuzzle"); }

}  // namespace lumo::pictures
