/*
 * Copies the board into layers, paints and writes them as PNG files on a worker, and later reads
 * those files back into pages of thumbnails. A save goes through three steps: Capture copies the
 * board and notes its change count, Work::Run touches only that copy and the disk, and Finish
 * takes the result back into the component. SaveJob puts the middle step on a worker and holds
 * busy_ meanwhile, while Write runs all three in one call. The page meets the saving side through
 * the folder, by the file names DrawingFiles makes and recognises. Its coroutines wait for each
 * worker job before they touch what it loaded.
 */
#include "drawing/saving/SavedDrawings.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "drawing/board/GameManager.h"
#include "drawing/picture/PictureParts.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Workers.h"
#include "engine/media/PictureFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UI.h"
#include "shell/common/Sound.h"
#include "shell/common/Widgets.h"

namespace lumo::drawing {

namespace fs = std::filesystem;

// --- files ------------------------------------------------------------------------

std::string DrawingFiles::Folder() { return PictureFile::PathInData("drawings"); }

namespace {
// The whole name must match, so "drawing-0012.png" gives 12 while "drawing-0012.thumb.png" gives
// -1 and stays out of the list. At most nine digits are accepted, which keeps std::stoi within the
// range of an int.
int NumberOf(const std::string& fileName) {
  static const std::regex re(R"(^drawing-(\d{1,9})\.png$)");
  std::smatch m;
  return std::regex_match(fileName, m, re) ? std::stoi(m[1]) : -1;
}
}  // namespace

// Errors go into `ec` instead of being thrown, so a folder that does not exist yet gives an empty
// list.
std::vector<std::string> DrawingFiles::List() {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
    const int n = NumberOf(it->path().filename().string());
    if (n >= 0 && it->is_regular_file(ec)) found.emplace_back(n, it->path().string());
  }
  // Sorted by number and not by text: drawing-10000 comes before drawing-9999, which a comparison
  // of names would turn round.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

// One above the highest number found, so gaps are not filled: with 1 and 3 on disk the next is
// drawing-0004.png. An empty folder gives drawing-0001.png. The padding is a minimum width, and
// larger numbers simply grow longer.
std::string DrawingFiles::NextPath() {
  int next = 1;
  for (const std::string& p : List()) next = std::max(next, NumberOf(fs::path(p).filename().string()) + 1);
  char name[32];
  std::snprintf(name, sizeof name, "drawing-%04d.png", next);
  return (fs::path(Folder()) / name).string();
}

std::string DrawingFiles::ThumbPathOf(const std::string& drawingPath) {
  fs::path p(drawingPath);
  return (p.parent_path() / (p.stem().string() + ".thumb.png")).string();
}

// --- snapshot ---------------------------------------------------------------------

namespace {

// Pixels the painting (on a worker thread) can read while the frames go on: a
// copy kept for the board, the texture itself when its pixels stay as they are
// in memory (made by code, or kept readable, and never changed once made),
// else a copy of its own (the renderer frees pixels it can make again).
std::shared_ptr<const Texture2D> Readable(const std::shared_ptr<Texture2D>& t) {
  // Null comes back when there is nothing in memory to read, so callers must be ready for a layer
  // without pixels.
  if (!t) return nullptr;
  if (auto kept = PixelsOf(t.get())) return kept;
  if (t->pixels().empty()) return nullptr;
  if (t->hasSource() && !t->readable()) return std::make_shared<const Texture2D>(t->width(), t->height(), t->pixels());
  return t;
}

// Board point -> texel of a whole-texture sprite drawn by this transform.
Affine SpriteTexels(const Transform* t, const Sprite& s) {
  const Affine toLocal = Affine::Of(t->localToWorldMatrix()).Inverse();
  Affine toTexel;
  // Local units become texels from the top left, so y is negated and the pivot is measured from
  // the top. For a 200 by 100 sprite at 100 pixels per unit with a centred pivot, local (0, 0)
  // lands on (100, 50) and local (1, 0.5) on (200, 0), the top right corner.
  toTexel.a = s.pixelsPerUnit;
  toTexel.d = -s.pixelsPerUnit;
  toTexel.tx = s.pivot.x * s.rect.width;
  toTexel.ty = (1 - s.pivot.y) * s.rect.height;
  return toLocal.Then(toTexel);
}

}  // namespace

// Layers are gathered by source, not in painting order; each carries its `order`, and RasterBoard
// sorts by it. The sort is stable, so between equal orders the one pushed first here lies
// underneath.
BoardPicture SnapshotBoard(const GameManager& board, const PictureParts* picture, Image* pictureImage, int scale) {
  BoardPicture pic;
  std::shared_ptr<const Texture2D> paper = picture ? picture->pixels() : nullptr;
  int w = paper ? paper->width() : 800, h = paper ? paper->height() : 440;
  if (pictureImage) {
    Vec3 c[4];
    pictureImage->rectTransform()->GetWorldCorners(c);
    pic.area = BoundsOf(4, [&](std::size_t i) { return c[i].xy(); });
  } else {
    // Without an image to measure, the area is centred on the origin at 100 pixels per unit: 800
    // by 440 gives x from -4 to 4 and y from -2.2 to 2.2.
    pic.area = Rect(-w / 200.0f, -h / 200.0f, w / 100.0f, h / 100.0f);
  }
  pic.width = w * scale;
  pic.height = h * scale;

  // The picture stretched over its rectangle: paper and, on top, its outlines.
  auto over = [&](int tw, int th) {
    // Maps the board area onto a texture of tw by th texels, top edge to row 0. With the 8 by 4.4
    // area centred on the origin and an 800 by 440 texture, a.a is 100 and a.tx 400, so x = -4
    // goes to 0 and x = 4 to 800; y = 2.2 goes to 0 and y = -2.2 to 440.
    Affine a;
    a.a = tw / pic.area.width;
    a.tx = -pic.area.x * a.a;
    a.d = -th / pic.area.height;
    a.ty = pic.area.yMax() * th / pic.area.height;
    return a;
  };
  if (paper) {
    RasterLayer L;
    L.kind = RasterLayer::Kind::Picture;
    L.order = kPaperSortingOrder;
    L.pixels = paper;
    L.toTexel = over(paper->width(), paper->height());
    pic.layers.push_back(std::move(L));
  }
  if (picture) {
    if (Transform* parts = picture->parts()) {
      for (Transform* t : parts->children()) {
        GameObject* go = t->gameObject();
        auto* part = go->GetComponent<ShapePart>();
        if (!go->activeInHierarchy() || go->destroyed() || !part || !part->spriteRenderer || !part->spriteRenderer->sprite) continue;
        // A part never coloured looks like the paper under it.
        if (part->targetColor == Color::white() && part->sortingOrder() == part->initialSortingOrder) continue;
        RasterLayer L;
        L.kind = RasterLayer::Kind::Mask;
        L.order = part->sortingOrder();
        L.tint = part->targetColor;
        const Sprite& s = *part->spriteRenderer->sprite;
        if (part->mask) {
          L.mask = part->mask;
          Affine toTexel = SpriteTexels(t, s);
          // The mask may have another resolution than the sprite. With a sprite 400 wide and a
          // mask 200 wide, fx is 0.5 and sprite texel 100 reads mask column 50.
          const float fx = static_cast<float>(part->mask->width) / s.rect.width, fy = static_cast<float>(part->mask->height) / s.rect.height;
          Affine scaleToMask;
          scaleToMask.a = fx;
          scaleToMask.d = fy;
          L.toTexel = toTexel.Then(scaleToMask);
        } else {
          L.kind = RasterLayer::Kind::Picture;
          L.pixels = Readable(s.texture);
          L.toTexel = SpriteTexels(t, s);
        }
        pic.layers.push_back(std::move(L));
      }
    }
  }
  for (GameObject* go : board.contentsOfCurrentShape()) {
    if (!go->activeInHierarchy()) continue;
    if (auto* stroke = go->GetComponent<StrokeRenderer>()) {
      const StrokeMesh& mesh = stroke->mesh();
      if (mesh.empty()) continue;
      RasterLayer L;
      L.kind = RasterLayer::Kind::Mesh;
      L.order = stroke->sortingOrder;
      const Affine toBoard = Affine::Of(go->transform()->localToWorldMatrix());
      L.vertices = mesh.vertices;
      // Mesh layers must be in board space, so the stroke's own transform is applied here. Only
      // the copied vertices move; the live mesh keeps its local coordinates.
      for (Vertex& v : L.vertices) {
        const Vec2 p = toBoard({v.x, v.y});
        v.x = p.x;
        v.y = p.y;
      }
      L.indices = mesh.indices;
      if (stroke->material && stroke->material->mainTexture) L.pixels = Readable(stroke->material->mainTexture);
      pic.layers.push_back(std::move(L));
    } else if (auto* sr = go->GetComponent<SpriteRenderer>(); sr && sr->sprite && sr->sprite->texture) {
      RasterLayer L;
      L.kind = RasterLayer::Kind::Picture;
      L.order = sr->sortingOrder;
      L.pixels = Readable(sr->sprite->texture);
      L.tint = sr->color;
      L.toTexel = SpriteTexels(go->transform(), *sr->sprite);
      // A stamp whose pixels cannot be read is left out of the picture, and the rest is still
      // saved.
      if (L.pixels) pic.layers.push_back(std::move(L));
    }
  }
  if (picture && picture->ink()) {
    RasterLayer L;
    L.kind = RasterLayer::Kind::Picture;
    L.order = kOutlineSortingOrder;
    L.pixels = picture->ink();
    L.toTexel = over(picture->ink()->width(), picture->ink()->height());
    pic.layers.push_back(std::move(L));
  }
  return pic;
}

// --- saving -------------------------------------------------------------------------

void SaveDrawing::Awake() { Expose("Save", [this] { Save(); }); }

// Reads `board` without a test, so callers check it first.
BoardPicture SaveDrawing::Capture() {
  // Taking the picture pauses drawing; it is a copy, so the painting after it does not.
  GameManager::captureRunning = true;
  BoardPicture pic = SnapshotBoard(*board, picture.get(), pictureImage.get(), scale);
  GameManager::captureRunning = false;
  // The count is noted at the moment of the copy, not when the file is done. Anything drawn while
  // the worker paints raises the count past this mark and is seen as unsaved.
  savedAt_ = board->changeCount();
  return pic;
}

// Runs once for each Work, since the picture is moved out. It uses only the members of Work and
// never the component, which is what lets it run beside the frames.
void SaveDrawing::Work::Run() {
  std::shared_ptr<Texture2D> painted = RasterBoard(std::move(picture));
  if (!painted) {
    error = "the drawing could not be painted";
    return;
  }
  // An empty path means this visit has no file yet. A path already set is kept, so a later save
  // replaces the same drawing.
  if (path.empty()) path = DrawingFiles::NextPath();
  if (!PictureFile::SavePNG(*painted, path, &error)) return;
  // Set before the thumbnail is tried: a failed thumbnail leaves the save a success, and
  // LoadOnWorker can make one later from the drawing.
  saved = true;
  // A quarter of each side, so 1600 by 880 becomes 400 by 220; the lower limit of 1 keeps very
  // small pictures from shrinking to nothing.
  if (auto thumb = Shrink(*painted, std::max(1, painted->width() / 4), std::max(1, painted->height() / 4)))
    if (!PictureFile::SavePNG(*thumb, DrawingFiles::ThumbPathOf(path), &thumbError) && thumbError.empty())
      thumbError = "cannot encode it";
}

// Called once the work is over, since it changes the component's state.
bool SaveDrawing::Finish(const Work& work) {
  if (!work.saved) {
    Log::Error("The drawing could not be saved: " + work.error);
    // Takes back the mark Capture set. Otherwise the next SaveThen would find the count unchanged
    // and go on as if the drawing were on disk.
    savedAt_ = -1;
    return false;
  }
  // Taken over only after success, so a first save that fails leaves the visit without a file and
  // the next try picks a number again.
  currentFile = work.path;
  if (!work.thumbError.empty()) Log::Warning("The drawing's thumbnail could not be saved: " + work.thumbError);
  Log::Info("Drawing saved: " + currentFile);
  return true;
}

// Blocks until the files are written and shows no notice. The result is about the drawing alone:
// it is true even when the thumbnail failed.
bool SaveDrawing::Write() {
  if (!board) return false;
  Work work;
  work.picture = Capture();
  work.path = currentFile;
  work.Run();
  return Finish(work);
}

Task SaveDrawing::SaveJob(bool notice, std::function<void()> then) {
  // Set before the first wait, so a second tap in the same frame already finds a save running.
  busy_ = true;
  // What the board shows is copied now; painting, encoding and writing the
  // files run on a worker while the frames go on.
  auto work = std::make_shared<Work>();
  // The worker's function shares ownership of the work, so the data lives until the job is done
  // even if this coroutine goes away first.
  work->picture = Capture();
  work->path = currentFile;
  std::shared_ptr<Workers::Job> job = Workers::Start([work] { work->Run(); });
  co_await WaitDone(job);
  // Cleared before `then` runs, so `then` may itself start a save. Finish follows without another
  // wait, so a waiting AfterSave cannot slip in before currentFile and savedAt_ are settled.
  busy_ = false;
  const bool ok = Finish(*work);
  if (!ok) {
    // Not kept: the child is told, the drawing stays on the board, and
    // whatever was to follow the save (leaving the board) does not happen.
    ShowNotice(failedNotice.get(), 3.5f);
    co_return;
  }
  if (notice) {
    shell::PlaySound("draw_saved");
    ShowNotice(savedNotice.get(), 1.6f);
  }
  if (then) then();
}

void SaveDrawing::ShowNotice(GameObject* n, float seconds) {
  for (GameObject* other : {savedNotice.get(), failedNotice.get()})
    if (other && other != n) other->SetActive(false);
  if (!n) return;
  n->SetActive(true);
  n->transform()->localScale = {0.4f, 0.4f, 1};
  Tween::Scale(n, {1, 1, 1}, 0.35f).SetEase(Ease::OutBack);
  // Each showing takes a new number, and a hide call acts only if its number is still the latest.
  // If notice 2 appears one second into notice 1, the hide meant for 1 finds 2 and leaves the
  // notice up for its full time.
  const int id = ++noticeId_;
  Ref<GameObject> shown(n);
  Invoke("HideNotice", seconds, [this, id, shown] {
    if (shown && id == noticeId_) shown->SetActive(false);
  });
}

// Goes back through SaveThen so that everything is tested again: another waiter may have started a
// save, the finished one may already cover all changes, or it may have failed and need a new try.
Task SaveDrawing::AfterSave(std::function<void()> then) {
  while (busy_) co_await NextFrame{};
  SaveThen(std::move(then));
}

// A tap during a running save is dropped, where SaveThen would queue. There is no test for
// changes, so an explicit save writes the file even when nothing is new.
void SaveDrawing::Save() {
  if (!board || busy_) return;
  StartCoroutine(SaveJob(true, nullptr));
}

void SaveDrawing::SaveThen(std::function<void()> then) {
  if (busy_) {
    // A save on its way: this one follows it.
    StartCoroutine(AfterSave(std::move(then)));
    return;
  }
  // With nothing to save, `then` runs at once, inside this call. For example, a save taken at
  // count 7 is good while the count is 7; at 8 the board is saved again.
  if (!board || !board->changed() || board->changeCount() == savedAt_) {
    if (then) then();
    return;
  }
  // No notice on success, but SaveJob still shows the failure.
  StartCoroutine(SaveJob(false, std::move(then)));
}

// --- my drawings --------------------------------------------------------------------

namespace {
// The proportions of an 800 by 440 picture: 380 * 440 / 800 = 209.
constexpr Vec2 kThumb{380, 209};
}

void MyDrawings::Start() {
  // Opened over the colouring board, this page is where the child is now.
  Scene own = SceneManager::GetSceneByName("MyDrawings");
  if (own.IsValid()) SceneManager::SetActiveScene(own);
  // The folder is read here once; turning pages works from this list.
  files = DrawingFiles::List();
  ShowPage(0);
}

// Rebuilds the page from nothing, and any index is accepted because it is clamped. With 17 files
// and eight a page there are (17 + 7) / 8 = 3 pages, so index 5 shows page 2, which holds file 16
// alone. No files still count as one empty page. perPage must be above zero.
void MyDrawings::ShowPage(int index) {
  const int pages = std::max(1, static_cast<int>((files.size() + perPage - 1) / perPage));
  page = std::clamp(index, 0, pages - 1);
  if (emptyNotice) emptyNotice->SetActive(files.empty());
  if (pageLabel) pageLabel->text = pages > 1 ? std::to_string(page + 1) + " / " + std::to_string(pages) : "";
  if (nextButton) nextButton->SetActive(page + 1 < pages);
  if (previousButton) previousButton->SetActive(page > 0);
  if (!grid) return;
  for (Transform* t : grid->transform()->children()) Destroy(t->gameObject());
  const int first = page * perPage, last = std::min(static_cast<int>(files.size()), first + perPage);
  Ref<MyDrawings> self(this);
  for (int i = first; i < last; ++i) {
    // Named by position in the whole list, not on the page; LoadThumbnails looks the button up by
    // this name.
    Button* b = shell::ui::MakeButton("Drawing" + std::to_string(i + 1), grid->transform(), "drawing/frame",
                                      {shell::ui::kCenter, {0, 0}, kThumb + Vec2{28, 28}}, [self, i] {
                                        if (self) self->Open(i);
                                      },
                                      "Click_Soft_02");
    b->gameObject()->GetComponent<Image>()->preserveAspect = false;
    GameObject* pic = shell::ui::MakeNode("Picture", b->transform(), {shell::ui::kCenter, {0, 0}, kThumb});
    auto* img = pic->AddComponent<Image>();
    img->color = Color::Hex(0xFFF8EC);
    img->raycastTarget = false;
  }
  // Ends the loading for the page left behind before a new one starts. It also stops a ShowLarge
  // that is still waiting for its picture.
  StopAllCoroutines();
  StartCoroutine(LoadThumbnails(page));
}

namespace {

// A saved picture read (and decoded) on a worker: its thumbnail, or the
// drawing itself.
struct Loaded {
  // Filled by the worker and read by the coroutine only after WaitDone, so the two never use it at
  // the same time.
  std::shared_ptr<Texture2D> texture;
  std::string why;
};

// The job owns its path and a share of `out`, so it can finish even when the coroutine that asked
// for it has been stopped.
std::shared_ptr<Workers::Job> LoadOnWorker(std::string path, bool thumbnail, std::shared_ptr<Loaded> out) {
  return Workers::Start([path = std::move(path), thumbnail, out] {
    if (!thumbnail) {
      out->texture = PictureFile::Load(path, &out->why);
      return;
    }
    const std::string thumbPath = DrawingFiles::ThumbPathOf(path);
    out->texture = PictureFile::Load(thumbPath, &out->why);
    if (out->texture) return;
    // No thumbnail (cut short, or never written): one made from the drawing.
    if (auto full = PictureFile::Load(path, &out->why)) {
      out->texture = Shrink(*full, std::max(1, full->width() / 4), std::max(1, full->height() / 4));
      // The result is not needed: the thumbnail in memory is shown either way, and if the write
      // fails it is made again at the next load.
      if (out->texture) PictureFile::SavePNG(*out->texture, thumbPath);
    }
  });
}

}  // namespace

// Reads one picture after another, so the thumbnails appear in list order.
Task MyDrawings::LoadThumbnails(int forPage) {
  const int first = forPage * perPage, last = std::min(static_cast<int>(files.size()), first + perPage);
  // The page shows at once and fills in as the pictures are read.
  for (int i = first; i < last; ++i) {
    auto loaded = std::make_shared<Loaded>();
    std::shared_ptr<Workers::Job> job = LoadOnWorker(files[i], true, loaded);
    co_await WaitDone(job);
    // The page may have turned or the grid gone during the wait, so both are tested after each
    // picture.
    if (!grid || page != forPage) co_return;
    Transform* button = grid->transform()->Find("Drawing" + std::to_string(i + 1));
    if (!button) continue;
    if (!loaded->texture) {
      Log::Warning("The drawing " + files[i] + " cannot be shown: " + loaded->why);
      // One unreadable drawing keeps its plain placeholder, and the ones after it still load.
      continue;
    }
    if (Transform* p = button->Find("Picture"))
      if (auto* img = p->gameObject()->GetComponent<Image>()) {
        img->sprite = Sprite::Whole(loaded->texture);
        // The placeholder's cream colour would tint the picture, so it goes back to white.
        img->color = Color::white();
        img->preserveAspect = true;
      }
  }
}

// Stepping past either end is harmless, as ShowPage clamps the index and shows the same page
// again.
void MyDrawings::NextPage() { ShowPage(page + 1); }
void MyDrawings::PreviousPage() { ShowPage(page - 1); }

void MyDrawings::Open(int index) {
  if (index < 0 || index >= static_cast<int>(files.size()) || !viewer) return;
  StartCoroutine(ShowLarge(index));
}

// The viewer opens only after the picture is read, so a drawing that fails to load leaves the page
// as it was.
Task MyDrawings::ShowLarge(int index) {
  auto loaded = std::make_shared<Loaded>();
  std::shared_ptr<Workers::Job> job = LoadOnWorker(files[index], false, loaded);
  co_await WaitDone(job);
  if (!loaded->texture) {
    Log::Warning("The drawing " + files[index] + " cannot be shown: " + loaded->why);
    co_return;
  }
  if (viewerImage) {
    viewerImage->sprite = Sprite::Whole(loaded->texture);
    viewerImage->preserveAspect = true;
  }
  viewer->SetActive(true);
  viewer->transform()->localScale = {0.85f, 0.85f, 1};
  Tween::Scale(viewer.get(), {1, 1, 1}, 0.25f).SetEase(Ease::OutBack);
}

void MyDrawings::CloseViewer() {
  if (viewer) viewer->SetActive(false);
}

void MyDrawings::Close() {
  Scene board = SceneManager::GetSceneByName("DrwingGame");
  // With both scenes loaded, the board is made active before this page is unloaded, and it keeps
  // its state. Otherwise there is no board to return to, and its scene is loaded.
  if (board.IsValid() && SceneManager::GetSceneByName("MyDrawings").IsValid()) {
    SceneManager::SetActiveScene(board);
    SceneManager::UnloadSceneAsync("MyDrawings");
  } else {
    SceneManager::LoadScene("DrwingGame");
  }
}

}  // namespace lumo::drawing
