/*
 * Feeds a silent audio device fixed time steps and checks which voices are live, how far into
 * their clip they are and how loud they play. The first tests call the device directly: Play hands
 * out a voice id, Update moves time on, and the id is then used to query or stop the voice. The
 * later ones put an audio source on an object in a test world and watch the world's own device, so
 * a call on the source is checked by what it does to the voices. Time is moved by Update or the
 * world's frame calls, not by waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/testing/TestWorld.h"

using platform::AudioClip;
using platform::AudioSource;
using platform::GameObject;
using platform::kNoVoice;
using platform::NullAudioDevice;
using platform::VoiceId;

namespace {

// ---------------------------------------------------------------------------------------
// The null device keeps time like a real one.

struct VoiceTiming {
  const char* label;
  float pitch;
  bool loop;
  int frames;  // of 1/60 s each, as the engine passes them
  // State expected after the last frame. A voice that has ended reports position 0, not the clip's
  // length.
  bool playing;
  double position;  // seconds into the clip
};
// GoogleTest finds this through the argument's namespace, so it must stay beside VoiceTiming;
// otherwise failures would show raw bytes.
void PrintTo(const VoiceTiming& c, std::ostream* out) { *out << c.label; }

class NullDeviceTiming : public ::testing::TestWithParam<VoiceTiming> {};

TEST_P(NullDeviceTiming, VoiceRunsForClipLengthOverPitch) {
  const VoiceTiming& c = GetParam();
  NullAudioDevice device;
  const auto clip = AudioClip::Silence("half-second", 0.5);
  // The settings are filled by position: pitch is second and loop third.
  const VoiceId voice = device.Play(clip, {1.0f, c.pitch, c.loop, false});
  ASSERT_NE(voice, kNoVoice);
  // Many small steps, not one big one, so that rounding error builds up as it does over real
  // frames.
  for (int i = 0; i < c.frames; ++i) device.Update(1.0 / 60.0);
  EXPECT_EQ(device.IsPlaying(voice), c.playing);
  EXPECT_NEAR(device.PlaybackTime(voice), c.position, 1e-6);
}

// Positions are in clip time, so pitch scales them: 15 frames are 0.25 s, which at pitch 2 uses up
// the whole 0.5 s clip. The loop case runs 75 / 60 = 1.25 s, and two rounds of 0.5 s leave 0.25.
// Pitch 0 never reaches the end, so the voice stays live.
INSTANTIATE_TEST_SUITE_P(Cases, NullDeviceTiming,
                         ::testing::Values(
                             // 30 frames of 1/60 s do not sum to exactly 0.5 s; the voice must still end there.
                             VoiceTiming{"OneFrameBeforeEnd", 1.0f, false, 29, true, 29.0 / 60.0},
                             VoiceTiming{"AtEnd", 1.0f, false, 30, false, 0.0},
                             VoiceTiming{"DoublePitchEndsInHalfTheTime", 2.0f, false, 15, false, 0.0},
                             VoiceTiming{"HalfPitchRunsTwiceAsLong", 0.5f, false, 59, true, 59.0 / 120.0},
                             VoiceTiming{"LoopWrapsRound", 1.0f, true, 75, true, 0.25},
                             VoiceTiming{"ZeroPitchHolds", 0.0f, false, 600, true, 0.0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(NullAudioDevice, RefusesVoicesPastItsLimitAndNeverReusesIds) {
  NullAudioDevice device(2);
  const auto clip = AudioClip::Silence("s", 1.0);
  const VoiceId a = device.Play(clip, {});
  const VoiceId b = device.Play(clip, {});
  EXPECT_EQ(device.Play(clip, {}), kNoVoice) << "a third voice past the limit of two";
  EXPECT_EQ(device.Play(nullptr, {}), kNoVoice);

  device.Stop(a);
  // If each device counted its ids from the same start, the first voice here would get the same id
  // as `a`.
  NullAudioDevice other;
  const VoiceId c = other.Play(clip, {});
  EXPECT_NE(c, a) << "a stale id must never name a voice of a device swapped in later";
  other.Stop(a);
  EXPECT_TRUE(other.IsPlaying(c));
  EXPECT_TRUE(device.IsPlaying(b));
}

// ---------------------------------------------------------------------------------------
// Sources on the engine's (null) device.

struct AudioSourceFixture : ::testing::Test {
  platform::TestWorld world;
  // Must come after `world`, since members are initialised in order. The cast throws if the
  // world's device is of another kind, so no test runs against the wrong one.
  NullAudioDevice& device = dynamic_cast<NullAudioDevice&>(world.engine().audio());
  std::shared_ptr<const AudioClip> beep = AudioClip::Tone("beep", 0.5);
  std::shared_ptr<const AudioClip> hit = AudioClip::Tone("hit", 0.2, 880.0f);

  // Hands back the source and, through `object`, its owner. Tests call Play themselves for the
  // first start, even with play-on-awake set.
  AudioSource& MakeSource(GameObject*& object, bool playOnAwake = false) {
    object = &world.engine().CreateObject("speaker");
    auto& source = object->AddComponent<AudioSource>();
    source.SetPlayOnAwake(playOnAwake);
    source.SetClip(beep);
    return source;
  }
};

TEST_F(AudioSourceFixture, PlaysStopsAndEndsAfterItsClipsLengthOfRealTime) {
  GameObject* object = nullptr;
  AudioSource& source = MakeSource(object);
  source.SetVolume(0.4f);
  source.SetPitch(1.0f);
  source.Play();
  ASSERT_TRUE(source.isPlaying());
  ASSERT_EQ(device.played().size(), 1u);
  EXPECT_EQ(device.played()[0].clip, "beep");
  EXPECT_FLOAT_EQ(device.played()[0].volume, 0.4f);
  EXPECT_FALSE(device.played()[0].oneShot);

  // Game time does not matter: sound runs on real time.
  world.time().SetTimeScale(0.0f);
  // 29 frames are about 0.483 s, one frame short of the end, so the single frame below is the one
  // that finishes the clip.
  world.RunFrames(29);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 29.0 / 60.0, 1e-6);
  world.RunFrame();
  EXPECT_FALSE(source.isPlaying()) << "a 0.5 s clip ends after 30 frames of 1/60 s";
  EXPECT_EQ(source.time(), 0.0);

  source.Play();
  // Moves well into the clip, so that a restart can be told from a Play that changes nothing.
  world.RunFrames(10);
  source.Play();
  EXPECT_NEAR(source.time(), 0.0, 1e-9) << "Play restarts the clip from its beginning";
  EXPECT_EQ(device.playingVoiceCount(), 1u) << "the restarted clip does not play twice";
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(device.playingVoiceCount(), 0u);
}

TEST_F(AudioSourceFixture, LoopKeepsPlayingUntilStopped) {
  GameObject* object = nullptr;
  AudioSource& source = MakeSource(object);
  source.SetLoop(true);
  source.Play();
  world.AdvanceRealTime(10.25);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.25, 1e-3) << "ten whole loops of 0.5 s and a quarter second";

  // Switching looping off while it plays lets the current round finish.
  source.SetLoop(false);
  // The voice is 0.25 s into its round, and 0.3 s more takes it past 0.5 s. It must end there and
  // not wrap, so the new loop setting has to reach a voice that is already playing.
  world.AdvanceRealTime(0.3);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceFixture, OneShotPlaysOverTheClipWithoutReplacingIt) {
  GameObject* object = nullptr;
  AudioSource& source = MakeSource(object);
  source.SetLoop(true);
  source.SetVolume(0.5f);
  source.Play();
  source.PlayOneShot(hit, 0.6f);

  EXPECT_EQ(source.clip(), beep) << "a one-shot leaves the source's clip alone";
  EXPECT_TRUE(source.isPlaying());
  ASSERT_EQ(device.played().size(), 2u);
  EXPECT_EQ(device.played()[1].clip, "hit");
  EXPECT_TRUE(device.played()[1].oneShot);
  EXPECT_FLOAT_EQ(device.played()[1].volume, 0.3f) << "source volume times the one-shot's scale";
  EXPECT_EQ(device.playingVoiceCount(), 2u);

  // Restarting the clip does not cut the one-shot short; volume and mute reach both.
  source.Play();
  EXPECT_EQ(device.playingVoiceCount(), 2u);
  // The one-shot's scale has to be remembered apart from its volume: 1.0 * 0.6 gives 0.6, which
  // the earlier product of 0.3 alone could not yield.
  source.SetVolume(1.0f);
  ASSERT_EQ(device.voices().size(), 2u);
  for (const NullAudioDevice::Voice& voice : device.voices()) {
    EXPECT_FLOAT_EQ(voice.settings.volume, voice.settings.oneShot ? 0.6f : 1.0f) << voice.clip->name();
  }
  source.SetMute(true);
  ASSERT_EQ(device.voices().size(), 2u) << "muted sounds keep running";
  EXPECT_EQ(device.voices()[0].settings.volume + device.voices()[1].settings.volume, 0.0f);

  // The one-shot ends on its own; the looping clip goes on.
  world.AdvanceRealTime(0.25);
  EXPECT_EQ(device.playingVoiceCount(), 1u);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceFixture, StopsWhenDisabledDeactivatedOrRemoved) {
  GameObject* object = nullptr;
  AudioSource& source = MakeSource(object, /*playOnAwake=*/true);
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(hit);
  ASSERT_EQ(device.playingVoiceCount(), 2u);

  source.SetEnabled(false);
  EXPECT_EQ(device.playingVoiceCount(), 0u) << "disabling silences the clip and its one-shots";
  // Play on a source that is not live starts nothing and logs a line naming the object, which the
  // check below reads.
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(
      world.Logged("[Audio] Play on the audio source of 'speaker' ignored: the source is disabled or its "
                   "object is inactive"));

  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying()) << "play-on-awake starts the clip each time the source becomes live";
  object->SetActive(false);
  EXPECT_EQ(device.playingVoiceCount(), 0u);
  object->SetActive(true);
  // Stops the test here if nothing plays, because the zero count after the removal would then
  // prove nothing.
  ASSERT_TRUE(source.isPlaying());

  world.engine().Destroy(*object);
  // The count is read after a whole frame, so the removal need not take effect inside Destroy.
  world.RunFrame();
  EXPECT_EQ(device.playingVoiceCount(), 0u) << "a removed source leaves nothing playing";
}

}  // namespace
