#include "drawing/board/BoardBake.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "drawing/board/CameraControl.h"
#include "drawing/board/GameManager.h"
#include "drawing/board/History.h"
#include "drawing/board/Shapes.h"
#include "drawing/board/StrokeRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Geometry.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UI.h"

namespace lumo::drawing {

namespace {
// The fillable parts under the board's picture (its child "Parts"), if any.
Transform* PartsOf(const Image* picture) { return picture ? picture->transform()->Find("Parts") : nullptr; }
}  // namespace

namespace {

constexpr uint64_t kNoSteps = 1469598103934665603ull;

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t HashOf(const HistoryElement& e) {
  uint64_t h = Mix(static_cast<uint64_t>(e.type), reinterpret_cast<uintptr_t>(e.object.get()));
  const Color c = e.color;
  const float f[4] = {c.r, c.g, c.b, c.a};
  for (float x : f) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    h = Mix(h, bits);
  }
  return Mix(h, static_cast<uint64_t>(static_cast<uint32_t>(e.sortingOrder)));
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.xMax() && b.x <= a.xMax() && a.y <= b.yMax() && b.y <= a.yMax();
}

DrawContext Into(DrawList& list, Camera* camera) {
  DrawContext ctx;
  ctx.camera = camera;
  ctx.list = &list;
  ctx.viewRect = camera->viewRect();
  return ctx;
}

// Draws a drawable into a render texture as `camera` sees it.
RenderTexture::Painter Through(Ref<Camera> camera, Ref<Drawable> drawable) {
  return [camera, drawable](DrawList& list) {
    Camera* cam = camera.get();
    Drawable* d = drawable.get();
    if (!cam || !d) return;
    DrawContext ctx = Into(list, cam);
    if (auto b = d->cullBounds(); b && !Overlaps(*b, ctx.viewRect)) return;
    d->Draw(ctx);
  };
}

// A part painted `colour` (the colour of a step, whatever it shows now).
RenderTexture::Painter PartIn(Ref<Camera> camera, Ref<SpriteRenderer> part, Color colour) {
  return [camera, part, colour](DrawList& list) {
    Camera* cam = camera.get();
    SpriteRenderer* sr = part.get();
    if (!cam || !sr) return;
    DrawContext ctx = Into(list, cam);
    const Color now = sr->color;
    sr->color = colour;
    sr->Draw(ctx);
    sr->color = now;
  };
}

// Where `d` lands in a bake drawn through `camera` (the texture's pixels,
// y up), with the strokes' fading rim and a pixel to spare: a frame showing
// the bake redraws only that much when `d` goes into it.
std::optional<Rect> AreaIn(const Camera* camera, const Drawable* d) {
  const std::optional<Rect> world = d ? d->cullBounds() : std::nullopt;
  if (!camera || !world) return std::nullopt;
  const Vec2 a = camera->WorldToScreenPoint(Vec3(world->x, world->y, 0)).xy();
  const Vec2 b = camera->WorldToScreenPoint(Vec3(world->xMax(), world->yMax(), 0)).xy();
  constexpr float kSpare = kRimPixels + 2;
  const float x0 = std::min(a.x, b.x) - kSpare, y0 = std::min(a.y, b.y) - kSpare;
  return Rect(x0, y0, std::fabs(b.x - a.x) + 2 * kSpare, std::fabs(b.y - a.y) + 2 * kSpare);
}

void AddTo(RenderTexture& texture, RenderTexture::Painter painter, const std::optional<Rect>& area) {
  if (area)
    texture.Add(std::move(painter), *area);
  else
    texture.Add(std::move(painter));
}

int TrianglesOf(GameObject* go) {
  if (auto* r = go->GetComponent<StrokeRenderer>()) return static_cast<int>(r->mesh().indices.size() / 3);
  return 2;
}

// A stroke whose crayon streaks are still growing changes yet.
bool Settled(GameObject* go) {
  auto* line = go->GetComponent<Line>();
  return !line || line->settled();
}

// The same view exactly: a bake drawn through it gives the pixels the frame
// would (the zoom and the pan come to rest on exact values).
bool SamePose(Vec3 a, float sizeA, Vec3 b, float sizeB) { return a.x == b.x && a.y == b.y && sizeA == sizeB; }

}  // namespace

