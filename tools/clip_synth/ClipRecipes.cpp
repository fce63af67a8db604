#include "ClipRecipes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

/// Noise from a fixed seed: the same numbers on every run, unlike std::random_device.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  /// A value from -1 to 1.
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

 private:
  std::uint32_t state_;
};

/// A one-pole low-pass filter: turns hiss into rumble.
class LowPass {
 public:
  LowPass(double cutoffHz, int sampleRate) : alpha_(1.0 - std::exp(-kTwoPi * cutoffHz / sampleRate)) {}
  double operator()(double in) { return value_ += alpha_ * (in - value_); }

 private:
  double alpha_;
  double value_ = 0.0;
};

std::size_t Frames(double seconds, int sampleRate) {
  return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

/// Short linear fades at both ends, so a one-shot clip starts and stops without a click.
void FadeEnds(std::vector<float>& samples, int sampleRate, double fadeIn, double fadeOut) {
  const std::size_t in = std::min(Frames(fadeIn, sampleRate), samples.size());
  const std::size_t out = std::min(Frames(fadeOut, sampleRate), samples.size());
  for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i)
    samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

/// The starter cranks for a moment, then the engine catches and its rumble rises.
std::vector<float> EngineStart(int rate) {
  std::vector<float> out(Frames(1.0, rate));
  Noise noise(11);
  LowPass rumble(180.0, rate);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double pitch = 28.0 + 30.0 * std::min(1.0, t / 0.7);  // (Hz)
    phase += kTwoPi * pitch / rate;
    const double tone = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(3 * phase);
    // Cranking: the first 0.35 s pulse at 11 Hz, as the starter turns the cylinders over.
    const double crank = t < 0.35 ? 0.55 + 0.45 * std::sin(kTwoPi * 11.0 * t) : 1.0;
    const double swell = std::min(1.0, 0.3 + t * 1.4);
    out[i] = static_cast<float>(0.22 * crank * swell * (tone + 1.5 * rumble(noise.Next())));
  }
  FadeEnds(out, rate, 0.02, 0.15);
  return out;
}

/// Two knocks of metal on metal a few milliseconds apart: the lever leaving one gate and
/// dropping into the next.
std::vector<float> GearShift(int rate) {
  std::vector<float> out(Frames(0.15, rate));
  Noise noise(23);
  LowPass body(1500.0, rate);
  const double knocks[] = {0.0, 0.055};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double value = 0.0;
    for (double start : knocks) {
      if (t < start) continue;
      const double age = t - start;
      value += std::exp(-age / 0.012) * (0.6 * std::sin(kTwoPi * 210.0 * age) + 0.4 * std::sin(kTwoPi * 640.0 * age));
    }
    out[i] = static_cast<float>(0.45 * (value + 0.5 * body(noise.Next()) * std::exp(-t / 0.03)));
  }
  FadeEnds(out, rate, 0.001, 0.01);
  return out;
}

/// A dull thump whose pitch drops, with a short crunch of noise on top.
std::vector<float> CarHit(int rate) {
  std::vector<float> out(Frames(0.4, rate));
  Noise noise(37);
  LowPass crunch(2500.0, rate);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    phase += kTwoPi * (40.0 + 70.0 * std::exp(-t / 0.05)) / rate;
    const double thump = std::sin(phase) * std::exp(-t / 0.09);
    const double grit = crunch(noise.Next()) * std::exp(-t / 0.04);
    out[i] = static_cast<float>(0.7 * thump + 0.6 * grit);
  }
  FadeEnds(out, rate, 0.001, 0.05);
  return out;
}

/// 0.25 s of 1 kHz, then 0.25 s of silence: looped, the warning of a car backing up.
std::vector<float> ReverseBeep(int rate) {
  std::vector<float> out(Frames(0.5, rate), 0.0f);
  std::vector<float> beep(Frames(0.25, rate));
  for (std::size_t i = 0; i < beep.size(); ++i) {
    beep[i] = static_cast<float>(0.4 * std::sin(kTwoPi * 1000.0 * static_cast<double>(i) / rate));
  }
  FadeEnds(beep, rate, 0.004, 0.004);
  std::copy(beep.begin(), beep.end(), out.begin());
  return out;
}

