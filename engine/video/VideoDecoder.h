#pragma once
// Decodes a video file or stream (MP4, HLS playlists, anything FFmpeg's
// libavformat opens, local or over HTTP) on a thread of its own.
//
// The thread opens the address, reads what the main thread needs to know
// (size, frame rate, frame count), decodes the whole sound track into PCM in
// the mixer's format (so the sound plays through the engine's mixer like any
// clip, and leads the picture), then decodes pictures ahead into a short
// queue. The main thread takes frames by their index; a seek asks the thread
// to go to a frame, and the first frame it queues after it is exactly that
// frame (the thread decodes from the key frame before it and drops the rest).
// Without `convert` the frames carry no pixels (the headless backend: real
// frame counts and positions, no drawing).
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

  VideoDecoder(std::string url, bool convert);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  State state() const;
  std::string error() const;
  VideoInfo info() const;  // valid once Ready
  // The sound track, interleaved stereo at 44100 Hz (valid once Ready; taken once).
  std::vector<int16_t> TakeAudio();

  // The index of the next queued frame, or -1 when none is queued.
  int64_t NextIndex() const;
  // Takes the next queued frame; false when none is queued.
  bool Pop(VideoFrame& out);
  // Every frame has been decoded and taken.
  bool ended() const;
  // Goes to `frame`; frames queued before are dropped.
  void Seek(int64_t frame);
  // Frames decoded so far (all of them, taken or not).
  int64_t decoded() const;

 private:
  struct Opening;
  void Open(Opening& o);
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
  std::vector<int16_t> audio_;
  std::deque<VideoFrame> queue_;
  bool eof_ = false;
  bool stop_ = false;
  int64_t seekTo_ = -1;
  int64_t decoded_ = 0;
  std::thread thread_;
};

}  // namespace lumo
