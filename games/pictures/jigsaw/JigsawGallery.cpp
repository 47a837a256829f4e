// The jigsaw's gallery "PuzzlejigsawScene": the gallery frame, the die, and
// the button of the picture a teacher chose (the student exchange).
#include "content/Keys.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "games/common/scene/SceneBuilders.h"
#include "games/pictures/Catalogue.h"
#include "games/pictures/jigsaw/StudentExchange.h"
#include "games/pictures/loaders/RandomLoaders.h"
#include "games/pictures/scenes/Gallery.h"
#include "shell/common/Widgets.h"

namespace lumo::pictures {

using namespace shell::ui;

void BuildPuzzleGallery() {
  GalleryParts parts{};
  MakeGallery<GetPuzzleThumbnails, GetDataPuzzleThumbnails>(PictureGameFor(PictureKey::Jigsaw).galleryTitle, false, &parts);
  MakeSurprise<GetDataJsonPuzzle>(parts.canvas, &GetDataJsonPuzzle::GetDataTrainGame);

  // The picture a teacher chose, when the student exchange brings one.
  auto* exchange = GameObject::Create("StudentExchange")->AddComponent<GetStudentPuzzle>();
  Ref<GetStudentPuzzle> ex(exchange);
  Button* teacher = MakePillButton("TeacherPicture", parts.canvas, "orange", "صورة من معلّمتي",
                                   {kBottom, {0, 70}, {560, 130}}, [ex] {
                                     if (!ex || !ex->StorePicture()) return;
                                     const std::string scene = GetDataPuzzleThumbnails::SceneFor(
                                         PlayerPrefs::GetInt(keys::Androidversion, 0));
                                     if (!scene.empty()) SceneManager::LoadScene(scene);
                                   });
  teacher->gameObject()->SetActive(false);
  Ref<GameObject> t(teacher->gameObject());
  exchange->onPicture.AddListener([t] {
    if (t) t->SetActive(true);
  });
}

LUMO_GAME_SCENE("PuzzlejigsawScene", BuildPuzzleGallery);

}  // namespace lumo::pictures
