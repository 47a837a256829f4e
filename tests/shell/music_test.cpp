// Background music across scene loads: the music-on rule, one track however
// many scenes bring a controller, the volume panel and mute, the second
// controller that goes silent in the snake game, and the small volume
// components.
#include "content/Keys.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UI.h"
#include "shell/letters/Letters.h"
#include "shell/music/Music.h"
#include "tests/shell/ShellTestSupport.h"

namespace lumo::shell {
namespace {

using testing::ShellTest;
using testing::SilentClip;

// PlaceController names its clip with this constant and TrackStarts filters the log by it. The two
// must stay equal, or the count would be 0 however often the track starts.
constexpr const char* kTrack = "Background Music";

// Times the music track was started.
int TrackStarts() {
  // The log accumulates, so the result covers every matching entry since the last AudioLog::Clear.
  // A test that wants a count of its own has to clear the log first.
  int n = 0;
  for (const AudioLogEntry& e : AudioLog::Entries())
    if (e.clip == kTrack && e.kind == "Play") ++n;
  return n;
}

// A scene's own music controller, as a scene author places it.
MusicMan* PlaceController() {
  // With playOnAwake off, a "Play" entry in the log comes from the controller and not from the
  // source starting itself. The source is linked only after AddComponent has returned.
  GameObject* go = GameObject::Create("Music");
  auto* source = go->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = true;
  source->clip = SilentClip(kTrack, 2.0f);
  auto* music = go->AddComponent<MusicMan>();
  music->_audioSource = source;
  return music;
}

// The registered scenes cover the combinations the tests need: two that bring a controller each,
// one that brings none, and a menu with both a volume panel and a controller. Registering only
// stores the builders; objects appear when a test enters a scene.
class MusicTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SceneManager::Register("MainScene", [] { PlaceController(); });
    SceneManager::Register("Hourouf", [] { PlaceController(); });
    SceneManager::Register("BirdGame", [] {});
    SceneManager::Register("MainMenuAndro", [] {
      // The volume panel comes before the controller in this scene.
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      GameObject* popup = CreateUIObject("VolumePanel", canvas->transform());
      auto* panel = popup->AddComponent<musiccanvascript>();
      panel->VolSla = CreateUIObject("VolSla", popup->transform())->AddComponent<Slider>();
      panel->MuteOn = CreateUIObject("MuteOn", popup->transform());
      panel->MuteOff = CreateUIObject("MuteOff", popup->transform());
      // The listener holds a Ref and tests it before the call, so a slider event that arrives
      // after the panel was destroyed does nothing. A raw pointer here would be dereferenced after
      // its object had gone.
      Ref<musiccanvascript> p(panel);
      panel->VolSla->onValueChanged.AddListener([p](float) {
        if (p) p->SetVolume();
      });
      PlaceController();
    });
  }
  static AudioSource* Source() { return MusicMan::instance ? MusicMan::instance->_audioSource.get() : nullptr; }
  // A missing controller or source yields -1, which no expectation uses. It therefore fails a
  // comparison instead of passing for a muted 0.
  static float Volume() { return Source() ? Source()->volume : -1.0f; }
};

