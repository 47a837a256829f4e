/*
 * Declares the components that menus attach for scrolling, paging, switching panels, placing
 * objects and swapping pictures. Public fields are the settings and object links, and engine
 * callbacks such as Start, OnEnable and Update apply them. The remaining public methods are plain
 * calls without a result, which suits button handlers.
 */
#pragma once
// The list, pager and small show/hide components that menus use.
#include <vector>

#include "engine/core/Object.h"

namespace lumo {
// Forward declarations suffice for the Ref fields here; code that reaches into these types must
// include their engine headers.
class Button;
class ScrollRect;
class Image;
}  // namespace lumo

namespace lumo::shell {

class ScrollViewController : public Component {
 public:
  Ref<ScrollRect> scrollRect;
  // Share of the normalized scroll range moved per call: 0.1 crosses the full range in ten steps.
  float scrollSpeed = 0.1f;
  void Start() override;
  void ScrollLeft();
  void ScrollRight();

 private:
  void Move(float delta);
};

class ScrollContentController : public Component {
 public:
  Ref<ScrollRect> scrollRect;
  void Start() override;
};

class PanelManager : public Component {
 public:
  std::vector<Ref<GameObject>> panels;  // three
  Ref<Button> backButton;
  Ref<Button> nextButton;
  // Next and Back keep this within 0 to 2; Update reads it to choose the panel.
  int indx = 0;
  void Next();
  void Back();
  void Update() override;
};

class updateswitchPanel : public Component {
 public:
  Ref<GameObject> Panel1, Panel2;
  // Only 0 makes Start force Panel1 on and Panel2 off; other values leave both as they are.
  int index = 0;
  void Start() override;
  void SwitchPanel();
  void SwitchPanelBack();
  void playsnd();
};

class showsupport : public Component {
 public:
  Ref<GameObject> Support;
  void Awake() override;
  void ShowSupport();
  void HideSupport();
};

class animationMenu : public Component {
 public:
  Ref<GameObject> InnerMenu;
  void OnEnable() override;
  void OnDisable() override;
};

class StartAnim : public Component {
 public:
  void OnEnable() override;
};

class fixcontetwindows : public Component {
 public:
  // When unset, Start moves the component's own object instead.
  Ref<GameObject> panel;
  void Start() override;
};

class setcamera : public Component {
 public:
  void Start() override;
};

class SetPositionOnEnable : public Component {
 public:
  Vec3 newPosition;
  void OnEnable() override;
};

class changeImage : public Component {
 public:
  Ref<Image> DownloadedImage;
  Ref<Image> ThisImage;
  void ChangeImg();
};

// Browse buttons of the drawing pictures: they turn the pages of the scene's
// picture pager (`Getdrawinimg`, found by type when asked).
class getbutton : public Component {
 public:
  // Filled by getfuntion and reused until it becomes empty.
  Ref<Component> pager;
  void getfuntion();
  void NextImage();
  void PeviousImage();
};

}  // namespace lumo::shell
