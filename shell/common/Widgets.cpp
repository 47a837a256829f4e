/*
 * Builds the shell's interface objects in code and makes the sound player and the background music
 * on demand. MakeNode and MakeStretched create the bare object, and the picture, label, button,
 * slider and popup makers add components to it. A button's tap goes through PlaySound, which makes
 * the sound player if there is none. The sound player and the music are each guarded by their
 * instance, so asking again changes nothing.
 */
#include "shell/common/Widgets.h"

#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Resources.h"
#include "engine/ui/UI.h"
#include "shell/common/Sound.h"
#include "shell/music/Music.h"
#include "shell/navigation/SectionLinks.h"

namespace lumo::shell {

Component* SoundPlayerComponent() { return AudioManager::instance(); }

void PlaySound(const std::string& clip, float volume, float pitch) {
  AudioManager* player = AudioManager::instance();
  // A scene may play a sound before anything has made the player, so it is made here and looked up
  // a second time.
  if (!player) {
    ui::EnsureSoundPlayer();
    player = AudioManager::instance();
  }
  if (player) player->Play(clip, volume, pitch);
}

// The Ref tests false once its player is destroyed, and the call then falls back to the lookup by
// instance.
void PlaySound(const Ref<AudioManager>& player, const std::string& clip, float volume, float pitch) {
  if (player)
    player->Play(clip, volume, pitch);
  else
    PlaySound(clip, volume, pitch);
}

AudioManager* FindSoundPlayer() { return AudioManager::instance(); }

}  // namespace lumo::shell

namespace lumo::shell::ui {

namespace {
void Place(GameObject* go, const Box& box) {
  auto* rt = go->GetComponent<RectTransform>();
  // Both anchors on one point make sizeDelta the real size; with the anchors apart it would be
  // added to the parent's span.
  rt->anchorMin = rt->anchorMax = box.anchor;
  rt->pivot = box.pivot;
  rt->anchoredPosition = box.pos;
  rt->sizeDelta = box.size;
}

// Rounds to the nearest whole pixel for sizes of zero and up: 19.8 becomes 20.3 and is cut to 20,
// where a plain cast would give 19.
int Px(float v) { return static_cast<int>(v + 0.5f); }
}  // namespace

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  auto* c = go->AddComponent<Canvas>();
  c->renderMode = RenderMode::ScreenSpaceOverlay;
  c->sortingOrder = sortingOrder;
  return go;
}

GameObject* MakeCamera(Color background) {
  GameObject* go = GameObject::Create("Main Camera");
  go->tag = "MainCamera";
  auto* cam = go->AddComponent<Camera>();
  cam->orthographicSize = 5.4f;
  cam->backgroundColor = background;
  go->transform()->localPosition = {0, 0, -10};
  return go;
}

GameObject* MakeNode(const std::string& name, Transform* parent, const Box& box) {
  GameObject* go = CreateUIObject(name, parent);
  Place(go, box);
  return go;
}

GameObject* MakeStretched(const std::string& name, Transform* parent) {
  GameObject* go = CreateUIObject(name, parent);
  go->GetComponent<RectTransform>()->Stretch();
  return go;
}

// The sprite is asked for at the size it will be shown, so callers pass the box size in reference
// pixels.
std::shared_ptr<Sprite> Art(const std::string& sprite, Vec2 size) {
  return Resources::LoadSprite(sprite, Px(size.x), Px(size.y));
}

Image* MakeImage(const std::string& name, Transform* parent, const std::string& sprite, const Box& box, Color tint) {
  GameObject* go = MakeNode(name, parent, box);
  auto* img = go->AddComponent<Image>();
  img->sprite = Art(sprite, box.size);
  img->color = tint;
  // Pictures let the pointer through, so one laid over a button does not take its taps.
  img->raycastTarget = false;
  return img;
}

Image* MakeBackground(Transform* parent, const std::string& sprite) {
  GameObject* go = MakeStretched("Background", parent);
  auto* img = go->AddComponent<Image>();
  img->sprite = Art(sprite, {1920, 1080});
  img->raycastTarget = false;
  return img;
}

// Unlike MakeImage, this leaves raycastTarget at the Image's default.
Image* MakeColor(const std::string& name, Transform* parent, const Box& box, Color color) {
  GameObject* go = MakeNode(name, parent, box);
  auto* img = go->AddComponent<Image>();
  img->color = color;
  return img;
}

Text* MakeLabel(const std::string& name, Transform* parent, const std::string& text, const Box& box,
                const LabelStyle& style) {
  auto fill = [&](Text* t) {
    t->text = text;
    t->font = style.font;
    t->fontSize = style.size;
    t->alignment = style.align;
    t->raycastTarget = false;
  };
  Text* shadowText = nullptr;
  if (style.shadow) {
    // A soft drop shadow: a sibling drawn just before the label.
    Box sb = box;
    // With y pointing up this is 4 right and 5 down: a label at {0, 6} gets its shadow at {4, 1}.
    sb.pos = box.pos + Vec2{4, -5};
    GameObject* sh = MakeNode(name + "Shadow", parent, sb);
    shadowText = sh->AddComponent<Text>();
    fill(shadowText);
    shadowText->color = colors::kShadow;
  }
  GameObject* go = MakeNode(name, parent, box);
  auto* t = go->AddComponent<Text>();
  fill(t);
  t->color = style.color;
  // Linked last because the shadow is made first, to be drawn underneath, when the label does not
  // exist yet.
  if (shadowText) shadowText->gameObject()->AddComponent<TextShadowOf>()->label = t;
  return t;
}

