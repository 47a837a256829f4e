// Figures of the video player, against the real content server on loopback,
// in a real-time frame loop (60 frames a second, headless, frames converted
// into a texture's pixels as on the desktop):
//
//   - a 720p sample made by ffmpeg (H.264 and AAC, 30 frames a second):
//     frames shown and passed over while it plays at its own rate, the
//     decoder on one core; CPU time per second of playback (all threads);
//     peak memory while playing;
//   - the time from the tap (Prepare) to the first frame shown, for the 720p
//     sample and for a sample-pack clip;
//   - with --long M, a video of M minutes (320 x 180, 15 frames a second, AAC
//     sound) played for a few seconds: memory resident while it plays, above
//     what the process held before the tap.
//
//   media_video_figures [--pack DIR] [--seconds S] [--long M]
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/ui/UI.h"
#include "engine/video/VideoPlayer.h"
#include "server_process.hpp"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace lumo;

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Resident memory now (MiB).
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void Step() {
  const auto begin = Clock::now();
  World::Get().Frame(1.0f / 60);
  std::this_thread::sleep_until(begin + std::chrono::microseconds(16667));
}

struct Run {
  double firstFrame = -1, cpuPerSecond = 0, peak = 0, played = 0;
  double residentBefore = 0, residentPlaying = 0;  // MiB: before the tap, the most while playing
  int64_t frames = 0, shown = 0, dropped = 0;
  bool ok = false;
  std::string error;
};

Run Play(const std::string& url, double limitSeconds) {
  Run r;
  GameObject* go = GameObject::Create("Screen");
  go->AddComponent<RectTransform>();
  auto* image = go->AddComponent<RawImage>();
  auto* sound = go->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  auto* video = go->AddComponent<VideoPlayer>();
  video->targetImage = image;
  video->audioSource = sound;
  video->url = url;
  bool ended = false;
  video->loopPointReached = [&] { ended = true; };
  r.residentBefore = ResidentMiB();
  const auto start = Clock::now();
  video->Prepare();
  double cpuAtFirst = 0;
  Clock::time_point first{};
  while (!ended && !video->failed() && Clock::now() - start < std::chrono::duration<double>(limitSeconds + 30)) {
    Step();
    r.residentPlaying = std::max(r.residentPlaying, ResidentMiB());
    if (r.firstFrame < 0 && video->framesShown() > 0) {
      r.firstFrame = std::chrono::duration<double>(Clock::now() - start).count();
      cpuAtFirst = CpuSeconds();
      first = Clock::now();
    }
    if (r.firstFrame >= 0 && Clock::now() - first > std::chrono::duration<double>(limitSeconds)) break;
  }
  r.ok = !video->failed();
  r.error = video->lastError();
  r.frames = video->frameCount();
  r.shown = video->framesShown();
  r.dropped = video->framesDropped();
  r.played = r.firstFrame >= 0 ? std::chrono::duration<double>(Clock::now() - first).count() : 0;
  r.cpuPerSecond = r.played > 0 ? (CpuSeconds() - cpuAtFirst) / r.played : 0;
  r.peak = PeakMiB();
  Destroy(go);
  World::Get().Frame(1.0f / 60);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::string pack = "build/content-pack";
  double seconds = 10;
  double longMinutes = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--pack") pack = argv[i + 1];
    if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    if (a == "--long") longMinutes = std::atof(argv[i + 1]);
  }
  Log::SetEchoToStderr(false);
  lumo::test::TempDir dir;
  const fs::path served = dir.path() / "pack";
  fs::create_directories(served / "records");
  fs::create_directories(served / "media/videos/bench");
  std::ofstream(served / "settings.json") << "{}";
  const fs::path sample = served / "media/videos/bench/720p.mp4";
  const std::string make = "ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=30 -f lavfi -i "
                           "sine=frequency=440:sample_rate=44100 -t " + std::to_string(static_cast<int>(seconds) + 2) +
                           " -c:v libx264 -preset veryfast -pix_fmt yuv420p -c:a aac -shortest " + sample.string();
  if (std::system(make.c_str()) != 0) {
    std::fprintf(stderr, "ffmpeg could not make the 720p sample\n");
    return 2;
  }
  const fs::path longSample = served / "media/videos/bench/long.mp4";
  if (longMinutes > 0) {
    const std::string makeLong = "ffmpeg -v error -y -f lavfi -i testsrc=size=320x180:rate=15 -f lavfi -i "
                                 "sine=frequency=440:sample_rate=44100 -t " + std::to_string(longMinutes * 60) +
                                 " -c:v libx264 -preset ultrafast -g 150 -pix_fmt yuv420p -c:a aac -b:a 64k " +
                                 longSample.string();
    if (std::system(makeLong.c_str()) != 0) {
      std::fprintf(stderr, "ffmpeg could not make the long sample\n");
      return 2;
    }
  }
  const fs::path clip = fs::path(pack) / "media/videos/watch/lumo-song-1.mp4";
  if (fs::exists(clip)) fs::copy_file(clip, served / "media/videos/bench/clip.mp4");
  lumo::test::ServerProcess server;
  if (!server.start(LUMO_SERVER_BIN, {"--pack", served.string(), "--db", (dir.path() / "db").string()})) {
    std::fprintf(stderr, "the content server did not start: %s\n", server.error().c_str());
    return 2;
  }
  AudioSystem::Get().EnsureOpen();
  VideoPlayer::SetBackend(VideoBackend::Desktop);  // frames become pixels, as on the desktop

  const Run big = Play(server.base_url() + "/media/videos/bench/720p.mp4", seconds);
  if (!big.ok) {
    std::fprintf(stderr, "the 720p sample did not play: %s\n", big.error.c_str());
    return 1;
  }
  std::printf("720p, 30 fps, %.1f s played: %lld frames shown, %lld passed over (of %lld)\n", big.played,
              static_cast<long long>(big.shown), static_cast<long long>(big.dropped), static_cast<long long>(big.frames));
  std::printf("  CPU per second of playback: %.3f s (all threads); peak memory %.1f MiB\n", big.cpuPerSecond, big.peak);
  std::printf("  tap to first frame: %.0f ms\n", big.firstFrame * 1000);
  if (fs::exists(served / "media/videos/bench/clip.mp4")) {
    const Run small = Play(server.base_url() + "/media/videos/bench/clip.mp4", 2);
    std::printf("sample-pack clip (640x360): tap to first frame %.0f ms\n", small.firstFrame * 1000);
  }
  if (longMinutes > 0) {
    const Run longRun = Play(server.base_url() + "/media/videos/bench/long.mp4", 4);
    if (!longRun.ok) {
      std::fprintf(stderr, "the long sample did not play: %s\n", longRun.error.c_str());
      return 1;
    }
    std::printf("%.0f-minute video (320x180, %.1f MiB file): resident %.1f MiB while playing, %.1f MiB above the "
                "%.1f MiB before the tap; tap to first frame %.0f ms\n",
                longMinutes, static_cast<double>(fs::file_size(longSample)) / (1024.0 * 1024.0), longRun.residentPlaying,
                longRun.residentPlaying - longRun.residentBefore, longRun.residentBefore, longRun.firstFrame * 1000);
  }
  return big.dropped == 0 ? 0 : 1;
}
