// The video player and the video scenes' parts, headless, against the real
// content server on loopback serving videos made by ffmpeg for the test.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "PictureTestSupport.h"
#include "content/Keys.h"
#include "content/Query.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFeed.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "media/articles/Articles.h"
#include "media/stories/Stories.h"
#include "media/videos/Videos.h"
#include "server_process.hpp"
#include "tests/common/FramesUntil.h"

namespace lumo::media {
namespace {

namespace fs = std::filesystem;
using pictures::testing::PictureTest;
using pictures::testing::TestPack;

// A video of `frames` frames at `fps` with a tone, made by ffmpeg.
std::vector<uint8_t> MakeVideo(const fs::path& dir, int frames, int fps, bool sound = true) {
  const fs::path out = dir / ("v" + std::to_string(frames) + ".mp4");
  std::string cmd = std::string(LUMO_FFMPEG) + " -v error -y -f lavfi -i testsrc=size=160x90:rate=" + std::to_string(fps);
  if (sound) cmd += " -f lavfi -i sine=frequency=440:sample_rate=44100";
  cmd += " -frames:v " + std::to_string(frames) + " -c:v libx264 -preset ultrafast -g " + std::to_string(fps) +
         " -pix_fmt yuv420p";
  if (sound) cmd += " -c:a aac -shortest";
  cmd += " " + out.string();
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(out, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VideoTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    VideoPlayer::SetBackend(VideoBackend::Headless);
  }
  void TearDown() override {
    VideoPlayer::SetBackend(VideoBackend::Auto);
    PictureTest::TearDown();
  }
  // Frames until `done`, within `seconds` of real time.
  static bool Until(const std::function<bool()>& done, double seconds = 20) {
    return test::FramesUntil(done, 0, seconds);
  }
  struct Player {
    VideoPlayer* video;
    AudioSource* sound;
    Track* track;
    Slider* seek;
    Slider* volume;
  };
  static Player MakePlayer(const std::string& url) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* screen = GameObject::Create("Screen", canvas->transform());
    auto* sound = screen->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    auto* video = screen->AddComponent<VideoPlayer>();
    video->audioSource = sound;
    video->url = url;
    GameObject* seekObject = GameObject::Create("SeekBar", canvas->transform());
    auto* seek = seekObject->AddComponent<Slider>();
    GameObject* volumeObject = GameObject::Create("Volume", canvas->transform());
    auto* volume = volumeObject->AddComponent<Slider>();
    volume->value = 0.7f;
    auto* track = GameObject::Create("Track")->AddComponent<Track>();
    track->videoPlayer = video;
    track->tracking = seek;
    track->audiovolume = volume;
    track->MuteOn = GameObject::Create("MuteOn", canvas->transform());
    track->MuteOff = GameObject::Create("MuteOff", canvas->transform());
    return {video, sound, track, seek, volume};
  }
};

TEST_F(VideoTest, SeekBarAtHalfOfA3000FrameVideoGoesToFrame1500) {
  TestPack& pack = NewPack();
  pack.Media("videos/watch/seek.mp4", MakeVideo(tmp(), 3000, 100));
  ASSERT_TRUE(pack.Serve());
  Player p = MakePlayer(pack.url("/media/videos/watch/seek.mp4"));
  p.video->Prepare();
  ASSERT_TRUE(Until([&] { return p.video->isPrepared() || p.video->failed(); })) << "not prepared";
  ASSERT_FALSE(p.video->failed()) << p.video->lastError();
  EXPECT_EQ(p.video->frameCount(), 3000);
  EXPECT_DOUBLE_EQ(p.video->frameRate(), 100);
  EXPECT_TRUE(p.video->hasAudio());
  ASSERT_TRUE(Until([&] { return p.video->framesShown() > 5; }));

  // The child holds the bar, lets go at its middle: frame 1500, exactly.
  p.video->Pause();
  p.track->PointerDown();
  p.seek->value = 0.5f;
  Frame();
  EXPECT_FLOAT_EQ(p.seek->value, 0.5f) << "the bar follows the video while held";
  p.track->PointerUp();
  EXPECT_EQ(p.video->frame(), 1500);
  ASSERT_TRUE(Until([&] { return p.video->shownIndex() == 1500; })) << "shown: " << p.video->shownIndex();
  EXPECT_NEAR(p.sound->time(), 15.0f, 0.05f) << "the sound went with the picture";

  // Playing on from there, the picture follows the sound forward.
  p.video->Play();
  ASSERT_TRUE(Until([&] { return p.video->shownIndex() > 1510; }));
  EXPECT_LT(p.video->shownIndex(), 2000);
  Frame();
  EXPECT_NEAR(p.seek->value, static_cast<float>(p.video->frame()) / 3000.0f, 1e-4f);
  // One request for the whole play: seeking reads what already came.
  EXPECT_EQ(pack.Count("/media/videos/watch/seek.mp4"), 1);
}

TEST_F(VideoTest, SeekBarValuesToFrames) {
  EXPECT_EQ(Track::FrameAt(0.5f, 3000), 1500);
  EXPECT_EQ(Track::FrameAt(0.0f, 3000), 0);
  EXPECT_EQ(Track::FrameAt(1.0f, 3000), 2999);  // the last frame, not one past it
  EXPECT_EQ(Track::FrameAt(0.33333f, 10), 3);   // truncated toward zero
  EXPECT_EQ(Track::FrameAt(0.7f, 0), 0);
}

TEST_F(VideoTest, MuteKeepsTheVolumeAndUnmuteGivesItBack) {
  Player p = MakePlayer("");
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(p.sound->volume, 0.7f);
  EXPECT_TRUE(p.track->MuteOn->activeSelf());
  EXPECT_FALSE(p.track->MuteOff->activeSelf());
  p.track->mute();
  Frame();
  EXPECT_FLOAT_EQ(p.volume->value, 0);
  EXPECT_FLOAT_EQ(p.sound->volume, 0);
  EXPECT_FALSE(p.track->MuteOn->activeSelf());
  EXPECT_TRUE(p.track->MuteOff->activeSelf());
  p.track->Dimute();
  Frame();
  EXPECT_FLOAT_EQ(p.volume->value, 0.7f);
  EXPECT_FLOAT_EQ(p.sound->volume, 0.7f);
  EXPECT_TRUE(p.track->MuteOn->activeSelf());
}

// To its end without sound, and with a sound shorter than the picture (as
// the sample pack's songs have): the sound plays out, the picture goes on by
// real time, and every frame is shown or passed over.
TEST_F(VideoTest, PlaysToItsEndWithEveryFrameShownOrPassedOver) {
  struct Case {
    const char* name;
    const char* sound;  // ffmpeg's second input, or none
  } cases[] = {{"silent", nullptr}, {"short-sound", "sine=frequency=440:sample_rate=44100:duration=1"}};
  TestPack& pack = NewPack();
  for (const Case& c : cases) {
    const fs::path out = tmp() / (std::string(c.name) + ".mp4");
    std::string cmd = std::string(LUMO_FFMPEG) + " -v error -y -f lavfi -i testsrc=size=160x90:rate=20";
    if (c.sound) cmd += std::string(" -f lavfi -i ") + c.sound + " -c:a aac";
    cmd += " -frames:v 40 -c:v libx264 -preset ultrafast -g 20 -pix_fmt yuv420p " + out.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(out, std::ios::binary);
    pack.Media(std::string("videos/watch/") + c.name + ".mp4",
               {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }
  ASSERT_TRUE(pack.Serve());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Player p = MakePlayer(pack.url(std::string("/media/videos/watch/") + c.name + ".mp4"));
    bool ended = false;
    p.video->loopPointReached = [&] { ended = true; };
    p.video->Prepare();
    ASSERT_TRUE(Until([&] { return ended || p.video->failed(); }));
    ASSERT_FALSE(p.video->failed()) << p.video->lastError();
    EXPECT_EQ(p.video->hasAudio(), c.sound != nullptr);
    EXPECT_FALSE(p.sound->isPlaying()) << "the sound played out";
    EXPECT_EQ(p.video->frameCount(), 40);
    EXPECT_EQ(p.video->shownIndex(), 39);
    EXPECT_EQ(p.video->framesShown() + p.video->framesDropped(), 40);
    EXPECT_FALSE(p.video->isPlaying());
    // Play once more: from the start.
    p.video->Play();
    EXPECT_EQ(p.video->frame(), 0);
    ASSERT_TRUE(Until([&] { return p.video->shownIndex() >= 0 && p.video->shownIndex() < 10; }));
    EXPECT_TRUE(p.video->isPlaying());
    if (c.sound) EXPECT_TRUE(p.sound->isPlaying()) << "the sound plays again from the start";
    Destroy(p.video->gameObject()->transform()->root()->gameObject());
    Destroy(p.track->gameObject());
    Frame();
  }
}

// A live stream as the sample pack makes it: three two-second HLS pieces at
// 10 frames a second, each with its sound, their time stamps following on.
// Every frame of every piece comes out once, in order, across the joins.
TEST_F(VideoTest, HlsPiecesJoinWithoutLosingFrames) {
  TestPack& pack = NewPack();
  std::string playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:0\n";
  for (int k = 0; k < 3; ++k) {
    const fs::path ts = tmp() / ("piece" + std::to_string(k) + ".ts");
    const std::string cmd = std::string(LUMO_FFMPEG) +
                            " -v error -y -f lavfi -i testsrc=size=160x90:rate=10 -f lavfi -i sine=frequency=440:sample_rate=22050"
                            " -t 2 -c:v libx264 -preset veryfast -g 10 -pix_fmt yuv420p -c:a aac -b:a 48k -ac 1"
                            " -output_ts_offset " + std::to_string(2 * k) + " -muxdelay 0 -f mpegts " + ts.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(ts, std::ios::binary);
    pack.Media("videos/live/l/" + std::to_string(k) + ".ts",
               {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    playlist += "#EXTINF:2.0,\nl/" + std::to_string(k) + ".ts\n";
  }
  playlist += "#EXT-X-ENDLIST\n";
  pack.Media("videos/live/l.m3u8", std::vector<uint8_t>(playlist.begin(), playlist.end()));
  ASSERT_TRUE(pack.Serve());
  VideoDecoder decoder(pack.url("/media/videos/live/l.m3u8"), false);
  std::vector<int64_t> indices;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!decoder.ended() && decoder.state() != VideoDecoder::State::Failed && std::chrono::steady_clock::now() < end) {
    VideoFrame f;
    if (decoder.Pop(f)) indices.push_back(f.index);
    else std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(decoder.ended()) << decoder.error();
  EXPECT_TRUE(decoder.info().hasAudio);
  std::string seen;
  for (int64_t i : indices) seen += std::to_string(i) + " ";
  ASSERT_EQ(indices.size(), 60u) << seen;
  for (std::size_t i = 1; i < indices.size(); ++i) EXPECT_GT(indices[i], indices[i - 1]) << "frame " << i << ": " << seen;
}

// A real endless live stream: ffmpeg makes it in real time, a one-second
// piece each second and never an end list, served on loopback. It starts
// within a deadline; its sound's clock keeps up with the stream but never runs
// ahead of what the stream has made (the test's frames run faster than real
// time, so the sound catches up with the stream's edge and then waits for
// each new piece, in silence); the picture keeps to that clock.
TEST_F(VideoTest, AnEndlessLiveStreamStartsAndItsPictureFollowsItsSound) {
  test::ServerProcess live;
  ASSERT_TRUE(live.start(LUMO_PYTHON, {LUMO_LIVE_STREAM, LUMO_FFMPEG})) << live.error();
  const auto made = std::chrono::steady_clock::now();  // the stream has at most this much since
  auto since = [](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
  };
  httplib::Client http(live.host(), live.port());
  const auto playlist = http.Get("/live.m3u8");
  ASSERT_TRUE(playlist && playlist->status == 200);
  ASSERT_EQ(playlist->body.find("#EXT-X-ENDLIST"), std::string::npos) << playlist->body;

  Player p = MakePlayer(live.base_url() + "/live.m3u8");
  p.video->Prepare();
  const auto tapped = std::chrono::steady_clock::now();
  ASSERT_TRUE(Until([&] { return p.video->failed() || p.sound->time() > 0.5f; }, 15)) << "no sound within 15 s";
  ASSERT_FALSE(p.video->failed()) << p.video->lastError();
  EXPECT_LT(since(tapped), 15);
  EXPECT_TRUE(p.video->hasAudio());
  EXPECT_GT(p.video->framesShown(), 0);
  EXPECT_EQ(p.video->frameCount(), 0) << "a live stream has no length";

  const float heardAt = p.sound->time();
  const auto from = std::chrono::steady_clock::now();
  Until([&] { return since(from) > 5; }, 10);
  const double heard = p.sound->time() - heardAt;
  EXPECT_GT(heard, 0.6 * since(from)) << "the sound's clock stood still";
  EXPECT_LT(p.sound->time(), since(made) + 1.0) << "the sound ran ahead of the stream";
  EXPECT_GT(p.sound->time(), 4.5f) << "played no further than the pieces there at the start";
  EXPECT_GT(p.video->soundStalls(), 0) << "frames faster than real time reach the stream's edge";
  EXPECT_TRUE(p.video->isPlaying());
  // The picture is where the sound is: 10 frames a second.
  EXPECT_NEAR(static_cast<double>(p.video->shownIndex()) / 10.0, p.sound->time(), 0.4);
  EXPECT_GT(p.video->framesShown(), 40);
}

// The mixer's side of a fed clip: what is written plays; a stall is silence
// that holds the position (the clock of a picture following it waits); a
// flush drops what was queued and what is written with the old epoch; an
// ended feed plays out and its voice ends.
TEST_F(VideoTest, AFedClipStallsInSilenceFlushesOnASeekAndDrainsAtItsEnd) {
  auto& mixer = AudioSystem::Get();
  mixer.EnsureOpen();
  auto feed = std::make_shared<AudioFeed>(1000);
  const auto clip = AudioClip::Fed("fed", feed);
  AudioSystem::VoiceDesc desc;
  desc.clip = clip;
  desc.owner = mixer.NewOwner();
  const AudioSystem::VoiceId voice = mixer.Start(desc);
  ASSERT_NE(voice, 0u);
  std::vector<int16_t> tone(2 * 1500, 8000);
  std::vector<float> out(2 * 400);
  auto render = [&](int frames) {
    std::fill(out.begin(), out.end(), 0.0f);
    mixer.Render(out.data(), frames);
  };
  const uint64_t epoch = feed->epoch();
  EXPECT_EQ(feed->Write(tone.data(), 1500, epoch), 1000) << "no more than it holds";
  EXPECT_EQ(feed->room(), 0);
  render(400);
  EXPECT_NEAR(out[2 * 399], 8000.0f / 32768, 1e-4);
  EXPECT_DOUBLE_EQ(feed->position(), 400);
  EXPECT_GE(feed->room(), 399) << "what was played is free again";
  render(400);
  render(400);  // 200 frames were there: silence after them, and the position holds
  EXPECT_DOUBLE_EQ(feed->position(), 999);
  EXPECT_FLOAT_EQ(out[2 * 300], 0.0f);
  EXPECT_EQ(feed->underruns(), 1);
  render(400);
  EXPECT_DOUBLE_EQ(feed->position(), 999);
  EXPECT_EQ(feed->underruns(), 1) << "one stall, counted once";
  EXPECT_TRUE(mixer.Exists(voice)) << "a stall does not end the voice";

  // A seek: the feed goes to its frame; sound decoded before it is not played.
  const uint64_t seeked = feed->Flush(44100);
  EXPECT_EQ(feed->Write(tone.data(), 100, epoch), 100);
  EXPECT_EQ(feed->queued(), 0) << "written with the epoch before the seek";
  EXPECT_NEAR(mixer.Position(voice), 1.0, 1e-9);
  std::vector<int16_t> quiet(2 * 300, -4000);
  EXPECT_EQ(feed->Write(quiet.data(), 300, seeked), 300);
  feed->End(seeked);
  render(400);
  EXPECT_NEAR(out[0], -4000.0f / 32768, 1e-4);
  EXPECT_FLOAT_EQ(out[2 * 350], 0.0f);
  EXPECT_TRUE(feed->drained());
  EXPECT_FALSE(mixer.Exists(voice)) << "an ended feed played out ends its voice";
  EXPECT_EQ(feed->underruns(), 1) << "the end is not a stall";
  mixer.ReleaseOwner(desc.owner);
}

TEST_F(VideoTest, ABrokenVideoIsReportedNotPlayed) {
  TestPack& pack = NewPack();
  pack.Media("videos/watch/notavideo.mp4", std::vector<uint8_t>(5000, 'x'));
  std::vector<uint8_t> whole = MakeVideo(tmp(), 60, 20);
  pack.Media("videos/watch/cut.mp4", whole);
  pack.Fault("/media/videos/watch/cut.mp4", {{"truncate", static_cast<int>(whole.size() / 3)}});
  ASSERT_TRUE(pack.Serve());
  for (const char* path : {"/media/videos/watch/missing.mp4", "/media/videos/watch/notavideo.mp4",
                           "/media/videos/watch/cut.mp4"}) {
    Log::Clear();
    Player p = MakePlayer(pack.url(path));
    std::string error;
    p.video->errorReceived = [&](const std::string& e) { error = e; };
    p.video->Prepare();
    ASSERT_TRUE(Until([&] { return p.video->failed() || p.video->isPrepared(); })) << path;
    EXPECT_TRUE(p.video->failed()) << path;
    EXPECT_FALSE(error.empty()) << path;
    EXPECT_TRUE(Log::Contains("VideoPlayer: ")) << path;
    EXPECT_EQ(p.video->framesShown(), 0) << path;
    Destroy(p.video->gameObject()->transform()->root()->gameObject());
    Frame();
  }
}

TEST_F(VideoTest, AFailedItemQueryLeavesTheButtonDisabled) {
  TestPack& pack = NewPack();
  pack.Record("AppG040-001", {"t", "title", "d", "lumo-song-1"});
  pack.Fault("AppG040-007", {{"status", 500}});
  pack.Fault("AppG021-003", {{"status", 500}});
  pack.Fault("AppG051-004", {{"drop", true}});
  ASSERT_TRUE(pack.Serve());

  // A video button named 7 asks for the item code ending in 007.
  GameObject* b7 = GameObject::Create("7");
  b7->AddComponent<Image>();
  auto* button7 = b7->AddComponent<Button>();
  auto* item7 = b7->AddComponent<GetDataJsonVideo>();
  item7->jsonURL = content::GameQuery("AppG040-");
  // A story button whose story fails.
  GameObject* s = GameObject::Create("3");
  auto* storyButton = s->AddComponent<Button>();
  auto* story = s->AddComponent<GetDataJsonStory>();
  story->jsonURL = content::GameQuery("AppG021-");
  // An article's video button whose article's video does not come.
  GameObject* v = GameObject::Create("ArticleVideo");
  auto* videoButton = v->AddComponent<Button>();
  auto* article = v->AddComponent<GetDataJsonArticle>();
  article->jsonURL = content::GameQuery("AppG051-");
  Frame();
  EXPECT_TRUE(button7->interactable);
  EXPECT_TRUE(videoButton->interactable);
  EXPECT_EQ(item7->isdr, "007");
  PlayerPrefs::SetString(keys::Storisdar, "004");
  const std::string scene = SceneManager::GetActiveScene().name;
  SceneManager::Register("VideoPlayer", [] {});
  article->GetDataStory();
  item7->GetDataStory();
  PlayerPrefs::SetString(keys::Storisdar, "003");
  story->GetDataStory();
  story->GetDataStory();  // a second tap while the first runs asks nothing more
  ASSERT_TRUE(Until([&] {
    return pack.CountCode("AppG040-007") == 1 && pack.CountCode("AppG021-003") == 1 && pack.CountCode("AppG051-004") == 1;
  }));
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_FALSE(videoButton->interactable);
  EXPECT_EQ(SceneManager::GetActiveScene().name, scene) << "no player opened";
  EXPECT_FALSE(button7->interactable);
  EXPECT_FALSE(storyButton->interactable);
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::VideoID));
  EXPECT_FALSE(PlayerPrefs::HasKey(keys::Times));
  EXPECT_EQ(pack.CountCode("AppG021-003"), 1);
}

TEST_F(VideoTest, VideoIdsBecomeAddressesOnTheVideoHost) {
  Settings::Override("LUMO_CONTENT_URL", "http://content:1");
  EXPECT_EQ(VideoAddress("lumo-song-1", false), "http://content:1/media/videos/watch/lumo-song-1.mp4");
  EXPECT_EQ(VideoAddress("lumo-live-1", true), "http://content:1/media/videos/live/lumo-live-1.m3u8");
  Settings::Override("LUMO_VIDEO_URL", "http://videos:2/");
  EXPECT_EQ(VideoAddress("abc_D-9", false), "http://videos:2/media/videos/watch/abc_D-9.mp4");
  // An id is a name: anything that would reach another path plays nothing.
  for (const char* bad : {"", "../../App/Get", "a/b", "a b", "a?x=1", "%2e%2e"}) EXPECT_EQ(VideoAddress(bad, false), "") << bad;
}

}  // namespace
}  // namespace lumo::media

