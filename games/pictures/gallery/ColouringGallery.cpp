// The colouring gallery "ColoringScene": the gallery frame alone (no die); a
// picture opens the drawing section's colouring board.
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/Catalogue.h"
#include "games/pictures/scenes/Gallery.h"

namespace lumo::pictures {

void BuildDrawingGallery() {
  MakeGallery<GetDrawingThumbnails, GetDataDrawingThumbnails>(PictureGameFor(PictureKey::Colouring).galleryTitle, false, nullptr);
}

LUMO_GAME_SCENE("ColoringScene", BuildDrawingGallery);

}  // namespace lumo::pictures