// Each case plays one app run: enter a music scene, leave it for a game, then enter another music
// scene. The raw pointer taken in the first scene shows that the same object is still in charge at
// the end.
TEST_F(MusicTest, OneTrackAcrossScenesHeardOnlyInMusicScenes) {
  struct Case {
    float stored;  // "AudioVolume"; < 0: a fresh installation
    float heard;
  };
  // Absent and 0 are different settings. Without a stored value the controller falls back to 0.3,
  // while a stored 0 must stay 0 and not be taken for "never set".
  for (const Case c : {Case{-1, 0.3f}, Case{0.7f, 0.7f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(::testing::Message() << "AudioVolume " << c.stored);
    // World, log and store are emptied so that nothing carries over from the case before. The
    // stored volume has to be written before Enter, because the controller takes its volume when
    // the scene comes up.
    World::Get().Reset();
    AudioLog::Clear();
    PlayerPrefs::DeleteAll();
    if (c.stored >= 0) PlayerPrefs::SetFloat(keys::AudioVolume, c.stored);
    Enter("MainScene");
    Frame();
    ASSERT_TRUE(MusicMan::instance);
    MusicMan* kept = MusicMan::instance.get();
    EXPECT_FLOAT_EQ(kept->Backvol, c.heard);
    EXPECT_FLOAT_EQ(Volume(), c.heard);
    // This also holds for the stored 0: a muted track keeps playing at volume 0 and is not
    // stopped.
    EXPECT_TRUE(Source()->isPlaying());
    EXPECT_EQ(TrackStarts(), 1);

    // A letter game is not a music scene: silent at once, the track runs on.
    Enter("BirdGame");
    Frame();
    EXPECT_FLOAT_EQ(Volume(), 0.0f);
    EXPECT_TRUE(Source()->isPlaying());
    // The position is taken in the silent scene and compared after the next load. A track that had
    // been restarted would probably be back near 0 and would also add a second "Play" entry.
    const float position = Source()->time();

    // Back in a scene that brings its own controller: the first one stays, no second track.
    Enter("Hourouf");
    Frame();
    EXPECT_EQ(MusicMan::instance.get(), kept);
    // Hourouf built its own controller and source during the load. A count of 1 for both types
    // means the newcomer's whole pair is gone, not just its MusicMan.
    EXPECT_EQ(FindObjectsOfType<MusicMan>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AudioSource>(true).size(), 1u);
    EXPECT_FLOAT_EQ(Volume(), c.heard);
    EXPECT_EQ(TrackStarts(), 1);
    EXPECT_GE(Source()->time(), position) << "the music resumes where it was";
  }
}

TEST_F(MusicTest, SilencedMusicComesBackWithTheNextLoad) {
  Enter("MainScene");
  Frame();
  // Silence is a static call that clears musicon on the living controller. The half second that
  // follows spans several updates, so a controller that reapplied its volume in each of them would
  // be caught.
  MusicMan::Silence();
  EXPECT_FLOAT_EQ(Volume(), 0.0f);
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(Volume(), 0.0f) << "still silent in a music scene";
  EXPECT_FALSE(MusicMan::instance->musicon);
  // The load itself sets musicon again, with no call from the test. The volume returns to 0.3, the
  // default, since this test stores none.
  Enter("Hourouf");
  Frame();
  EXPECT_TRUE(MusicMan::instance->musicon);
  EXPECT_FLOAT_EQ(Volume(), 0.3f);

  // The letter page's video panel silences it and gives it back.
  auto* header = GameObject::Create("Header")->AddComponent<hederScript>();
  // The panel starts inactive so that showing it is a visible change. Showing and hiding each have
  // two effects, the panel's active state and the music's volume, and both are checked after a
  // frame.
  GameObject* video = GameObject::Create("VideoPanel");
  video->SetActive(false);
  header->VideoPanel = video;
  header->showVideoPanel();
  Frame();
  EXPECT_TRUE(video->activeSelf());
  EXPECT_FLOAT_EQ(Volume(), 0.0f);
  header->hideVideoPanel();
  Frame();
  EXPECT_FALSE(video->activeSelf());
  EXPECT_FLOAT_EQ(Volume(), 0.3f);
}

TEST_F(MusicTest, VolumePanelSetsMutesAndRestores) {
  Enter("MainMenuAndro");
  Frame();
  // The panel was built before MusicMan existed in this scene, so it can't have found the
  // controller at that moment. The link is checked only after a full frame.
  auto* panel = FindObjectOfType<musiccanvascript>();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->MusicInstance.get(), MusicMan::instance.get()) << "the panel found the music controller";
  EXPECT_FLOAT_EQ(panel->VolSla->value.get(), 0.3f) << "the slider starts at the music volume";

  // The frame comes first so that the panel and the controller can take up the new value. Exactly
  // one of the two icons is active: MuteOn at 0, MuteOff at 0.6.
  auto expectShown = [&](float volume) {
    Frame();
    EXPECT_FLOAT_EQ(Volume(), volume);
    EXPECT_EQ(panel->MuteOn->activeSelf(), volume == 0) << "at " << volume;
    EXPECT_EQ(panel->MuteOff->activeSelf(), volume > 0) << "at " << volume;
  };
  // Setting the value stands in for a drag: the slider's listener runs SetVolume, which ends in
  // the source's volume and in both stored keys.
  panel->VolSla->value = 0.6f;  // the child drags the slider
  expectShown(0.6f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::AudioVolume), 0.6f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::Backkvol), 0.6f);

  // Muting moves the slider to 0 and so passes through the same listener as a drag. previousVol
  // must still read 0.6 afterwards, or DesMute would have only 0 to go back to.
  panel->setMute();
  EXPECT_FLOAT_EQ(panel->previousVol, 0.6f);
  EXPECT_FLOAT_EQ(panel->VolSla->value.get(), 0.0f);
  expectShown(0.0f);
  // The fallback of -1 tells a stored 0 from a missing key; with a fallback of 0 the check would
  // pass even if muting wrote nothing.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::AudioVolume, -1), 0.0f);

  panel->DesMute();
  EXPECT_FLOAT_EQ(panel->VolSla->value.get(), 0.6f);
  expectShown(0.6f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::AudioVolume), 0.6f);

  panel->VolSla->value = 0.0f;  // dragged all the way down
  expectShown(0.0f);

  // The setting is the next run's volume.
  panel->VolSla->value = 0.45f;
  Frame();
  // Resetting the world drops the panel and the controller but leaves PlayerPrefs alone, which is
  // what a restart does. MainScene has no panel, so 0.45 can reach the new controller only through
  // the store.
  World::Get().Reset();
  Enter("MainScene");
  Frame();
  EXPECT_FLOAT_EQ(Volume(), 0.45f);
}

