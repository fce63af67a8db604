/*
 * Scales fixed per-axis rates by frame time, so the pace ignores the frame rate.
 */
#include "cameras/Rotator.h"

#include "core/Vector3.h"
#include "platform/Engine.h"
#include "platform/Transform.h"

namespace {
const core::Vector3 kDegreesPerSecond{15, 30, 45};
}  // namespace

void Rotator::Update() { transform().Rotate(kDegreesPerSecond * engine().time().deltaTime()); }
