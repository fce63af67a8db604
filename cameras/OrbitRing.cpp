/*
 * Builds ring values and measures their reach.
 */
#include "cameras/OrbitRing.h"

#include "core/Mathf.h"

OrbitRing::OrbitRing(float radius, float height, platform::Color color)
    : radius(radius), height(height), color(color) {}

OrbitRing::OrbitRing(float radius, float height) : OrbitRing(radius, height, platform::Color::green()) {}

// Height and radius are the legs of a right triangle: 3 and 4 give 5.
float OrbitRing::GetBorderDistanceToReference() const { return core::Mathf::Sqrt(height * height + radius * radius); }
