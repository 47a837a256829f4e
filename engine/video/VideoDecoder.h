#pragma once
// Decodes a video file or stream (MP4, HLS playlists, anything FFmpeg's
// libavformat opens, local or over HTTP) on a thread of its own.
//
// Two threads: a reader opens the address (what the main thread needs to
// know: size, frame rate, frame count) and then reads the stream once, for
// both its tracks, into a packet queue per track, about two seconds ahead; a
// decoder turns the pictures into a short queue of frames and the sound, in
// the mixer's format, into an AudioFeed (sound()) about two seconds ahead,
// which the player plays as a fed clip on its AudioSource and which leads the
// picture. Neither track is held whole, so a long video costs no more memory
// than a short one, and a live stream (an HLS playlist without an end, whose
// pieces appear as it plays) starts as soon as its first pieces are there:
// the reader's wait for the next piece holds up no decoding. When the reader
// is full of pictures and no sound comes (a sound track shorter than the
// video), the feed is ended and the picture goes on by itself.
//
// The main thread takes frames by their index; a seek asks the thread to go
// to a frame, and the first frame it queues after it is exactly that frame
// (the thread decodes from the key frame before it and drops the rest); the
// feed goes to the same time at once, and the sound written after it starts
// exactly there. Without `convert` the frames carry no pixels (the headless
// backend: real frame counts and positions, no drawing).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Workers.h"

namespace lumo {

class AudioFeed;

struct VideoInfo {
  int width = 0, height = 0;
  double frameRate = 0;
  int64_t frameCount = 0;  // 0 when unknown (a live stream without an end)
  double duration = 0;     // seconds; 0 when unknown
  bool hasAudio = false;
};

struct VideoFrame {
  int64_t index = -1;          // from 0
  std::vector<uint8_t> rgba;   // width x height x 4, row 0 at the top; empty without `convert`
};

class VideoDecoder {
 public:
  enum class State { Opening, Ready, Failed };
  static constexpr int kQueueFrames = 6;
  // How far the sound is decoded ahead (frames at 44100 Hz: two seconds).
  static constexpr int64_t kSoundAheadFrames = 2 * 44100;
  // Packets of each track read ahead of its decoder (about two seconds).
  static constexpr std::size_t kPacketsAhead = 64;
  // Packets read ahead in all, at most; when the reader is that full of
  // pictures and no sound comes, the sound is taken to have ended.
  static constexpr int64_t kMaxQueuedBytes = int64_t{32} << 20;

  VideoDecoder(std::string url, bool convert);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  State state() const;
  std::string error() const;
  VideoInfo info() const;  // valid once Ready
  // The sound track as it is decoded (valid once Ready; null without sound).
  std::shared_ptr<AudioFeed> sound() const;

  // The index of the next queued frame, or -1 when none is queued.
  int64_t NextIndex() const;
  // Takes the next queued frame; false when none is queued.
  bool Pop(VideoFrame& out);
  // Every frame (of the picture) has been decoded and taken.
  bool ended() const;
  // Goes to `frame`; frames queued before are dropped.
  void Seek(int64_t frame);
  // Frames decoded so far (all of them, taken or not).
  int64_t decoded() const;

 private:
  struct Opening;
  void Open(Opening& o);
  void Read();
  void Run();
  void Fail(std::string why);
  std::string url_;
  bool convert_;
  std::unique_ptr<Opening> opened_;
  std::shared_ptr<Workers::Job> opening_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  State state_ = State::Opening;
  std::string error_;
  VideoInfo info_;
  std::shared_ptr<AudioFeed> feed_;
  uint64_t seekEpoch_ = 0;   // the feed's epoch after the last seek
  uint64_t seekSerial_ = 0;  // seeks asked for
  std::deque<VideoFrame> queue_;
  bool eof_ = false;
  bool stop_ = false;
  int64_t seekTo_ = -1;
  int64_t decoded_ = 0;
  // What wakes the decoder when it has nothing to do: a frame taken, packets
  // read, sound played (from the mixer's thread, through the feed), a seek.
  struct Signal {
    std::mutex mutex;
    std::condition_variable wake;
    uint64_t count = 0;
    void Poke() {
      {
        std::lock_guard lock(mutex);
        ++count;
      }
      wake.notify_all();
    }
  };
  std::shared_ptr<Signal> idle_ = std::make_shared<Signal>();
  std::thread thread_;  // decodes
  std::thread reader_;  // reads
};

}  // namespace lumo
