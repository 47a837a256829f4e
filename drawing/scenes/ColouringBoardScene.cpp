// The colouring scene "DrwingGame": the picture named by "drawurl" on the
// board in the middle, the tools down the right (pencil, crayon, magic brush,
// paint pots, stamps, hand), their colours or stamps along the bottom, the
// thickness, save and "my drawings" down the left, and undo, redo, clear,
// zoom and the other pictures across the top.
#include <array>

#include "drawing/DrawingScenes.h"
#include "drawing/board/Backdrop.h"
#include "drawing/board/BoardBake.h"
#include "drawing/board/CameraControl.h"
#include "drawing/board/GameManager.h"
#include "drawing/board/Magnifier.h"
#include "drawing/board/UIEvents.h"
#include "drawing/picture/PictureParts.h"
#include "drawing/pictures/ImageFile.h"
#include "drawing/pictures/PictureLoaders.h"
#include "drawing/saving/SavedDrawings.h"
#include "drawing/scenes/BoardArt.h"
#include "content/Keys.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "shell/ShellScenes.h"
#include "shell/common/Sound.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/Navigation.h"

namespace lumo::drawing {

using namespace shell::ui;

namespace {

// Takes the taps on its rectangle and draws nothing (a clear picture there
// would be blended over the board in every frame that redraws it).
class HitArea : public Graphic {
 public:
  void Populate(VertexHelper&) override {}
  std::string typeName() const override { return "HitArea"; }
};

constexpr int kBoardLayer = 9;      // "MiddleCamera": what the board camera draws
constexpr float kViewSize = 5;      // the board camera's view size, fully zoomed out
constexpr float kCanvasScale = 0.015741f;  // the 800 x 440 picture fills 1360 x 748 pixels

struct Paint {
  const char* name;
  uint32_t hex;
};
constexpr std::array<Paint, 14> kPalette{{{"Red", 0xF2403A},
                                          {"Orange", 0xFF8A1F},
                                          {"Yellow", 0xFFD21F},
                                          {"LightGreen", 0x8BD346},
                                          {"Green", 0x2FA84F},
                                          {"Teal", 0x1FC4B4},
                                          {"Sky", 0x45B8F5},
                                          {"Blue", 0x2C64D8},
                                          {"Purple", 0x8A55E8},
                                          {"Pink", 0xFF6FAE},
                                          {"Brown", 0x9A5B2E},
                                          {"Peach", 0xFFC9A3},
                                          {"Black", 0x2B2233},
                                          {"White", 0xFFFFFF}}};

struct Picture {
  const char* name;
  const char* sprite;
  uint32_t hex;  // its colour on the thickness dots
};
constexpr std::array<Picture, 8> kStamps{{{"Star", "drawing/stamp_star", 0xFFCC29},
                                          {"Heart", "drawing/stamp_heart", 0xFF6FAE},
                                          {"Flower", "drawing/stamp_flower", 0xFF9EC4},
                                          {"Sun", "drawing/stamp_sun", 0xFF9A2E},
                                          {"Butterfly", "drawing/stamp_butterfly", 0x9A6BFF},
                                          {"Fish", "drawing/stamp_fish", 0x22C7B8},
                                          {"Balloon", "drawing/stamp_balloon", 0xFF6B5E},
                                          {"Rainbow", "drawing/stamp_rainbow", 0x3FB6F2}}};
constexpr std::array<Picture, 6> kPatterns{{{"RainbowBand", "drawing/pattern_rainbow", 0x9A6BFF},
                                            {"StarsBand", "drawing/pattern_stars", 0x1A78C2},
                                            {"HeartsBand", "drawing/pattern_hearts", 0xFF6FAE},
                                            {"DotsBand", "drawing/pattern_dots", 0x7CCB3A},
                                            {"ZigzagBand", "drawing/pattern_zigzag", 0xFF9A2E},
                                            {"CandyBand", "drawing/pattern_candy", 0xFF6B5E}}};
constexpr std::array<float, 4> kThickness{0.1f, 0.2f, 0.34f, 0.52f};

enum class Contents { Pencils, Crayons, Pots, Patterns, Stamps, None };

// The tools, one row each: what a tool is, its contents, its look and sounds.
struct ToolRow {
  const char* name;
  Tool::ToolFeature feature;
  Contents contents;
  bool useAsCursor, createPaintLines, repeatedTexture;
  float thicknessFactor;
  Vec2 cell, spacing;
  float cursorRotation;
  const char* audioClip;   // stamps and fills
  const char* pickSound;   // choosing the tool
  const char* ownPicture;  // the tool's own picture (useAsCursor)
  Vec2 pictureSize;
  float pictureTilt;
};
const ToolRow kTools[] = {
    {"Pencil", Tool::ToolFeature::Line, Contents::Pencils, false, false, false, 0.55f, {62, 124}, {36, 0}, 150, "",
     "draw_pencil", "", {62, 124}, -35},
    {"Crayon", Tool::ToolFeature::Line, Contents::Crayons, false, true, false, 1.1f, {62, 124}, {36, 0}, 150, "",
     "draw_crayon", "", {62, 124}, -35},
    {"Brush", Tool::ToolFeature::Line, Contents::Patterns, true, false, true, 1.4f, {150, 90}, {40, 0}, 150, "",
     "draw_brush", "drawing/brush", {62, 124}, -35},
    {"Bucket", Tool::ToolFeature::Fill, Contents::Pots, false, false, false, 1, {96, 96}, {8, 0}, 0, "draw_fill",
     "draw_bucket", "", {118, 118}, 0},
    {"Stamps", Tool::ToolFeature::Stamp, Contents::Stamps, false, false, false, 1, {110, 110}, {44, 0}, 0, "draw_stamp",
     "draw_stamps", "", {118, 118}, 0},
    {"Hand", Tool::ToolFeature::Hand, Contents::None, true, false, false, 1, {90, 115}, {0, 10}, 0, "", "draw_hand",
     "drawing/hand", {118, 118}, 0},
};

// What a content button carries, before it is built.
struct ContentLook {
  std::string name;
  Color colour;
  std::shared_ptr<Sprite> picture;  // on its button
  std::shared_ptr<Sprite> cursor;   // on the board (the stamp itself, the pencil's tip)
  std::shared_ptr<Sprite> stroke;   // laid along patterned strokes
  bool applyColor = true;
  Vec2 pictureSize;
  bool framed = false;
};

std::shared_ptr<Sprite> WithPivot(const std::shared_ptr<Texture2D>& t, Vec2 pivot, float ppu) {
  return Sprite::Whole(t, pivot, ppu);
}

std::vector<ContentLook> ContentsOf(Contents kind) {
  std::vector<ContentLook> out;
  switch (kind) {
    case Contents::Pencils:
    case Contents::Crayons:
    case Contents::Pots:
      for (const Paint& p : kPalette) {
        const Color c = Color::Hex(p.hex);
        ContentLook s;
        s.name = p.name;
        s.colour = c;
        if (kind == Contents::Pots) {
          auto t = TintedArt("drawing/pot", c, 160, 160);
          s.picture = Sprite::Whole(t);
          s.cursor = WithPivot(t, {0.5f, 0.1f}, 150);
          s.pictureSize = {96, 96};
        } else {
          auto t = TintedArt(kind == Contents::Pencils ? "drawing/pencil" : "drawing/crayon", c, 100, 200);
          s.picture = Sprite::Whole(t);
          s.cursor = WithPivot(t, {0.5f, 0.98f}, 160);  // the tip
          s.pictureSize = {62, 124};
        }
        out.push_back(std::move(s));
      }
      break;
    case Contents::Patterns:
    case Contents::Stamps: {
      // Full-colour pictures: patterns laid along the magic brush's strokes, stamps placed whole.
      const bool pattern = kind == Contents::Patterns;
      const auto& table = pattern ? std::vector<Picture>(kPatterns.begin(), kPatterns.end())
                                  : std::vector<Picture>(kStamps.begin(), kStamps.end());
      for (const Picture& p : table) {
        ContentLook s;
        s.name = p.name;
        s.colour = Color::Hex(p.hex);
        auto t = pattern ? ReadableArt(p.sprite, 256, 128) : ReadableArt(p.sprite, 320, 320);
        s.picture = Sprite::Whole(t);
        if (pattern) {
          s.stroke = s.picture;
          s.framed = true;
          s.pictureSize = {132, 72};
        } else {
          s.cursor = WithPivot(t, {0.5f, 0.5f}, 200);
          s.pictureSize = {104, 104};
        }
        s.applyColor = false;
        out.push_back(std::move(s));
      }
      break;
    }
    case Contents::None: break;
  }
  return out;
}

// The soft highlight behind a selected button (hidden until selected).
GameObject* MakeGlow(Transform* parent, Vec2 size, Color colour) {
  GameObject* glow = MakeNode("Glow", parent, {kCenter, {0, 0}, size});
  auto* g = glow->AddComponent<Image>();
  g->sprite = Art("effects/glow", size);
  g->color = colour;
  g->raycastTarget = false;
  glow->SetActive(false);
  return glow;
}

// A content button, built the same way for every copy the board makes.
Template ContentTemplate(ContentLook look) {
  return Template(look.name, [look](GameObject& root) {
    root.AddComponent<RectTransform>()->sizeDelta = look.pictureSize + Vec2{24, 24};
    auto* hit = root.AddComponent<Image>();
    hit->color = Color::clear();
    auto* button = root.AddComponent<Button>();
    button->transition = Selectable::Transition::None;
    auto* content = root.AddComponent<ToolContent>();
    content->gradientColor = Gradient::Between(look.colour, look.colour);
    content->applyColor = look.applyColor;
    content->sprite = look.stroke;
    content->cursorSprite = look.cursor;
    GameObject* glow = MakeGlow(root.transform(), look.pictureSize * 1.5f, Color::Hex(0xFFF0A0));
    GameObject* shadow = MakeNode("Shadow", root.transform(), {kBottom, {6, 4}, {look.pictureSize.x * 0.9f, 18}});
    auto* sh = shadow->AddComponent<Image>();
    sh->sprite = Art("drawing/dot", {48, 48});
    sh->color = Color(0.1f, 0.05f, 0.25f, 0.18f);
    sh->raycastTarget = false;
    GameObject* pic = MakeNode("Picture", root.transform(), {kCenter, {0, 0}, look.pictureSize});
    auto* img = pic->AddComponent<Image>();
    img->sprite = look.picture;
    img->preserveAspect = !look.framed;
    img->raycastTarget = false;
    if (look.framed) {
      Image* frame = MakeImage("Frame", pic->transform(), "drawing/swatch_frame", {kCenter, {0, 0}, look.pictureSize + Vec2{18, 18}});
      (void)frame;
    }
    content->pictureImage = img;
    auto* mark = root.AddComponent<SelectionMark>();
    mark->target = pic;
    mark->highlight = glow;
  });
}

// A round picture button that also reacts to being held (the zoom buttons).
Button* HoldButton(const std::string& name, Transform* parent, const std::string& sprite, const Box& box,
                   std::function<void()> down, std::function<void()> up) {
  Button* b = MakeButton(name, parent, sprite, box, nullptr, "Click_Soft_02");
  auto* trigger = b->gameObject()->AddComponent<EventTrigger>();
  trigger->On(EventTriggerType::PointerDown).AddListener([down](PointerEventData&) { down(); });
  trigger->On(EventTriggerType::PointerUp).AddListener([up](PointerEventData&) { up(); });
  return b;
}

// What the steps of the board's making hand on to each other.
struct BoardParts {
  GameObject* drawCam = nullptr;
  Camera* camera = nullptr;  // the board camera
  GameObject* root = nullptr;
  SpriteRenderer* table = nullptr;
  Canvas* canvas = nullptr;
  GameObject* pictureGo = nullptr;
  Image* picture = nullptr;
  PictureParts* parts = nullptr;
  Image* downloaded = nullptr;
  GameObject* cursor = nullptr;
  GameObject* manager = nullptr;
  GameManager* gm = nullptr;
  UIEvents* events = nullptr;
  ShapesManager* shapes = nullptr;
  SaveDrawing* saver = nullptr;
  ImageUploadDownloadController* pictureFile = nullptr;
  shell::GoHome* home = nullptr;
  CameraZoom* zoom = nullptr;
  Transform* ui = nullptr;
};

// The board's camera (zoomed and panned) and the main one (cursor).
void MakeCameras(BoardParts& b) {
  // Cameras: the board's (zoomed and panned) and the main one (cursor).
  GameObject* drawCam = GameObject::Create("DrawCamera");
  auto* board = drawCam->AddComponent<Camera>();
  board->orthographicSize = kViewSize;
  // The table round the paper is paper too (and the paper casts no shadow on
  // it): the frame's window is wider than the 800 x 440 picture, and a
  // coloured table showed as strips beside it.
  board->backgroundColor = Color::white();
  board->cullingMask = 1u << kBoardLayer;
  board->depth = 0;
  drawCam->transform()->localPosition = {0, 0, -10};
  GameObject* mainCam = GameObject::Create("Main Camera");
  mainCam->tag = "MainCamera";
  auto* cam = mainCam->AddComponent<Camera>();
  cam->orthographicSize = kViewSize;
  cam->clearFlags = CameraClearFlags::Nothing;
  cam->cullingMask = ~(1u << kBoardLayer);
  cam->depth = 1;
  mainCam->transform()->localPosition = {0, 0, -10};
  b.drawCam = drawCam;
  b.camera = board;
}

// The picture on its canvas in the world, on the table, and the image that receives the download.
void MakeBoardPicture(BoardParts& b) {
  Camera* board = b.camera;
  // The board: the picture on a canvas in the world, on the table the board
  // camera shows all round it, the strokes beside it.
  GameObject* boardRoot = GameObject::Create("Board");
  boardRoot->layer = kBoardLayer;
  GameObject* table = GameObject::Create("Table", boardRoot->transform());
  table->layer = kBoardLayer;
  auto* tableSr = table->AddComponent<SpriteRenderer>();
  tableSr->sprite = Sprite::Whole(SolidTexture(board->backgroundColor, 16, 9), {0.5f, 0.5f}, 1);
  tableSr->sortingOrder = kPaperSortingOrder - 1;
  table->AddComponent<SpriteStretchHandler>()->isAspectRatio = true;
  GameObject* canvasGo = GameObject::Create("DrawCanvas", boardRoot->transform());
  canvasGo->layer = kBoardLayer;
  auto* canvasRt = canvasGo->AddComponent<RectTransform>();
  canvasRt->sizeDelta = {800, 440};
  auto* drawCanvas = canvasGo->AddComponent<Canvas>();
  canvasGo->AddComponent<DrawCanvas>();
  drawCanvas->renderMode = RenderMode::WorldSpace;
  drawCanvas->worldCamera = board;
  drawCanvas->sortingOrder = kPaperSortingOrder;
  canvasGo->transform()->localScale = {kCanvasScale, kCanvasScale, 1};
  GameObject* holder = MakeStretched("PictureHolder", canvasGo->transform());
  auto* place = holder->AddComponent<shell::changeImage>();
  GameObject* pictureGo = MakeNode("Picture", holder->transform(), {kCenter, {0, 0}, {800, 440}});
  pictureGo->layer = kBoardLayer;
  auto* picture = pictureGo->AddComponent<Image>();
  picture->raycastTarget = false;
  auto* parts = pictureGo->AddComponent<PictureParts>();
  parts->picture = picture;
  GameObject* downloaded = MakeNode("DownloadedImage", holder->transform(), {kCenter, {0, 0}, {800, 440}});
  auto* downloadedImage = downloaded->AddComponent<Image>();
  downloadedImage->raycastTarget = false;
  downloadedImage->SetEnabled(false);  // it only receives the picture
  place->ThisImage = picture;
  place->DownloadedImage = downloadedImage;
  auto* loader = downloaded->AddComponent<Getdrawinimg>();
  loader->targetImage = downloadedImage;
  b.root = boardRoot;
  b.table = tableSr;
  b.canvas = drawCanvas;
  b.pictureGo = pictureGo;
  b.picture = picture;
  b.parts = parts;
  b.downloaded = downloadedImage;
}

// The on-board cursor and its shadow.
void MakeCursor(BoardParts& b) {
  // The cursor, with its shadow.
  GameObject* cursor = GameObject::Create("Cursor");
  auto* cursorSr = cursor->AddComponent<SpriteRenderer>();
  cursorSr->sortingOrder = 100;
  GameObject* cursorShadow = GameObject::Create("Shadow", cursor->transform());
  cursorShadow->transform()->localPosition = {0.07f, -0.09f, 0};
  auto* shadowSr = cursorShadow->AddComponent<SpriteRenderer>();
  shadowSr->color = Color(0.1f, 0.05f, 0.25f, 0.25f);
  shadowSr->sortingOrder = 99;
  cursor->transform()->localScale = {0.8f, 0.8f, 1};
  b.cursor = cursor;
}

// The controller and the components beside it, wired to the board.
void MakeController(BoardParts& b) {
  Camera* board = b.camera;
  GameObject* drawCam = b.drawCam;
  GameObject* boardRoot = b.root;
  SpriteRenderer* tableSr = b.table;
  Canvas* drawCanvas = b.canvas;
  GameObject* pictureGo = b.pictureGo;
  Image* picture = b.picture;
  PictureParts* parts = b.parts;
  Image* downloadedImage = b.downloaded;
  GameObject* cursor = b.cursor;
  // The controller.
  GameObject* managerGo = GameObject::Create("GameManager");
  auto* gm = managerGo->AddComponent<GameManager>();
  auto* events = managerGo->AddComponent<UIEvents>();
  auto* shapes = managerGo->AddComponent<ShapesManager>();
  shapes->shapes.push_back(Shape{true, pictureGo});
  managerGo->AddComponent<SetImageDone>();
  auto* saver = managerGo->AddComponent<SaveDrawing>();
  managerGo->AddComponent<GetDataJsonDrawing>();
  auto* pictureFile = managerGo->AddComponent<ImageUploadDownloadController>();
  pictureFile->textureImage = downloadedImage;
  pictureFile->imageURL = PlayerPrefs::GetString(keys::Drawurl, "");
  auto* home = managerGo->AddComponent<shell::GoHome>();
  auto* zoom = drawCam->AddComponent<CameraZoom>();
  zoom->gameManager = gm;
  auto* drag = drawCam->AddComponent<CameraDrag>();
  drag->gameManager = gm;
  // The finished strokes, stamps and fills drawn once into the board's bake.
  auto* bake = boardRoot->AddComponent<BoardBake>();
  bake->board = gm;
  bake->picture = picture;
  bake->boardCamera = board;
  bake->zoom = zoom;
  bake->drag = drag;
  bake->under = {Ref<Drawable>(tableSr), Ref<Drawable>(drawCanvas)};
  parts->board = gm;
  saver->board = gm;
  saver->picture = parts;
  saver->pictureImage = picture;
  gm->drawingArea = boardRoot;
  gm->cursor = cursor;
  gm->drawCamera = board;
  gm->arrowSprite = WithPivot(Resources::LoadSpriteTexture("drawing/cursor_arrow", 96, 96), {0.05f, 0.5f}, 100);
  gm->lineTemplate = Template("Line", [](GameObject& g) {
    g.layer = kBoardLayer;
    auto* r = g.AddComponent<StrokeRenderer>();
    auto* line = g.AddComponent<Line>();
    line->lineRenderer = r;
  });
  gm->stampTemplate = Template("Stamp", [](GameObject& g) {
    g.layer = kBoardLayer;
    g.AddComponent<SpriteRenderer>();
  });
  b.manager = managerGo;
  b.gm = gm;
  b.events = events;
  b.shapes = shapes;
  b.saver = saver;
  b.pictureFile = pictureFile;
  b.home = home;
  b.zoom = zoom;
}

// The draw area's pointer events, under the interface.
void MakeDrawArea(BoardParts& b) {
  UIEvents* events = b.events;
  // Pointer events of the draw area, under the interface.
  GameObject* areaCanvas = MakeCanvas("DrawArea", 0);
  GameObject* area = MakeStretched("Area", areaCanvas->transform());
  auto* areaHit = area->AddComponent<Image>();
  areaHit->color = Color::clear();
  auto* trigger = area->AddComponent<EventTrigger>();
  Ref<UIEvents> ev(events);
  trigger->On(EventTriggerType::PointerEnter).AddListener([ev](PointerEventData&) {
    if (!ev) return;
    ev->OnPointerEnterDrawArea();
    ev->ChangeCursorToCurrentSprite();
  });
  trigger->On(EventTriggerType::PointerExit).AddListener([ev](PointerEventData&) {
    if (!ev) return;
    ev->OnPointerExitDrawArea();
    ev->ChangeCursorToArrow();
  });
  trigger->On(EventTriggerType::PointerDown).AddListener([ev](PointerEventData&) {
    if (!ev) return;
    ev->OnDrawAreaClickDown();
    ev->EnableGameManager();
  });
  trigger->On(EventTriggerType::PointerUp).AddListener([ev](PointerEventData&) {
    if (ev) ev->OnDrawAreaClickUp();
  });
}

// The interface canvas: the frame round the board and its trays.
void MakePaintBox(BoardParts& b) {
  // The paint box around the board.
  Transform* ui = MakeCanvas("Canvas", 10)->transform();
  Image* frame = MakeImage("Frame", ui, "drawing/board_frame", {kCenter, {0, 0}, {1920, 1080}});
  frame->raycastTarget = false;
  for (const Box& tray : {Box{kLeft, {100, 0}, {172, 1080}}, Box{kRight, {-100, 0}, {172, 1080}},
                          Box{kTop, {0, -82}, {1520, 164}}, Box{kBottom, {0, 82}, {1520, 164}}}) {
    MakeNode("Tray", ui, tray)->AddComponent<HitArea>();  // taps on the trays never reach the board
  }
  b.ui = ui;
}

// The tool buttons down the right, with their contents.
void MakeTools(BoardParts& b) {
  Transform* ui = b.ui;
  GameManager* gm = b.gm;
  Ref<UIEvents> ev(b.events);
  // Tools, down the right.
  Ref<GameManager> g(gm);
  auto pick = [ev](Tool* t) {
    if (ev) ev->ToolClickEvent(t);
  };
  Tool* firstTool = nullptr;
  float y = -235;
  for (const ToolRow& row : kTools) {
    GameObject* b = MakeNode(row.name, ui, {kTopRight, {-100, y}, {150, 140}});
    y -= 145;
    auto* hit = b->AddComponent<Image>();
    hit->color = Color::clear();
    auto* button = b->AddComponent<Button>();
    button->transition = Selectable::Transition::None;
    auto* tool = b->AddComponent<Tool>();
    tool->feature = row.feature;
    tool->useAsCursor = row.useAsCursor;
    tool->createPaintLines = row.createPaintLines;
    tool->repeatedTexture = row.repeatedTexture;
    tool->lineThicknessFactor = row.thicknessFactor;
    tool->lineTextureMode = LineTextureMode::Tile;
    tool->sliderContentsCellSize = row.cell;
    tool->sliderContentsSpacing = row.spacing;
    tool->contentRotation = 0;
    tool->cursorRotation = row.cursorRotation;
    tool->audioClip = row.audioClip;
    GameObject* glow = MakeGlow(b->transform(), {170, 170}, Color::Hex(0xFFCC29));
    GameObject* pic = MakeNode("Picture", b->transform(), {kCenter, {0, 0}, row.pictureSize});
    pic->transform()->localEulerAngles.z = row.pictureTilt;
    auto* img = pic->AddComponent<Image>();
    img->preserveAspect = true;
    img->raycastTarget = false;
    tool->buttonImage = img;
    if (*row.ownPicture) {
      auto tex = Resources::LoadSpriteTexture(row.ownPicture, 0, 0);
      img->sprite = Sprite::Whole(tex);
      tool->cursorSprite = WithPivot(tex, row.feature == Tool::ToolFeature::Hand ? Vec2{0.5f, 0.5f} : Vec2{0.5f, 0.98f}, 160);
    }
    auto* mark = b->AddComponent<SelectionMark>();
    mark->target = pic;
    mark->highlight = glow;
    for (ContentLook& look : ContentsOf(row.contents)) {
      Template t = ContentTemplate(look);
      GameObject* proto = t.Instantiate(ui);
      proto->SetActive(false);
      tool->contents.emplace_back(proto);
      if (!img->sprite && tool->contents.size() == 1) img->sprite = look.picture;
    }
    const std::string sound = row.pickSound;
    Ref<Tool> self(tool);
    button->onClick.AddListener([pick, self, sound] {
      shell::PlaySound(sound, 0.9f);
      if (self) pick(self.get());
    });
    if (!firstTool) firstTool = tool;
  }
  gm->currentTool = firstTool;
}

// The current tool's contents along the bottom.
void MakeContentsGrid(BoardParts& b) {
  Transform* ui = b.ui;
  GameManager* gm = b.gm;
  // The contents of the current tool, along the bottom (first at the right).
  GameObject* grid = MakeNode("Contents", ui, {kBottom, {0, 82}, {1480, 130}});
  auto* layout = grid->AddComponent<GridLayoutGroup>();
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  layout->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  layout->constraintCount = 1;
  layout->childAlignment = TextAnchor::MiddleCenter;
  gm->toolContentsParent = grid;
}

// Save, "my drawings" and the thickness buttons down the left.
void MakeLeftColumn(BoardParts& b) {
  Transform* ui = b.ui;
  GameManager* gm = b.gm;
  SaveDrawing* saver = b.saver;
  Ref<UIEvents> ev(b.events);
  // Thickness, save and my drawings down the left.
  Ref<SaveDrawing> save(saver);
  MakeButton("SaveDrawing", ui, "drawing/save", {kTopLeft, {100, -100}, {140, 140}}, [save] {
    if (save) save->Save();
  });
  MakeButton("MyDrawings", ui, "drawing/my_drawings", {kTopLeft, {100, -250}, {140, 140}}, [save] {
    // The drawing on the board is kept before the child looks at the others.
    auto open = [] {
      if (!SceneManager::GetSceneByName("MyDrawings").IsValid()) SceneManager::LoadScene("MyDrawings", LoadSceneMode::Additive);
    };
    if (save) {
      save->SaveThen(open);
    } else {
      open();
    }
  });
  for (std::size_t i = 0; i < kThickness.size(); ++i) {
    GameObject* b = MakeNode("Thickness" + std::to_string(i + 1), ui, {kTopLeft, {100, -420.0f - 118.0f * i}, {116, 116}});
    auto* hit = b->AddComponent<Image>();
    hit->color = Color::clear();
    auto* button = b->AddComponent<Button>();
    button->transition = Selectable::Transition::None;
    auto* t = b->AddComponent<ThicknessSize>();
    t->value = kThickness[i];
    GameObject* glow = MakeGlow(b->transform(), {156, 156}, Color::Hex(0xFFCC29));
    GameObject* face = MakeNode("Face", b->transform(), {kCenter, {0, 0}, {108, 108}});
    Image* faceImg = MakeImage("Button", face->transform(), "drawing/thickness_button", {kCenter, {0, 0}, {108, 108}});
    (void)faceImg;
    const float d = 22 + 62 * (kThickness[i] / kThickness.back());
    Image* dot = MakeImage("Dot", face->transform(), "drawing/dot", {kCenter, {0, 4}, {d, d}});
    gm->thicknessSizeImages.emplace_back(dot);
    auto* mark = b->AddComponent<SelectionMark>();
    mark->target = face;
    mark->highlight = glow;
    mark->selectedScale = 1.12f;
    Ref<ThicknessSize> self(t);
    button->onClick.AddListener([ev, self] {
      shell::PlaySound("Click_Soft_02", 0.8f);
      if (ev && self) ev->ThicknessSizeEvent(self.get());
    });
    if (i == 1) gm->currentThickness = t;
  }
}

// The magnifier in the lower left corner.
void MakeMagnifier(BoardParts& b) {
  Transform* ui = b.ui;
  GameManager* gm = b.gm;
  // The magnifier, in the corner under the thickness buttons: the board
  // around the pointer, enlarged, in a disc framed by the bubble.
  GameObject* zoomOutput = MakeNode("CursorZoomOutput", ui, {kBottomLeft, {100, 120}, {160, 160}});
  GameObject* discGo = MakeNode("View", zoomOutput->transform(), {kCenter, {0, 0}, {144, 144}});
  auto* disc = discGo->AddComponent<MagnifierDisc>();
  disc->raycastTarget = false;
  MakeImage("Bubble", zoomOutput->transform(), "effects/bubble", {kCenter, {0, 0}, {160, 160}});
  MakeImage("Mark", zoomOutput->transform(), "drawing/magnifier_mark", {kCenter, {0, 0}, {40, 40}});
  auto* magnifier = zoomOutput->AddComponent<Magnifier>();
  magnifier->board = gm;
  magnifier->disc = disc;
  gm->CursorZoomOutput = zoomOutput;
}

// Undo, redo, clear, zoom and the other pictures across the top.
void MakeTopBar(BoardParts& b) {
  Transform* ui = b.ui;
  GameManager* gm = b.gm;
  CameraZoom* zoom = b.zoom;
  GameObject* managerGo = b.manager;
  Ref<UIEvents> ev(b.events);
  // Undo, redo and clear; zoom; the other pictures, across the top.
  Ref<CameraZoom> z(zoom);
  gm->undoButton = MakeButton("Undo", ui, "drawing/undo", {kTop, {660, -82}, {120, 120}}, [ev] {
    shell::PlaySound("draw_undo", 0.9f);
    if (ev) ev->UndoClickEvent();
  }, nullptr);
  gm->redoButton = MakeButton("Redo", ui, "drawing/redo", {kTop, {530, -82}, {120, 120}}, [ev] {
    shell::PlaySound("draw_redo", 0.9f);
    if (ev) ev->RedoClickEvent();
  }, nullptr);
  MakeButton("Trash", ui, "drawing/trash", {kTop, {380, -82}, {120, 120}}, [ev] {
    if (ev) ev->ShowTrashConfirmDialog();
  });
  HoldButton("ZoomIn", ui, "drawing/zoom_in", {kTop, {-640, -82}, {110, 110}}, [z] { if (z) z->ZoomInPressed(); },
             [z] { if (z) z->ZoomInReleased(); });
  HoldButton("ZoomOut", ui, "drawing/zoom_out", {kTop, {-520, -82}, {110, 110}}, [z] { if (z) z->ZoomOutPressed(); },
             [z] { if (z) z->ZoomOutReleased(); });
  MakeButton("ZoomReset", ui, "drawing/zoom_fit", {kTop, {-400, -82}, {110, 110}}, [ev] {
    if (ev) ev->ResetZoom();
  }, "Click_Soft_02");

  GameObject* pager = GameObject::Create("Pager");
  auto* browse = pager->AddComponent<shell::getbutton>();
  Ref<shell::getbutton> br(browse);
  GameObject* pages = MakeNode("Pictures", ui, {kTop, {0, -82}, {420, 130}});
  MakeButton("PreviousPicture", pages->transform(), "ui/button_previous", {kCenter, {140, 0}, {110, 110}}, [br] {
    if (br) br->PeviousImage();
  });
  MakeButton("NextPicture", pages->transform(), "ui/button_next", {kCenter, {-140, 0}, {110, 110}}, [br] {
    if (br) br->NextImage();
  });
  auto* random = managerGo->GetComponent<GetDataJsonDrawing>();
  Ref<GetDataJsonDrawing> rnd(random);
  MakeButton("RandomPicture", pages->transform(), "drawing/dice", {kCenter, {0, 0}, {120, 120}}, [rnd] {
    if (rnd) rnd->loaddrawgame();
  });
  // Turning pages needs the set's size; without it there is only the surprise picture.
  if (PlayerPrefs::GetInt(keys::NbrDrawing, 0) <= 0) {
    pages->transform()->Find("PreviousPicture")->gameObject()->SetActive(false);
    pages->transform()->Find("NextPicture")->gameObject()->SetActive(false);
  }
}

// The shapes' number and arrows.
void MakeShapeNav(BoardParts& b) {
  Transform* ui = b.ui;
  ShapesManager* shapes = b.shapes;
  Ref<UIEvents> ev(b.events);
  // The shapes' number and arrows, for boards with more than one shape.
  GameObject* shapeNav = MakeNode("Shapes", ui, {kTop, {0, -200}, {420, 100}});
  Text* order = MakeLabel("ShapeOrder", shapeNav->transform(), "1/1", {kCenter, {0, 0}, {200, 90}}, Style(56, colors::kInk, kTitleFont));
  ShapesCanvas::shapeOrder = order;
  MakeButton("NextShape", shapeNav->transform(), "ui/button_next", {kCenter, {-150, 0}, {90, 90}}, [ev] {
    if (ev) ev->NextButtonClickEvent();
  });
  MakeButton("PreviousShape", shapeNav->transform(), "ui/button_previous", {kCenter, {150, 0}, {90, 90}}, [ev] {
    if (ev) ev->PreviousButtonClickEvent();
  });
  shapeNav->SetActive(shapes->shapes.size() > 1);
}

// The dialog that asks before clearing.
void MakeTrashDialog(BoardParts& b) {
  Transform* ui = b.ui;
  UIEvents* events = b.events;
  Ref<UIEvents> ev(b.events);
  // Clearing asks first.
  GameObject* dialogPanel = nullptr;
  GameObject* dialog = MakePopup("TrashDialog", ui, {800, 520}, &dialogPanel, false, "ui/panel_small");
  MakeImage("Lumo", dialogPanel->transform(), "characters/lumo_thinking", {kCenter, {0, 110}, {220, 240}});
  MakeLabel("Question", dialogPanel->transform(), "هل نمسح الرسم؟", {kCenter, {0, -40}, {700, 110}}, Style(60));
  Button* yes = MakeButton("TrashYes", dialogPanel->transform(), "drawing/trash", {kCenter, {130, -170}, {130, 130}}, nullptr, nullptr);
  Ref<GameObject> yesGo(yes->gameObject());
  yes->onClick.AddListener([ev, yesGo] {
    shell::PlaySound("draw_trash", 0.9f);
    if (ev) ev->TrashConfirmDialogEvent(yesGo.get());
  });
  Button* no = MakeButton("TrashNo", dialogPanel->transform(), "ui/button_close", {kCenter, {-130, -170}, {130, 130}}, nullptr);
  Ref<GameObject> noGo(no->gameObject());
  no->onClick.AddListener([ev, noGo] {
    if (ev) ev->TrashConfirmDialogEvent(noGo.get());
  });
  events->trashConfirmDialog = dialog;
  events->trashConfirmButton = yes->gameObject();
}

// The picture-file dialog and its button in the top bar.
void MakePictureFileDialog(BoardParts& b) {
  Transform* ui = b.ui;
  ImageUploadDownloadController* pictureFile = b.pictureFile;
  Ref<SaveDrawing> save(b.saver);
  // The picture file, behind one button of the top bar: the picture again
  // from the internet, kept on this device and brought back from it, or a
  // blank page. What the child drew is kept first (in "my drawings") when the
  // picture on the board changes.
  GameObject* filePanel = nullptr;
  GameObject* fileDialog = MakePopup("PictureFileDialog", ui, {1180, 600}, &filePanel, false, "ui/panel_small");
  Ref<GameObject> fileDialogRef(fileDialog);
  Ref<ImageUploadDownloadController> pf(pictureFile);
  auto keepThen = [save](std::function<void()> change) {
    if (save) {
      save->SaveThen(std::move(change));
    } else {
      change();
    }
  };
  struct FileRow {
    const char* name;
    const char* sprite;
    const char* label;
    std::function<void()> act;
  };
  const FileRow fileRows[] = {
      {"PictureFromWeb", "drawing/picture_web", "من الإنترنت",
       [keepThen, pf] { keepThen([pf] { if (pf) pf->OnLoadImageFromWebButtonClick(); }); }},
      {"KeepPicture", "drawing/picture_keep", "احفظ الصورة", [pf] { if (pf) pf->OnSaveImageButtonClick(); }},
      {"PictureFromDevice", "drawing/picture_open", "صورة محفوظة",
       [keepThen, pf] { keepThen([pf] { if (pf) pf->OnLoadImageFromDiskButtonClick(); }); }},
      {"BlankPage", "drawing/picture_blank", "صفحة بيضاء",
       [keepThen, pf] { keepThen([pf] { if (pf) pf->OnBlankImageButtonClick(); }); }},
  };
  for (std::size_t i = 0; i < std::size(fileRows); ++i) {
    const FileRow& row = fileRows[i];
    // Right to left: the first at the right.
    const float x = 405 - 270.0f * static_cast<float>(i);
    MakeButton(row.name, filePanel->transform(), row.sprite, {kCenter, {x, 70}, {160, 160}}, row.act, "Click_Soft_02");
    MakeLabel(std::string(row.name) + "Label", filePanel->transform(), row.label, {kCenter, {x, -45}, {260, 70}}, Style(40));
  }
  Text* fileMessage = MakeLabel("PictureFileMessage", filePanel->transform(), "", {kCenter, {0, -160}, {1000, 80}},
                                Style(44, colors::kInk, kTitleFont));
  pictureFile->message = fileMessage;
  Ref<Text> fileMessageRef(fileMessage);
  MakeButton("PictureFileClose", filePanel->transform(), "ui/button_close", {kTopRight, {-30, -30}, {100, 100}},
             [fileDialogRef] { if (fileDialogRef) fileDialogRef->SetActive(false); });
  MakeButton("PictureFile", ui, "drawing/picture_file", {kTop, {-270, -82}, {110, 110}}, [fileDialogRef, fileMessageRef] {
    if (fileMessageRef) fileMessageRef->text = "";
    if (fileDialogRef) fileDialogRef->SetActive(true);
  }, "Click_Soft_02");
}

// The notices a save shows.
void MakeSaveNotices(BoardParts& b) {
  Transform* ui = b.ui;
  SaveDrawing* saver = b.saver;
  // "Saved!" for a moment after a save.
  GameObject* notice = MakeNode("Saved", ui, {kTop, {0, -250}, {640, 170}});
  Image* pill = MakeImage("Pill", notice->transform(), "ui/button_pill_green", {kCenter, {0, 0}, {640, 170}});
  pill->preserveAspect = false;
  MakeLabel("Label", notice->transform(), "حفظنا رسمتك!", {kCenter, {-40, 8}, {480, 130}}, Style(64, colors::kWhite, kTitleFont, true));
  MakeImage("Star", notice->transform(), "stars/star_full", {kCenter, {250, 10}, {120, 120}});
  notice->SetActive(false);
  saver->savedNotice = notice;

  // A save that could not be written: the drawing is still on the board.
  GameObject* failed = MakeNode("NotSaved", ui, {kTop, {0, -250}, {1120, 170}});
  Image* failedPill = MakeImage("Pill", failed->transform(), "ui/button_pill_orange", {kCenter, {0, 0}, {1120, 170}});
  failedPill->preserveAspect = false;
  MakeLabel("Label", failed->transform(), "لم نستطع حفظ رسمتك، وهي باقية هنا", {kCenter, {0, 8}, {1040, 130}},
            Style(50, colors::kWhite, kTitleFont, true));
  failed->SetActive(false);
  saver->failedNotice = failed;
}

// The way back to the drawing gallery.
void MakeWayBack(BoardParts& b) {
  Transform* ui = b.ui;
  GameObject* managerGo = b.manager;
  shell::GoHome* home = b.home;
  // Back to the drawing gallery, by the button or the device back key.
  Ref<shell::GoHome> h(home);
  auto leave = [h] {
    // The back key belongs to "my drawings" while it is open over the board.
    if (SceneManager::GetSceneByName("MyDrawings").IsValid()) return;
    if (h) h->gohomedrwing();
  };
  managerGo->AddComponent<shell::EscapeEvent>()->escapeEvent = leave;
  MakeButton("Back", ui, "ui/button_back", {kTopRight, {-100, -100}, {140, 140}}, leave);
}

}  // namespace

void BuildColouringBoard() {
  LayerMask::SetLayerName(kBoardLayer, "MiddleCamera");
  EnsureSoundPlayer();
  EnsureMusic();
  BoardParts b;
  MakeCameras(b);
  MakeBoardPicture(b);
  MakeCursor(b);
  MakeController(b);
  MakeDrawArea(b);
  MakePaintBox(b);
  MakeTools(b);
  MakeContentsGrid(b);
  MakeLeftColumn(b);
  MakeMagnifier(b);
  MakeTopBar(b);
  MakeShapeNav(b);
  MakeTrashDialog(b);
  MakePictureFileDialog(b);
  MakeSaveNotices(b);
  MakeWayBack(b);
}

}  // namespace lumo::drawing