// The history as the bakes read it this frame.
struct BoardBake::Steps {
  const std::vector<HistoryElement>* pool = nullptr;
  int pointer = -1;
  std::vector<uint64_t> prefix;  // hash of the steps 0..i
  // The newest colour step at or before the pointer, per part; the step that
  // made each object.
  std::unordered_map<const GameObject*, int> lastColour, madeAt;
  uint64_t HashTo(int line) const { return line < 0 ? kNoSteps : prefix[static_cast<std::size_t>(line)]; }
  int size() const { return static_cast<int>(pool->size()); }
};

struct BoardBake::Bake {
  std::shared_ptr<RenderTexture> texture;
  Ref<Camera> camera;  // its view (never enabled)
  Vec3 pos;
  float size = 0;
  bool used = false;  // false: nothing in it
  int target = -2;    // the line it shows (or is being built to)
  int drawn = -2;     // drawn so far: -2 nothing, -1 the paper and the parts, then steps
  uint64_t hash = 0;  // of the steps up to target
  bool ready() const { return used && drawn == target; }
};

BoardBake::BoardBake() : main_(std::make_unique<Bake>()), spare_(std::make_unique<Bake>()), close_(std::make_unique<Bake>()) {}
BoardBake::~BoardBake() = default;

void BoardBake::Awake() {
  main_->camera = MakeCamera("MainBakeView");
  spare_->camera = MakeCamera("SpareBakeView");
  close_->camera = MakeCamera("CloseBakeView");
  GameObject* view = GameObject::Create("BakedBoard", transform());
  view->layer = gameObject()->layer;
  auto* r = view->AddComponent<BakedBoardView>();
  r->bake = this;
  r->sortingOrder = kPaperSortingOrder + 1;
  view_ = view;
  Ref<BoardBake> self(this);
  stepId_ = RenderSystem::Get().AddPreRenderStep(50, [self] {
    if (self) self->Step();
  });
}

void BoardBake::OnDestroy() {
  RenderSystem::Get().RemovePreRenderStep(stepId_);
  Classify(nullptr, -2);
}

Camera* BoardBake::MakeCamera(const char* name) {
  GameObject* go = GameObject::Create(name, transform());
  go->SetActive(false);  // a view to draw through, never a camera of the frame
  return go->AddComponent<Camera>();
}

int BoardBake::mainLine() const { return main_ && main_->ready() ? main_->target : -2; }
int BoardBake::spareLine() const { return spare_ && spare_->ready() ? spare_->target : -2; }

std::vector<BoardBake::Layer> BoardBake::shownLayers() const {
  std::vector<Layer> out;
  if (shownLine_ < -1) return out;
  auto layer = [](const Bake& b) { return Layer{b.texture.get(), b.camera ? b.camera->viewRect() : Rect()}; };
  if (!closeExact_) out.push_back(layer(*main_));
  if (showingClose_) out.push_back(layer(*close_));
  return out;
}

RenderTexture* BoardBake::shownTexture() const {
  const auto layers = shownLayers();
  return layers.empty() ? nullptr : layers.back().texture;
}

void BoardBake::InvalidateAll() {
  for (Bake* b : {main_.get(), spare_.get(), close_.get()}) b->used = false;
}

bool BoardBake::Valid(const Bake& b, const Steps& s) const {
  if (!b.used) return false;
  if (b.target > s.pointer || b.target >= s.size()) return false;
  return b.hash == s.HashTo(b.target);
}

void BoardBake::Build(Bake& b, const Steps& s, int line, Vec3 pos, float size) {
  if (!b.texture) {
    b.texture = std::make_shared<RenderTexture>(Screen::kReferenceWidth, Screen::kReferenceHeight,
                                                boardCamera->backgroundColor);
  }
  b.texture->Clear(boardCamera->backgroundColor);
  b.pos = pos;
  b.size = size;
  if (Camera* cam = b.camera.get()) {
    cam->transform()->SetPosition(pos);
    cam->orthographicSize = size;
  }
  b.used = true;
  b.target = line;
  b.drawn = -2;
  b.hash = s.HashTo(line);
}

