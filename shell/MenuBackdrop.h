#pragma once

#include <vector>

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

/// The main page's 3D backdrop: a small car park ("MenuLot") with one car ("MenuCruiser")
/// cruising a loop round a planted island, carried by an arm that turns ("MenuCruiseArm").
///
/// The camera rig trails the cruiser: a pivot ("MenuCameraPivot", `FollowPlayer`) rides on
/// the car and eases round to its heading; a look pivot under it ("MenuLookPivot",
/// `FreeCamFollow`) turns with one-finger drags off the interface; "CameraSpot" sits behind
/// and above on the look pivot, and the camera ("MenuCamera", `follow`) drifts after that
/// spot. The camera starts high over the lot and settles in behind the car.
///
/// Returns the objects to show and hide with the main page; all of them start shown.
std::vector<platform::GameObject*> BuildMenuBackdrop(platform::Engine& engine);
