#pragma once

/// Names one of the three rings of the ring-orbit camera.
enum class OrbitPosition : int {
  Top = 0,
  Middle = 1,
  Bottom = 2,
};
