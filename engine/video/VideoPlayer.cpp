/*
 * Takes decoded frames from a VideoDecoder and shows the one that is due through a VideoOutput.
 * Prepare builds the output and the decoder; Update then polls the decoder until it is ready, and
 * from there on moves clock_, turns it into a frame index and pops frames up to that index. Play,
 * Pause and SetFrame mostly change flags, the clock and the audio source, and the next Update
 * shows the result. wantPlay_ remembers a wish to play while the decoder is still opening, whereas
 * playing_ is true only once playback runs. Close drops the decoder and the sound before each new
 * opening and on destruction.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFeed.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/video/VideoDecoder.h"

namespace lumo {

namespace {

VideoBackend gBackend = VideoBackend::Auto;

// Desktop: one texture whose pixels are each new frame.
class TextureOutput final : public VideoOutput {
 public:
  explicit TextureOutput(Ref<RawImage> image) : image_(std::move(image)) {}
  void Show(VideoFrame& frame, int width, int height) override {
    if (frame.rgba.empty()) return;
    if (!texture_ || texture_->width() != width || texture_->height() != height) {
      texture_ = std::make_shared<Texture2D>(width, height);
      texture_->SetReadable(true);
      texture_->name = "video";
    }
    // Swapping avoids a copy: the texture takes the frame's buffer and the frame leaves with the
    // texture's previous pixels, so the caller can't read its picture afterwards. Touch() follows
    // because the pixels were changed in place.
    texture_->mutablePixels().swap(frame.rgba);
    texture_->Touch();
    if (image_) {
      image_->texture = texture_;
      image_->color = Color::white();
    }
  }
  std::shared_ptr<Texture2D> texture() const override { return texture_; }

 private:
  Ref<RawImage> image_;
  std::shared_ptr<Texture2D> texture_;
};

// Headless: nothing is drawn.
class CountingOutput final : public VideoOutput {
 public:
  void Show(VideoFrame&, int, int) override {}
};

// The choice set in code wins over the setting, and the setting over the platform. A setting with
// some other value falls through to the platform test, where having no platform at all counts as
// headless.
bool Headless() {
  if (gBackend != VideoBackend::Auto) return gBackend == VideoBackend::Headless;
  // LUMO_VIDEO_BACKEND=desktop draws the frames in the driver too (screenshots).
  const std::string chosen = Settings::Get("LUMO_VIDEO_BACKEND");
  if (chosen == "desktop") return false;
  if (chosen == "headless") return true;
  PlatformBackend* p = PlatformBackend::current();
  return !p || p->headless();
}

}  // namespace

void VideoPlayer::SetBackend(VideoBackend backend) { gBackend = backend; }
VideoBackend VideoPlayer::backend() { return Headless() ? VideoBackend::Headless : VideoBackend::Desktop; }

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() { Close(); }

void VideoPlayer::Close() {
  // The source may have been given another clip meanwhile, so it is stopped only while it still
  // holds this player's sound. output_ is left alone, which keeps the last picture available
  // through texture() after Stop.
  if (audioSource && sound_ && audioSource->clip == sound_) audioSource->Stop();
  decoder_.reset();
  sound_.reset();
  waiting_.reset();
  prepared_ = playing_ = false;
}

void VideoPlayer::Prepare() {
  Close();
  failed_ = false;
  error_.clear();
  frame_ = shownIndex_ = -1;
  clock_ = 0;
  shown_ = dropped_ = 0;
  ended_ = false;
  firstFrameSeconds_ = -1;
  // A Play() made before preparing is kept here, so it holds even with playOnAwake off.
  wantPlay_ = playOnAwake || wantPlay_;
  if (url.empty()) {
    failed_ = true;
    error_ = "no address to play";
    Log::Error("VideoPlayer: " + error_);
    if (errorReceived) errorReceived(error_);
    return;
  }
  const bool headless = Headless();
  output_ = headless ? std::unique_ptr<VideoOutput>(new CountingOutput) : std::make_unique<TextureOutput>(targetImage);
  decoder_ = std::make_unique<VideoDecoder>(url, !headless);
  openedAt_ = Time::realtimeSinceStartup();
}

void VideoPlayer::Play() {
  wantPlay_ = true;
  if (!prepared_) {
    if (!decoder_ && !failed_) Prepare();
    return;
  }
  if (playing_) return;
  if (ended_) {
    // Played to its end: play again from the start.
    ended_ = false;
    SetFrame(0);
    if (sound_ && audioSource) StartSound();
    playing_ = true;
    return;
  }
  playing_ = true;
  if (sound_ && audioSource) {
    if (audioSource->clip == sound_ && audioSource->isPaused()) audioSource->UnPause();
    else StartSound();
  }
}

void VideoPlayer::Pause() {
  wantPlay_ = false;
  if (!playing_) return;
  playing_ = false;
  if (sound_ && audioSource) audioSource->Pause();
}

void VideoPlayer::Stop() {
  wantPlay_ = false;
  Close();
  frame_ = -1;
  clock_ = 0;
}

void VideoPlayer::StartSound() {
  if (!audioSource || !sound_) return;
  // The sound is fed by the decoder and plays from wherever its feed is (the
  // decoder's seeks move it).
  audioSource->clip = sound_;
  audioSource->loop = false;
  audioSource->volume = volume_;
  audioSource->Play();
}

void VideoPlayer::SetFrame(int64_t index) {
  // Before preparation there is no frame rate to turn an index into a time, so the call does
  // nothing.
  if (!decoder_ || !prepared_) return;
  // With 300 frames, index 500 becomes 299. A count of 0 means the length is unknown, and then
  // only the lower bound applies.
  if (frameCount_ > 0) index = std::clamp<int64_t>(index, 0, frameCount_ - 1);
  index = std::max<int64_t>(index, 0);
  decoder_->Seek(index);
  frame_ = index;
  clock_ = static_cast<double>(index) / frameRate_;
  if (sound_ && audioSource) {
    // StartSound begins playing at once, so a player that isn't playing pauses the source right
    // after it. Play() then finds a paused source with this clip and resumes it.
    if (audioSource->clip != sound_) StartSound();
    if (!playing_) audioSource->Pause();
  }
}

void VideoPlayer::SetDirectAudioVolume(int, float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (audioSource) audioSource->volume = volume_;
}

float VideoPlayer::GetDirectAudioVolume(int) const { return volume_; }

int64_t VideoPlayer::soundStalls() const { return sound_ && sound_->feed() ? sound_->feed()->underruns() : 0; }

std::shared_ptr<Texture2D> VideoPlayer::texture() const { return output_ ? output_->texture() : nullptr; }

void VideoPlayer::OnDisable() { Pause(); }

void VideoPlayer::Update() {
  if (!decoder_) return;
  if (!prepared_) {
    switch (decoder_->state()) {
      case VideoDecoder::State::Opening: return;
      case VideoDecoder::State::Failed:
        failed_ = true;
        error_ = decoder_->error();
        decoder_.reset();
        Log::Error("VideoPlayer: " + error_);
        if (errorReceived) errorReceived(error_);
        return;
      case VideoDecoder::State::Ready: break;
    }
    const VideoInfo info = decoder_->info();
    width_ = info.width;
    height_ = info.height;
    frameRate_ = info.frameRate;
    frameCount_ = info.frameCount;
    hasAudio_ = info.hasAudio;
    if (std::shared_ptr<AudioFeed> feed = decoder_->sound()) sound_ = AudioClip::Fed("video", std::move(feed));
    prepared_ = true;
    Log::Info("VideoPlayer: " + url + " prepared (" + std::to_string(width_) + "x" + std::to_string(height_) + ", " +
              std::to_string(frameCount_) + " frames)");
    if (prepareCompleted) prepareCompleted();
    if (wantPlay_) {
      // prepareCompleted may already have called Play(). Clearing the flag keeps the call below
      // from returning early.
      playing_ = false;
      Play();
    }
  }
  if (!playing_) waiting_.reset();
  if (!playing_ && frame_ >= 0 && shown_ > 0) {
    // Paused: a seek still shows its frame.
    if (decoder_->NextIndex() == frame_) {
      VideoFrame f;
      if (decoder_->Pop(f)) {
        shownIndex_ = f.index;
        output_->Show(f, width_, height_);
      }
    }
    return;
  }
  if (!playing_) {
    // Prepared and not playing yet: the first frame shows as a poster.
    if (shown_ == 0 && decoder_->NextIndex() >= 0) {
      VideoFrame f;
      if (decoder_->Pop(f)) {
        frame_ = shownIndex_ = f.index;
        output_->Show(f, width_, height_);
        ++shown_;
      }
    }
    return;
  }
  // The clock: the sound's position while it plays, else real time.
  const bool soundLeads = sound_ && audioSource && audioSource->clip == sound_ && audioSource->isPlaying();
  if (soundLeads) clock_ = audioSource->time();
  else clock_ += Time::unscaledDeltaTime;
  // SetFrame stores index / frameRate_, and multiplying back can land a hair under the whole
  // number. The small addition keeps floor from choosing the frame before. At 30 frames a second,
  // 2.5 s gives frame 75.
  const int64_t due = static_cast<int64_t>(std::floor(clock_ * frameRate_ + 1e-6));
  VideoFrame f;
  bool got = false;
  // Takes everything that is due and keeps the last. With 10, 11, 12 and 13 queued and 12 due, 10
  // and 11 count as dropped, 12 is shown and 13 stays. When nothing is due, the previous picture
  // remains.
  while (decoder_->NextIndex() >= 0 && decoder_->NextIndex() <= due) {
    if (got) ++dropped_;
    if (!decoder_->Pop(f)) break;
    got = true;
  }
  if (got) {
    frame_ = shownIndex_ = f.index;
    output_->Show(f, width_, height_);
    ++shown_;
    if (firstFrameSeconds_ < 0) firstFrameSeconds_ = Time::realtimeSinceStartup() - openedAt_;
  }
  const AudioFeed* feed = sound_ ? sound_->feed() : nullptr;
  const bool starved = shown_ == 0 || (soundLeads && feed && feed->queued() == 0 && !feed->ended());
  if (starved && !waiting_) waiting_ = std::make_unique<Workers::Busy>();
  if (!starved) waiting_.reset();
  // Both tracks must be done: a sound longer than the picture plays out before the end is
  // reported. loopPointReached fires on each pass of a looping video.
  if (decoder_->ended() && !soundLeads) {
    if (loopPointReached) loopPointReached();
    if (isLooping) {
      SetFrame(0);
      // SetFrame starts the sound only when the source holds another clip. Here the source has
      // this clip but has stopped, so it needs starting again.
      if (sound_) StartSound();
    } else {
      playing_ = false;
      wantPlay_ = false;
      ended_ = true;
      waiting_.reset();
    }
  }
}

}  // namespace lumo
