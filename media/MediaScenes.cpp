#include "media/MediaScenes.h"

#include "engine/core/Scene.h"

namespace lumo::media {

namespace {

const MediaSceneRow kRows[] = {
    {.scene = "StoryScene", .build = BuildStoryGallery, .title = "القصص", .tile = "icons/section_stories"},
    {.scene = "Story", .build = BuildStoryReader, .title = "القصة", .tile = "icons/section_stories"},
};

}  // namespace

std::span<const MediaSceneRow> MediaSceneRows() { return kRows; }

void RegisterScenes() {
  for (const MediaSceneRow& row : kRows) SceneManager::Register(row.scene, row.build);
}

}  // namespace lumo::media
