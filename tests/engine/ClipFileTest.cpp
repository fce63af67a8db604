/*
 * Checks that WAV files on disk become clips with the right samples, and that every failure leaves
 * the expected log line. The fixture gives each test its own scratch folder and redirects the log
 * into a list, so a test writes files, loads them directly or through a library, then inspects
 * both the clip and the lines. Tests that load several things clear the list between steps,
 * because the line counts are exact. Another test loads the shipped clips and holds them to a
 * table of lengths and loudness limits.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipFile.h"
#include "platform/audio/ClipLibrary.h"

using platform::AudioClip;
using platform::ClipLibrary;
using platform::LoadClipFile;
using platform::LogLevel;

namespace {

struct LoggedLine {
  LogLevel level;
  std::string text;
};

/// A scratch folder and the log lines written while the test runs.
class ClipFileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running test's name is part of the folder, so two tests of this fixture do not see each
    // other's files. Clearing it first drops whatever an aborted run left behind.
    folder = std::filesystem::temp_directory_path() /
             ("parking-clips-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The sink holds a pointer to this fixture, so it may stay installed only while the fixture
    // lives. The text is copied because a string_view does not own its characters.
    previous = platform::Log::SetSink([this](LogLevel level, std::string_view line) {
      lines.push_back({level, std::string(line)});
    });
  }
  void TearDown() override {
    // Put the old sink back before the fixture is destroyed, or a later log line would write into
    // a dead list.
    platform::Log::SetSink(std::move(previous));
    std::filesystem::remove_all(folder);
  }

  // Samples are interleaved, and the count handed to sf_write_short is of single values, not
  // frames. A failed open is recorded with EXPECT because ASSERT cannot be used in a function that
  // returns a value; the path is returned either way.
  std::filesystem::path WriteWav(const std::string& name, const std::vector<std::int16_t>& samples, int channels,
                                 int rate) {
    const std::filesystem::path path = folder / name;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.string().c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    if (file) {
      sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
      sf_close(file);
    }
    return path;
  }
  std::filesystem::path WriteBytes(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    // The temporary stream is destroyed at the end of this statement, so the bytes are written out
    // before the path reaches a loader.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path folder;
  std::vector<LoggedLine> lines;
  platform::Log::Sink previous;
};

TEST_F(ClipFileFixture, AStereoWavComesBackSampleForSample) {
  // Eight values over two channels make four frames. Both ends of the 16-bit range are included,
  // so any rescaling or clamping on the way would show.
  const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768, 1234, 5, -5};
  const auto clip = LoadClipFile(WriteWav("stereo.wav", samples, 2, 48000), "honk");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "honk");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->sampleRate(), 48000);
  EXPECT_EQ(clip->frameCount(), 4u);
  EXPECT_EQ(clip->samples(), samples);
  EXPECT_TRUE(lines.empty());
}

TEST_F(ClipFileFixture, AFileThatCannotBeReadIsOneErrorLineNamingIt) {
  struct Case {
    const char* file;
    const char* bytes;  // null: the file is not there at all
  };
  for (const Case& c : {Case{"garbage.wav", "this is not a sound file at all, just some words"}, Case{"empty.wav", ""},
                        Case{"absent.wav", nullptr}}) {
    SCOPED_TRACE(c.file);
    // Each case must log exactly one line, so the previous case's line has to go first.
    lines.clear();
    const std::filesystem::path path = c.bytes ? WriteBytes(c.file, c.bytes) : folder / c.file;
    EXPECT_EQ(LoadClipFile(path, "x"), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the line begins with the tag.
    EXPECT_EQ(lines[0].text.rfind("[Audio] ", 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find(path.string()), std::string::npos) << lines[0].text;
  }
}

TEST_F(ClipFileFixture, TheLibraryFallsBackToItsStandInsForMissingOrBrokenFiles) {
  WriteBytes("car_hit.wav", "RIFF broken");
  WriteWav("ui_click.wav", std::vector<std::int16_t>(100, 7), 1, 22050);
  ClipLibrary clips(ClipLibrary::Files(folder));

  const auto click = clips.Get("ui_click");
  EXPECT_EQ(click->frameCount(), 100u) << "a file that is there wins";
  // The broken car_hit.wav is already in the folder, so silence here also shows that it is not
  // reported before it is asked for.
  EXPECT_TRUE(lines.empty());

  const auto hit = clips.Get("car_hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->frameCount(), ClipLibrary(ClipLibrary::Placeholders()).Get("car_hit")->frameCount());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);

  lines.clear();
  const auto beep = clips.Get("reverse_beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_GT(beep->frameCount(), 0u);
  ASSERT_EQ(lines.size(), 1u);
  // An absent file is a warning, while the unreadable one above was an error.
  EXPECT_EQ(lines[0].level, LogLevel::Warning);
  EXPECT_NE(lines[0].text.find((folder / "reverse_beep.wav").string()), std::string::npos) << lines[0].text;

  // A name with neither file nor stand-in gets the library's one warning, not two.
  lines.clear();
  EXPECT_NE(clips.Get("horn"), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("no clip named 'horn'"), std::string::npos);
}

TEST_F(ClipFileFixture, TheDefaultFolderFollowsTheDataFolder) {
  ::setenv("PARKING_DATA_DIR", folder.c_str(), 1);
  // Nothing here creates the audio subfolder, so if this answer were remembered after the variable
  // is unset, the directory check below would fail.
  const std::filesystem::path moved = ClipLibrary::DefaultFolder();
  ::unsetenv("PARKING_DATA_DIR");
  EXPECT_EQ(moved, folder / "audio");
  EXPECT_TRUE(std::filesystem::is_directory(ClipLibrary::DefaultFolder())) << ClipLibrary::DefaultFolder();
}

/// What each shipped clip must be for the car and the menus to sound right.
struct ShippedClip {
  const char* name;
  double seconds;
  double tolerance;  // (s) 0 for the loops: they must be exactly their length
};

TEST_F(ClipFileFixture, EveryShippedClipLoadsFromTheDataFolderAtItsLength) {
  const ShippedClip shipped[] = {{"engine_start", 1.0, 0.3}, {"gear_shift", 0.15, 0.1}, {"car_hit", 0.4, 0.1},
                                 {"reverse_beep", 0.5, 0.0}, {"engine_idle", 1.0, 0.0}, {"ui_click", 0.03, 0.001},
                                 {"menu_music", 8.0, 0.0},   {"play_music", 8.0, 0.0},  {"coins", 0.6, 0.1},
                                 {"unlock", 0.8, 0.1},       {"fail", 0.9, 0.1},        {"sensor_beep", 0.07, 0.001},
                                 {"sensor_tone", 0.1, 0.0}};
  // Compares counts only: a clip name added to the library without a row in this table stops the
  // test here.
  ASSERT_EQ(std::size(shipped), ClipLibrary::kNames.size());
  ClipLibrary clips;
  for (const ShippedClip& c : shipped) {
    SCOPED_TRACE(c.name);
    const auto clip = clips.Get(c.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), c.name);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 22050);
    // The tiny extra allows for rounding where the tolerance is 0. One frame at 22050 Hz lasts
    // about 0.000045 s, so a loop that is a single frame off still fails.
    EXPECT_NEAR(clip->length(), c.seconds, c.tolerance + 1e-9);
    int peak = 0;
    for (std::int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000) << "audible";
    EXPECT_LT(peak, 32767) << "not clipped";
  }
  EXPECT_TRUE(lines.empty()) << "every file is there: " << (lines.empty() ? "" : lines[0].text);

  // The beep loop is half sound, half silence.
  const auto& beep = clips.Get("reverse_beep")->samples();
  const auto loud = std::count_if(beep.begin(), beep.end(), [](std::int16_t s) { return std::abs(s) > 100; });
  // Samples of size 100 or less are not counted, even in the sounding half, so the expected share
  // is 0.46 and anything from 0.41 to 0.51 passes.
  EXPECT_NEAR(static_cast<double>(loud) / static_cast<double>(beep.size()), 0.5 * 0.92, 0.05);
  // The silent half must be exactly zero. Half a second is 11025 samples, so the check starts at
  // index 5512.
  EXPECT_TRUE(std::all_of(beep.begin() + beep.size() / 2, beep.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace

TEST_F(ClipFileFixture, AHeaderClaimingMoreSamplesThanTheFileHoldsLoadsWhatIsThere) {
  // A damaged size field must not size the buffer: the clip is the samples that are there.
  const std::vector<std::int16_t> samples(100, 9);
  std::ifstream in(WriteWav("honest.wav", samples, 1, 22050), std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t data = wav.find("data");
  ASSERT_NE(data, std::string::npos);
  // The first size still fits a signed 32-bit number; the second would turn negative in one.
  for (const std::uint32_t claimed : {0x7FFFFFF0u, 0xFFFFFFF0u}) {
    SCOPED_TRACE(claimed);
    // The size follows the four-letter chunk name, lowest byte first: 0x7FFFFFF0 is stored as F0
    // FF FF 7F.
    for (int b = 0; b < 4; ++b) wav[data + 4 + b] = static_cast<char>((claimed >> (8 * b)) & 0xFF);
    const auto clip = LoadClipFile(WriteBytes("lying.wav", wav), "x");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frameCount(), 100u);
  }
}
