/*
 * Holds stereo frames in a ring between a producer and the mixer, under one lock. Frames keep
 * absolute numbers: first_ and count_ mark the span held, pos_ the fractional place of playback in
 * it. Write adds at the far end, and Mix interpolates at pos_, then gives up the frames it has
 * passed. Flush starts a new span and raises the epoch, which makes Write and End calls with the
 * old number have no effect.
 */
#include "engine/audio/AudioFeed.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumo {

// capacity_ is declared before ring_, so it is already set when it sizes the ring.
AudioFeed::AudioFeed(int64_t capacityFrames)
    : capacity_(std::max<int64_t>(capacityFrames, 16)), ring_(static_cast<std::size_t>(capacity_) * 2) {}

uint64_t AudioFeed::epoch() const {
  std::lock_guard lock(mutex_);
  return epoch_;
}

int64_t AudioFeed::Write(const int16_t* stereo, int64_t frames, uint64_t epoch) {
  std::lock_guard lock(mutex_);
  if (epoch != epoch_ || ended_) return frames;  // from before a flush, or after the end: not wanted
  const int64_t n = std::clamp<int64_t>(capacity_ - count_, 0, frames);
  for (int64_t k = 0; k < n; ++k) {
    const std::size_t at = static_cast<std::size_t>((first_ + count_ + k) % capacity_) * 2;
    ring_[at] = stereo[2 * k];
    ring_[at + 1] = stereo[2 * k + 1];
  }
  count_ += n;
  return n;
}

int64_t AudioFeed::room() const {
  std::lock_guard lock(mutex_);
  return ended_ ? 0 : capacity_ - count_;
}

void AudioFeed::End(uint64_t epoch) {
  std::lock_guard lock(mutex_);
  if (epoch == epoch_) ended_ = true;
}

uint64_t AudioFeed::Flush(int64_t frame) {
  std::lock_guard lock(mutex_);
  first_ = std::max<int64_t>(frame, 0);
  count_ = 0;
  pos_ = static_cast<double>(first_);
  ended_ = starved_ = false;
  return ++epoch_;
}

double AudioFeed::position() const {
  std::lock_guard lock(mutex_);
  return pos_;
}

int64_t AudioFeed::queued() const {
  std::lock_guard lock(mutex_);
  return count_;
}

bool AudioFeed::ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

bool AudioFeed::drained() const {
  std::lock_guard lock(mutex_);
  return ended_ && pos_ >= static_cast<double>(first_ + count_);
}

int64_t AudioFeed::underruns() const {
  std::lock_guard lock(mutex_);
  return underruns_;
}

void AudioFeed::SetOnRoom(std::function<void()> onRoom) {
  std::lock_guard lock(mutex_);
  onRoom_ = std::move(onRoom);
}

int AudioFeed::Mix(float* out, int frames, double step, float gain) {
  constexpr float kScale = 1.0f / 32768.0f;
  std::function<void()> onRoom;
  int f = 0;
  {
    std::lock_guard lock(mutex_);
    const int64_t end = first_ + count_;
    // One subtraction is enough to wrap, since k - first_ is below capacity_. With capacity 16 and
    // first_ 20, base is 4, and frame 33 gives 4 + 13 = 17, so slot 1.
    const int64_t base = first_ % capacity_;  // the ring's slot of first_
    auto at = [&](int64_t k) {
      int64_t slot = base + (k - first_);
      if (slot >= capacity_) slot -= capacity_;
      return &ring_[static_cast<std::size_t>(slot) * 2];
    };
    for (; f < frames; ++f) {
      const auto i = static_cast<int64_t>(pos_);  // pos_ >= 0
      int64_t j = i + 1;
      if (j >= end) {
        if (ended_ && i < end) {
          j = i;  // the last frame, alone
        } else {
          // starved_ makes a stall that lasts over several buffers count once; the next frame
          // mixed clears it.
          if (!ended_ && !starved_) {
            ++underruns_;
            starved_ = true;
          }
          break;
        }
      }
      const float t = static_cast<float>(pos_ - static_cast<double>(i));
      const int16_t* a = at(i);
      const int16_t* b = at(j);
      // At pos_ 10.25 this is three quarters of frame 10 and one quarter of frame 11.
      out[2 * f] += (a[0] + (b[0] - a[0]) * t) * kScale * gain;
      out[2 * f + 1] += (a[1] + (b[1] - a[1]) * t) * kScale * gain;
      pos_ += step;
      starved_ = false;
    }
    // The frames passed are free for the producer; the one under the position
    // stays (the next buffer interpolates from it).
    const int64_t keepFrom = std::clamp<int64_t>(static_cast<int64_t>(pos_), first_, end);
    // Copied under the lock but called after it: the callback may call room() or Write, which take
    // the same non-recursive mutex.
    if (keepFrom > first_) onRoom = onRoom_;
    count_ -= keepFrom - first_;
    first_ = keepFrom;
  }
  if (onRoom) onRoom();
  return f;
}

}  // namespace lumo