void BoardBake::AddBase(Bake& b) {
  for (const Ref<Drawable>& d : under)
    if (d) b.texture->Add(Through(b.camera, d));
  if (Transform* parts = PartsOf(picture.get()))
    for (Transform* t : parts->children())
      if (auto* part = t->gameObject()->GetComponent<ShapePart>(); part && part->spriteRenderer)
        b.texture->Add(PartIn(b.camera, part->spriteRenderer, Color::white()));
}

int BoardBake::AddStep(Bake& b, const Steps& s, int index) {
  const HistoryElement& e = (*s.pool)[static_cast<std::size_t>(index)];
  GameObject* go = e.object.get();
  if (!go) return 0;
  if (e.type == HistoryElement::Created) {
    Drawable* d = go->GetComponent<StrokeRenderer>();
    if (!d) d = go->GetComponent<SpriteRenderer>();
    if (!d) return 0;
    AddTo(*b.texture, Through(b.camera, d), AreaIn(b.camera.get(), d));
    return TrianglesOf(go);
  }
  auto* part = go->GetComponent<ShapePart>();
  if (!part || !part->spriteRenderer) return 0;
  AddTo(*b.texture, PartIn(b.camera, part->spriteRenderer, e.color), AreaIn(b.camera.get(), part->spriteRenderer.get()));
  return 2;
}

void BoardBake::Advance(Bake& b, const Steps& s, int& budget) {
  if (!b.used) return;
  while (b.drawn < b.target && budget > 0) {
    if (b.drawn == -2) {
      AddBase(b);
      b.drawn = -1;
      budget -= 2 * (PartsOf(picture.get()) ? PartsOf(picture.get())->childCount() : 0);
      continue;
    }
    const int i = b.drawn + 1;
    const HistoryElement& e = (*s.pool)[static_cast<std::size_t>(i)];
    if (e.type == HistoryElement::Created && e.object && !Settled(e.object.get())) break;  // later
    budget -= AddStep(b, s, i);
    b.drawn = i;
  }
  // The pixel backends draw it as it grows, shown or not, so that taking it up
  // (the spare one after an undo) never draws a backlog in one frame.
  b.texture->prepareEarly = true;
}

BoardBake::Steps BoardBake::Collect(const History& h) {
  Steps s;
  s.pool = &h.pool;
  s.pointer = std::min(h.pointer, s.size() - 1);
  s.prefix.resize(h.pool.size());
  uint64_t acc = kNoSteps;
  for (int i = 0; i < s.size(); ++i) {
    const HistoryElement& e = h.pool[static_cast<std::size_t>(i)];
    acc = Mix(acc, HashOf(e));
    s.prefix[static_cast<std::size_t>(i)] = acc;
    const GameObject* go = e.object.get();
    if (!go) continue;
    if (e.type == HistoryElement::Created) {
      s.madeAt[go] = i;
    } else if (i <= s.pointer) {
      s.lastColour[go] = i;
    }
  }
  return s;
}

