#pragma once

namespace platform {

/// An RGBA colour with straight (not premultiplied) alpha, each channel 0 to 1.
/// `Color{}` is opaque white, so an untinted widget or mesh shows its own colours.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  /// Fully transparent black.
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  friend constexpr bool operator==(Color, Color) = default;
};

}  // namespace platform
