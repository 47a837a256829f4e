// What a child's finger grabs, measured on the scenes as built: every card,
// jigsaw piece (in the tray and in the hand), hot spot and gallery button is
// at least 80 reference pixels across, and the jigsaw's pieces are their
// places' size once in the hand.
#include "PictureTestSupport.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "games/pictures/PictureScenes.h"
#include "games/pictures/gallery/Galleries.h"
#include "games/pictures/jigsaw/Jigsaw.h"

namespace lumo::pictures {
namespace {

constexpr float kFinger = 80;

class TargetsTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterScenes();
  }
  void Open(const char* scene) {
    Enter(scene);
    Frame();
    ui::UpdateLayout();
  }
  // The size on screen (reference pixels) of an interface object's rectangle.
  static Vec2 ScreenSize(GameObject* go) {
    Vec3 c[4];
    RectOf(go)->GetWorldCorners(c);
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    Vec2 a = root ? root->WorldToScreen(c[0]) : Vec2{c[0].x, c[0].y};
    Vec2 b = root ? root->WorldToScreen(c[2]) : Vec2{c[2].x, c[2].y};
    return {std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  static void ExpectGrabbable(GameObject* go) {
    ASSERT_NE(go, nullptr);
    Vec2 s = ScreenSize(go);
    EXPECT_GE(std::min(s.x, s.y), kFinger) << go->name << " is " << s.x << " x " << s.y;
  }
};

TEST_F(TargetsTest, CardsAreBigEnoughToTap) {
  Open("CardGame");
  Frame();
  for (int n = 1; n <= 10; ++n) {
    GameObject* card = GameObject::Find("Card" + std::to_string(n));
    ASSERT_NE(card, nullptr) << n;
    auto [lo, hi] = card->GetComponent<BoxCollider2D>()->bounds();
    Camera* cam = Camera::main();
    Vec3 a = cam->WorldToScreenPoint({lo.x, lo.y, 0}), b = cam->WorldToScreenPoint({hi.x, hi.y, 0});
    EXPECT_GE(std::min(b.x - a.x, b.y - a.y), kFinger) << n;
  }
}

TEST_F(TargetsTest, JigsawPiecesInTheTrayAndInTheHand) {
  for (const char* scene : {"PuzzleGame", "PuzzleGameSquare"}) {
    SCOPED_TRACE(scene);
    Open(scene);
    for (PazzlePieceKids* p : FindObjectsOfType<PazzlePieceKids>(true)) {
      // Scaled in the tray, or at the drag scale in the hand.
      p->gameObject()->SetActive(true);
      ExpectGrabbable(p->gameObject());
      const float tray = p->transform()->localScale.x;
      p->transform()->localScale = {PazzlePieceKids::kDragScale, PazzlePieceKids::kDragScale, 1};
      ui::UpdateLayout();
      const Vec2 inHand = ScreenSize(p->gameObject());
      GameObject* slot = GameObject::Find("Canvas/Board/Places/Slot" + std::to_string(p->matchValue));
      const Vec2 place = ScreenSize(slot);
      // The piece's cell (its rectangle less the margin for tabs) is its place.
      EXPECT_GE(inHand.x + 0.5f, place.x);
      EXPECT_GE(inHand.y + 0.5f, place.y);
      p->transform()->localScale = {tray, tray, 1};
    }
  }
}

TEST_F(TargetsTest, HotSpotsAndGalleryButtons) {
  Open("DifferanceGame");
  for (int picture : {1, 2})
    for (int n = 1; n <= 5; ++n)
      ExpectGrabbable(GameObject::Find("Canvas/Picture" + std::to_string(picture) + "/Spot" + std::to_string(n)));
  ExpectGrabbable(GameObject::Find("Canvas/Hint"));
  // A gallery button, as its template builds it.
  Open("DifferenceScene");
  auto* builder = FindObjectOfType<GalleryBuilder>();
  ASSERT_NE(builder, nullptr);
  GameObject* button = builder->buttonTemplate.Instantiate(builder->buttonParent->transform());
  ui::UpdateLayout();
  ExpectGrabbable(button);
}

}  // namespace
}  // namespace lumo::pictures