namespace lumo::media {
namespace {

// Offline, a page asks again for its picture a little later each time (1 s,
// then 2 s, ...), not at once without end, and stops when the reader goes.
TEST_F(VideoTest, APagePictureThatDoesNotComeIsAskedForAgainLaterAndLaterUntilTheReaderGoes) {
  TestPack& pack = NewPack();
  pack.Picture("stories/1/1.jpg");
  pack.Fault("/media/stories/1/1.jpg", {{"drop", true}});
  ASSERT_TRUE(pack.Serve());
  PlayerPrefs::SetString(keys::TextureUrl, pack.url("/media/stories/1/1.jpg") + ",");
  PlayerPrefs::SetString(keys::MusicUrl, "");
  GameObject* pager = GameObject::Create("Pages");
  pager->AddComponent<CarSelection>();
  GameObject* pageObject = GameObject::Create("Page1", pager->transform());
  auto* image = pageObject->AddComponent<RawImage>();
  auto* page = pageObject->AddComponent<PageScript>();
  page->ImageWord = image;
  page->pagenbr = 0;
  page->BeginPicture();
  // The pauses are the app's own real time (the frames' unscaled time).
  const float start = Time::unscaledTime;
  ASSERT_TRUE(Until([&] { return page->pictureTries() >= 2; }, 10));
  EXPECT_GE(Time::unscaledTime - start, 0.95f) << "the second try waits a second";
  // The third waits two more seconds: a second and a half after the second, none came yet.
  const float second = Time::unscaledTime;
  Until([&] { return Time::unscaledTime - second > 1.5f; }, 10);
  EXPECT_EQ(page->pictureTries(), 2);
  ASSERT_TRUE(Until([&] { return page->pictureTries() >= 3; }, 10));
  EXPECT_GE(Time::unscaledTime - second, 1.95f);
  EXPECT_FALSE(page->pictureShown());
  Destroy(pager);
  Frame();
  const int asked = pack.Count("/media/stories/1/1.jpg");
  const float gone = Time::unscaledTime;
  Until([&] { return Time::unscaledTime - gone > 8; }, 10);
  EXPECT_EQ(pack.Count("/media/stories/1/1.jpg"), asked) << "asked again after the reader went";
}

}  // namespace
}  // namespace lumo::media
