/*
 * Carries a tapped video or stream from its list to the player scene and runs the controls there.
 * The list side and the player side share no objects: the button's query writes the id to the
 * preferences, and VideoStreamPlayer reads it back in its Start, so it has to be stored before the
 * scene changes. Queries run as coroutines, each started at most once per button. The preloader
 * and the seek and volume controls work by polling in Update, so a flag or slider set elsewhere
 * takes effect on a later Update.
 */
#include "media/videos/Videos.h"

#include <algorithm>
#include <cmath>

#include "content/Formats.h"
#include "content/Keys.h"
#include "content/Loader.h"
#include "content/Query.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/UI.h"
#include "engine/video/VideoPlayer.h"
#include "games/pictures/gallery/ThumbnailCache.h"
#include "services/AdOccasion.h"
#include "shell/music/Music.h"

namespace lumo::media {

using content::Trim;

// --- the preloader ------------------------------------------------------------------------

void RequestAdd::Awake() {
  ActiveScene = false;
  Expose("ShowInters", [this] { ShowInters(); });
  Expose("Requst", [] {});  // finds the ad controller once there is one
  StartCoroutine(Preload());
}

Task RequestAdd::Preload() {
  // The load starts a frame after Awake, so a `scene` name set in between still counts.
  co_await NextFrame();
  loading = SceneManager::LoadSceneAsync(scene);
  // Keeps the loaded scene from showing by itself; Update lifts this after a tap.
  if (loading) loading->allowSceneActivation = false;
}

void RequestAdd::Start() { Invoke("Requst", 1); }

void RequestAdd::Update() {
  if (!loading || loading->isDone) return;
  // The progress, each time it moves (held at 0.9 it would fill the log).
  if (loading->progress != loggedProgress_) {
    // loggedProgress_ starts at -1, so a first progress of 0 is logged too.
    loggedProgress_ = loading->progress;
    Log::Info("Pro :" + std::to_string(loading->progress));
  }
  // Both conditions are needed. A tap at progress 0.4 only sets ActiveScene, and the scene shows
  // once the load reaches 0.9; with no tap it waits there.
  if (loading->progress >= 0.9f && ActiveScene) loading->allowSceneActivation = true;
}

void RequestAdd::ShowInters() { services::ShowInter(); }

// --- a video button --------------------------------------------------------------------------

void GetDataJsonVideo::Awake() {
  Expose("GetDataStory", [this] { GetDataStory(); });
  Expose("showInter", [this] { showInter(); });
  Expose("LoadCarGame", [this] { LoadCarGame(); });
  Getisdar = GetComponent<pictures::GetVIdeoThumbnail>();
  Reqst = FindObjectOfType<RequestAdd>();
  ThisB = GetComponent<Button>();
}

void GetDataJsonVideo::Start() {
  if (ThisB) ThisB->interactable = true;
  nameof = gameObject()->name;
  auto n = content::ParseWholeNumber(nameof);
  // The object's name carries the video number, so it and the base query must be set before Start
  // runs. A name that is not a whole number is appended unchanged.
  isdr = n ? content::D3(*n) : nameof;
  jsonURL += isdr;
}

void GetDataJsonVideo::showInter() { services::ShowInter(); }

void GetDataJsonVideo::GetDataStory() {
  // Nothing in this class clears querying_, so a button sends one query in its life, even if that
  // query fails.
  if (querying_) return;
  querying_ = true;
  if (ThisB) ThisB->interactable = false;
  StartCoroutine(Query(content::WithPlayer(jsonURL)));
}

Task GetDataJsonVideo::Query(std::string url) {
  Log::Info(url);
  content::FetchRecords fetch(url, content::Judging::Silent);
  content::FetchResult r = co_await fetch;
  if (!r.ok) co_return;  // the button stays disabled
  myDataList = r.list;
  // Index 3 is the highest one read, so this check covers both At calls below.
  if (!r.list.Has(3)) {
    Log::Warning("GetDataJsonVideo: the video answer has " + std::to_string(r.list.size()) + " record(s), 4 are needed");
    co_return;
  }
  _data1 = *r.list.At(1);
  _data3 = *r.list.At(3);
  PlayerPrefs::SetString(keys::VideoTitle, _data1);
  PlayerPrefs::SetString(keys::VideoID, Trim(_data3));
  // The player comes back here.
  PlayerPrefs::SetString(keys::SceneVideo, SceneManager::GetActiveScene().name);
  shell::MusicMan::Silence();
  LoadCarGame();
}

void GetDataJsonVideo::LoadCarGame() {
  // With a preloader, only its flag is raised and its Update shows the scene; otherwise the player
  // is loaded directly.
  if (Reqst) Reqst->ActiveScene = true;
  else SceneManager::LoadScene("VideoPlayer");
}

// --- the live stream --------------------------------------------------------------------------

void GetDataJsonStreaming::Awake() {
  Expose("GetDataStory", [this] { GetDataStory(); });
  Expose("LoadCarGame", [this] { LoadCarGame(); });
  ThisB = GetComponent<Button>();
}

void GetDataJsonStreaming::Start() {
  if (ThisB) ThisB->interactable = true;
}

void GetDataJsonStreaming::GetDataStory() {
  if (querying_) return;
  querying_ = true;
  if (ThisB) ThisB->interactable = false;
  StartCoroutine(Query());
}

Task GetDataJsonStreaming::Query() {
  content::FetchRecords fetch(jsonURL, content::Judging::Silent);
  content::FetchResult r = co_await fetch;
  if (!r.ok) co_return;
  myDataList = r.list;
  if (!r.list.Has(1)) {
    Log::Warning("GetDataJsonStreaming: the stream answer has no video id");
    co_return;
  }
  _data0 = *r.list.At(0);
  _data1 = *r.list.At(1);
  PlayerPrefs::SetString(keys::VideoID, _data1);
  PlayerPrefs::SetString(keys::SceneVideo, SceneManager::GetActiveScene().name);
  shell::MusicMan::Silence();
  // Runs LoadCarGame a second later by the name exposed in Awake, so the two strings must match.
  Invoke("LoadCarGame", 1);
}

void GetDataJsonStreaming::LoadCarGame() { SceneManager::LoadScene("VideoPlayerLive"); }

void GetDataStreaming::Start() {
  // Exposed so the query can be run again later; the first one goes out right away.
  Expose("GetDataStream", [this] { GetDataStream(); });
  GetDataStream();
}

void GetDataStreaming::GetDataStream() { StartCoroutine(Query()); }

Task GetDataStreaming::Query() {
  content::FetchRecords fetch(jsonURL, content::Judging::Silent);
  content::FetchResult r = co_await fetch;
  // A failed or short answer leaves both stored stream values as they were.
  if (!r.ok || !r.list.Has(1)) co_return;
  myDataList = r.list;
  _data0 = *r.list.At(0);
  _data1 = *r.list.At(1);
  PlayerPrefs::SetString(keys::Streaming, _data0);
  PlayerPrefs::SetString(keys::Streaming1, _data1);
}

// --- the video-streaming layer ---------------------------------------------------------------

std::string VideoAddress(const std::string& videoId, bool live) {
  std::string host = Settings::Get("LUMO_VIDEO_URL");
  if (host.empty()) host = Settings::contentUrl();
  while (!host.empty() && host.back() == '/') host.pop_back();
  // An id is a name, never a path: anything else plays nothing.
  const bool safe = !videoId.empty() && std::all_of(videoId.begin(), videoId.end(), [](unsigned char c) {
    // The lambda takes an unsigned char because isalnum is undefined for negative values. With
    // this test "abc_1" gives "/media/videos/watch/abc_1.mp4" after the host, while "a/b" or an
    // empty id gives "".
    return std::isalnum(c) || c == '-' || c == '_';
  });
  if (!safe) return "";
  return host + (live ? "/media/videos/live/" + videoId + ".m3u8" : "/media/videos/watch/" + videoId + ".mp4");
}

void VideoStreamPlayer::Start() {
  // The stream button stores its id untrimmed, and a stray space would fail the character test in
  // VideoAddress.
  videoId = Trim(PlayerPrefs::GetString(keys::VideoID, ""));
  address = VideoAddress(videoId, live);
  if (address.empty()) {
    Log::Error("VideoStreamPlayer: \"" + videoId + "\" is not a video id");
    return;
  }
  Log::Info("VideoStreamPlayer: " + address);
  if (!videoPlayer) return;
  videoPlayer->url = address;
  videoPlayer->Prepare();
}

// --- the controls ------------------------------------------------------------------------------

int64_t Track::FrameAt(float value, int64_t frames) {
  // Computed in double, since a float cannot hold every large frame number exactly. For 300
  // frames, 0.5 gives 150 and 1.0 gives 300, cut to the last frame, 299. With no frames the result
  // is 0.
  const double v = std::clamp(static_cast<double>(value), 0.0, 1.0);
  int64_t f = static_cast<int64_t>(v * static_cast<double>(frames));  // toward zero
  return frames > 0 ? std::min(f, frames - 1) : 0;
}

void Track::Start() {
  Expose("mute", [this] { mute(); });
  Expose("Dimute", [this] { Dimute(); });
  Expose("videovolume", [this] { videovolume(); });
  Expose("getaudio", [this] { getaudio(); });
  Expose("gotohome", [this] { gotohome(); });
  if (!tracking) tracking = GetComponent<Slider>();
  if (!audio) getaudio();
}

void Track::Update() {
  // The bar follows playback only while it is not held. The frame count check prevents a division
  // by zero, and setting without notify keeps this write from looking like a user's change. Frame
  // 150 of 300 puts the bar at 0.5.
  if (videoPlayer && tracking && !slide && videoPlayer->frameCount() > 0 && videoPlayer->frame() >= 0)
    tracking->SetValueWithoutNotify(static_cast<float>(videoPlayer->frame()) /
                                    static_cast<float>(videoPlayer->frameCount()));
  if (audiovolume) {
    // The slider is the master volume: it is copied to the audio on every Update, so a volume set
    // directly on the audio source does not last. The two mute objects are switched only when
    // their state differs, MuteOn showing for a non-zero volume and MuteOff for zero.
    const float v = audiovolume->value;
    if (audio) audio->volume = v;
    if (MuteOn && MuteOn->activeSelf() != (v != 0)) MuteOn->SetActive(v != 0);
    if (MuteOff && MuteOff->activeSelf() != (v == 0)) MuteOff->SetActive(v == 0);
  }
}

// While slide is set, Update leaves the bar alone, so the dragged value survives until PointerUp
// turns it into a frame.
void Track::PointerDown() { slide = true; }

void Track::PointerUp() {
  if (videoPlayer && tracking) {
    const int64_t to = FrameAt(tracking->value, videoPlayer->frameCount());
    Log::Info("Track: seek to frame " + std::to_string(to) + " of " + std::to_string(videoPlayer->frameCount()));
    videoPlayer->SetFrame(to);
  }
  slide = false;
}

void Track::mute() {
  if (!audiovolume) return;
  // Saved before the slider is zeroed, so that Dimute can bring it back: 0.6 becomes 0, then 0.6
  // again. The audio itself follows through Update.
  PreviousVolume = audiovolume->value;
  audiovolume->value = 0;
}

void Track::Dimute() {
  if (audiovolume) audiovolume->value = PreviousVolume;
}

void Track::videovolume() {
  if (audio && audiovolume) audio->volume = audiovolume->value;
}

void Track::getaudio() {
  if (videoPlayer) audio = videoPlayer->audioSource;
}

void Track::gotohome() { SceneManager::LoadScene("MainMenuAndro"); }

void FullscreenScript::setfullscreen() {
  if (Norlmodebtn) Norlmodebtn->SetActive(true);
  // Full screen here is only a larger scale of the Screen object, by default 3 against 1.45, about
  // twice the size. The button for going back is active only in this mode.
  if (Screen) Screen->transform()->localScale = {fullScale, fullScale, fullScale};
  fullscreen_ = true;
}

void FullscreenScript::returnnormalmode() {
  if (Norlmodebtn) Norlmodebtn->SetActive(false);
  if (Screen) Screen->transform()->localScale = {normalScale, normalScale, normalScale};
  fullscreen_ = false;
}

void BackgroundVideoPlayer::Awake() {
  if (!videoPlayer) videoPlayer = GetComponent<VideoPlayer>();
  if (!videoPlayer) return;
  // HasKey separates a stored volume of 0, which is kept, from no stored volume, which gives
  // defaultVolume.
  const float v = PlayerPrefs::HasKey(keys::AudioVolume) ? PlayerPrefs::GetFloat(keys::AudioVolume, defaultVolume)
                                                         : defaultVolume;
  videoPlayer->SetDirectAudioVolume(0, v);
}

}  // namespace lumo::media
