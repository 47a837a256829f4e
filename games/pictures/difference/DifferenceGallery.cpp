// Spot the difference's gallery "DifferenceScene": the gallery frame and the die.
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/Catalogue.h"
#include "games/pictures/loaders/RandomLoaders.h"
#include "games/pictures/scenes/Gallery.h"

namespace lumo::pictures {

void BuildDifferenceGallery() {
  GalleryParts parts{};
  MakeGallery<GetDiffernceThumbnails, GetDataDiffernceThumbnails>(PictureGameFor(PictureKey::Differences).galleryTitle, false, &parts);
  MakeSurprise<Getjsondatadiference>(parts.canvas, &Getjsondatadiference::GetGameData);
}

LUMO_GAME_SCENE("DifferenceScene", BuildDifferenceGallery);

}  // namespace lumo::pictures
