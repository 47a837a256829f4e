// The videos section "videohati", the two video lists, and the players
// "VideoPlayer" and "VideoPlayerLive".
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "engine/video/VideoPlayer.h"
#include "games/pictures/gallery/ThumbnailCache.h"
#include "games/pictures/scenes/SceneKit.h"
#include "media/MediaScenes.h"
#include "services/Ads.h"
#include "media/scenes/MediaKit.h"
#include "media/videos/Videos.h"
#include "shell/common/Widgets.h"
#include "shell/navigation/SectionLinks.h"
#include "shell/scenes/SceneParts.h"

namespace lumo::media {

using namespace shell::ui;

namespace {

// The seek bar's press and release, for Track.
class SeekBarPointer final : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Ref<Track> track;
  // Press and release reach Track as two separate calls, so it can tell a drag of the handle from
  // the slider's movement during playback.
  void OnPointerDown(PointerEventData&) override {
    if (track) track->PointerDown();
  }
  void OnPointerUp(PointerEventData&) override {
    if (track) track->PointerUp();
  }
  std::string typeName() const override { return "SeekBarPointer"; }
};

// The play button shows while paused, the pause button while playing.
class PlayPauseLook final : public Component {
 public:
  Ref<VideoPlayer> player;
  Ref<GameObject> play, pause;
  // Compares before switching, so SetActive runs only when the state has changed. If the play
  // button is visible while the video plays, activeSelf and playing are both true and it is
  // hidden. Without a player, playing is false and the play button is the one shown.
  void Update() override {
    const bool playing = player && player->isPlaying();
    if (play && play->activeSelf() == playing) play->SetActive(!playing);
    if (pause && pause->activeSelf() != playing) pause->SetActive(playing);
  }
  std::string typeName() const override { return "PlayPauseLook"; }
};

struct VideoListRow {
  const char* scene;
  const char* title;
  const char* code;
  const char* itemPrefix;
  const char* folder;
};
// BuildVideoSongs and BuildVideoTales pick their row by index, 0 and 1, so a new row belongs at
// the end.
const VideoListRow kVideoLists[] = {
    {"VideoSongs", "أناشيد الحروف", "AppData-040", "AppG040-", "songs"},
    {"VideoTales", "حكايات مصورة", "AppData-041", "AppG041-", "tales"},
};

// The item query is copied into the template's builder, so buttons spawned long after
// BuildVideoList has returned still have it, and each list keeps its own prefix.
Template VideoButton(std::string itemQuery) {
  return Template("Video", [itemQuery](GameObject& root) {
    ThumbnailButton parts = DressThumbnailButton(root);
    auto* thumb = root.AddComponent<pictures::GetVIdeoThumbnail>();
    thumb->ImageWord = parts.picture;
    // Resolved while a button is being built; BuildVideoList has added GetVideos to the scene
    // before it hands over the template.
    thumb->_getStories = FindObjectOfType<GetVideos>();
    auto* item = root.AddComponent<GetDataJsonVideo>();
    item->jsonURL = itemQuery;
    thumb->_jsondata = item;
    Ref<GetDataJsonVideo> v(item);
    parts.button->onClick.AddListener([v] {
      // Ignores taps while this item's query runs. The query is started before the interstitial is
      // asked for.
      if (!v || v->querying()) return;
      v->GetDataStory();
      v->showInter();
    });
  });
}

// Both video lists share this builder and differ only in what their row holds: heading, list
// query, item query and folder.
void BuildVideoList(const VideoListRow& row) {
  Transform* c = shell::MakeScreen("backgrounds/main_menu", Color::Hex(0x8FD8FF));
  shell::MakeHeader(c, row.title, 1000);
  GameObject* listObject = GameObject::Create("Video List");
  auto* list = listObject->AddComponent<GetVideos>();
  list->jsonURL = content::GameQuery(row.code);
  list->Folder = row.folder;
  list->fishesParent = pictures::MakeThumbnailGrid(c);
  list->buttonTemplate = VideoButton(content::GameQuery(row.itemPrefix));
  MakeListStatus(c, list, "لا توجد أفلام الآن، عُد إلينا بعد قليل.");
  GameObject::Create("Preloader")->AddComponent<RequestAdd>();
  // The interstitial frequency, refreshed at every visit.
  GameObject::Create("AdsNbr")->AddComponent<services::AdsNbr>();
  shell::MakeWayBack(c, "videohati");
}

// One builder for both players. `live` changes the heading and the flag given to
// VideoStreamPlayer; the controls, the seek bar included, are built the same either way.
void BuildPlayer(bool live) {
  Transform* c = shell::MakeScreen("backgrounds/main_menu", Color::Hex(0x1B1440), shell::Music::None);
  MakeColor("Shade", c, {kCenter, {0, 0}, {1920, 1080}}, Color(0.1f, 0.07f, 0.22f, 0.78f));
  // Read once while the scene is built, so whatever opens the player has to store VideoTitle
  // before loading it. A missing key gives an empty heading.
  Text* title = MakeLabel("Title", c, live ? "بث مباشر" : PlayerPrefs::GetString(keys::VideoTitle, ""),
                          {kTop, {0, -105}, {1300, 120}}, Style(66, colors::kWhite, kTitleFont, true));
  (void)title;

  // The screen: 760 x 428 at 1.45 normally; full screen fills the width.
  GameObject* screenNode = MakeNode("Screen", c, {kCenter, {0, 40}, {760, 428}});
  // 760 x 428 becomes 1102 x about 621 on the canvas. FullscreenScript is given the same 1.45 as
  // its normal scale further down; change the two together.
  screenNode->transform()->localScale = {1.45f, 1.45f, 1.45f};
  auto* surface = screenNode->AddComponent<RawImage>();
  surface->color = Color::Hex(0x000000);
  auto* sound = screenNode->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  auto* player = screenNode->AddComponent<VideoPlayer>();
  player->targetImage = surface;
  player->audioSource = sound;
  screenNode->AddComponent<BackgroundVideoPlayer>()->videoPlayer = player;
  auto* stream = screenNode->AddComponent<VideoStreamPlayer>();
  stream->videoPlayer = player;
  stream->live = live;
  Ref<VideoPlayer> vp(player);

  // The bar under the screen, right to left: play, seek, volume and mute, full screen.
  GameObject* bar = MakeNode("Controls", c, {kBottom, {0, 95}, {1800, 150}});
  // Play and pause overlap at the right end of the bar: play covers 10 to 150 units from the edge,
  // pause 0 to 190. PlayPauseLook keeps just one of them visible.
  Button* playButton = MakeButton("Play", bar->transform(), "ui/button_play", {kRight, {-80, 0}, {140, 140}}, [vp] {
    if (vp) vp->Play();
  });
  Button* pauseButton = MakePillButton("Pause", bar->transform(), "orange", "توقف", {kRight, {-95, 0}, {190, 120}},
                                       [vp] {
                                         if (vp) vp->Pause();
                                       }, 46);
  auto* look = bar->AddComponent<PlayPauseLook>();
  look->player = player;
  look->play = playButton->gameObject();
  look->pause = pauseButton->gameObject();

  // Track and FullscreenScript live on an object of their own, so scaling the screen node or
  // hiding a control does not touch them.
  GameObject* trackObject = GameObject::Create("Track");
  auto* track = trackObject->AddComponent<Track>();
  track->videoPlayer = player;
  track->audio = sound;
  Slider* seek = MakeSlider("SeekBar", bar->transform(), {kCenter, {150, 0}, {760, 56}});
  seek->direction = Slider::Direction::RightToLeft;
  track->tracking = seek;
  // Added to the slider's own object, because the pointer events of the seek bar arrive there,
  // while Track sits elsewhere.
  seek->gameObject()->AddComponent<SeekBarPointer>()->track = track;
  Slider* volume = MakeSlider("Volume", bar->transform(), {kLeft, {580, 0}, {240, 50}});
  volume->direction = Slider::Direction::RightToLeft;
  // Starts full, matching the mute state below, where the sound counts as on.
  volume->value = 1;
  track->audiovolume = volume;
  Ref<Track> t(track);
  Button* muteOn = MakeButton("MuteOn", bar->transform(), "ui/button_sound_on", {kLeft, {360, 0}, {120, 120}}, [t] {
    if (t) t->mute();
  });
  Button* muteOff = MakeButton("MuteOff", bar->transform(), "ui/button_sound_off", {kLeft, {360, 0}, {120, 120}}, [t] {
    if (t) t->Dimute();
  });
  // Both mute buttons occupy the same spot. The sound is on at the start, so only MuteOn may show;
  // Track receives both objects to swap them.
  muteOff->gameObject()->SetActive(false);
  track->MuteOn = muteOn->gameObject();
  track->MuteOff = muteOff->gameObject();

  auto* full = trackObject->AddComponent<FullscreenScript>();
  full->Screen = screenNode;
  full->normalScale = 1.45f;
  // 1920 / 760 is about 2.53, which fills the canvas width; the height becomes about 1081, so the
  // picture covers 1080 as well.
  full->fullScale = 1920.0f / 760.0f;
  Ref<FullscreenScript> fs(full);
  Button* enlarge = MakePillButton("FullScreen", bar->transform(), "blue", "تكبير", {kLeft, {150, 0}, {240, 120}}, nullptr, 46);
  // Over the screen while it fills the window: the way back to the normal size, where "FullScreen" was.
  Button* normal = MakePillButton("NormalMode", c, "blue", "تصغير", {kBottomLeft, {240, 95}, {240, 120}}, nullptr, 46);
  normal->gameObject()->SetActive(false);
  // The click has to hide the very button it belongs to, so the button is made without a handler
  // and the listener is added once this Ref exists.
  Ref<GameObject> enlargeRef(enlarge->gameObject());
  enlarge->onClick.AddListener([fs, enlargeRef] {
    if (fs) fs->setfullscreen();
    if (enlargeRef) enlargeRef->SetActive(false);
  });
  normal->onClick.AddListener([fs, enlargeRef] {
    if (fs) fs->returnnormalmode();
    if (enlargeRef) enlargeRef->SetActive(true);
  });
  // The click handlers above switch only the enlarge button; the visibility of this one is left to
  // FullscreenScript, which gets it through this field.
  full->Norlmodebtn = normal->gameObject();

  // Back to the list the video came from; home to the main menu.
  GameObject* nav = GameObject::Create("Navigation");
  auto* back = nav->AddComponent<shell::LoadSceneName>();
  Ref<shell::LoadSceneName> b(back);
  // Shared by the Back button and the escape event, so both behave alike: in full screen the first
  // press restores the normal size and the enlarge button, as NormalMode does, and the next one
  // leaves the scene.
  auto leave = [b, fs, enlargeRef] {
    // Full screen first closes, as a panel on top does.
    if (fs && fs->fullscreen()) {
      fs->returnnormalmode();
      if (enlargeRef) enlargeRef->SetActive(true);
      return;
    }
    if (b) b->backbutton();
  };
  nav->AddComponent<shell::EscapeEvent>()->escapeEvent = leave;
  MakeButton("Back", c, "ui/button_back", {kTopRight, {-120, -120}, {160, 160}}, leave);
  // Home goes through Track and skips the full screen step that Back takes.
  MakeButton("Home", c, "ui/button_home", {kTopLeft, {120, -120}, {160, 160}}, [t] {
    if (t) t->gotohome();
  });
}

}  // namespace

