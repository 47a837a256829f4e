#pragma once
// The sound device and the engine's own mixer.
//
// Every sound the app makes is a voice: a clip, a position, a pitch and a
// volume. The mixer sums the voices itself, resampling each one by its pitch
// (linear interpolation), so pitch really changes the playback speed. Voices
// belong to an owner (an AudioSource or the sound player); an owner's gain and
// pitch apply to all of its voices, on top of each voice's own.
//
// Backends:
//   Desktop   SDL opens the default device and calls the mixer from its audio
//             thread. The device is opened on a thread of its own once the
//             first frame is on screen (finding no device can take a tenth of
//             a second); until it is there, and for good when there is none,
//             the mixer runs as Headless, so nothing waits for it.
//   Headless  no device: the mixer is run from the frame loop for the real
//             time each frame lasted, so playback advances exactly as it would
//             on a device, frame by frame.
// Decoding needs no device at all (AudioDecoder.h). Streamed clips (music)
// are decoded by their voices as they play; fed clips (a video's sound) play
// what their producer writes into their AudioFeed, and a stall in it is
// silence that holds their position.
// Audio runs on real time: a time scale of 0 does not pause it.
//
// Nothing needs to call Init: the first clip played opens the headless
// backend. The desktop app calls Init(Desktop) at start.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lumo {

class AudioClip;

enum class AudioBackend { Headless, Desktop };

class AudioSystem {
 public:
  static constexpr int kRate = 44100;
  static constexpr int kChannels = 2;
  using VoiceId = uint64_t;

  static AudioSystem& Get();

  // Opens the backend (again, if another one is open). Desktop: the device
  // follows after the first frame (see above); backend() says Headless until
  // it is open, and stays so when there is none.
  bool Init(AudioBackend backend);
  void Shutdown();
  // Opens the headless backend unless one is open.
  bool EnsureOpen();
  bool isOpen() const { return open_; }
  // The backend in use (Headless after a desktop fallback).
  AudioBackend backend() const { return backend_; }

  // --- voices (main thread) ---
  struct VoiceDesc {
    std::shared_ptr<const AudioClip> clip;
    uint32_t owner = 0;
    float volume = 1;   // this voice's own volume, times its owner's gain
    float pitch = 1;    // this voice's own pitch, times its owner's pitch
    bool loop = false;
    double startSeconds = 0;
  };
  VoiceId Start(const VoiceDesc& desc);
  void Stop(VoiceId voice);
  void StopOwner(uint32_t owner);
  void SetPaused(VoiceId voice, bool paused);
  void SetLoop(VoiceId voice, bool loop);
  // Not for a voice of a fed clip: its feed's producer moves it (AudioFeed::Flush).
  void Seek(VoiceId voice, double seconds);
  // Playing or paused, and not at its end.
  bool Exists(VoiceId voice) const;
  bool IsPaused(VoiceId voice) const;
  // Position in seconds of the clip; 0 for a voice that is gone.
  double Position(VoiceId voice) const;
  // Output frames the voice has been mixed into so far.
  int64_t FramesMixed(VoiceId voice) const;
  int voiceCount() const;

  uint32_t NewOwner();
  void SetOwner(uint32_t owner, float gain, float pitch);
  // Pauses or resumes every voice of the owner.
  void SetOwnerPaused(uint32_t owner, bool paused);
  bool IsOwnerPaused(uint32_t owner) const;
  // Some voice of the owner is there and neither it nor the owner is paused.
  bool OwnerPlaying(uint32_t owner) const;
  void ReleaseOwner(uint32_t owner);

  // --- mixing ---
  // Mixes `frames` frames of interleaved stereo floats in -1..1 and advances
  // every voice. The desktop device calls it from its thread; the headless
  // backend calls it from the frame loop; tests call it directly.
  void Render(float* out, int frames);
  int64_t framesRendered() const;

  // Headless: mixes the frames that `seconds` of real time hold (the frame
  // loop's hook calls this with each frame's unscaled duration).
  void Advance(double seconds);

 private:
  AudioSystem() = default;
  struct Stream;  // the decoding window of a voice of a streamed clip
  struct Voice {
    VoiceId id;
    std::shared_ptr<const AudioClip> clip;
    uint32_t owner;
    double pos;  // in clip frames
    float volume;
    float pitch;
    bool loop;
    bool paused;
    int64_t framesMixed;
    std::shared_ptr<Stream> stream;
  };
  struct Owner {
    float gain = 1;
    float pitch = 1;
    bool paused = false;
  };
  const Voice* Find(VoiceId id) const;
  Voice* Find(VoiceId id);
  void InstallHook();
  void OpenDevice();         // the device thread
  void AdoptDevice();        // the frame loop, once the thread is done
  static void DeviceCallback(void* self, uint8_t* stream, int len);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::unordered_map<uint32_t, Owner> owners_;
  VoiceId nextVoice_ = 1;
  uint32_t nextOwner_ = 1;
  int64_t framesRendered_ = 0;
  double pendingFrames_ = 0;
  std::vector<float> scratch_;        // headless output, thrown away
  std::vector<float> deviceScratch_;  // desktop: float mix before conversion
  bool open_ = false;
  bool sdlAudioOwned_ = false;
  bool hookInstalled_ = false;
  AudioBackend backend_ = AudioBackend::Headless;
  // The desktop device: asked for, being opened on deviceThread_, and its id.
  bool wantDevice_ = false;
  std::thread deviceThread_;
  std::atomic<int> deviceState_{0};  // 0 none, 1 opening, 2 opened, 3 failed
  uint32_t device_ = 0;
  std::string deviceError_;
};

}  // namespace lumo
