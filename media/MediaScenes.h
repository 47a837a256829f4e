#pragma once
// The scenes of the stories, videos and articles, registered from one table:
// one row per scene with its name, its builder, its Arabic title and the tile
// a menu shows for it.
#include <span>

namespace lumo::media {

struct MediaSceneRow {
  const char* scene;
  void (*build)();
  const char* title;
  const char* tile;  // sprite of the scene's tile in a menu
};

std::span<const MediaSceneRow> MediaSceneRows();
void RegisterScenes();

void BuildStoryGallery();  // "StoryScene"
void BuildStoryReader();   // "Story"
void BuildVideoSection();  // "videohati"
void BuildVideoSongs();    // "VideoSongs"
void BuildVideoTales();    // "VideoTales"
void BuildVideoPlayer();   // "VideoPlayer"
void BuildLivePlayer();    // "VideoPlayerLive"
void BuildArticleList();   // "ArticlesScene"
void BuildArticleViewer(); // "WebArticl"

}  // namespace lumo::media