// After a restart the volume before muting is known only from the store: the
// crossed speaker brings back the last volume above 0, or the default 0.3.
TEST_F(MusicTest, UnmuteAfterARestartBringsBackTheLastVolume) {
  struct Case {
    const char* what;
    float set;  // the volume the child set in the first run; 0: never set
    bool muteByButton;  // else dragged to 0
    float restored;
  };
  // The third case never moves the slider before muting, so no volume above 0 was ever chosen and
  // the default 0.3 has to come back.
  const Case cases[] = {
      {"muted at 0.6", 0.6f, true, 0.6f},
      {"dragged to 0 from 0.45", 0.45f, false, 0.45f},
      {"muted, never set", 0, true, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Get().Reset();
    PlayerPrefs::DeleteAll();
    Enter("MainMenuAndro");
    Frame();
    auto* panel = FindObjectOfType<musiccanvascript>();
    ASSERT_NE(panel, nullptr);
    if (c.set > 0) {
      panel->VolSla->value = c.set;
      Frame();
    }
    if (c.muteByButton)
      panel->setMute();
    else
      panel->VolSla->value = 0.0f;
    Frame();
    // Both ways of silencing must leave a stored 0, so the next run starts from the same state
    // whichever was used.
    ASSERT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::AudioVolume, -1), 0.0f);

    // The next run.
    World::Get().Reset();
    Enter("MainMenuAndro");
    Frame();
    // The earlier pointer belongs to the world that was reset, so the panel is looked up again.
    // Its previousVol starts afresh as well, which is why the store has to supply the volume.
    panel = FindObjectOfType<musiccanvascript>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(Volume(), 0.0f) << "still muted";
    panel->DesMute();
    Frame();
    EXPECT_FLOAT_EQ(panel->VolSla->value.get(), c.restored);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::AudioVolume), c.restored);
    EXPECT_FLOAT_EQ(Volume(), c.restored);
  }
}

// --- second controller -----------------------------------------------------------------------

class SecondControllerTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // One builder serves both menu scenes, so entering the second one brings a competing
    // controller. The source has no clip, since these tests read only its volume.
    auto withController = [] {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<Canvas>();
      GameObject* settings = CreateUIObject("SettingsP", canvas->transform());
      GameObject* go = GameObject::Create("MusicManagerss");
      auto* source = go->AddComponent<AudioSource>();
      source->playOnAwake = false;
      auto* music = go->AddComponent<MusicManagerss>();
      music->_audioSource = source;
      music->VolSla = CreateUIObject("VolSla", settings->transform())->AddComponent<Slider>();
      music->MuteOn = CreateUIObject("MuteOn", settings->transform());
      music->MuteOff = CreateUIObject("MuteOff", settings->transform());
      music->SettingsP = settings;
    };
    SceneManager::Register("MainScene", withController);
    SceneManager::Register("StoryScene", withController);
    SceneManager::Register("BirdGame", [] {});
    SceneManager::Register("Snk", [] {});
    RegisterSceneMusic("Snk", SceneMusic::SilencesBoth);  // as the snake's row registers it
  }
  static MusicManagerss* Music() { return MusicManagerss::instance.get(); }
  // Unlike the helper in MusicTest, this one has no null check; a test must assert Music() before
  // its first call.
  static float Volume() { return Music()->_audioSource->volume; }
};

