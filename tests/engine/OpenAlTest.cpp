/*
 * Measures what an OpenAL device mixes by rendering its output into memory and checking peaks,
 * zero crossings and playback times. Most tests share a loopback device and a one-second tone:
 * they play a voice, render some output, then look at the samples or ask the device about the
 * voice. Rendering is what moves playback on, so each window measured also uses up clip time.
 * Update is called where an ended voice or a dropped clip has to be let go. The last test opens
 * the real output instead and checks only the line it logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/OpenAlAudioDevice.h"

using platform::AudioClip;
using platform::kNoVoice;
using platform::OpenAlAudioDevice;
using platform::VoiceId;

namespace {

// Device, clips and window lengths all use this rate, so seconds * kRate is a sample count.
constexpr int kRate = OpenAlAudioDevice::kLoopbackSampleRate;

/// A loopback device, so what OpenAL mixes can be measured without a speaker.
class OpenAlMixing : public ::testing::Test {
 protected:
  void SetUp() override {
    device = OpenAlAudioDevice::OpenLoopback(kRate);
    // A skip in SetUp keeps the test body from running, so the tests can use device without a null
    // check.
    if (!device) GTEST_SKIP() << "this OpenAL has no loopback output (ALC_SOFT_loopback)";
  }

  /// The next `seconds` of output.
  std::vector<float> Render(double seconds) {
    // A part of a sample is cut off by the cast.
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
    device->Render(out);
    return out;
  }
  static float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
  }
  // A tone crosses zero twice per cycle: 0.2 s at 441 Hz is 88.2 cycles, so about 176 crossings.
  // Zero counts as not negative, so silence gives 0.
  static int ZeroCrossings(const std::vector<float>& samples) {
    int count = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) count += (samples[i - 1] < 0.0f) != (samples[i] < 0.0f);
    return count;
  }
  /// Output of `voice` settled: the first few milliseconds, where OpenAL ramps gains in, are
  /// left out.
  std::vector<float> Settled(double seconds) {
    (void)Render(0.02);
    // The voice has moved on by 0.02 s more than the window returned, which matters when its
    // playback time is checked afterwards.
    return Render(seconds);
  }

  std::unique_ptr<OpenAlAudioDevice> device;
  // 441 Hz: a whole number of cycles in every window measured below.
  std::shared_ptr<const AudioClip> tone = AudioClip::Tone("tone", 1.0, 441.0f, 0.5f, kRate);
};

TEST_F(OpenAlMixing, APlayingToneIsHeardAtItsAmplitudeAndSilenceOtherwise) {
  EXPECT_EQ(Peak(Render(0.05)), 0.0f) << "nothing plays yet";
  const VoiceId voice = device->Play(tone, {});
  ASSERT_NE(voice, kNoVoice);
  EXPECT_TRUE(device->IsPlaying(voice));
  EXPECT_NEAR(Peak(Settled(0.1)), 0.5f, 0.05f);
}

struct GainCase {
  const char* label;
  float volume;
  float master;
  bool muted;
  float expected;  // share of the full-gain amplitude
};
// GoogleTest finds this by the argument's type and prints the label for a failing case instead of
// the raw bytes.
void PrintTo(const GainCase& c, std::ostream* out) { *out << c.label; }

class OpenAlGain : public OpenAlMixing, public ::testing::WithParamInterface<GainCase> {};

TEST_P(OpenAlGain, LoudnessIsVolumeTimesMaster) {
  const GainCase& c = GetParam();
  const VoiceId full = device->Play(tone, {});
  // Measured on the same device, so that the ratio below does not depend on how loud the mixer
  // renders a full-gain voice.
  const float reference = Peak(Settled(0.1));
  device->Stop(full);
  // Keeps a silent reference from being used as a divisor.
  ASSERT_GT(reference, 0.3f);

  device->SetMasterGain(c.master);
  device->SetMuted(c.muted);
  // The first three settings are volume, pitch and loop.
  const VoiceId voice = device->Play(tone, {c.volume, 1.0f, false, false});
  ASSERT_NE(voice, kNoVoice);
  EXPECT_NEAR(Peak(Settled(0.1)) / reference, c.expected, 0.05f);
}

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores. BothHalf expects 0.5 * 0.5 = 0.25, and a volume of 3 counts as 1.
INSTANTIATE_TEST_SUITE_P(Cases, OpenAlGain,
                         ::testing::Values(GainCase{"HalfVolume", 0.5f, 1.0f, false, 0.5f},
                                           GainCase{"HalfMaster", 1.0f, 0.5f, false, 0.5f},
                                           GainCase{"BothHalf", 0.5f, 0.5f, false, 0.25f},
                                           GainCase{"VolumeAboveOneIsClamped", 3.0f, 1.0f, false, 1.0f},
                                           GainCase{"Muted", 1.0f, 1.0f, true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(OpenAlMixing, PitchTwoDoublesTheFrequencyAndTheSpeed) {
  const VoiceId normal = device->Play(tone, {});
  const int normalCrossings = ZeroCrossings(Settled(0.2));
  device->Stop(normal);
  // About 176 are expected; with only a few crossings the ratios below would mean little.
  ASSERT_GT(normalCrossings, 100);

  const VoiceId fast = device->Play(tone, {1.0f, 2.0f, false, false});
  const int fastCrossings = ZeroCrossings(Settled(0.2));
  EXPECT_NEAR(static_cast<double>(fastCrossings) / normalCrossings, 2.0, 0.05);
  // 0.22 s of output at double speed is 0.44 s of clip.
  EXPECT_NEAR(device->PlaybackTime(fast), 0.44, 0.02);

  // A pitch change reaches a voice already playing.
  device->SetPitch(fast, 1.0f);
  EXPECT_NEAR(static_cast<double>(ZeroCrossings(Settled(0.2))) / normalCrossings, 1.0, 0.05);
}

TEST_F(OpenAlMixing, ALoopedVoicePlaysOnPastItsClipAndAPlainOneEnds) {
  const auto shortTone = AudioClip::Tone("short", 0.1, 441.0f, 0.5f, kRate);
  const VoiceId looped = device->Play(shortTone, {1.0f, 1.0f, true, false});
  const VoiceId plain = device->Play(shortTone, {1.0f, 1.0f, false, false});
  (void)Render(0.3);
  // The plain voice ran out after 0.1 s of the 0.3 s rendered; this call lets its source go before
  // the voices are counted.
  device->Update(0.3);
  EXPECT_TRUE(device->IsPlaying(looped));
  EXPECT_FALSE(device->IsPlaying(plain));
  EXPECT_EQ(device->PlaybackTime(plain), 0.0);
  EXPECT_EQ(device->voiceCount(), 1u) << "the ended voice's source is let go";
  EXPECT_NEAR(Peak(Render(0.05)), 0.5f, 0.05f) << "only the looped voice is heard";

  // Unlooping lets the voice run out at the end of its clip.
  device->SetLoop(looped, false);
  (void)Render(0.15);
  // 0.15 s is longer than the 0.1 s clip, so the voice has reached the end wherever it was when
  // the loop was taken off.
  EXPECT_FALSE(device->IsPlaying(looped));
  EXPECT_EQ(Peak(Render(0.05)), 0.0f);
}

TEST_F(OpenAlMixing, StopSilencesAndForgetsTheVoice) {
  const VoiceId voice = device->Play(tone, {1.0f, 1.0f, true, false});
  ASSERT_GT(Peak(Settled(0.05)), 0.3f);
  device->Stop(voice);
  EXPECT_FALSE(device->IsPlaying(voice));
  EXPECT_EQ(Peak(Render(0.05)), 0.0f);
  // A stale id names nothing: every call is ignored.
  device->SetVolume(voice, 1.0f);
  device->SetPitch(voice, 2.0f);
  device->Stop(voice);
  EXPECT_EQ(device->voiceCount(), 0u);
}

TEST_F(OpenAlMixing, PitchZeroHoldsTheVoiceInPlace) {
  const VoiceId voice = device->Play(tone, {});
  (void)Render(0.25);
  device->SetPitch(voice, 0.0f);
  const double heldAt = device->PlaybackTime(voice);
  EXPECT_NEAR(heldAt, 0.25, 0.02);
  EXPECT_EQ(Peak(Settled(0.5)), 0.0f);
  device->Update(0.5);
  EXPECT_TRUE(device->IsPlaying(voice)) << "held, not ended";
  EXPECT_DOUBLE_EQ(device->PlaybackTime(voice), heldAt);
  device->SetPitch(voice, 1.0f);
  // A quarter of the one-second tone was used before the hold, so there is plenty left to hear.
  EXPECT_GT(Peak(Settled(0.05)), 0.3f);

  // Started at pitch 0, a voice waits at the beginning.
  const VoiceId waiting = device->Play(tone, {1.0f, 0.0f, false, false});
  (void)Render(0.1);
  EXPECT_TRUE(device->IsPlaying(waiting));
  EXPECT_EQ(device->PlaybackTime(waiting), 0.0);
}

TEST_F(OpenAlMixing, OneBufferPerClipLetGoWithTheClip) {
  auto clip = AudioClip::Tone("shared", 0.1, 441.0f, 0.5f, kRate);
  const VoiceId first = device->Play(clip, {});
  const VoiceId second = device->Play(clip, {});
  EXPECT_NE(first, second);
  EXPECT_EQ(device->bufferCount(), 1u);
  device->Stop(first);
  device->Stop(second);
  // Both voices are stopped by now, so this drops the test's own hold on the clip. Update then
  // runs with no time passing and lets the buffer go.
  clip.reset();
  device->Update(0.0);
  EXPECT_EQ(device->bufferCount(), 0u);
  EXPECT_EQ(device->Play(nullptr, {}), kNoVoice);
}

TEST(OpenAlDevice, OpensTheDefaultOutputOrSaysOnceThatItPlaysSilent) {
  std::vector<std::string> lines;
  platform::Log::Sink previous =
      platform::Log::SetSink([&lines](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
  const std::unique_ptr<OpenAlAudioDevice> device = OpenAlAudioDevice::Open();
  platform::Log::SetSink(std::move(previous));
  ASSERT_EQ(lines.size(), 1u);
  // Either outcome is right, since the machine may have no sound device; one line must be logged
  // in both.
  if (device) {
    EXPECT_FALSE(device->isLoopback());
    EXPECT_NE(lines[0].find("[Audio] playing through"), std::string::npos) << lines[0];
  } else {
    // Searching backwards from position 0 can match only there, so this tests for a prefix.
    EXPECT_EQ(lines[0].rfind("[Audio] no sound device (", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("); playing silent"), std::string::npos) << lines[0];
  }
}

}  // namespace