/// The parking sensors' pip: short and an octave above the reverse warning, so the two are
/// never taken for each other.
std::vector<float> SensorBeep(int rate) {
  std::vector<float> out(Frames(0.07, rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(0.35 * std::sin(kTwoPi * 2000.0 * static_cast<double>(i) / rate));
  }
  FadeEnds(out, rate, 0.004, 0.01);
  return out;
}

/// The sensors' held tone, looped: the pip's note, 200 whole cycles, so the loop has no seam.
std::vector<float> SensorTone(int rate) {
  std::vector<float> out(Frames(0.1, rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<float>(0.3 * std::sin(kTwoPi * 2000.0 * static_cast<double>(i) / rate));
  }
  return out;
}

/// One second of a low engine note. Every partial and the slow throb have a whole number of
/// cycles in the clip, so the end runs into the start without a seam when it loops.
std::vector<float> EngineIdle(int rate) {
  std::vector<float> out(static_cast<std::size_t>(rate));  // exactly 1 s
  struct Partial {
    double hz, gain, phase;
  };
  const Partial partials[] = {{42, 1.0, 0.0}, {84, 0.6, 1.3}, {126, 0.35, 2.1}, {168, 0.2, 0.4}, {252, 0.1, 2.9}};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double value = 0.0;
    for (const Partial& p : partials) value += p.gain * std::sin(kTwoPi * p.hz * t + p.phase);
    const double throb = 0.8 + 0.2 * std::sin(kTwoPi * 7.0 * t);  // the cylinders firing
    out[i] = static_cast<float>(0.16 * throb * value);
  }
  return out;
}

/// A 30 ms tick: a high ping that dies almost at once.
std::vector<float> UiClick(int rate) {
  std::vector<float> out(Frames(0.03, rate));
  Noise noise(53);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double decay = std::exp(-t / 0.005);
    out[i] = static_cast<float>(decay * (0.45 * std::sin(kTwoPi * 2400.0 * t) + 0.15 * noise.Next()));
  }
  FadeEnds(out, rate, 0.0005, 0.005);
  return out;
}

/// Note frequency, rounded to a whole number of cycles in the 8 s loop so the loop is
/// seamless.
double Note(int semitonesFromA4) {
  const double hz = 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
  return std::round(hz * 8.0) / 8.0;
}

/// The menu's calm 8 s loop: C, A minor, F, G, two seconds each, as soft pads over a bass
/// note. The chords cross-fade, the last one into the first, so it loops without a join.
std::vector<float> MenuMusic(int rate) {
  constexpr double kChordSeconds = 2.0;
  constexpr double kCrossFade = 0.4;  // (s) each side of a chord change
  constexpr int kChords = 4;
  // Semitones from A4: bass, then the three chord notes.
  const int chords[kChords][4] = {{-33, -9, -5, -2}, {-36, -12, -9, -5}, {-40, -16, -12, -9}, {-38, -14, -10, -7}};
  std::vector<float> out(static_cast<std::size_t>(kChords * kChordSeconds * rate));
  auto chordSample = [&](int chord, double t) {
    const int* notes = chords[(chord + kChords) % kChords];
    double value = 0.5 * std::sin(kTwoPi * Note(notes[0]) * t);
    for (int n = 1; n < 4; ++n) {
      const double hz = Note(notes[n]);
      value += 0.3 * std::sin(kTwoPi * hz * t) + 0.08 * std::sin(kTwoPi * 2 * hz * t);
    }
    return value;
  };
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const int chord = static_cast<int>(t / kChordSeconds);
    const double local = t - chord * kChordSeconds;
    double value;
    if (local < kCrossFade) {
      const double x = (local + kCrossFade) / (2 * kCrossFade) * kPi / 2;
      value = std::cos(x) * chordSample(chord - 1, t) + std::sin(x) * chordSample(chord, t);
    } else if (local > kChordSeconds - kCrossFade) {
      const double x = (local - (kChordSeconds - kCrossFade)) / (2 * kCrossFade) * kPi / 2;
      value = std::cos(x) * chordSample(chord, t) + std::sin(x) * chordSample(chord + 1, t);
    } else {
      value = chordSample(chord, t);
    }
    const double breath = 0.85 + 0.15 * std::sin(kTwoPi * 0.25 * t);  // two slow swells per loop
    out[i] = static_cast<float>(0.17 * breath * value);
  }
  return out;
}

/// A bell-like note: a sine with a quieter octave above it, dying away from `start`.
double Bell(double t, double start, double hz, double decay) {
  if (t < start) return 0.0;
  const double age = t - start;
  return std::exp(-age / decay) * (std::sin(kTwoPi * hz * age) + 0.35 * std::sin(kTwoPi * 2 * hz * age));
}