TEST_F(SecondControllerTest, FollowsItsSliderUntilTheSnakeGame) {
  Enter("MainScene");
  Frame();
  ASSERT_NE(Music(), nullptr);
  MusicManagerss* kept = Music();
  // This controller's default is 0.1, not the 0.3 of MusicMan, and its slider starts at the same
  // value.
  EXPECT_FLOAT_EQ(kept->Backvol, 0.1f) << "a fresh installation";
  EXPECT_FLOAT_EQ(Volume(), 0.1f);
  EXPECT_FLOAT_EQ(kept->VolSla->value.get(), 0.1f);
  EXPECT_FALSE(kept->SettingsP->activeSelf());

  kept->VolSla->value = 0.4f;
  Frame();
  EXPECT_FLOAT_EQ(Volume(), 0.4f);
  // The volume goes to Backkvol, a key that the other controller's panel writes as well.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys::Backkvol), 0.4f);
  EXPECT_TRUE(kept->MuteOff->activeSelf());
  EXPECT_FALSE(kept->MuteOn->activeSelf());

  kept->setMute();
  Frame();
  EXPECT_FLOAT_EQ(kept->previousVol, 0.4f);
  EXPECT_FLOAT_EQ(Volume(), 0.0f);
  EXPECT_TRUE(kept->MuteOn->activeSelf());
  EXPECT_FALSE(kept->MuteOff->activeSelf());
  kept->DesMute();
  Frame();
  EXPECT_FLOAT_EQ(Volume(), 0.4f);

  Enter("BirdGame");  // neither a menu nor the snake: nothing changes
  RunFor(0.2f);
  EXPECT_EQ(Music(), kept);
  EXPECT_FLOAT_EQ(Volume(), 0.4f);
  EXPECT_TRUE(kept->ActiveSound);

  Enter("StoryScene");  // brings its own controller: the first one stays
  Frame();
  EXPECT_EQ(Music(), kept);
  EXPECT_EQ(FindObjectsOfType<MusicManagerss>(true).size(), 1u);
  EXPECT_FLOAT_EQ(Volume(), 0.4f);

  // Snk is registered as SilencesBoth, so the load clears ActiveSound and takes the volume to 0.
  // BirdGame has no such registration in this fixture and left both unchanged.
  Enter("Snk");
  Frame();
  EXPECT_FLOAT_EQ(Volume(), 0.0f);
  EXPECT_FALSE(kept->ActiveSound);

  // Silent for good, also back in a menu scene.
  Enter("MainScene");
  // Several frames pass, so a volume restored late would show. MusicMan behaves differently here:
  // its silence ends with the next load.
  RunFor(0.2f);
  EXPECT_EQ(Music(), kept);
  EXPECT_FLOAT_EQ(Volume(), 0.0f);
  EXPECT_FALSE(kept->ActiveSound);
}

// --- small volume components -----------------------------------------------------------------

TEST_F(ShellTest, BackgroundPlayerTakesTheStoredVolume) {
  struct Case {
    float stored;  // < 0: absent
    float volume;
  };
  for (const Case c : {Case{-1, 0.5f}, Case{0.8f, 0.8f}, Case{0.0f, 0.0f}}) {
    PlayerPrefs::DeleteAll();
    if (c.stored >= 0) PlayerPrefs::SetFloat(keys::AudioVolume, c.stored);
    GameObject* go = GameObject::Create("Ambience");
    auto* source = go->AddComponent<AudioSource>();
    // The source is added first so that the component finds one. No frame runs before the check,
    // so the volume must already be set when AddComponent returns.
    go->AddComponent<backgroundMusicPlayer>();
    EXPECT_FLOAT_EQ(source->volume, c.volume) << "stored " << c.stored;
  }
}

TEST_F(ShellTest, AudioBackLivesOnlyInLettresAndNumbers) {
  // Both scenes build an AudioBack, so moving from one to the other tests that the duplicate goes,
  // and the menu without one tests that the survivor goes too.
  SceneManager::Register("Lettres", [] { GameObject::Create("AudioBack")->AddComponent<AudioBack>(); });
  SceneManager::Register("Numbers", [] { GameObject::Create("AudioBack")->AddComponent<AudioBack>(); });
  SceneManager::Register("MainMenuAndro", [] {});
  Enter("Lettres");
  Frame();
  AudioBack* kept = AudioBack::instance.get();
  ASSERT_NE(kept, nullptr);
  Enter("Numbers");
  Frame();
  EXPECT_EQ(AudioBack::instance.get(), kept);
  EXPECT_EQ(FindObjectsOfType<AudioBack>(true).size(), 1u);
  Enter("MainMenuAndro");
  Frame();
  EXPECT_EQ(FindObjectsOfType<AudioBack>(true).size(), 0u);
  // The static reference has to turn false along with the object, otherwise the next letter scene
  // would find a stale instance.
  EXPECT_FALSE(AudioBack::instance);
}

}  // namespace
}  // namespace lumo::shell
