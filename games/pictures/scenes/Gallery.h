#pragma once
// The frame every picture gallery is built on: the playroom screen with its
// title, a scrolling grid of big thumbnail buttons ("Gallery/Grid"; few
// pictures show bigger, in the middle), the builder that fills it, the busy
// ring while the first pictures come and a friendly line when none came, and
// the way back to the games section. A game's gallery scene (in its own
// folder) calls MakeGallery with its builder and its buttons' click
// component, then adds what is its own on the canvas it gets back (the die of
// MakeSurprise, a start panel, a button).
//
// Each thumbnail button is "Thumbnail" > ["Card" >] "Picture" > "Thumb",
// with its click component on the button (or on "Card") and its done marks.
// A gallery whose buttons need more (the cards' placeholder) passes a dress
// hook, run on each button once its picture is made.
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "games/pictures/gallery/Galleries.h"
#include "shell/common/Widgets.h"

namespace lumo {
class Image;
}

namespace lumo::pictures {

// What a gallery gets back: its canvas and its grid.
struct GalleryParts {
  Transform* canvas;
  Transform* grid;
};

// Run on each thumbnail button after its picture is made: the object that
// carries the click component, the "Picture" node, its "Thumb" image, and the
// click component.
template <class Click>
using DressHook = std::function<void(GameObject* holder, Transform* picture, Image* thumb, Click* click)>;

// The frame itself: `addBuilder` puts the gallery's builder on its object,
// `addClick` a button's click component on its holder; the button's click
// is put on the holder "Card" when `clickOnFirstChild`. Returns the builder.
GalleryBuilder* MakeGalleryFrame(const std::string& title, bool clickOnFirstChild, GalleryParts* parts,
                                 const std::function<GalleryBuilder*(GameObject&)>& addBuilder,
                                 std::function<ThumbnailClick*(GameObject&)> addClick,
                                 DressHook<ThumbnailClick> dress);

template <class Builder, class Click>
Builder* MakeGallery(const std::string& title, bool clickOnFirstChild, GalleryParts* parts,
                     DressHook<Click> dress = {}) {
  DressHook<ThumbnailClick> hook;
  if (dress)
    hook = [dress = std::move(dress)](GameObject* holder, Transform* picture, Image* thumb, ThumbnailClick* click) {
      dress(holder, picture, thumb, static_cast<Click*>(click));  // made by the addClick below
    };
  return static_cast<Builder*>(MakeGalleryFrame(
      title, clickOnFirstChild, parts, [](GameObject& o) -> GalleryBuilder* { return o.AddComponent<Builder>(); },
      [](GameObject& holder) -> ThumbnailClick* { return holder.AddComponent<Click>(); }, std::move(hook)));
}

// The die at the top left ("Surprise"): a surprise picture from the random
// loader, which it makes ("RandomLoader") and returns.
template <class Loader>
Loader* MakeSurprise(Transform* c, void (Loader::*go)()) {
  auto* loader = GameObject::Create("RandomLoader")->AddComponent<Loader>();
  Ref<Loader> ref(loader);
  shell::ui::MakeButton("Surprise", c, "pictures/button_dice", {shell::ui::kTopLeft, {110, -105}, {150, 150}},
                        [ref, go] {
                          if (ref) (ref.get()->*go)();
                        });
  return loader;
}

}  // namespace lumo::pictures
