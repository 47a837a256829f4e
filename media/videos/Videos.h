#pragma once
// Videos and live streams. A video list scene shows one button per video
// (GetVideos, a MediaList row) and preloads the player scene "VideoPlayer"
// (RequestAdd); a tap fetches the video's record set (GetDataJsonVideo),
// stores its id under "VideoID" and lets the preloaded player show. A stream
// button does the same for "VideoPlayerLive" (GetDataJsonStreaming).
//
// The player scenes hold the video-streaming layer (VideoStreamPlayer): it
// reads "VideoID", resolves it to a media address on the video host
// (LUMO_VIDEO_URL, by default the content server: /media/videos/watch/ID.mp4,
// live ids /media/videos/live/ID.m3u8) and hands it to the engine's video
// player. The app adds the seek bar and volume (Track), full screen
// (FullscreenScript) and the sound's starting volume (BackgroundVideoPlayer).
#include <memory>
#include <string>

#include "content/Records.h"
#include "engine/core/Object.h"
#include "media/common/MediaList.h"

namespace lumo {
class AsyncOperation;
class AudioSource;
class Button;
class Slider;
class VideoPlayer;
}  // namespace lumo

namespace lumo::pictures {
class GetVIdeoThumbnail;
}

namespace lumo::media {

class GetVideos final : public MediaList {
 public:
  GetVideos() : MediaList(kVideoList) {}
};

// Loads the player scene in the background from the list's start; it shows
// once a video's id is stored (ActiveScene).
class RequestAdd final : public Component {
 public:
  std::string scene = "VideoPlayer";
  bool ActiveScene = false;
  std::shared_ptr<AsyncOperation> loading;

  void Awake() override;
  void Start() override;
  void Update() override;
  void ShowInters();
  std::string typeName() const override { return "RequestAdd"; }

 private:
  Task Preload();
  float loggedProgress_ = -1;
};

// On each video button.
class GetDataJsonVideo final : public Component {
 public:
  Ref<RequestAdd> Reqst;
  Ref<pictures::GetVIdeoThumbnail> Getisdar;
  std::string nameof, isdr;
  content::DataList myDataList;
  std::string jsonURL;  // the item query without the number
  std::string _data0, _data1, _data2, _data3;
  Ref<Button> ThisB;

  void Awake() override;
  void Start() override;
  void GetDataStory();
  void showInter();
  void LoadCarGame();
  bool querying() const { return querying_; }
  std::string typeName() const override { return "GetDataJsonVideo"; }

 private:
  Task Query(std::string url);
  bool querying_ = false;
};

// The live stream button.
class GetDataJsonStreaming final : public Component {
 public:
  content::DataList myDataList;
  std::string jsonURL;
  std::string _data0, _data1, _data2, _data3;
  Ref<Button> ThisB;

  void Awake() override;
  void Start() override;
  void GetDataStory();
  void LoadCarGame();
  std::string typeName() const override { return "GetDataJsonStreaming"; }

 private:
  Task Query();
  bool querying_ = false;
};

// The stream values: "Streaming" and "Streaming1".
class GetDataStreaming final : public Component {
 public:
  content::DataList myDataList;
  std::string jsonURL;
  std::string _data0, _data1;
  void Start() override;
  void GetDataStream();
  std::string typeName() const override { return "GetDataStreaming"; }

 private:
  Task Query();
};

// --- the video-streaming layer ---------------------------------------------------------

// The media address of a video id on the video host.
std::string VideoAddress(const std::string& videoId, bool live);

class VideoStreamPlayer final : public Component {
 public:
  Ref<VideoPlayer> videoPlayer;
  bool live = false;
  std::string videoId;  // as read from "VideoID"
  std::string address;  // as resolved
  void Start() override;
  std::string typeName() const override { return "VideoStreamPlayer"; }
};

// --- the player's controls -----------------------------------------------------------------

class Track final : public Component {
 public:
  Ref<Slider> tracking, audiovolume;
  bool slide = false;
  Ref<VideoPlayer> videoPlayer;
  Ref<AudioSource> audio;
  Ref<GameObject> MuteOn, MuteOff;
  float PreviousVolume = 1;

  void Start() override;
  void Update() override;
  // The seek bar: held, then let go at its value.
  void PointerDown();
  void PointerUp();
  void mute();
  void Dimute();
  void videovolume();
  void getaudio();
  void gotohome();
  // The frame a seek bar value stands for on a video of `frames` frames.
  static int64_t FrameAt(float value, int64_t frames);
  std::string typeName() const override { return "Track"; }
};

class FullscreenScript final : public Component {
 public:
  Ref<GameObject> Screen, Norlmodebtn;
  float normalScale = 1.45f, fullScale = 3;
  void setfullscreen();
  void returnnormalmode();
  bool fullscreen() const { return fullscreen_; }
  std::string typeName() const override { return "FullscreenScript"; }

 private:
  bool fullscreen_ = false;
};

class BackgroundVideoPlayer final : public Component {
 public:
  Ref<VideoPlayer> videoPlayer;
  float defaultVolume = 0.8f;
  void Awake() override;
  std::string typeName() const override { return "BackgroundVideoPlayer"; }
};

}  // namespace lumo::media
