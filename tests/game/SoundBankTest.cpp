/*
 * Checks the sound bank by what the silent device lists as played. One fixture gives a lone bank a
 * made-up list and drives it by name or key; the other loads the real play scene and works its
 * buttons and level. Both must run frames before a source or the level is reached, and the list is
 * cleared where earlier sounds would blur a count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "level/GameCatalogues.h"
#include "level/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyValueStore.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/testing/TestWorld.h"
#include "shell/AudioManager.h"
#include "vehicle/SimpleCarController.h"

namespace {

using platform::AudioClip;
using platform::Key;

// The clip is a half-second tone, so no sound file is needed. The entry's source is left for the
// bank to fill in.
Sounds Entry(const std::string& name, const std::string& clip, bool loop = false, float volume = 1) {
  Sounds entry;
  entry._audioClip = AudioClip::Tone(clip, 0.5);
  entry.name = name;
  entry.isloop = loop;
  entry.volume = volume;
  return entry;
}

/// A bank on its own object in a headless world, with what the silent device heard.
struct SoundBank : ::testing::Test {
  platform::TestWorld world;
  AudioManager* bank = nullptr;

  // The list is set only after AddComponent returns, so the bank has to make its sources later, by
  // the end of the frame run here. Call this before bank or SourceOf is used.
  void Make(std::vector<Sounds> sounds) {
    world.Build([&](platform::Engine& engine) {
      bank = &engine.CreateObject("Bank").AddComponent<AudioManager>();
      bank->sounds = std::move(sounds);
    });
    world.RunFrame();
  }
  // The cast is to a reference, so a world with another audio device throws instead of yielding
  // null.
  platform::NullAudioDevice& device() { return dynamic_cast<platform::NullAudioDevice&>(world.engine().audio()); }
  // Clip names in the order played, repeats included, since the last ClearPlayed.
  std::vector<std::string> Heard() {
    std::vector<std::string> clips;
    for (const platform::PlayedSound& sound : device().played()) clips.push_back(sound.clip);
    return clips;
  }
  platform::AudioSource& SourceOf(int entry) { return *bank->sounds.at(entry)._audioSource; }
};

TEST_F(SoundBank, CreationGivesEachEntryItsOwnQuietSourceOnTheBanksObject) {
  Make({Entry("click", "click-clip", false, 0.6f), Entry("idle", "idle-clip", true, 0.3f)});
  const auto sources = bank->gameObject().GetComponents<platform::AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    // Sources are matched by position: entry 0 must own the first source. The two entries differ
    // in loop and volume, so swapped settings would show.
    const Sounds& entry = bank->sounds[i];
    EXPECT_EQ(entry._audioSource, sources[i]);
    EXPECT_EQ(entry._audioSource->clip(), entry._audioClip);
    EXPECT_EQ(entry._audioSource->loop(), entry.isloop);
    EXPECT_FLOAT_EQ(entry._audioSource->volume(), entry.volume);
    EXPECT_FLOAT_EQ(entry._audioSource->pitch(), 1);
  }
  EXPECT_TRUE(Heard().empty()) << "nothing plays until asked";
}

// Two entries named alike: all three operations reach the first only.
TEST_F(SoundBank, TheFirstEntryOfANameWins) {
  Make({Entry("horn", "first"), Entry("horn", "second")});
  bank->Play("horn");
  EXPECT_EQ(Heard(), std::vector<std::string>{"first"});
  // Started directly, past the bank, so that the last check can tell whether Stop reached the
  // second entry too.
  SourceOf(1).Play();
  bank->Pitch(1.5f, "horn");
  EXPECT_FLOAT_EQ(SourceOf(0).pitch(), 1.5f);
  EXPECT_FLOAT_EQ(SourceOf(1).pitch(), 1);
  bank->Stop("horn");
  EXPECT_FALSE(SourceOf(0).isPlaying());
  EXPECT_TRUE(SourceOf(1).isPlaying());
}

TEST_F(SoundBank, UnknownNamesAreIgnoredWithoutAWord) {
  Make({Entry("click", "click"), Entry("Idle", "Idle")});
  SourceOf(1).Play();
  world.ClearLog();
  // Clears the direct Play above, so whatever is heard from here on came from the bank.
  device().ClearPlayed();
  bank->Play("clicks");
  bank->Play("Click");  // names are case-sensitive
  bank->Pitch(1.5f, "idle");
  bank->Stop("idle");
  EXPECT_TRUE(Heard().empty());
  EXPECT_FLOAT_EQ(SourceOf(1).pitch(), 1);
  EXPECT_TRUE(SourceOf(1).isPlaying());
  EXPECT_TRUE(world.logLines().empty());
}

// The try-out keys: A wins a frame it shares with B; B alone plays "b"; other keys nothing.
TEST_F(SoundBank, KeysAAndBInOneFramePlayOnlyA) {
  // "b" is listed first, so A's win cannot come from the order of the list.
  Make({Entry("b", "b-clip"), Entry("a", "a-clip")});
  world.input().KeyDown(Key::A);
  world.input().KeyDown(Key::B);
  world.RunFrame();
  EXPECT_EQ(Heard(), std::vector<std::string>{"a-clip"});
  // Both keys are let go first, so that B's next KeyDown is a fresh press.
  world.input().KeyUp(Key::A);
  world.input().KeyUp(Key::B);
  world.RunFrame();
  world.input().KeyDown(Key::B);
  world.RunFrame();
  // B is still held in this frame, so the final list also shows that holding a key does not repeat
  // its sound.
  world.input().KeyDown(Key::C);
  world.RunFrame();
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(Heard(), (std::vector<std::string>{"a-clip", "b-clip"}));
}

TEST_F(SoundBank, ALoopingEntryPlaysUntilStopped) {
  Make({Entry("engine", "engine", true)});
  bank->Play("engine");
  world.AdvanceRealTime(3.0);  // six times the clip's length
  EXPECT_TRUE(SourceOf(0).isPlaying());
  EXPECT_EQ(Heard().size(), 1u) << "one sound going round, not restarts";
  bank->Stop("engine");
  world.RunFrame();
  EXPECT_FALSE(SourceOf(0).isPlaying());
  EXPECT_EQ(device().playingVoiceCount(), 0u);
}

/// The play scene's own sounds, heard by the silent device.
struct PlaySceneSounds : ::testing::Test {
  std::unique_ptr<platform::TestWorld> world;

  void SetUp() override {
    platform::EngineConfig config;
    config.scenes = GameScenes(GameCatalogues::Shared());
    world = std::make_unique<platform::TestWorld>(std::move(config));
    // Stored before the scene loads, because the music takes its volume at the start. 0.4 is
    // neither the default 0.2 nor 0.3, which this scene plays at half.
    world->store().SetFloat("music", 0.4f);
    (void)world->engine().LoadSceneAsync(kPlayScene);
    world->RunFrames(2);
    // Drops whatever sounded while the scene started, so the tests count only what they cause.
    device().ClearPlayed();
  }
  platform::NullAudioDevice& device() { return dynamic_cast<platform::NullAudioDevice&>(world->engine().audio()); }
  int TimesHeard(const std::string& clip) {
    int times = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const platform::PlayedSound& sound : device().played()) times += sound.clip == clip;
    return times;
  }
  GameManager& level() { return *GameManager::instance; }
};

TEST_F(PlaySceneSounds, TheLoopPlaysAtTheStoredVolumeAndButtonsClick) {
  const platform::AudioSource* music = world->engine().Find("Music")->GetComponent<platform::AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip()->name(), "play_music");
  EXPECT_TRUE(music->loop());
  EXPECT_FLOAT_EQ(music->volume(), 0.4f);

  // The order matters: SettingsButton opens the panel that the option and the close button belong
  // to, and SettingsClose hides it again before the gear is pressed.
  for (const char* button : {"CameraButton", "SettingsButton", "ControlOption0", "SettingsClose", "GearButton"}) {
    SCOPED_TRACE(button);
    device().ClearPlayed();
    world->Press(*world->engine().Find(button));
    EXPECT_EQ(TimesHeard("ui_click"), 1);
  }
  device().ClearPlayed();
  world->Press(*world->engine().Find("CameraRotateArea"));  // not a button
  EXPECT_EQ(TimesHeard("ui_click"), 0);
  // The car keeps its own sounds; no bank is handed to it.
  EXPECT_EQ(SimpleCarController::instance->audioManager, nullptr);
}

TEST_F(PlaySceneSounds, CoinsSoundAsTheCompletePanelPays) {
  level().StartFillingParkingBar();
  // Long enough for the bar to fill and the complete panel to open, which the next line requires
  // before the counts mean anything.
  world->AdvanceGameTime(3.5);
  ASSERT_TRUE(level().gameCompleteCanvas->activeSelf());
  EXPECT_EQ(TimesHeard("coins"), 1);
  EXPECT_EQ(TimesHeard("fail"), 0);
}

TEST_F(PlaySceneSounds, FailSoundsWhenTheReviveIsDeclined) {
  // The second hit as the car reports it; "no thanks" shows once the offer's countdown ends.
  level().DecreaseHitChances();
  level().ShowRevivePanel();
  level().DecreaseHitChances();
  // Outlasts the countdown, so the button is showing by the time it is pressed.
  world->AdvanceGameTime(4.5);
  world->Press(*world->engine().Find("NoThanksButton"));
  ASSERT_TRUE(level().gameFailedCanvas->activeSelf());
  EXPECT_EQ(TimesHeard("fail"), 1);
  EXPECT_EQ(TimesHeard("coins"), 0);
}

}  // namespace