Button* MakeButton(const std::string& name, Transform* parent, const std::string& sprite, const Box& box,
                   std::function<void()> onClick, const char* clickSound) {
  GameObject* go = MakeNode(name, parent, box);
  auto* img = go->AddComponent<Image>();
  img->sprite = Art(sprite, box.size);
  img->preserveAspect = true;
  auto* b = go->AddComponent<Button>();
  // Copied into a string so the listener does not depend on the caller's pointer; null becomes an
  // empty name, which makes a silent button.
  std::string sound = clickSound ? clickSound : "";
  b->onClick.AddListener([sound, fn = std::move(onClick)] {
    if (!sound.empty()) PlaySound(sound, 0.8f, 1.0f);
    if (fn) fn();
  });
  return b;
}

Button* MakePillButton(const std::string& name, Transform* parent, const std::string& colour, const std::string& text,
                       const Box& box, std::function<void()> onClick, int textSize) {
  Button* b = MakeButton(name, parent, "ui/button_pill_" + colour, box, std::move(onClick));
  // MakeButton keeps the sprite's proportions; a pill has to fill its box whatever the width.
  b->gameObject()->GetComponent<Image>()->preserveAspect = false;
  LabelStyle s;
  s.size = textSize;
  s.color = colors::kWhite;
  s.font = kTitleFont;
  s.shadow = true;
  // The label is 40 narrower than the pill, so a 400 wide button leaves 20 free on each side.
  // Labels ignore the pointer, so taps on the text reach the button.
  MakeLabel("Label", b->transform(), text, {kCenter, {0, 6}, {box.size.x - 40, box.size.y}}, s);
  return b;
}

// Sizes follow from the box: 600 x 40 gives a track of 600 x 22, a fill area of 576 x 16 and a
// knob of 64 x 64. Track and fill ignore the pointer, leaving it to the clear image on the root.
Slider* MakeSlider(const std::string& name, Transform* parent, const Box& box) {
  GameObject* go = MakeNode(name, parent, box);
  MakeImage("Track", go->transform(), "ui/slider_track", {kCenter, {0, 0}, {box.size.x, box.size.y * 0.55f}});
  GameObject* fillArea = MakeNode("Fill Area", go->transform(), {kCenter, {0, 0}, {box.size.x - 24, box.size.y * 0.4f}});
  GameObject* fill = MakeStretched("Fill", fillArea->transform());
  auto* fillImg = fill->AddComponent<Image>();
  fillImg->sprite = Art("ui/slider_fill", {box.size.x, box.size.y * 0.4f});
  fillImg->raycastTarget = false;
  GameObject* handleArea = MakeStretched("Handle Slide Area", go->transform());
  GameObject* handle = MakeNode("Handle", handleArea->transform(), {kCenter, {0, 0}, {box.size.y * 1.6f, box.size.y * 1.6f}});
  auto* knob = handle->AddComponent<Image>();
  knob->sprite = Art("ui/slider_knob", {box.size.y * 1.6f, box.size.y * 1.6f});
  knob->preserveAspect = true;
  // The whole control takes the pointer, so a child can grab anywhere on it.
  auto* hit = go->AddComponent<Image>();
  hit->color = Color::clear();
  auto* s = go->AddComponent<Slider>();
  s->fillRect = fill->GetComponent<RectTransform>();
  s->handleRect = handle->GetComponent<RectTransform>();
  s->minValue = 0;
  s->maxValue = 1;
  return s;
}

// The panel picture ignores the pointer, so taps on it land on the dimming layer. Content added to
// the panel must bring its own pointer targets. `panel` may be null when the caller does not need
// it.
GameObject* MakePopup(const std::string& name, Transform* parent, Vec2 panelSize, GameObject** panel, bool shown,
                      const std::string& panelSprite) {
  GameObject* root = MakeStretched(name, parent);
  auto* dim = root->AddComponent<Image>();
  dim->color = colors::kDim;  // also stops taps reaching the screen behind
  Image* p = MakeImage("Panel", root->transform(), panelSprite, {kCenter, {0, 0}, panelSize});
  p->type = ImageType::Simple;
  if (panel) *panel = p->gameObject();
  root->AddComponent<PanelOnBack>();  // the back key closes it first
  root->SetActive(shown);
  return root;
}

// Runs in LateUpdate so that label changes made in this frame's Update reach the shadow in the
// same frame.
void TextShadowOf::LateUpdate() {
  auto* self = GetComponent<Text>();
  if (!label) {
    Destroy(gameObject());  // its label is gone
    return;
  }
  if (!self) return;
  if (self->text != label->text) self->text = label->text;
  self->fontSize = label->fontSize;
  // The shadow fades with its label: at a label alpha of 0.5 it has 0.35 * 0.5 = 0.175.
  self->color.a = colors::kShadow.a * label->color.a;
}

void EnsureSoundPlayer() {
  if (AudioManager::instance()) return;
  GameObject* go = GameObject::Create("AudioManager");
  go->AddComponent<AudioManager>();
  // Kept across scene loads, so the check at the top finds the same player in later scenes.
  DontDestroyOnLoad(go);
  GameSoundsVolume::Apply();  // at the volume the grown-ups set
}

void EnsureMusic() {
  if (MusicMan::instance) return;
  GameObject* go = GameObject::Create("Music");
  auto* src = go->AddComponent<AudioSource>();
  // Set before the clip is given, so the source does not start by itself.
  src->playOnAwake = false;
  src->loop = true;
  // The music clip comes from the sound player's library, so the player has to exist first.
  EnsureSoundPlayer();
  if (AudioManager* player = AudioManager::instance()) src->clip = player->GetClip("Background Music");
  auto* mm = go->AddComponent<MusicMan>();
  mm->_audioSource = src;
}

}  // namespace lumo::shell::ui
