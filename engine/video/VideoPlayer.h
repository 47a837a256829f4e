#pragma once
// The engine's video player: a component that plays a file or stream address
// with its sound routed to an AudioSource.
//
//   auto* v = go->AddComponent<VideoPlayer>();
//   v->url = "http://127.0.0.1:8765/media/videos/letters/5.mp4";
//   v->targetImage = rawImage;   // where the frames are shown
//   v->audioSource = source;     // where the sound plays
//   v->Prepare();                // plays once prepared when playOnAwake... or Play()
//
// Decoding runs off the main thread (VideoDecoder). The sound track plays
// through the engine's mixer on `audioSource`, fed by the decoder as it goes
// (AudioFeed), and is the clock: each frame the player shows the picture the
// sound has reached. When the sound stalls (a live stream waiting for its next
// piece), it plays silence and the picture waits with it; once the sound has
// played out, or without sound, the picture follows real time. Seeking is
// frame-accurate. `frame` and `frameCount` feed a seek bar (frameCount is 0
// for a live stream).
//
// Backends (the VideoOutput the player draws through):
//   Desktop   frames become the pixels of one texture shown on `targetImage`.
//   Headless  frames are decoded, counted and timed, and never drawn.
// The player picks the headless backend when the platform has no window
// (unless LUMO_VIDEO_BACKEND=desktop: the driver's screenshots), or when
// VideoPlayer::SetBackend or LUMO_VIDEO_BACKEND says so.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Workers.h"

namespace lumo {

class AudioSource;
class RawImage;
class Texture2D;
class VideoDecoder;
struct VideoFrame;

enum class VideoBackend { Auto, Desktop, Headless };

// What the player draws frames through.
class VideoOutput {
 public:
  virtual ~VideoOutput() = default;
  virtual void Show(VideoFrame& frame, int width, int height) = 0;
  virtual std::shared_ptr<Texture2D> texture() const { return nullptr; }
};

class VideoPlayer : public Component {
 public:
  std::string url;
  bool playOnAwake = true;  // plays as soon as it is prepared
  bool isLooping = false;
  Ref<RawImage> targetImage;
  Ref<AudioSource> audioSource;

  std::function<void()> prepareCompleted;
  std::function<void(const std::string&)> errorReceived;
  std::function<void()> loopPointReached;  // the end was reached

  // Opens `url` and decodes ahead; plays when prepared if playOnAwake (or after Play).
  void Prepare();
  // Plays (again from the start once it played to its end).
  void Play();
  void Pause();
  void Stop();
  // Goes to frame `index` (0 .. frameCount - 1).
  void SetFrame(int64_t index);
  // The sound's volume on the audio source (track 0's direct volume).
  void SetDirectAudioVolume(int track, float volume);
  float GetDirectAudioVolume(int track) const;

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  bool failed() const { return failed_; }
  const std::string& lastError() const { return error_; }
  // The frame shown last (-1 before the first).
  int64_t frame() const { return frame_; }
  // The index of the picture last put on the screen (-1 before the first).
  int64_t shownIndex() const { return shownIndex_; }
  int64_t frameCount() const { return frameCount_; }
  double frameRate() const { return frameRate_; }
  double time() const { return clock_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool hasAudio() const { return hasAudio_; }
  // Figures: frames shown, and frames decoded but passed over to keep up.
  int64_t framesShown() const { return shown_; }
  int64_t framesDropped() const { return dropped_; }
  // Times the sound ran dry while playing (a stream slower than its playing).
  int64_t soundStalls() const;
  std::shared_ptr<Texture2D> texture() const;
  // Real time from Prepare to the first frame shown (seconds; -1 until then).
  double firstFrameSeconds() const { return firstFrameSeconds_; }

  static void SetBackend(VideoBackend backend);
  static VideoBackend backend();

  VideoPlayer();
  ~VideoPlayer() override;
  void Update() override;
  void OnDisable() override;
  std::string typeName() const override { return "VideoPlayer"; }

 private:
  void Close();
  void StartSound();
  std::unique_ptr<VideoDecoder> decoder_;
  std::unique_ptr<VideoOutput> output_;
  std::shared_ptr<class AudioClip> sound_;
  bool prepared_ = false, playing_ = false, failed_ = false, wantPlay_ = false, ended_ = false;
  std::string error_;
  int64_t frame_ = -1, frameCount_ = 0, shown_ = 0, dropped_ = 0, shownIndex_ = -1;
  double frameRate_ = 0, clock_ = 0;
  int width_ = 0, height_ = 0;
  bool hasAudio_ = false;
  float volume_ = 1;
  double openedAt_ = 0, firstFrameSeconds_ = -1;
  // Held while playing waits on the decoder (no picture yet, or the sound ran
  // dry): the scripted driver's time then keeps to real time.
  std::unique_ptr<Workers::Busy> waiting_;
};

}  // namespace lumo