void BuildVideoSection() {
  Transform* c = shell::MakeScreen("backgrounds/main_menu", Color::Hex(0x8FD8FF));
  shell::MakeHeader(c, "الفيديو", 1000);
  GameObject* nav = GameObject::Create("Navigation");
  auto* links = nav->AddComponent<shell::LoadSceneName>();
  Ref<shell::LoadSceneName> l(links);
  // A null scene marks the tile that opens no scene directly; it gets a query component in the
  // loop instead.
  struct Tile {
    const char* name;
    const char* icon;
    const char* label;
    const char* scene;
  } tiles[] = {
      {"Songs", "icons/section_videos", "أناشيد الحروف", "VideoSongs"},
      {"Tales", "icons/game_camera", "حكايات مصورة", "VideoTales"},
      {"Live", "icons/game_video", "بث مباشر", nullptr},
      {"Articles", "icons/section_stories", "مقالات للآباء", "ArticlesScene"},
  };
  GameObject* row = MakeNode("Sections", c, {kCenter, {0, 0}, {1800, 480}});
  // The bound repeats the number of tiles, so adding or removing one means changing it too, along
  // with the spacing below.
  for (int i = 0; i < 4; ++i) {
    const Tile& tile = tiles[i];
    // Runs from right to left, the reading order: x is 600, 200, -200 and -600 for the four tiles.
    const float x = 600.0f - 400.0f * static_cast<float>(i);
    std::function<void()> go;
    if (tile.scene) {
      // Copied into the handler by value, since `tile` refers to a local array that is gone by the
      // time anyone taps.
      std::string scene = tile.scene;
      go = [l, scene] {
        if (l) l->LoadScenVideo(scene);
      };
    }
    Button* b = MakeButton(tile.name, row->transform(), tile.icon, {kCenter, {x, 40}, {300, 300}}, go, "Click_Soft_02");
    MakeLabel("Label", b->transform(), tile.label, {kCenter, {0, -200}, {380, 100}},
              Style(52, colors::kWhite, kTitleFont, true));
    if (!tile.scene) {
      // The component is attached to the button just made, so this tile's listener can only be
      // added now; `go` was left empty for it.
      auto* stream = b->gameObject()->AddComponent<GetDataJsonStreaming>();
      stream->jsonURL = content::GameQuery("AppData-045");
      Ref<GetDataJsonStreaming> s(stream);
      b->onClick.AddListener([s] {
        if (s) s->GetDataStory();
      });
    }
  }
  // Uses the same query code as the live tile above; change them together.
  GameObject::Create("StreamValues")->AddComponent<GetDataStreaming>()->jsonURL = content::GameQuery("AppData-045");
  shell::MakeWayBack(c, "MainMenuAndro");
}

void BuildVideoSongs() { BuildVideoList(kVideoLists[0]); }
void BuildVideoTales() { BuildVideoList(kVideoLists[1]); }
void BuildVideoPlayer() { BuildPlayer(false); }
void BuildLivePlayer() { BuildPlayer(true); }

}  // namespace lumo::media