void BoardBake::Step() {
  GameManager* gm = board.get();
  History* h = gm ? gm->history() : nullptr;
  // The bake knows this picture's parts; a board on another shape is drawn as it is.
  const ShapesManager* shapes = ShapesManager::instance.get();
  const bool ownShape = !shapes || shapes->shapes.empty() ||
                        (shapes->lastSelectedShape >= 0 && shapes->lastSelectedShape < static_cast<int>(shapes->shapes.size()) &&
                         shapes->shapes[static_cast<std::size_t>(shapes->lastSelectedShape)].gamePrefab.get() ==
                             (picture ? picture->gameObject() : nullptr));
  // A bake the GPU could not make: the board is drawn as geometry from now on.
  for (Bake* b : {main_.get(), spare_.get(), close_.get()})
    if (b->texture && b->texture->failed() && baking) {
      Log::Warning("The board's bake cannot be made; the board is drawn stroke by stroke.");
      baking = false;
    }
  if (!baking || !h || !boardCamera || !picture || !ownShape) {
    shownLine_ = -2;
    Classify(nullptr, -2);
    return;
  }
  if (steppedFrame_ == Time::frameCount) {
    // A second pass in one frame (a screenshot): the bakes as they are.
    if (h == history_) {
      const Steps again = Collect(*h);
      Classify(&again, shownLine_);
      return;
    }
  }
  steppedFrame_ = Time::frameCount;

  // What the board is made of: another shape's history, a new picture.
  const Image* pictureImage = picture.get();
  const void* shownPicture = pictureImage ? pictureImage->sprite.get() : nullptr;
  const int parts = PartsOf(picture.get()) ? PartsOf(picture.get())->childCount() : 0;
  GameObject* area = gm->ShapeArea.get();
  if (h != history_ || shownPicture != pictureSeen_ || parts != partsSeen_ || area != areaSeen_) {
    history_ = h;
    pictureSeen_ = shownPicture;
    partsSeen_ = parts;
    areaSeen_ = area;
    InvalidateAll();
  }

  const Steps s = Collect(*h);

  for (Bake* b : {main_.get(), spare_.get(), close_.get()})
    if (!Valid(*b, s)) b->used = false;
  // Undone past the main bake: the spare one, further back, takes over.
  if (!main_->used && spare_->ready()) std::swap(main_, spare_);

  // A bake shows what the history says: every object of its steps there and
  // every part in its colour. Anything else changed around the history.
  if (main_->ready()) {
    bool same = true;
    for (int i = 0; i <= main_->target && same; ++i) {
      const HistoryElement& e = h->pool[static_cast<std::size_t>(i)];
      GameObject* go = e.object.get();
      if (e.type == HistoryElement::Created) same = go && go->activeSelf();
    }
    if (same && PartsOf(picture.get())) {
      for (Transform* t : PartsOf(picture.get())->children()) {
        auto* part = t->gameObject()->GetComponent<ShapePart>();
        if (!part) continue;
        auto it = s.lastColour.find(part->gameObject());
        const int at = it == s.lastColour.end() ? -1 : it->second;
        if (at > main_->target) continue;  // drawn live
        const Color want = at < 0 ? Color::white() : h->pool[static_cast<std::size_t>(at)].color;
        if (!(part->targetColor == want)) {
          same = false;
          break;
        }
      }
    }
    if (!same) InvalidateAll();
  }

  const Vec3 rest{0, 0, boardCamera->transform()->position().z};
  const float restSize = 5;  // the view the board opens with
  // The bakes take what the frame's live steps leave of its triangles (and a
  // little more, so that they always get on).
  int live = 0;
  for (int i = std::max(0, shownLine_ + 1); i <= s.pointer; ++i) {
    const HistoryElement& e = h->pool[static_cast<std::size_t>(i)];
    if (GameObject* go = e.object.get()) live += e.type == HistoryElement::Created ? TrianglesOf(go) : 2;
  }
  int budget = std::max(minimumBakeTriangles, trianglesPerFrame - live);
  // Until the board has more steps than it keeps live, the main bake holds
  // the table, the paper and the white parts: one picture instead of a layer
  // for each of them in every frame.
  const int due = std::max(-1, s.pointer - keepLive);
  if (!main_->used) {
    Build(*main_, s, due, rest, restSize);
  } else if (main_->ready() && main_->target < due) {
    main_->target = due;
    main_->hash = s.HashTo(due);
  }
  if (!main_->used) main_->texture.reset();
  Advance(*main_, s, budget);

  // The spare one only while the child is undoing (there is something to
  // redo) and it would hold steps: it is ready long before a child has
  // undone the live steps, and a child who draws on has no use for it.
  const bool undoing = s.pointer < s.size() - 1;
  const int spareDue = main_->target - spareLag;
  if (main_->ready() && undoing && spareDue >= 0) {
    if (!spare_->used || spare_->target > main_->target) {
      Build(*spare_, s, spareDue, rest, restSize);
    } else if (spare_->ready() && spare_->target < spareDue) {
      spare_->target = spareDue;
      spare_->hash = s.HashTo(spareDue);
    }
  } else if (!undoing || !main_->used) {
    spare_->used = false;
  }
  if (!spare_->used) spare_->texture.reset();

  // Zoomed in: a bake of the view where the camera comes to rest, built while
  // it eases there (the zoom and the pan know where that is).
  const Vec3 pose = boardCamera->transform()->position();
  const float size = boardCamera->orthographicSize;
  Vec3 resting = pose;
  float restingSize = size;
  if (drag) resting = Vec3(drag->RestingPosition().x, drag->RestingPosition().y, pose.z);
  if (zoom) restingSize = std::clamp(CameraZoom::currentOrthographicSize, zoom->cameraScope.x, zoom->cameraScope.y);
  settledFrames_ = SamePose(resting, restingSize, lastPose_, lastSize_) ? settledFrames_ + 1 : 0;
  lastPose_ = resting;
  lastSize_ = restingSize;
  if (SamePose(resting, restingSize, rest, restSize) && SamePose(pose, size, rest, restSize)) {
    close_->used = false;
    close_->texture.reset();  // its memory back while it is not needed
  } else if (settledFrames_ >= 2 && main_->ready()) {
    if (!close_->used || !SamePose(close_->pos, close_->size, resting, restingSize)) {
      Build(*close_, s, main_->target, resting, restingSize);
    } else if (close_->ready() && close_->target < main_->target) {
      close_->target = main_->target;
      close_->hash = s.HashTo(main_->target);
    }
  }
  // What is shown first, what helps later after.
  Advance(*close_, s, budget);
  Advance(*spare_, s, budget);

  // The close bake once it holds what the main one does: over it while the
  // camera is still on its way (or the view reaches past it), alone once there.
  showingClose_ = false;
  closeExact_ = false;
  if (main_->ready() && close_->ready() && close_->target == main_->target) {
    closeExact_ = SamePose(close_->pos, close_->size, pose, size);
    const float ratio = size / close_->size;
    showingClose_ = closeExact_ || (ratio > 0.8f && ratio < 1.25f);
  }
  shownLine_ = main_->ready() ? main_->target : -2;
  Classify(&s, shownLine_);
}

