#pragma once
// Building blocks for the shell's screens: canvases, pictures, labels and
// buttons laid out on the 1920 x 1080 reference screen, in the app's look
// (bright sprites, big rounded buttons, Arabic labels with a soft shadow).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"

namespace lumo {
class Image;
class Text;
class Button;
class Slider;
class RectTransform;
struct Sprite;
}  // namespace lumo

namespace lumo::shell::ui {

// Anchor points, in parent fractions (0..1, y up).
inline constexpr Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1}, kBottom{0.5f, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f},
    kTopLeft{0, 1}, kTopRight{1, 1}, kBottomLeft{0, 0}, kBottomRight{1, 0};

// The app's palette.
namespace colors {
inline constexpr Color kInk = Color::Hex(0x3D2C5E);       // deep purple text
inline constexpr Color kWhite = Color::Hex(0xFFFFFF);
inline constexpr Color kShadow = Color(0.16f, 0.1f, 0.3f, 0.35f);
inline constexpr Color kSun = Color::Hex(0xFFC93C);
inline constexpr Color kSky = Color::Hex(0x4CC9F0);
inline constexpr Color kGrass = Color::Hex(0x7CCB3A);
inline constexpr Color kCoral = Color::Hex(0xFF6B6B);
inline constexpr Color kPurple = Color::Hex(0x9B5DE5);
inline constexpr Color kOrange = Color::Hex(0xFF9F1C);
inline constexpr Color kDim = Color(0.12f, 0.08f, 0.25f, 0.55f);  // behind popups
}  // namespace colors

inline constexpr const char* kTitleFont = "NotoKufiArabic-Bold";
inline constexpr const char* kBodyFont = "NotoNaskhArabic-Bold";

struct Box {
  Vec2 anchor = kCenter;  // point of the parent the object hangs on
  Vec2 pos{0, 0};         // offset from it, reference pixels
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
};

// A screen-overlay canvas covering the screen (with the scene's camera).
GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
// The orthographic camera every scene has (5.4 units half height: 100 px per unit).
GameObject* MakeCamera(Color background = Color::Hex(0x8FD8FF));

// An interface object placed by `box`, or stretched over its parent.
GameObject* MakeNode(const std::string& name, Transform* parent, const Box& box);
GameObject* MakeStretched(const std::string& name, Transform* parent);

std::shared_ptr<Sprite> Art(const std::string& sprite, Vec2 size);

Image* MakeImage(const std::string& name, Transform* parent, const std::string& sprite, const Box& box,
                 Color tint = Color::white());
Image* MakeBackground(Transform* parent, const std::string& sprite);
// A flat rectangle of colour (dimming layers, bars).
Image* MakeColor(const std::string& name, Transform* parent, const Box& box, Color color);

struct LabelStyle {
  int size = 56;
  Color color = colors::kInk;
  TextAnchor align = TextAnchor::MiddleCenter;
  const char* font = kBodyFont;
  bool shadow = false;
};
inline LabelStyle Style(int size, Color color = colors::kInk, const char* font = kBodyFont, bool shadow = false) {
  LabelStyle s;
  s.size = size;
  s.color = color;
  s.font = font;
  s.shadow = shadow;
  return s;
}

Text* MakeLabel(const std::string& name, Transform* parent, const std::string& text, const Box& box,
                const LabelStyle& style = {});

// A picture button; `onClick` runs on a tap (after the click sound).
Button* MakeButton(const std::string& name, Transform* parent, const std::string& sprite, const Box& box,
                   std::function<void()> onClick, const char* clickSound = "Click");
// A pill button with a white label ("green", "blue", "orange", "pink", "purple").
Button* MakePillButton(const std::string& name, Transform* parent, const std::string& colour, const std::string& text,
                       const Box& box, std::function<void()> onClick, int textSize = 52);

// A horizontal slider 0..1 on the app's track, fill and knob sprites.
Slider* MakeSlider(const std::string& name, Transform* parent, const Box& box);

// A popup: a dimming layer over the screen holding a panel sprite. Returns the
// popup root (inactive unless `shown`); `panel` receives the panel object.
GameObject* MakePopup(const std::string& name, Transform* parent, Vec2 panelSize, GameObject** panel,
                      bool shown = false, const std::string& panelSprite = "ui/panel");

// On a label's shadow: follows the label's text, size, alpha and visibility.
class TextShadowOf : public Component {
 public:
  Ref<Text> label;
  void LateUpdate() override;
};

// The scene's sound player and music controller: made once and kept across
// scene loads (a scene started on its own makes them itself).
void EnsureSoundPlayer();
void EnsureMusic();

}  // namespace lumo::shell::ui
