// Audio on the headless backend: real decoding (sox and lame make the files),
// the engine's mixer run frame by frame, and the record of what was played.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioLog.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
constexpr int kRate = AudioSystem::kRate;

void Shell(const std::string& cmd) { ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd; }

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// A sox tone: `seconds` of a sine at `hz`, mono, 22.05 kHz.
void MakeTone(const fs::path& path, double seconds, int hz) {
  fs::create_directories(path.parent_path());
  Shell(std::string(LUMO_SOX) + " -n -r 22050 -c 1 " + Quote(path) + " synth " + std::to_string(seconds) + " sine " +
      std::to_string(hz));
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A mono 16-bit sine made in memory, at the mixer's rate.
std::shared_ptr<AudioClip> Sine(double seconds, double hz, std::string name = "sine") {
  std::vector<int16_t> pcm(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(16000 * std::sin(2 * M_PI * hz * i / kRate));
  return AudioClip::Create(std::move(name), 1, kRate, std::move(pcm));
}

int Warnings() {
  int n = 0;
  for (auto& l : Log::Lines())
    if (l.level == LogLevel::Warning) ++n;
  return n;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Get().Reset();
    Log::SetEchoToStderr(false);
    Log::Clear();
    AudioLog::Clear();
    AudioClip::ClearResourceCache();
    ASSERT_TRUE(AudioSystem::Get().EnsureOpen());
    dir_ = fs::temp_directory_path() / ("lumo-audio-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    World::Get().Reset();
    Settings::ClearOverrides();
    fs::remove_all(dir_);
  }
  // Mixes in blocks until `done` says stop, and returns the frames mixed.
  template <class F>
  static int64_t MixUntil(F done, int64_t limit = 10 * kRate) {
    std::vector<float> buf(64 * 2);
    int64_t frames = 0;
    while (!done() && frames < limit) {
      AudioSystem::Get().Render(buf.data(), 64);
      frames += 64;
    }
    return frames;
  }
  fs::path dir_;
};

TEST_F(AudioTest, LameMp3DecodesToAClipOfAboutItsLength) {
  MakeTone(dir_ / "tone.wav", 0.5, 440);
  Shell(std::string(LUMO_LAME) + " --quiet " + Quote(dir_ / "tone.wav") + " " + Quote(dir_ / "tone.mp3"));
  std::string error;
  auto clip = AudioClip::Decode(Bytes(dir_ / "tone.mp3"), "tone", &error);
  ASSERT_TRUE(clip) << error;
  // lame pads a little at both ends.
  EXPECT_NEAR(clip->length(), 0.5f, 0.1f);
  EXPECT_EQ(clip->frequency(), kRate);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->name, "tone");

  auto wav = AudioClip::LoadFile((dir_ / "tone.wav").string(), &error);
  ASSERT_TRUE(wav) << error;
  EXPECT_NEAR(wav->length(), 0.5f, 0.01f);

  // Not a sound, or nothing at all: a clean error, no clip.
  std::vector<uint8_t> junk(4000, 'x');
  error.clear();
  EXPECT_FALSE(AudioClip::Decode(junk, "junk", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(AudioClip::Decode({}, "empty", &error));
  EXPECT_FALSE(AudioClip::LoadFile((dir_ / "missing.wav").string(), &error));
}

TEST_F(AudioTest, SoundPlayerPlaysClipsByNameFromTheResources) {
  Settings::Override("LUMO_RESOURCE_DIR", dir_.string());
  MakeTone(dir_ / "clips" / "True answer.wav", 0.3, 660);
  MakeTone(dir_ / "clips" / "رائع.wav", 0.3, 550);
  MakeTone(dir_ / "secret.wav", 0.3, 550);  // outside the clips folder

  GameObject* go = GameObject::Create("SoundPlayer");
  auto* player = go->AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::instance(), player);

  EXPECT_TRUE(player->Play("True answer"));
  EXPECT_TRUE(player->Play("رائع", 0.5f, 1.25f));
  ASSERT_EQ(AudioLog::Entries().size(), 2u);
  const AudioLogEntry& e = AudioLog::Entries()[1];
  EXPECT_EQ(e.clip, "رائع");
  EXPECT_FLOAT_EQ(e.volume, 0.5f);
  EXPECT_FLOAT_EQ(e.pitch, 1.25f);
  EXPECT_EQ(e.source, "SoundPlayer");
  EXPECT_EQ(e.kind, "Sound");
  EXPECT_TRUE(player->isPlaying());
  ASSERT_TRUE(player->GetClip("True answer"));
  EXPECT_NEAR(player->GetClip("True answer")->length(), 0.3f, 0.01f);

  // Unknown names, and names that would leave the clips folder: one warning
  // line each, nothing played.
  const int voices = AudioSystem::Get().voiceCount();
  for (const char* name : {"No such clip", "../secret", "/etc/passwd", ""}) {
    const int before = Warnings();
    EXPECT_FALSE(player->Play(name)) << name;
    EXPECT_EQ(Warnings(), before + 1) << name;
    EXPECT_TRUE(Log::Contains(std::string("no clip named \"") + name + "\"")) << name;
  }
  EXPECT_EQ(AudioLog::Entries().size(), 2u);
  EXPECT_EQ(AudioSystem::Get().voiceCount(), voices);

  // The sounds end with their player.
  go->SetActive(false);
  EXPECT_FALSE(player->isPlaying());
}

// What one voice of `clip` sounds like: `frames` frames from `start` seconds.
std::vector<float> Voice(const std::shared_ptr<AudioClip>& clip, double start, float pitch, bool loop, int frames) {
  AudioSystem::VoiceDesc d;
  d.clip = clip;
  d.startSeconds = start;
  d.pitch = pitch;
  d.loop = loop;
  const AudioSystem::VoiceId id = AudioSystem::Get().Start(d);
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  for (int done = 0; done < frames; done += 1000)
    AudioSystem::Get().Render(out.data() + static_cast<size_t>(done) * 2, std::min(1000, frames - done));
  AudioSystem::Get().Stop(id);
  return out;
}

TEST_F(AudioTest, LongClipsStreamAndSoundTheSameAsDecodedWhole) {
  // Music-length, at the mixer's rate: 44.1 kHz mono (sox makes it).
  Settings::Override("LUMO_RESOURCE_DIR", dir_.string());
  const fs::path file = dir_ / "clips" / "Long Song.wav";
  fs::create_directories(file.parent_path());
  Shell(std::string(LUMO_SOX) + " -n -r 44100 -c 1 " + Quote(file) + " synth " +
        std::to_string(AudioClip::kStreamSeconds + 2) + " sine 300-900");
  auto streamed = AudioClip::LoadResource("Long Song");
  ASSERT_TRUE(streamed);
  EXPECT_TRUE(streamed->streamed());
  EXPECT_TRUE(streamed->pcm().empty()) << "nothing held decoded";
  std::string error;
  auto whole = AudioClip::LoadFile(file.string(), &error);
  ASSERT_TRUE(whole) << error;
  EXPECT_FALSE(whole->streamed());
  ASSERT_EQ(streamed->samples(), whole->samples());

  const double end = whole->length();
  // From the start; across the loop back to the start; at a pitch; a jump back.
  const struct {
    const char* what;
    double start;
    float pitch;
    bool loop;
  } cases[] = {{"from the start", 0, 1, false},
               {"looping over the end", end - 0.05, 1, true},
               {"faster, looping", end - 0.1, 1.7f, true},
               {"slower, in the middle", 3.21, 0.6f, false},
               {"off the end, once", end - 0.02, 1, false}};
  for (const auto& c : cases) {
    const std::vector<float> a = Voice(whole, c.start, c.pitch, c.loop, 9000);
    const std::vector<float> b = Voice(streamed, c.start, c.pitch, c.loop, 9000);
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    EXPECT_EQ(differ, 0u) << c.what;
  }
  // A short clip is decoded whole, as before.
  MakeTone(dir_ / "clips" / "Short.wav", 0.3, 440);
  auto shortClip = AudioClip::LoadResource("Short");
  ASSERT_TRUE(shortClip);
  EXPECT_FALSE(shortClip->streamed());
}

TEST_F(AudioTest, TheDesktopDeviceOpensWithoutHoldingUpTheFrames) {
  // Whether or not this machine has a sound device: the frames go on at once
  // on the headless mixer, and the device (if any) takes over later.
  AudioSystem& audio = AudioSystem::Get();
  ASSERT_TRUE(audio.Init(AudioBackend::Desktop));
  EXPECT_EQ(audio.backend(), AudioBackend::Headless) << "no device before the first frame";
  auto clip = Sine(2.0, 440, "tone");
  AudioSystem::VoiceDesc d;
  d.clip = clip;
  const AudioSystem::VoiceId id = audio.Start(d);
  World::Get().Frame(0.1f);
  EXPECT_GT(audio.Position(id), 0.05) << "played from the frame loop meanwhile";
  // Wait (in frames, with a bound) for the device to be found or not.
  for (int i = 0; i < 300 && audio.backend() == AudioBackend::Headless && !Log::Contains("no sound device"); ++i) {
    World::Get().Frame(0.01f);
    usleep(10000);
  }
  EXPECT_TRUE(audio.backend() == AudioBackend::Desktop || Log::Contains("no sound device"));
  EXPECT_TRUE(audio.Exists(id) || audio.Position(id) == 0) << "the voice outlived the switch";
  audio.Shutdown();
  ASSERT_TRUE(audio.EnsureOpen());
}

TEST_F(AudioTest, PitchTwoPlaysTwiceAsFastInTheMixer) {
  auto clip = Sine(0.5, 440);
  GameObject* go = GameObject::Create("Voices");
  auto* slow = go->AddComponent<AudioSource>();
  auto* fast = go->AddComponent<AudioSource>();
  for (auto* s : {slow, fast}) {
    s->playOnAwake = false;
    s->clip = clip;
  }
  fast->pitch = 2;

  // Played duration, in the mixer's own frames.
  slow->Play();
  fast->Play();
  const int64_t fastFrames = MixUntil([&] { return !fast->isPlaying(); });
  const int64_t slowFrames = fastFrames + MixUntil([&] { return !slow->isPlaying(); });
  EXPECT_NEAR(static_cast<double>(slowFrames), clip->samples(), 64);
  EXPECT_NEAR(static_cast<double>(fastFrames), clip->samples() / 2.0, 64);

  // And the sound itself is an octave up: count zero crossings of 0.2 s of output.
  auto crossings = [](AudioSource* s) {
    s->Play();
    std::vector<float> out(static_cast<size_t>(kRate / 5) * 2);
    AudioSystem::Get().Render(out.data(), kRate / 5);
    s->Stop();
    int n = 0;
    for (size_t i = 2; i < out.size(); i += 2) n += (out[i - 2] < 0) != (out[i] < 0);
    return n;
  };
  EXPECT_NEAR(crossings(slow), 2 * 440 / 5, 3);
  EXPECT_NEAR(crossings(fast), 2 * 880 / 5, 3);
}

TEST_F(AudioTest, SourcesFollowTheFrameLoopOnRealTime) {
  auto clip = Sine(0.5, 440, "beep");
  // As a scene builds it: the clip is set before the source wakes up.
  World::Get().BeginBuild();
  GameObject* go = GameObject::Create("Speaker");
  auto* once = go->AddComponent<AudioSource>();
  once->clip = clip;
  World::Get().EndBuild();
  EXPECT_TRUE(once->isPlaying());  // playOnAwake
  ASSERT_EQ(AudioLog::Count("beep"), 1);
  auto* looping = go->AddComponent<AudioSource>();
  looping->playOnAwake = false;
  looping->clip = clip;
  looping->loop = true;
  looping->Play();

  // A paused game (time scale 0) does not pause sound: 1 s of real time plays
  // the half-second clip out; the looping one goes on.
  Time::timeScale = 0;
  for (int i = 0; i < 10; ++i) World::Get().Frame(0.1f);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_LT(looping->time(), clip->length());

  // Pause holds the one-shots too; a mute source is silent; deactivating stops.
  looping->PlayOneShot(clip, 0.5f);
  looping->Pause();
  EXPECT_FALSE(looping->isPlaying());
  EXPECT_TRUE(looping->isPaused());
  std::vector<float> out(512 * 2);
  AudioSystem::Get().Render(out.data(), 512);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  looping->UnPause();
  looping->mute = true;
  World::Get().Frame(0.01f);  // settings reach the mixer at the end of the frame
  AudioSystem::Get().Render(out.data(), 512);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  EXPECT_TRUE(looping->isPlaying());
  looping->mute = false;
  World::Get().Frame(0.01f);
  AudioSystem::Get().Render(out.data(), 512);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  EXPECT_GT(peak, 0.3f);

  go->SetActive(false);
  EXPECT_FALSE(looping->isPlaying());
  // An inactive source refuses to play, with a warning.
  looping->Play();
  EXPECT_FALSE(looping->isPlaying());
  EXPECT_TRUE(Log::Contains("disabled audio source"));
  Time::timeScale = 1;
}

TEST_F(AudioTest, MusicPlayerLoopsATrackAtTheVolumeGamesSet) {
  GameObject* go = GameObject::Create("Music");
  auto* manager = go->AddComponent<AudioManager>();
  manager->AddClip(Sine(0.2, 220, "Background Music"));
  MusicPlayer* music = manager->music();
  ASSERT_TRUE(music);
  music->volume = 0.25f;
  EXPECT_TRUE(music->Play("Background Music"));
  for (int i = 0; i < 10; ++i) World::Get().Frame(0.05f);  // 0.5 s: past its end
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->track(), "Background Music");
  EXPECT_FLOAT_EQ(music->source()->volume, 0.25f);
  const AudioLogEntry* e = AudioLog::Last("Background Music");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->kind, "Play");

  // Asking again for the playing track does not restart it.
  EXPECT_TRUE(music->Play("Background Music"));
  EXPECT_EQ(AudioLog::Count("Background Music"), 1);

  music->Pause();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(music->isPaused());
  music->Resume();
  EXPECT_TRUE(music->isPlaying());

  EXPECT_FALSE(music->Play("No such track"));
  EXPECT_TRUE(Log::Contains("no track named \"No such track\""));
  EXPECT_TRUE(music->isPlaying());  // the old track goes on
}

}  // namespace
}  // namespace lumo