void BoardBake::Classify(const Steps* s, int line) {
  const bool shown = s && line >= -1;
  for (const Ref<Drawable>& d : under)
    if (d) d->forceRenderingOff = shown;
  if (view_) view_->SetActive(shown);
  // A part whose newest colour step is in the bake, and an object whose step
  // is, are drawn by the bake; anything after the line is drawn as it is.
  auto stepOf = [](const std::unordered_map<const GameObject*, int>& m, const GameObject* go, int none) {
    auto it = m.find(go);
    return it == m.end() ? none : it->second;
  };
  if (Transform* parts = PartsOf(picture.get())) {
    for (Transform* t : parts->children()) {
      auto* part = t->gameObject()->GetComponent<ShapePart>();
      if (!part || !part->spriteRenderer) continue;
      part->spriteRenderer->forceRenderingOff = shown && stepOf(s->lastColour, t->gameObject(), -1) <= line;
    }
  }
  if (GameManager* gm = board.get()) {
    for (GameObject* go : gm->contentsOfCurrentShape()) {
      const bool baked = shown && stepOf(s->madeAt, go, INT32_MAX) <= line;
      if (auto* r = go->GetComponent<StrokeRenderer>()) r->forceRenderingOff = baked;
      if (auto* r = go->GetComponent<SpriteRenderer>()) r->forceRenderingOff = baked;
    }
  }
}

void BakedBoardView::Draw(DrawContext& ctx) {
  if (!bake || !ctx.camera) return;
  // A bake covers the view it was drawn through, at 1920 x 1080.
  for (const BoardBake::Layer& layer : bake->shownLayers()) {
    if (!layer.texture) continue;
    const Rect& world = layer.view;
    const Vec2 corners[4] = {{world.x, world.y}, {world.xMax(), world.y}, {world.xMax(), world.yMax()}, {world.x, world.yMax()}};
    const Vec2 exact[4] = {{0, 0}, {1920, 0}, {1920, 1080}, {0, 1080}};
    Vec2 screen[4];
    bool fits = true;
    for (int i = 0; i < 4; ++i) {
      screen[i] = ctx.ToScreen(Vec3(corners[i].x, corners[i].y, 0));
      fits = fits && Vec2::Distance(screen[i], exact[i]) < 0.01f;
    }
    // Seen through the view it was drawn for: pixel for pixel.
    if (fits) std::copy(exact, exact + 4, screen);
    geom::Quad(*ctx.list, layer.texture, screen, Color::white(), 0, 1, 0, 1);
  }
  MarkDrawn();
}

}  // namespace lumo::drawing
