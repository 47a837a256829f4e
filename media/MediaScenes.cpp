/*
 * Holds the story, video and article scenes in one constant table and walks it to register each
 * builder and title under the scene's name. A scene is added by a row here, with no change to the
 * loop. RegisterScenes has to run before one of these scenes is loaded by name.
 */
#include "media/MediaScenes.h"

#include "engine/core/Scene.h"
#include "shell/settings/GameTitles.h"

namespace lumo::media {

namespace {

// The scene strings are lookup keys: the articles load "WebArticl" and "VideoPlayer" by exactly
// these spellings, so renaming a row means changing those calls too.
const MediaSceneRow kRows[] = {
    {.scene = "StoryScene", .build = BuildStoryGallery, .title = "القصص", .tile = "icons/section_stories"},
    {.scene = "Story", .build = BuildStoryReader, .title = "القصة", .tile = "icons/section_stories"},
    {.scene = "videohati", .build = BuildVideoSection, .title = "الفيديو", .tile = "icons/section_videos"},
    {.scene = "VideoSongs", .build = BuildVideoSongs, .title = "أناشيد الحروف", .tile = "icons/section_videos"},
    {.scene = "VideoTales", .build = BuildVideoTales, .title = "حكايات مصورة", .tile = "icons/section_stories"},
    {.scene = "VideoPlayer", .build = BuildVideoPlayer, .title = "الفيديو", .tile = "icons/game_video"},
    {.scene = "VideoPlayerLive", .build = BuildLivePlayer, .title = "البث المباشر", .tile = "icons/game_video"},
    {.scene = "ArticlesScene", .build = BuildArticleList, .title = "مقالات للآباء", .tile = "icons/section_stories"},
    {.scene = "WebArticl", .build = BuildArticleViewer, .title = "مقالات للآباء", .tile = "icons/section_stories"},
};

}  // namespace

std::span<const MediaSceneRow> MediaSceneRows() { return kRows; }

void RegisterScenes() {
  for (const MediaSceneRow& row : kRows) {
    SceneManager::Register(row.scene, row.build);
    shell::RegisterGameTitle(row.scene, row.title);
  }
}

}  // namespace lumo::media
