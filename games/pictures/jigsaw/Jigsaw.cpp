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

namespace lumo::pictures {

// --- piece pictures ----------------------------------------------------------------

void PieceImage::SetPicture(std::shared_ptr<Texture2D> picture) {
  pending_ = std::move(picture);
  cut_ = false;
}

void PieceImage::Update() {
  if (!pending_ || !cutter) return;
  // Pieces cut themselves in turn: the one with the lowest index still
  // waiting goes first, so sixteen cuts spread over sixteen frames.
  static int64_t lastFrame = -1;
  if (lastFrame == Time::frameCount) return;
  lastFrame = Time::frameCount;
  auto piece = cutter->Cut(*pending_, index);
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
  StartCoroutine(LoadPicture());
}

void PuzzleGameManager::Start() {
  Invoke("GameStarteds", 2.0f);
  StartCoroutine(LoadWord());
}

Task PuzzleGameManager::LoadPicture() {
  auto req = WebRequestTexture::GetTexture(PlayerPrefs::GetString(keys::UrlPhoto));
  req->Send();
  co_await WaitDone(req);
  auto texture = DownloadHandlerTexture::GetContent(*req);
  if (!texture) {
    Log::Error(req->error());  // the pieces keep the scene's picture
    co_return;
  }
  picture_ = texture;
  auto sprite = WholeSprite(texture, {0.5f, 0.5f}, 100);
  for (auto& img : images)
    if (img) img->sprite = sprite;
  for (auto& p : pieceImages)
    if (p) p->SetPicture(texture);
}

Task PuzzleGameManager::LoadWord() {
  const std::string url = PlayerPrefs::GetString(keys::WordSound);
  if (url.empty()) co_return;
  auto req = WebRequestMultimedia::GetAudioClip(url, AudioType::MPEG);
  req->Send();
  co_await WaitDone(req);
  word_ = DownloadHandlerAudioClip::GetContent(*req);
  if (!word_) Log::Warning("PuzzleGameManager: the word's sound did not arrive: " + req->error());
}

void PuzzleGameManager::GameStarteds() {
  GameStarted = true;
  if (Loading) Loading->SetActive(false);
}

void PuzzleGameManager::Update() {
  if (PlacedPieces >= kPieces) {
    if (EndMenu && !EndMenu->activeSelf()) EndMenu->SetActive(true);
    gameOver = true;
    if (!finishedOnce_) {
      finishedOnce_ = true;
      if (word_ && wordSource) {
        wordSource->clip = word_;
        wordSource->Play();
      }
      onFinished.Invoke();
    }
    return;
  }
  if (GameStarted && !gameOver) {
    t = Time::timeSinceLevelLoad();
    timeinS = static_cast<int>(t);
    if (GlobalTimer) GlobalTimer->text = content::TimerText(static_cast<float>(timeinS));
  }
}

void PuzzleGameManager::PieceDropped(bool) {
  if (tray) tray->UpdateObjects();
}

// --- pieces ------------------------------------------------------------------------

void PazzlePieceKids::Awake() {
  if (!manager) manager = FindObjectOfType<PuzzleGameManager>(true);
  if (parento && transform()->parent() != parento->transform()) transform()->SetParent(parento->transform(), false);
  auto* rt = GetComponent<RectTransform>();
  startPosition = rt ? Vec3{rt->anchoredPosition.x, rt->anchoredPosition.y, 0} : transform()->localPosition;
  trayScale = transform()->localScale.x;
  siblingIndex_ = transform()->GetSiblingIndex();
}

void PazzlePieceKids::OnEnable() {
  Done = false;
  _canBeDragged = true;
  dragging_ = false;
  if (shadow) shadow->SetActive(false);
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
  if (canvss) transform()->SetParent(canvss->transform(), true);
  transform()->SetAsLastSibling();
  transform()->localScale = {kDragScale, kDragScale, kDragScale};
  if (auto* rt = GetComponent<RectTransform>()) rt->SetAnchors({0.5f, 0.5f});
  if (shadow) shadow->SetActive(true);
  Update();
}

void PazzlePieceKids::Update() {
  if (!dragging_) return;
  const Vec3 p = PointerWorld() + Offset;
  transform()->SetPosition({p.x, p.y, Offset.z});
}

void PazzlePieceKids::OnPointerUp(PointerEventData&) {
  if (Done || !dragging_) return;
  dragging_ = false;
  Drop();
}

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
    if (manager) ++manager->PlacedPieces;
    Log::Info("found!!");
    Done = true;
    place->SetEnabled(false);
    transform()->SetPosition(place->transform()->position());
    if (transform()->childCount() > 0) {
      // The glow under a placed piece shows, then fades away.
      GameObject* glow = transform()->GetChild(0)->gameObject();
      glow->SetActive(true);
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

// --- the tray of three ---------------------------------------------------------------

ObjectNavigator::ObjectNavigator() {
  Expose("UpdateObjects", [this] { UpdateObjects(); });
  Expose("OnNextButton", [this] { OnNextButton(); });
  Expose("OnPreviousButton", [this] { OnPreviousButton(); });
}

bool ObjectNavigator::Placed(GameObject* go) {
  auto* piece = go ? go->GetComponent<PazzlePieceKids>() : nullptr;
  return !go || (piece && piece->Done);
}

int ObjectNavigator::maxIndex() const { return std::max(static_cast<int>(objects.size()) - objectsToShow, 0); }

void ObjectNavigator::Start() {
  UpdateObjects();
  if (navigationSlider) {
    navigationSlider->onValueChanged.AddListener([this](float v) {
      currentIndex = static_cast<int>(v + 0.5f);
      UpdateObjects();
    });
  }
}

void ObjectNavigator::UpdateObjects() {
  for (int i = static_cast<int>(objects.size()) - 1; i >= 0; --i)
    if (Placed(objects[static_cast<std::size_t>(i)])) objects.erase(objects.begin() + i);
  // Placed pieces leave the list; the window stays on pieces that remain.
  currentIndex = std::clamp(currentIndex, 0, maxIndex());
  for (auto& o : objects) {
    auto* piece = o->GetComponent<PazzlePieceKids>();
    if (piece && piece->dragging()) continue;  // the one in the child's hand stays there
    o->SetActive(false);
  }
  GameObject* selectors[objectsToShow] = {selector1.get(), selector2.get(), selector3.get()};
  for (int k = 0; k < objectsToShow; ++k) {
    const std::size_t i = static_cast<std::size_t>(currentIndex + k);
    if (i >= objects.size()) break;
    GameObject* go = objects[i];
    auto* piece = go->GetComponent<PazzlePieceKids>();
    if (piece && piece->dragging()) continue;
    go->SetActive(true);
    if (!selectors[k]) continue;
    // The selector's place as laid out now (the first refresh comes before any layout pass).
    if (auto* rt = selectors[k]->GetComponent<RectTransform>()) rt->ForceUpdate();
    go->transform()->SetPosition(selectors[k]->transform()->position());
  }
  if (navigationSlider) {
    navigationSlider->minValue = 0;
    navigationSlider->maxValue = static_cast<float>(maxIndex());
    navigationSlider->wholeNumbers = true;
    navigationSlider->SetValueWithoutNotify(static_cast<float>(currentIndex));
  }
}

void ObjectNavigator::OnNextButton() {
  currentIndex = std::clamp(currentIndex + 1, 0, maxIndex());
  UpdateObjects();
}

void ObjectNavigator::OnPreviousButton() {
  currentIndex = std::max(currentIndex - 1, 0);
  UpdateObjects();
}

// --- done mark ---------------------------------------------------------------------

SetDonePuzzle::SetDonePuzzle() { Expose("setPuzzleDone", [this] { setPuzzleDone(); }); }
void SetDonePuzzle::Start() { PhotoUrl = PlayerPrefs::GetString(keys::UrlPhoto); }
void SetDonePuzzle::setPuzzleDone() { MarkDone(PhotoUrl, "SetDonePuzzle"); }

}  // namespace lumo::pictures
