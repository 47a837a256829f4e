#pragma once
// Sound that arrives while it plays: a ring of PCM frames in the mixer's
// format (AudioSystem::kRate, 16-bit stereo) that a producer thread (a video's
// decoder) appends to and one voice of the mixer plays from. A clip made with
// AudioClip::Fed plays it like any other clip on an AudioSource.
//
//   Producer   Write appends what fits (room() frames); End says nothing more
//              will come. Frames are numbered from the feed's start (frame 0
//              is time 0 of the video); the first written after a Flush is
//              the flush's frame.
//   Mixer      Mix plays from position() on and releases the frames it has
//              passed. When the frames it needs have not arrived (a network
//              stall), it plays silence for the rest of that buffer and the
//              position stays where it is: the clock of whatever follows the
//              sound waits with it. Once ended and played out, the feed is
//              drained and its voice ends.
//   Flush      (a seek, a stop) drops every queued frame and puts the
//              position at `frame`. It returns a new epoch: frames written
//              with an older one (decoded before the seek, written after it)
//              are dropped, so no sound from before a seek plays after it.
//
// Every operation takes the feed's own lock, briefly; any thread may call any
// of them.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace lumo {

class AudioFeed {
 public:
  // Room for `capacityFrames` frames queued at once.
  explicit AudioFeed(int64_t capacityFrames);

  // --- the producer ---
  uint64_t epoch() const;
  // Appends up to room() of `frames` stereo frames; returns how many went in
  // (all of them are dropped, and counted as taken, when `epoch` is stale).
  int64_t Write(const int16_t* stereo, int64_t frames, uint64_t epoch);
  // Frames that fit now.
  int64_t room() const;
  // Nothing more will come (for the epoch given).
  void End(uint64_t epoch);

  // --- anyone ---
  // Drops what is queued; playing goes on from `frame`. Returns the new epoch.
  uint64_t Flush(int64_t frame);
  // The position of the sound in frames (fractional with a pitch other than 1).
  double position() const;
  int64_t queued() const;
  bool ended() const;
  // Ended and played out.
  bool drained() const;
  // Times the sound ran dry before its end (each stall counted once).
  int64_t underruns() const;
  int64_t capacity() const { return capacity_; }
  // Called (from the mixer's thread, without the feed's lock) when playing
  // has made room: the producer waits on it instead of looking again and again.
  void SetOnRoom(std::function<void()> onRoom);

  // --- the mixer ---
  // Adds `frames` frames of the sound to `out` (interleaved stereo floats),
  // stepping `step` source frames per output frame, times `gain`. Returns the
  // output frames it filled: fewer on a stall or at the end.
  int Mix(float* out, int frames, double step, float gain);

 private:
  mutable std::mutex mutex_;
  int64_t capacity_;
  std::vector<int16_t> ring_;  // capacity_ frames; frame k at k % capacity_
  int64_t first_ = 0;          // the oldest frame kept
  int64_t count_ = 0;          // frames kept from first_ on
  double pos_ = 0;
  bool ended_ = false;
  bool starved_ = false;
  uint64_t epoch_ = 1;
  int64_t underruns_ = 0;
  std::function<void()> onRoom_;
};

}  // namespace lumo