/// Coins paid: two bright chimes a fifth apart, the second ringing on.
std::vector<float> Coins(int rate) {
  std::vector<float> out(Frames(0.6, rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    out[i] = static_cast<float>(0.32 * (Bell(t, 0.0, 1318.5, 0.06) + Bell(t, 0.08, 1975.5, 0.18)));
  }
  FadeEnds(out, rate, 0.001, 0.05);
  return out;
}

/// Something new opened up: a rising major arpeggio that ends on a held high note.
std::vector<float> Unlock(int rate) {
  std::vector<float> out(Frames(0.8, rate));
  const double notes[][2] = {{0.0, 523.25}, {0.09, 659.25}, {0.18, 783.99}, {0.27, 1046.5}};  // (s, Hz)
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    double value = 0.0;
    for (const auto& note : notes) value += Bell(t, note[0], note[1], note[0] < 0.2 ? 0.09 : 0.25);
    out[i] = static_cast<float>(0.26 * value);
  }
  FadeEnds(out, rate, 0.001, 0.08);
  return out;
}

/// The level is lost: two falling notes, soft square-ish tones, the second sagging.
std::vector<float> Fail(int rate) {
  std::vector<float> out(Frames(0.9, rate));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const bool second = t >= 0.3;
    const double hz = second ? 293.66 * (1.0 - 0.06 * (t - 0.3)) : 349.23;
    phase += kTwoPi * hz / rate;
    const double tone = std::sin(phase) + 0.3 * std::sin(3 * phase) + 0.12 * std::sin(5 * phase);
    const double age = second ? t - 0.3 : t;
    const double envelope = std::min(1.0, age / 0.01) * std::exp(-age / (second ? 0.35 : 0.15));
    out[i] = static_cast<float>(0.3 * envelope * tone);
  }
  FadeEnds(out, rate, 0.001, 0.06);
  return out;
}

/// The play scene's 8 s loop: a light bass line in eighths with an off-beat pluck, in A
/// minor, two bars of A minor and two of F then G. Every note has a whole number of cycles
/// in the loop and dies before the next, so the loop joins without a seam.
std::vector<float> PlayMusic(int rate) {
  constexpr double kLoop = 8.0;     // (s)
  constexpr double kEighth = 0.25;  // (s) 120 beats a minute
  constexpr int kSteps = static_cast<int>(kLoop / kEighth);
  // Bass roots by half bar (semitones from A4), and the chord tone plucked over each.
  const int roots[] = {-24, -24, -24, -24, -28, -28, -26, -26};
  const int plucks[] = {0, 3, 7, 3, -4, 0, -2, 2};
  std::vector<float> out(static_cast<std::size_t>(kLoop * rate));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const int step = static_cast<int>(t / kEighth) % kSteps;
    const double local = t - step * kEighth;
    const int half = step / 4;
    const double bassHz = Note(roots[half] + ((step % 2) ? 12 : 0));
    const double bass = std::exp(-local / 0.09) * std::sin(kTwoPi * bassHz * t);
    double pluck = 0.0;
    if (step % 2) {
      const double hz = Note(plucks[half]);
      pluck = std::exp(-local / 0.06) * (std::sin(kTwoPi * hz * t) + 0.3 * std::sin(kTwoPi * 2 * hz * t));
    }
    // A short high tick on every beat, where a drummer would close the hi-hat.
    const double hat = (step % 2 == 0) ? std::exp(-local / 0.01) * std::sin(kTwoPi * Note(27) * t) : 0.0;
    double value = 0.55 * bass + 0.3 * pluck + 0.08 * hat;
    // Notes fade out just before the next step, so nothing clicks at a step or at the loop.
    const double tail = kEighth - local;
    if (tail < 0.004) value *= tail / 0.004;
    if (local < 0.002) value *= local / 0.002;
    out[i] = static_cast<float>(0.5 * value);
  }
  return out;
}

}  // namespace

const std::array<ClipRecipe, 13>& ClipRecipes() {
  static const std::array<ClipRecipe, 13> recipes{{
      {"engine_start", EngineStart},
      {"gear_shift", GearShift},
      {"car_hit", CarHit},
      {"reverse_beep", ReverseBeep},
      {"engine_idle", EngineIdle},
      {"ui_click", UiClick},
      {"menu_music", MenuMusic},
      {"play_music", PlayMusic},
      {"coins", Coins},
      {"unlock", Unlock},
      {"fail", Fail},
      {"sensor_beep", SensorBeep},
      {"sensor_tone", SensorTone},
  }};
  return recipes;
}
