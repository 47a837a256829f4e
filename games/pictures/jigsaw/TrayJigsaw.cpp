#include "games/pictures/jigsaw/TrayJigsaw.h"

#include <cmath>

#include "content/Formats.h"
#include "content/Keys.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "games/pictures/common/PictureCommon.h"
#include "games/pictures/jigsaw/Jigsaw.h"
#include "games/pictures/jigsaw/PictureAndJingle.h"
#include "games/pictures/jigsaw/PieceTray.h"

namespace lumo::pictures {

namespace {

Vec3 PointerWorld() {
  const Vec2 p = Input::mousePosition();
  Camera* cam = Camera::main();
  return cam ? cam->ScreenToWorldPoint({p.x, p.y, 0}) : Vec3{p.x, p.y, 0};
}

void SetDrawingOrder(GameObject* piece, int order) {
  if (auto* group = piece->GetComponent<SortingGroup>()) group->sortingOrder = order;
  else if (auto* r = piece->GetComponent<SpriteRenderer>()) r->sortingOrder = order;
}

}  // namespace

// --- the game ----------------------------------------------------------------------

DragAndDrop_::DragAndDrop_() {
  Expose("NextLevel", [this] { NextLevel(); });
  Expose("BacktoMenu", [this] { BacktoMenu(); });
  Expose("ActivateObjects", [this] { ActivateObjects(); });
}

std::shared_ptr<Sprite> DragAndDrop_::PictureSprite(const std::shared_ptr<Texture2D>& picture) {
  if (!picture) return nullptr;
  if (picture->width() == kPictureWidth && picture->height() == kPictureHeight)
    return Sprite::Create(picture, Rect(0, 0, kPictureWidth, kPictureHeight), {0.5f, 0.5f}, 100);
  // A fixed 960 x 540 rectangle over another size would show a corner of a
  // larger picture, and cannot be cut from a smaller one (the game would wait
  // on its loading cover for ever).
  Log::Warning("DragAndDrop_: the picture is " + std::to_string(picture->width()) + "x" +
               std::to_string(picture->height()) + ", not 960x540; it is shown whole");
  return WholeSprite(picture, {0.5f, 0.5f}, picture->width() / (kPictureWidth / 100));
}

void DragAndDrop_::Start() {
  ActivateObjects();
  if (Loading) Loading->SetActive(true);
  StartCoroutine(FetchUrlPhoto([this](std::shared_ptr<Texture2D> picture) {
    if (!picture) return;  // the game stays on its loading cover
    Levels = PictureSprite(picture);
    if (PhotoPuzzel)
      if (auto* r = PhotoPuzzel->GetComponent<SpriteRenderer>()) r->sprite = Levels;
    if (ObjNav) ObjNav->UpdateObjects();
  }));
}

void DragAndDrop_::ActivateObjects() {
  for (auto& o : objects)
    if (o) o->SetActive(true);
}

void DragAndDrop_::NextLevel() {
  PlayerPrefs::SetInt(keys::Level, PlayerPrefs::GetInt(keys::Level, 0) + 1);
  SceneManager::LoadScene("Game");
}

void DragAndDrop_::BacktoMenu() { SceneManager::LoadScene("Menu"); }

void DragAndDrop_::Press() {
  Collider2D* hit = Physics2D::OverlapPoint({PointerWorld().x, PointerWorld().y});
  if (!hit || !hit->gameObject()->CompareTag("Puzzle")) return;
  auto* piece = hit->gameObject()->GetComponent<piceseScript>();
  if (!piece || piece->InRightPosition) return;
  SelectedPiece = hit->gameObject();
  piece->Selected = true;
  SetDrawingOrder(hit->gameObject(), OIL++);  // the last piece picked up draws on top
}

void DragAndDrop_::Release() {
  if (!SelectedPiece) return;
  if (auto* piece = SelectedPiece->GetComponent<piceseScript>()) piece->Selected = false;
  SelectedPiece.reset();
}

void DragAndDrop_::Update() {
  if (Levels && !GameStarted) {
    GameStarted = true;
    if (Loading) Loading->SetActive(false);
  }
  // Pieces are picked up only while the game runs: not under the loading
  // cover, not behind the end panel.
  if (GameStarted && !gameOver && Input::GetMouseButtonDown(0)) Press();
  if (Input::GetMouseButtonUp(0)) Release();
  if (SelectedPiece) {
    const Vec3 p = PointerWorld();
    SelectedPiece->transform()->SetPosition({p.x, p.y, 0});
  }
}

// After the pieces' own updates, so the frame in which the last piece snaps
// in is the frame that ends the game.
void DragAndDrop_::LateUpdate() {
  // A piece that went in leaves the tray, and the tray fills up again.
  if (PlacedPieces != placedBefore_) {
    placedBefore_ = PlacedPieces;
    if (ObjNav) ObjNav->UpdateObjects();
  }
  UpdateJigsawEndAndClock(PlacedPieces, EndMenu.get(), GameStarted, gameOver, t, timeinS, GlobalTimer.get());
}

void DragAndDrop_::OnApplicationFocus(bool hasFocus) {
  Time::timeScale = hasFocus ? 1.0f : 0.0f;
  if (AudioManager* player = AudioManager::instance())
    if (MusicPlayer* music = player->music()) music->volume = hasFocus ? 0.2f : 0.0f;
}

// --- a piece -----------------------------------------------------------------------

// Pieces are made on their places; they leave for the side of the board as
// the scene starts. (Done as it is made: a piece the tray keeps hidden would
// otherwise run its start only when the tray first shows it, and jump off
// the tray then.)
void piceseScript::Awake() {
  RightPosition = transform()->position();
  transform()->SetPosition({Random::Range(kScatterX[0], kScatterX[1]), Random::Range(kScatterY[0], kScatterY[1]), 0});
}

void piceseScript::Update() {
  if (Selected || InRightPosition) return;
  const Vec3 p = transform()->position();
  if (std::hypot(p.x - RightPosition.x, p.y - RightPosition.y) >= kSnapDistance) return;
  if (AudioManager* player = audioManager ? audioManager.get() : AudioManager::instance()) player->Play("True answer");
  transform()->SetPosition(RightPosition);
  InRightPosition = true;
  SetDrawingOrder(gameObject(), 0);
  Camera* cam = Camera::main();
  if (auto* game = cam ? cam->GetComponent<DragAndDrop_>() : nullptr) ++game->PlacedPieces;
  else Log::Warning("piceseScript: no DragAndDrop_ on the main camera counts the piece");
}

// --- a piece's part of the picture ----------------------------------------------------

GetSprite::GetSprite() { Expose("GetSprt", [this] { GetSprt(); }); }

void GetSprite::OnEnable() { GetSprt(); }

void GetSprite::GetSprt() {
  if (!_manger || !_manger->Levels) return;
  const Sprite& whole = *_manger->Levels;
  Photo = cell.width > 0 && cell.height > 0
              ? Sprite::Create(whole.texture, cell, {0.5f, 0.5f}, whole.pixelsPerUnit)
              : _manger->Levels;
  GameObject* target = meinsprite ? meinsprite.get() : gameObject();
  if (auto* r = target->GetComponent<SpriteRenderer>()) r->sprite = Photo;
}

}  // namespace lumo::pictures
