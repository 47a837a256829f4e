#pragma once
// The engine's worker threads: heavy work that must not hold up a frame
// (decoding a downloaded picture, encoding and writing a saved drawing) runs
// here, in the order it was handed in, and the main thread picks up the result.
//
//   auto job = Workers::Start([state] { state->ok = Encode(*state); });
//   co_await WaitDone(job);          // resumes on the main thread once it ran
//
// Jobs must not touch scene objects: give them copies (or shared, immutable
// data) and read their results on the main thread. Two threads, started on
// first use; they end with the process.
#include <atomic>
#include <functional>
#include <memory>

namespace lumo {

class Workers {
 public:
  // Runs `job` on a worker thread.
  static void Run(std::function<void()> job);

  // A job whose end the main thread waits for (IsDone, for WaitDone).
  class Job {
   public:
    bool IsDone() const { return done_.load(std::memory_order_acquire); }

   private:
    friend class Workers;
    std::atomic<bool> done_{false};
  };
  static std::shared_ptr<Job> Start(std::function<void()> job);

  // Work the app waits for that runs on a thread of its own (a video's
  // decoder filling what is about to play): counted in pending() while the
  // handle lives, so that the scripted driver's time waits for it too.
  class Busy {
   public:
    Busy();
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
  };

  // Jobs handed in and not finished yet (and Busy handles alive).
  static int pending();
  // Waits until one of them finishes (or none is left), at most `ms`
  // milliseconds (the scripted driver, so that its simulated time does not run
  // ahead of work the app waits for).
  static void WaitForOne(int ms);
};

}  // namespace lumo
